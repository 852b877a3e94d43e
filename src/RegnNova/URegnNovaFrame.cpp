#include "URegnNovaFrame.h"

#include "main/UComServer.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

VYM_COCLASS(TRegnNovaFrameClass, "RegnNovaFrameClass", TRegnNovaFrame)

TRegnNovaFrame::TRegnNovaFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  PrcSqLabel->hide();
  PrcSqCaptionLabel->hide();
  // The map command stays in the menu, inert; the detail panel's button no longer follows it.
  disconnect(ActionShowMap, nullptr, ShowMapButton, nullptr);
  ShowMapButton->hide();
}
