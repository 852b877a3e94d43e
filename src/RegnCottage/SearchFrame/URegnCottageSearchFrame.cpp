/*
 * Builds the country house conditions on top of the base form and keeps the place button in step
 * with the binder. The constructor inserts its rows into the inherited layout, so their order
 * decides the indexes used. A click on the button runs the picker on the binder's list, then
 * refreshes the controls and announces the change; UpdateState redraws the button from that same
 * list.
 */
#include "URegnCottageSearchFrame.h"

#include "RegnCommre/SearchFrame/URegnPlaceList.h"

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

#include <tuple>

TRegnCottageSearchFrame::TRegnCottageSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
  ButtonArea = Named(new QPushButton(QStringLiteral("Регион/Область"), this), QStringLiteral("ButtonArea"));
  connect(ButtonArea, &QPushButton::clicked, this, Guarded([this] { ButtonAreaClick(); }));
  auto* place = new QHBoxLayout;
  place->addWidget(ButtonArea);
  place->addStretch(1);
  // The place row goes to index 0 first; the object row then goes to index 1 and lands right under
  // it, above the inherited rows.
  FormLayout->insertLayout(0, place);

  // Items in the order of the field table, whose item index the order keeps.
  LabelObtp = Named(new QLabel(QStringLiteral("&Тип объекта"), this), QStringLiteral("LabelObtp"));
  obtp = Named(new QComboBox(this), QStringLiteral("obtp"));
  obtp->addItems({QStringLiteral("любой"), QStringLiteral("Дом"), QStringLiteral("Коттедж"),
                  QStringLiteral("Дача"), QStringLiteral("Участок")});
  LabelObtp->setBuddy(obtp);
  auto* object = new QHBoxLayout;
  object->addWidget(LabelObtp);
  object->addWidget(obtp, 1);
  FormLayout->insertLayout(1, object);

  // AddRangeRow returns the lower and upper boxes as a pair, which std::tie stores in the two
  // members in that order.
  std::tie(pl_s_min, pl_s_max) =
      AddRangeRow(QStringLiteral("Площадь &дома, кв.м"), QStringLiteral("pl_s"),
                  {.Items = Numbers({50, 80, 100, 150, 200, 300, 500}), .UpDownMax = 10000, .Decimal = true});
  std::tie(pl_min, pl_max) =
      AddRangeRow(QStringLiteral("&Участок, сот."), QStringLiteral("pl"),
                  {.Items = Numbers({6, 10, 12, 15, 20, 30, 50, 100}), .UpDownMax = 100000, .Decimal = true});

  gas = Named(new QCheckBox(QStringLiteral("&Газ"), this), QStringLiteral("gas"));
  water = Named(new QCheckBox(QStringLiteral("&Водопровод"), this), QStringLiteral("water"));
  heat = Named(new QCheckBox(QStringLiteral("&Отопление"), this), QStringLiteral("heat"));
  sewer = Named(new QCheckBox(QStringLiteral("&Канализация"), this), QStringLiteral("sewer"));
  electro = Named(new QCheckBox(QStringLiteral("&Электричество"), this), QStringLiteral("electro"));
  CheckBox1 = Named(new QCheckBox(QStringLiteral("О&храна"), this), QStringLiteral("CheckBox1"));
  auto* services = new QGridLayout;
  QCheckBox* const boxes[] = {gas, water, heat, sewer, electro, CheckBox1};
  // Three boxes to a row: k = 4 gives row 1, column 1, so electro stands under water.
  for (int k = 0; k < 6; ++k) services->addWidget(boxes[k], k / 3, k % 3);
  // Column 3 holds no box and takes the spare width, which keeps the boxes together on the left.
  services->setColumnStretch(3, 1);
  // The position is looked up after the two insertions at the top, which have shifted the ranges
  // down.
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, services);

  // Not offered for regional country houses.
  ExceptSoldCheckBox->hide();
}

void TRegnCottageSearchFrame::UpdateState() {
  TBaseSearchFrame::UpdateState();
  ShowPlaceListOn(ButtonArea, Depot->Node());
}

void TRegnCottageSearchFrame::ButtonAreaClick() {
  WithErrorContext(QLatin1String(metaObject()->className()) + QStringLiteral(".ButtonAreaClick"), [this] {
    // Country houses lie in a place, seldom on a named street: the picker goes no deeper.
    if (!QueryPlaceList(XmlDef, PageDesc, Depot->Node(), false)) return;
    // A cancelled picker has already returned, so listeners hear only of confirmed choices, and
    // the button is redrawn before they do.
    UpdateStateGuarded();
    NotifyParamsChanged(true);
  });
}

VYM_COCLASS(TRegnCottageSearchClass, "RegnCottageSearchFrameClass", TRegnCottageSearchFrame)
