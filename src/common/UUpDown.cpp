/*
 * Stacks two arrow buttons and keeps a position inside a range. A press emits Click and leaves the
 * position as it is; SetPosition and SetRange are what move it.
 */
#include "UUpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (const bool up : {true, false}) {
    auto* button = new QToolButton(this);
    button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    connect(button, &QToolButton::clicked, this, [this, up] { ClickArrow(up); });
    layout->addWidget(button);
  }
}

// A max below min collapses to min, because std::clamp needs ordered bounds: SetRange(5, 3) gives
// 5..5 and moves the position to 5.
void TUpDown::SetRange(int min, int max) {
  MinValue = min;
  MaxValue = std::max(min, max);
  SetPosition(Pos);
}

void TUpDown::SetPosition(int position) {
  Pos = std::clamp(position, MinValue, MaxValue);
}

void TUpDown::ClickArrow(bool up) {
  if (isEnabled()) Q_EMIT Click(up);
}
