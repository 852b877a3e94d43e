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

 protected:
  // A menu-only button pops its menu up without a loop of its own: the menu's loop would outlive a
  // menu closed while events ran under it, and nothing would end it.
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool PopUpMenu();
};
