#include "UKlgdHabitFrame.h"

#include "main/UComServer.h"

#include <QPushButton>

VYM_COCLASS(TKlgdHabitFrameClass, "KlgdHabitFrameClass", TKlgdHabitFrame)

TKlgdHabitFrame::TKlgdHabitFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // The city's map is not offered: the action stays inert and out of sight.
  DisableMapAction();
  ShowMapButton->hide();
}
