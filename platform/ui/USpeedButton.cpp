#include "USpeedButton.h"

#include <QMenu>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetDropDownMenu(QMenu* menu, bool menuOnly) {
  setMenu(menu);
  setPopupMode(!menu      ? QToolButton::DelayedPopup
               : menuOnly ? QToolButton::InstantPopup
                          : QToolButton::MenuButtonPopup);
}
