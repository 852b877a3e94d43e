/*
 * Extends the sale-or-rent search frame to commercial property: a place button on top, then the
 * kind of object, an area range and two flags. The button opens the inherited placement query, and
 * UpdateState shows by its weight whether a place is chosen.
 */
#include "UMskCommreSearchFrame.h"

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
  // The index counts the place row already inserted at 0: the inherited first row is now at 1 and
  // this one follows it.
  FormLayout->insertLayout(2, object);

  LabelSq = Named(new QLabel(QStringLiteral("Пл&ощадь, кв.м"), this), QStringLiteral("LabelSq"));
  // The pair returned holds the lower and the upper control, in that order.
  std::tie(sq_min, sq_max) = AddRangeRow(LabelSq, QStringLiteral("sq"),
                                         {.Items = Numbers({20, 50, 100, 200, 300, 500, 1000, 2000, 5000}),
                                          .UpDownMax = 100000,
                                          .Decimal = true,
                                          .Increment = 10,
                                          .ClickHint = true});

  parking = Named(new QCheckBox(QStringLiteral("&Парковка"), this), QStringLiteral("parking"));
  guard = Named(new QCheckBox(QStringLiteral("&Охрана"), this), QStringLiteral("guard"));
  auto* flags = new QHBoxLayout;
  flags->addWidget(parking);
  flags->addWidget(guard);
  flags->addStretch(1);
  // The position is looked up now because the inserts above moved the ranges: from index 2 they
  // went to 4, so the flags go in at 5.
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

// The base state is updated first, then the button's weight.
void TMskCommreSearchFrame::UpdateState() {
  TSaleOrRentSearchFrame::UpdateState();
  SetButtonBold(PlcButton, MoscowPlaceChosen(false));
}

void TMskCommreSearchFrame::PlcButtonClick() {
  QueryPlacementForm();
}

VYM_COCLASS(TMskCommreSearchClass, "MskCommreSearchFrameClass", TMskCommreSearchFrame)
