#include "URegnCottageFrame.h"

#include "main/UComServer.h"

#include <QLabel>
#include <QPushButton>

VYM_COCLASS(TRegnCottageFrameClass, "RegnCottageFrameClass", TRegnCottageFrame)

TRegnCottageFrame::TRegnCottageFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  PrcSqLabel->hide();
  PrcSqCaptionLabel->hide();
  ShowMapButton->hide();
}
