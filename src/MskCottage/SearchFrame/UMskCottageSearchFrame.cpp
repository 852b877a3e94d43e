#include "UMskCottageSearchFrame.h"

#include "MskHabit/SearchFrame/UMskHabitSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TMskCottageSearchFrame::TMskCottageSearchFrame(QWidget* owner) : TSaleOrRentSearchFrame(owner) {
  PlcButton = Named(new QPushButton(QStringLiteral("Шоссе/Направление"), this), QStringLiteral("PlcButton"));
  connect(PlcButton, &QPushButton::clicked, this, Guarded([this] { PlcButtonClick(); }));
  auto* place = new QHBoxLayout;
  place->addWidget(PlcButton);
  place->addStretch(1);
  FormLayout->insertLayout(0, place);

  // The items of the operation and the object type come with the binder's document.
  LabelObtp = Named(new QLabel(QStringLiteral("&Тип объекта"), this), QStringLiteral("LabelObtp"));
  obtp = Named(new QComboBox(this), QStringLiteral("obtp"));
  LabelObtp->setBuddy(obtp);
  auto* object = new QHBoxLayout;
  object->addWidget(LabelObtp);
  object->addWidget(obtp, 1);
  FormLayout->insertLayout(2, object);

  pl_min = AddRange(QStringLiteral("&Участок, сот."), QStringLiteral("pl"), {6, 10, 12, 15, 20, 30, 50, 100},
                    100000, 1, true);
  pl_max = findChild<QComboBox*>(QStringLiteral("pl_max"));
  pl_s_min = AddRange(QStringLiteral("Пл&ощадь дома, кв.м"), QStringLiteral("pl_s"),
                      {50, 100, 150, 200, 300, 400, 500}, 100000, 10, true);
  pl_s_max = findChild<QComboBox*>(QStringLiteral("pl_s_max"));
  to_mkad_min = AddRange(QStringLiteral("От &МКАД, км"), QStringLiteral("to_mkad"),
                         {5, 10, 20, 30, 50, 70, 100}, 1000, 5, false);
  to_mkad_max = findChild<QComboBox*>(QStringLiteral("to_mkad_max"));

  auto* flags = new QGridLayout;
  const std::pair<QCheckBox**, std::pair<const char*, const char16_t*>> boxes[] = {
      {&water, {"water", u"&Водопровод"}},
      {&heat, {"heat", u"Отоп&ление"}},
      {&gas, {"gas", u"&Газ"}},
      {&electro, {"electro", u"Электри&чество"}},
      {&sewer, {"sewer", u"&Канализация"}},
      {&guard, {"guard", u"Ох&рана"}},
      {&pmg, {"pmg", u"&ПМЖ"}}};
  int index = 0;
  for (const auto& [box, names] : boxes) {
    *box = Named(new QCheckBox(QString::fromUtf16(names.second), this), QLatin1String(names.first));
    flags->addWidget(*box, index / 4, index % 4);
    ++index;
  }
  pmg->setToolTip(QStringLiteral("Возможна постоянная регистрация"));
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

QComboBox* TMskCottageSearchFrame::AddRange(const QString& caption, const QString& name,
                                            std::initializer_list<int> items, int upDownMax, int increment,
                                            bool decimal) {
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
    for (const int item : items) combo->addItem(QString::number(item));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    combo->setToolTip(QStringLiteral("Двойной щелчок мыши удаляет значение, \r\nлибо устанавливает его"));
    auto* upDown = Named(new TUpDown(this), comboName + QStringLiteral("_UpDown"));
    upDown->SetRange(0, upDownMax);
    upDown->SetIncrement(increment);
    // The arrows exist before binding, so the base steps them.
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

void TMskCottageSearchFrame::HideRangeRow(QWidget* control) {
  const int index = RangesLayout->indexOf(control);
  VYM_ASSERT(index >= 0);
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  RangesLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  for (int c = 0; c < RangesLayout->columnCount(); ++c)
    if (QLayoutItem* item = RangesLayout->itemAtPosition(row, c))
      if (QWidget* widget = item->widget()) widget->hide();
}

void TMskCottageSearchFrame::UpdateState() {
  TSaleOrRentSearchFrame::UpdateState();
  SetButtonBold(PlcButton, AnyDepotValue({"//placement/road/@value", "//placement/road/rgn/@value"}));
}

void TMskCottageSearchFrame::SetPlacement(const TXmlNode& node) {
  ReplacePlacement(node);
}

void TMskCottageSearchFrame::PlcButtonClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".PlcButtonClick"),
                   [this] { QueryPlacement(); });
}

void TMskCottageSearchFrame::QueryPlacement() {
  // A page area without a placement form of its own takes the common one.
  if (const std::optional<TXmlNode> chosen = QueryMoscowPlacement(XmlDef, PageDesc, PlacementNode(), true)) {
    SetPlacement(*chosen);
    NotifyParamsChanged(true);
  }
}

VYM_COCLASS(TMskCottageSearchClass, "MskCottageSearchFrameClass", TMskCottageSearchFrame)
