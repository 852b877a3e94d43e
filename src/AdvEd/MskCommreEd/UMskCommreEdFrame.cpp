/*
 * Two list pages of own commercial adverts, one for each city, that open the matching editor and
 * narrow the list to the page's operation and area. AfterOpenDL sets that limit once the base has
 * opened the data, and CreateEditFrame supplies the editor. The Moscow page also starts the
 * spreadsheet import and hands it callbacks into the page.
 */
#include "UMskCommreEdFrame.h"

#include "UCommreEditFrame.h"
#include "URealtoImport.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "ui/UActions.h"
#include "utils/UVymError.h"

#include <QPushButton>

VYM_COCLASS(TMskCommreEdFrameClass, "MskCommreEdFrameClass", TMskCommreEdFrame)
VYM_COCLASS(TSpbCommreEdFrameClass, "SpbCommreEdFrameClass", TSpbCommreEdFrame)

TMskCommreEdFrame::TMskCommreEdFrame(QWidget* owner) : TBasePageEdFrame(owner) {
  // Shown before the base page decides on the import button.
  ActionImportRealto->setVisible(true);
  ActionImportRealto->setEnabled(true);
}

// Keeps records that are not dead, are not archived, and match the operation and area. The archive
// test has two branches because the field may hold no value at all or hold 0, and both count as
// not archived. A Moscow sale page passes operation 1 and area 1.
void SetCommreListLimit(TDataLayerWrap* layer, int operation, int areaId) {
  layer->SetLimXML(QStringLiteral("<lim><limit class=\"DL.BooleanLimit\" op=\"and\">"
                                  "<limit class=\"DL.IntLimit\" field=\"dead\" eq=\"0\"/>"
                                  "<limit class=\"DL.BooleanLimit\" op=\"or\"><limit class=\"DL.NotLimit\">"
                                  "<limit class=\"DL.HasValueLimit\" field=\"archive\"/></limit>"
                                  "<limit class=\"DL.IntLimit\" field=\"archive\" eq=\"0\"/></limit>"
                                  "<limit class=\"DL.IntLimit\" field=\"optp_id\" eq=\"%1\"/>"
                                  "<limit class=\"DL.IntLimit\" field=\"area_id\" eq=\"%2\"/>"
                                  "</limit></lim>")
                       .arg(operation)
                       .arg(areaId));
}

bool TMskCommreEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  VYM_ASSERT(PageDesc);
  // CreateInstance takes the id by reference, so a local copy is passed.
  int id = recId;
  frame = TCommreEditFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}

void TMskCommreEdFrame::AfterOpenDL() {
  TBasePageEdFrame::AfterOpenDL();
  // The page lists what its editor writes: its operation in its area.
  SetCommreListLimit(DLW, PageDesc ? PageDesc->Operation : 0, (PageDesc ? PageDesc->AreaKind : 0) + 1);
  ApplyMarks();
}

void TMskCommreEdFrame::ActionImportRealtoExecute() {
  TRealtoImportTarget target;
  target.MainLayer = MainLayer()->DataLayer();
  // The callbacks hold this page, which is sound because ExecuteImportRealto finishes the whole
  // import before it returns.
  target.MarkBaseModified = [this] { MarkBaseModified(); };
  target.NotifyBaseChanged = [this] { NotifyBaseChanged(); };
  target.RefreshMainLayer = [this] { MainLayer()->Refresh(); };
  target.FocusGrid = [this] { SetFocusOnGrid(); };
  target.Parent = this;
  target.Caption = ActionImportRealto->Caption();
  ExecuteImportRealto(target, GetImportLastPath(), [this](const QString& file) { SetImportLastPath(file); });
}

TSpbCommreEdFrame::TSpbCommreEdFrame(QWidget* owner) : TBasePageEdFrame(owner) {
  // The detail panel's button no longer follows the map command, which would show it again.
  disconnect(ActionShowMap, nullptr, ShowMapButton, nullptr);
  HideShowMapButton();
}

bool TSpbCommreEdFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  VYM_ASSERT(PageDesc);
  int id = recId;
  frame = TSpbCommreEditFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}

void TSpbCommreEdFrame::AfterOpenDL() {
  TBasePageEdFrame::AfterOpenDL();
  // The 5 added to the area kind must match TSpbCommreEditFrame::GetAreaId.
  SetCommreListLimit(DLW, PageDesc ? PageDesc->Operation : 0, (PageDesc ? PageDesc->AreaKind : 0) + 5);
  ApplyMarks();
}
