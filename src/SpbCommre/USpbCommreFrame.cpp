#include "USpbCommreFrame.h"

#include "main/UComServer.h"

#include <QFrame>
#include <QPushButton>

VYM_COCLASS(TSpbCommreFrameClass, "SpbCommreFrameClass", TSpbCommreFrame)

TSpbCommreFrame::TSpbCommreFrame(QWidget* owner) : TMskCommreFrame(owner) {
  // The city's map is not offered: the action stays inert and out of sight.
  DisableMapAction();
  ShowMapButton->hide();
  AvgPrcPanel->hide();
}
