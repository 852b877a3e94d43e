#include "URegnHabitFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QPushButton>

VYM_COCLASS(TRegnHabitFrameClass, "RegnHabitFrameClass", TRegnHabitFrame)

TRegnHabitFrame::TRegnHabitFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // A price missing in a currency is what is not precise.
  NotPreciseSuffix.clear();
  // No map of the regions: the action stays inert and out of sight.
  DisableMapAction();
  ShowMapButton->hide();
  dlwDics = new TDataLayerWrap(this, QStringLiteral("dlwDics"));
  dlwDics->SetInitXml(QStringLiteral("<data-layer><mount src=\"..\\data\\regn-dics.xml\"/></data-layer>"));
  dlwBldtp = new TDataLayerWrap(this, QStringLiteral("dlwBldtp"));
}
