#pragma once
// A flat button for an action or a command. With a drop-down menu, its arrow opens the menu and the
// button still runs its command; a menu-only button opens the menu wherever it is pressed.

#include <QToolButton>

class QMenu;

class TSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr);
  void SetDropDownMenu(QMenu* menu, bool menuOnly = false);
};
