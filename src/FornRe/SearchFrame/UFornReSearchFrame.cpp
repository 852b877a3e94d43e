#include "UFornReSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "ui/UCheckListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QStringList Steps(int from, int to, int step) {
  QStringList result;
  for (int v = from; v <= to; v += step) result << QString::number(v);
  return result;
}

}  // namespace

TFornReSearchFrame::TFornReSearchFrame(QWidget* owner) : TSaleOrRentSearchFrame(owner) {
  auto* place = new QGridLayout;
  auto* countryLabel = Named(new QLabel(QStringLiteral("&Страна"), this), QStringLiteral("LabelCountry"));
  country = Named(new QComboBox(this), QStringLiteral("country"));
  countryLabel->setBuddy(country);
  auto* obtpLabel = Named(new QLabel(QStringLiteral("&Тип объекта"), this), QStringLiteral("LabelObtp"));
  obtp = Named(new QComboBox(this), QStringLiteral("obtp"));
  obtpLabel->setBuddy(obtp);
  auto* rgnLabel = Named(new QLabel(QStringLiteral("&Регион"), this), QStringLiteral("LabelRgn"));
  rgn = Named(new TCheckListBox(this), QStringLiteral("rgn"));
  rgn->setMinimumHeight(rgn->sizeHintForRow(0) * 4 + 8);
  rgnLabel->setBuddy(rgn);
  place->addWidget(countryLabel, 0, 0);
  place->addWidget(country, 0, 1);
  place->addWidget(obtpLabel, 1, 0);
  place->addWidget(obtp, 1, 1);
  place->addWidget(rgnLabel, 2, 0, Qt::AlignTop);
  place->addWidget(rgn, 2, 1);
  place->setColumnStretch(1, 1);
  // Below the operation row of the base.
  FormLayout->insertLayout(1, place);

  sqtl_min =
      AddRange(QStringLiteral("Об&щая площадь"), QStringLiteral("sqtl"), Steps(20, 300, 20), 100000, true);
  sqtl_max = findChild<QComboBox*>(QStringLiteral("sqtl_max"));
  tlrmqt_min = AddRange(QStringLiteral("Ко&мнат"), QStringLiteral("tlrmqt"), Steps(1, 6, 1), 20, false);
  tlrmqt_max = findChild<QComboBox*>(QStringLiteral("tlrmqt_max"));
  bldflr_min = AddRange(QStringLiteral("&Этаж"), QStringLiteral("bldflr"), Steps(1, 10, 1), 100, false);
  bldflr_max = findChild<QComboBox*>(QStringLiteral("bldflr_max"));
  bldht_min = AddRange(QStringLiteral("Этажност&ь"), QStringLiteral("bldht"), Steps(1, 12, 1), 100, false);
  bldht_max = findChild<QComboBox*>(QStringLiteral("bldht_max"));

  ipoteka = Named(new QCheckBox(QStringLiteral("&Ипотека"), this), QStringLiteral("ipoteka"));
  nova = Named(new QCheckBox(QStringLiteral("&Новостройка"), this), QStringLiteral("nova"));
  auto* flags = new QHBoxLayout;
  flags->addWidget(ipoteka);
  flags->addWidget(nova);
  flags->addStretch(1);
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

QComboBox* TFornReSearchFrame::AddRange(const QString& caption, const QString& name, const QStringList& items,
                                        int upDownMax, bool decimal) {
  const int row = RangesLayout->rowCount();
  auto* label = Named(new QLabel(caption, this), QStringLiteral("Label_") + name);
  RangesLayout->addWidget(label, row, 0);
  QComboBox* first = nullptr;
  for (int k = 0; k < 2; ++k) {
    const QString comboName = name + (k == 0 ? QStringLiteral("_min") : QStringLiteral("_max"));
    auto* combo = Named(new QComboBox(this), comboName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(8);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    auto* upDown = Named(new TUpDown(this), comboName + QStringLiteral("_UpDown"));
    upDown->SetRange(0, upDownMax);
    // The arrows exist before binding, so the base steps them too.
    if (decimal)
      BindDecimalEditor(combo);
    else
      BindIntEditor(combo);
    RangesLayout->addWidget(combo, row, 1 + 2 * k);
    RangesLayout->addWidget(upDown, row, 2 + 2 * k);
    if (k == 0) first = combo;
  }
  label->setBuddy(first);
  return first;
}

VYM_COCLASS(TFornReSearchClass, "FornReSearchFrameClass", TFornReSearchFrame)
