/*
 * Registers the page class and strips the inherited frame of its price labels and map button.
 */
#include "URegnCommreFrame.h"

#include "main/UComServer.h"

#include <QLabel>
#include <QPushButton>

VYM_COCLASS(TRegnCommreFrameClass, "RegnCommreFrameClass", TRegnCommreFrame)

TRegnCommreFrame::TRegnCommreFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  PrcSqLabel->hide();
  PrcSqCaptionLabel->hide();
  ShowMapButton->hide();
}
