#include "URegnNovaFrame.h"

#include "main/UComServer.h"

#include <QLabel>
#include <QPushButton>

VYM_COCLASS(TRegnNovaFrameClass, "RegnNovaFrameClass", TRegnNovaFrame)

TRegnNovaFrame::TRegnNovaFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  PrcSqLabel->hide();
  PrcSqCaptionLabel->hide();
  ShowMapButton->hide();
}
