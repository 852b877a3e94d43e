#include "USpbCottageFrame.h"

#include "main/UComServer.h"

#include <QLabel>
#include <QPushButton>

VYM_COCLASS(TSpbCottageFrameClass, "SpbCottageFrameClass", TSpbCottageFrame)

TSpbCottageFrame::TSpbCottageFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // The city's map is not offered: the action stays inert and out of sight.
  DisableMapAction();
  ShowMapButton->hide();
  PrcSqLabel->hide();
  PrcSqCaptionLabel->hide();
}
