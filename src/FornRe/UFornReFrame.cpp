#include "UFornReFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

VYM_COCLASS(TFornReFrameClass, "FornReFrameClass", TFornReFrame)

TFornReFrame::TFornReFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // No map abroad: the action stays inert and out of sight.
  DisableMapAction();
  ShowMapButton->hide();
  AvgPrcPanel->hide();
  PrcSqLabel->hide();
}
