#include "URegnCottageFrame.h"

#include "main/UComServer.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

VYM_COCLASS(TRegnCottageFrameClass, "RegnCottageFrameClass", TRegnCottageFrame)

TRegnCottageFrame::TRegnCottageFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  PrcSqLabel->hide();
  PrcSqCaptionLabel->hide();
  // The map command stays offered; only its button goes, so it no longer follows the command.
  disconnect(ActionShowMap, nullptr, ShowMapButton, nullptr);
  ShowMapButton->hide();
}
