#include "UMskCommreSearchFrame.h"

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "com/UDomObject.h"
#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TMskCommreSearchFrame::TMskCommreSearchFrame(QWidget* owner) : TSaleOrRentSearchFrame(owner) {
  PlcButton = Named(new QPushButton(QStringLiteral("&Метро/Район/Город"), this), QStringLiteral("PlcButton"));
  connect(PlcButton, &QPushButton::clicked, this, Guarded([this] { PlcButtonClick(); }));
  auto* place = new QHBoxLayout;
  place->addWidget(PlcButton);
  place->addStretch(1);
  FormLayout->insertLayout(0, place);

  // Items in the order of the field table, whose item index the order keeps.
  optp->addItems({QStringLiteral("любая"), QStringLiteral("Сдаётся"), QStringLiteral("Продаётся")});
  LabelObtp = Named(new QLabel(QStringLiteral("&Тип объекта"), this), QStringLiteral("LabelObtp"));
  obtp = Named(new QComboBox(this), QStringLiteral("obtp"));
  obtp->addItems(
      {QStringLiteral("любой"), QStringLiteral("Офис"), QStringLiteral("Магазин"), QStringLiteral("Склад")});
  LabelObtp->setBuddy(obtp);
  auto* object = new QHBoxLayout;
  object->addWidget(LabelObtp);
  object->addWidget(obtp, 1);
  FormLayout->insertLayout(2, object);

  LabelSq = Named(new QLabel(QStringLiteral("Пл&ощадь, кв.м"), this), QStringLiteral("LabelSq"));
  const int row = RangesLayout->rowCount();
  RangesLayout->addWidget(LabelSq, row, 0);
  for (int k = 0; k < 2; ++k) {
    const QString name = k == 0 ? QStringLiteral("sq_min") : QStringLiteral("sq_max");
    auto* combo = Named(new QComboBox(this), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(8);
    for (const int area : {20, 50, 100, 200, 300, 500, 1000, 2000, 5000})
      combo->addItem(QString::number(area));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    combo->setToolTip(QStringLiteral("Двойной щелчок мыши удаляет значение, \r\nлибо устанавливает его"));
    auto* upDown = Named(new TUpDown(this), name + QStringLiteral("_UpDown"));
    upDown->SetRange(0, 100000);
    upDown->SetIncrement(10);
    // The arrows exist before binding, so the base steps them.
    BindDecimalEditor(combo);
    RangesLayout->addWidget(combo, row, 1 + 2 * k);
    RangesLayout->addWidget(upDown, row, 2 + 2 * k);
    (k == 0 ? sq_min : sq_max) = combo;
  }
  LabelSq->setBuddy(sq_min);

  parking = Named(new QCheckBox(QStringLiteral("&Парковка"), this), QStringLiteral("parking"));
  guard = Named(new QCheckBox(QStringLiteral("&Охрана"), this), QStringLiteral("guard"));
  auto* flags = new QHBoxLayout;
  flags->addWidget(parking);
  flags->addWidget(guard);
  flags->addStretch(1);
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

void TMskCommreSearchFrame::UpdateState() {
  TSaleOrRentSearchFrame::UpdateState();
  SetButtonBold(PlcButton, MoscowPlaceChosen(false));
}

void TMskCommreSearchFrame::SetPlacement(const TXmlNode& node) {
  ReplacePlacement(node);
}

void TMskCommreSearchFrame::PlcButtonClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".PlcButtonClick"),
                   [this] { QueryPlacement(); });
}

void TMskCommreSearchFrame::QueryPlacement() {
  if (const std::optional<TXmlNode> chosen = QueryMoscowPlacement(XmlDef, PageDesc, PlacementNode())) {
    SetPlacement(*chosen);
    NotifyParamsChanged(true);
  }
}

VYM_COCLASS(TMskCommreSearchClass, "MskCommreSearchFrameClass", TMskCommreSearchFrame)
