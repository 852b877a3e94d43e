#include "UMskHabitEdGeoFrame.h"

#include "UMskHabitEditGeoFrame.h"
#include "main/UComServer.h"

#include "common/IGeoDic.h"
#include "datalayer/UDataLayerWrap.h"
#include "utils/UVymError.h"

#include <QAction>

VYM_COCLASS(TMskHabitEdGeoFrameClass, "MskHabitEdGeoFrameClass", TMskHabitEdGeoFrame)
VYM_COCLASS(TMskNovaEdGeoFrameClass, "MskNovaEdGeoFrameClass", TMskNovaEdGeoFrame)

namespace {

// What both pages do after their construction: the MAK import and no map button.
void SetUpGeoPage(TAction* importMak) {
  importMak->setVisible(true);
  importMak->setEnabled(true);
}

QString LoadGeoDic(const QString& module) {
  FindGeoDic(QStringLiteral("GeoDicEd"))->LoadAll();
  return module;
}

}  // namespace

TMskHabitEdGeoFrame::TMskHabitEdGeoFrame(QWidget* owner) : TMskHabitEdFrame(owner) {
  SetUpGeoPage(ActionImportMak);
  HideShowMapButton();
}

bool TMskHabitEdGeoFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  VYM_ASSERT(PageDesc);
  // The editor reads the kind from the page description.
  const TAdvKind kind = EditKind(recId);
  PageDesc->Kind = (PageDesc->Kind & ~0xFF) | int(kind);
  int id = recId;
  frame = TMskHabitEditGeoFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}

QString TMskHabitEdGeoFrame::CreateDataModule() {
  return LoadGeoDic(TMskHabitEdFrame::CreateDataModule());
}

TMskNovaEdGeoFrame::TMskNovaEdGeoFrame(QWidget* owner) : TMskNovaEdFrame(owner) {
  SetUpGeoPage(ActionImportMak);
  HideShowMapButton();
}

bool TMskNovaEdGeoFrame::CreateEditFrame(int recId, TBaseEditFrame*& frame) {
  // New buildings have no flat kind to work out: the editor takes the page's area kind.
  int id = recId;
  frame = TMskNovaEditGeoFrame::CreateInstance(dlwBroker->DataLayer(), id, PageDesc, Grid);
  return true;
}

QString TMskNovaEdGeoFrame::CreateDataModule() {
  return LoadGeoDic(TMskNovaEdFrame::CreateDataModule());
}
