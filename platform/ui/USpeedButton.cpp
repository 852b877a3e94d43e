/*
 * Configures a flat tool button and opens the menu of a menu-only button itself on a press or a
 * key, passing other input on to QToolButton.
 */
#include "USpeedButton.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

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

bool TSpeedButton::PopUpMenu() {
  QMenu* own = menu();
  // InstantPopup marks a menu-only button; false sends the event on to QToolButton, so an arrow
  // menu keeps Qt's behaviour.
  if (!own || popupMode() != QToolButton::InstantPopup || !isEnabled()) return false;
  // popup() returns at once, unlike exec(); a menu already open is left alone, but the event still
  // counts as taken.
  if (!own->isVisible()) own->popup(mapToGlobal(rect().bottomLeft()));
  return true;
}

void TSpeedButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && PopUpMenu()) {
    event->accept();
    return;
  }
  QToolButton::mousePressEvent(event);
}

void TSpeedButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Down) && !event->isAutoRepeat() &&
      PopUpMenu()) {
    event->accept();
    return;
  }
  QToolButton::keyPressEvent(event);
}
