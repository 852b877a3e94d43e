/*
 * Adapts the regional flat search to foreign adverts by hiding conditions, showing the mortgage
 * box and adding a new-building box below it. Some controls are reached by object name, so the
 * base constructor must have created and named them before this one runs.
 */
#include "UFornHabitSearchFrame.h"

#include "main/UComServer.h"

#include "ui/UCheckListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TFornHabitSearchFrame::TFornHabitSearchFrame(QWidget* owner) : TRegnHabitSearchFrame(owner) {
  HideRow(findChild<QComboBox*>(QStringLiteral("fltsqlf_min")));
  HideRow(findChild<QComboBox*>(QStringLiteral("fltsqkt_min")));
  for (QWidget* control :
       std::initializer_list<QWidget*>{BldtpCheckListBox, findChild<QLabel*>(QStringLiteral("LabelBldtp")),
                                       BalconyCheckBox, PhoneCheckBox, LavatoryCheckBox})
    control->hide();
  IpotekaCheckBox->setText(QStringLiteral("&Ипотека"));
  IpotekaCheckBox->show();
  NovaCheckBox = new QCheckBox(QStringLiteral("&Новостройка"), this);
  NovaCheckBox->setObjectName(QStringLiteral("NovaCheckBox"));
  // Beside the mortgage box, in the flags' grid.
  for (int i = 0; i < FormLayout->count(); ++i)
    if (auto* flags = qobject_cast<QGridLayout*>(FormLayout->itemAt(i)->layout());
        flags && flags->indexOf(IpotekaCheckBox) >= 0) {
      // Items that are not grids give a null cast and are passed over. The spans are filled
      // because the call reports them, but only row and column are used.
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      flags->getItemPosition(flags->indexOf(IpotekaCheckBox), &row, &column, &rowSpan, &columnSpan);
      flags->addWidget(NovaCheckBox, row + 1, column);
      // Without the house types the boxes start at the left.
      flags->setColumnStretch(0, 0);
      // columnCount() is one past the last column: with columns 0 to 2 the stretch goes to the
      // empty column 3, which takes up the spare width.
      flags->setColumnStretch(flags->columnCount(), 1);
      break;
    }
}

VYM_COCLASS(TFornHabitSearchFrameClass, "FornHabitSearchFrameClass", TFornHabitSearchFrame)
