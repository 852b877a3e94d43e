#include "USpbHabitFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"

#include <QPushButton>

VYM_COCLASS(TSpbHabitFrameClass, "SpbHabitFrameClass", TSpbHabitFrame)

TSpbHabitFrame::TSpbHabitFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // A price missing in a currency is what is not precise.
  NotPreciseSuffix.clear();
  // The city's map is not offered: the action stays inert and out of sight.
  DisableMapAction();
  ShowMapButton->hide();
}

void TSpbHabitFrame::Activate(TPageDesc* pageDesc) {
  RenameOldUserViewFile(XmlDef, QStringLiteral("spb_habit_views.xml"));
  TBaseHabitFrame::Activate(pageDesc);
}
