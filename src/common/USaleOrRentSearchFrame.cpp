#include "USaleOrRentSearchFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TSaleOrRentSearchFrame::TSaleOrRentSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
  Label8 = new QLabel(QStringLiteral("Операция"), this);
  Label8->setObjectName(QStringLiteral("Label8"));
  optp = new QComboBox(this);
  optp->setObjectName(QStringLiteral("optp"));
  Label8->setBuddy(optp);
  auto* row = new QHBoxLayout;
  row->addWidget(Label8);
  row->addWidget(optp, 1);
  // No handler of its own: its changes reach the binder, whose announcement updates the price caption.
  FormLayout->insertLayout(0, row);
}

int TSaleOrRentSearchFrame::GetOperation() {
  return optp->currentIndex();
}
