#include "UMskNovaEdFrame.h"

#include "UMskNovaEditFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"

#include <QAction>
#include <QMenu>

VYM_COCLASS(TMskNovaEdFrameClass, "MskNovaEdFrameClass", TMskNovaEdFrame)

TMskNovaEdFrame::TMskNovaEdFrame(QWidget* owner) : TBasePageEdFrame(owner) {
  HideMakExportItem(pmPrint);
}

void HideMakExportItem(QMenu* printMenu) {
  // The print menu's item of tag 5; only the Moscow flat pages export the MAK format.
  for (QAction* item : printMenu->actions())
    if (item->data().toInt() == 5) {
      item->setVisible(false);
      item->setEnabled(false);
    }
}

bool TMskNovaEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  // Every advert here is a flat of a new building: the page works out no flat kind.
  int id = recId;
  frame = TMskNovaEditFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}
