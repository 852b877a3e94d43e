/*
 * Builds the form for country houses around the rows the base has already made. The constructor
 * inserts the place and object rows, then the three ranges, then a grid of flags under them.
 * Object names matter as much as the members, since the upper box of a range is found by its name.
 * UpdateState reads the chosen place from the document to set the weight of the button that
 * PlcButtonClick serves.
 */
#include "UMskCottageSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "ui/UGuard.h"
#include "ui/UXMLDepot.h"
#include "utils/UVymError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
  // Index 2 counts the place row inserted at 0 above, so this row lands behind the base's first
  // row, which now stands at 1.
  FormLayout->insertLayout(2, object);

  pl_min = AddRange(QStringLiteral("&Участок, сот."), QStringLiteral("pl"), {6, 10, 12, 15, 20, 30, 50, 100},
                    100000, 1, true);
  // AddRange hands back just the lower box; the upper one is looked up by the range's name with
  // "_max" added, so the two strings must agree.
  pl_max = findChild<QComboBox*>(QStringLiteral("pl_max"));
  pl_s_min = AddRange(QStringLiteral("Пл&ощадь дома, кв.м"), QStringLiteral("pl_s"),
                      {50, 100, 150, 200, 300, 400, 500}, 100000, 10, true);
  pl_s_max = findChild<QComboBox*>(QStringLiteral("pl_s_max"));
  to_mkad_min = AddRange(QStringLiteral("От &МКАД, км"), QStringLiteral("to_mkad"),
                         {5, 10, 20, 30, 50, 70, 100}, 1000, 5, false);
  to_mkad_max = findChild<QComboBox*>(QStringLiteral("to_mkad_max"));

  auto* flags = new QGridLayout;
  // Each entry holds the address of a member, so the loop below fills the members themselves.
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
    // Four flags to a row: "electro", with index 3, ends the first row and "sewer", with index 4,
    // opens the second.
    flags->addWidget(*box, index / 4, index % 4);
    ++index;
  }
  // Has to follow the loop, since pmg is null until then.
  pmg->setToolTip(QStringLiteral("Возможна постоянная регистрация"));
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

QComboBox* TMskCottageSearchFrame::AddRange(const QString& caption, const QString& name,
                                            std::initializer_list<int> items, int upDownMax, int increment,
                                            bool decimal) {
  return AddRangeRow(caption, name,
                     {.Items = Numbers(items),
                      .UpDownMax = upDownMax,
                      .Decimal = decimal,
                      .Increment = increment,
                      .ClickHint = true})
      .first;
}

void TMskCottageSearchFrame::UpdateState() {
  TSaleOrRentSearchFrame::UpdateState();
  // The highway and the towns along it sit at different levels of the placement, so both paths are
  // looked at.
  SetButtonBold(PlcButton, AnyDepotValue({"//placement/road/@value", "//placement/road/rgn/@value"}));
}

void TMskCottageSearchFrame::PlcButtonClick() {
  // A page area without a placement form of its own takes the common one.
  QueryPlacementForm(true);
}

VYM_COCLASS(TMskCottageSearchClass, "MskCottageSearchFrameClass", TMskCottageSearchFrame)
