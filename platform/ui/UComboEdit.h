#pragma once
// An edit with a drop-down button at its right end. The button reports a click, or drops down a
// menu under the edit when one is given.

#include <QLineEdit>
#include <QMenu>
#include <QPointer>

class QAction;

class TComboEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TComboEdit(QWidget* parent = nullptr);

  QAction* Button() const { return ButtonAction; }
  void SetDropDownMenu(QMenu* menu) { DropDownMenu = menu; }
  QMenu* DropDown() const { return DropDownMenu; }
  // What the button does: the menu when there is one, then ButtonClick.
  void ClickButton();

 Q_SIGNALS:
  void ButtonClick();

 private:
  QAction* ButtonAction;
  QPointer<QMenu> DropDownMenu;
};
