/*
 * Connects the two country-house pages to their editors: each class overrides the base page's
 * creation hook to build the edit frame of its own city. The map command is shared code that reads
 * the current row, but the St Petersburg page hides its button.
 */
#include "UMskCottageEdFrame.h"

#include "UMskCottageEditFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "vantrel/UVantrelXml.h"

#include <QAction>
#include <QMenu>

VYM_COCLASS(TMskCottageEdFrameClass, "MskCottageEdFrameClass", TMskCottageEdFrame)
VYM_COCLASS(TSpbCottageEdFrameClass, "SpbCottageEdFrameClass", TSpbCottageEdFrame)

namespace {
// The map program's number for a settlement outside the city.
constexpr int kRegionMapNumber = 100000;
}  // namespace

TMskCottageEdFrame::TMskCottageEdFrame(QWidget* owner) : TBasePageEdFrame(owner) {}

bool TMskCottageEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  // CreateInstance takes the id by non-const reference, so it gets a local copy to bind to.
  int id = recId;
  frame = TMskCottageEditFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}

void TMskCottageEdFrame::ShowOnMap() {
  const TXmlNode node = GetCurrentRecordNode();
  // With no current record there is no settlement to look up, so the command does nothing.
  if (node.IsNull()) return;
  ShowInMapProgram(NodeAsStr(node, QStringLiteral("rgn_name"), QString()), kRegionMapNumber);
}

TSpbCottageEdFrame::TSpbCottageEdFrame(QWidget* owner) : TMskCottageEdFrame(owner) {
  HideShowMapButton();
}

bool TSpbCottageEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  int id = recId;
  frame = TSpbCottageEditFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}
