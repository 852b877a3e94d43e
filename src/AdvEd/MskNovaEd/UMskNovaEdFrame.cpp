#include "UMskNovaEdFrame.h"

#include "UMskNovaEditFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"

#include <QAction>
#include <QMenu>

VYM_COCLASS(TMskNovaEdFrameClass, "MskNovaEdFrameClass", TMskNovaEdFrame)

TMskNovaEdFrame::TMskNovaEdFrame(QWidget* owner) : TBasePageEdFrame(owner) {}

bool TMskNovaEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  // Every advert here is a flat of a new building: the page works out no flat kind.
  int id = recId;
  frame = TMskNovaEditFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}
