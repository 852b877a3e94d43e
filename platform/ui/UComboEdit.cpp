/*
 * A click on the trailing action runs ClickButton through the guard, so an exception from a
 * ButtonClick handler is shown instead of reaching the event loop.
 */
#include "UComboEdit.h"

#include "UGuard.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

TComboEdit::TComboEdit(QWidget* parent) : QLineEdit(parent) {
  ButtonAction = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  ButtonAction->setObjectName(QStringLiteral("ButtonAction"));
  connect(ButtonAction, &QAction::triggered, this, Guarded([this] { ClickButton(); }));
}

void TComboEdit::ClickButton() {
  // popup does not wait for a choice.
  if (DropDownMenu) DropDownMenu->popup(mapToGlobal(rect().bottomLeft()));
  Q_EMIT ButtonClick();
}
