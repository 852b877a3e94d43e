/*
 * Builds the search form for real estate abroad in one constructor: a grid with country, object
 * type and regions, four ranges, and a row of two check boxes. The lists of the grid are left
 * empty here. The rows are placed by their index in FormLayout, so the order of the insertions
 * matters.
 */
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

#include <tuple>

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
  // Without the top alignment the caption would be centred against the tall list instead of
  // standing by its first row.
  place->addWidget(rgnLabel, 2, 0, Qt::AlignTop);
  place->addWidget(rgn, 2, 1);
  place->setColumnStretch(1, 1);
  // Below the operation row of the base.
  FormLayout->insertLayout(1, place);

  // The pair comes back as lower box, then upper box, and the fields in std::tie must keep that
  // order. The area alone among the four ranges sets Decimal.
  std::tie(sqtl_min, sqtl_max) =
      AddRangeRow(QStringLiteral("Об&щая площадь"), QStringLiteral("sqtl"),
                  {.Items = Steps(20, 300, 20), .UpDownMax = 100000, .Decimal = true});
  std::tie(tlrmqt_min, tlrmqt_max) = AddRangeRow(QStringLiteral("Ко&мнат"), QStringLiteral("tlrmqt"),
                                                 {.Items = Steps(1, 6, 1), .UpDownMax = 20});
  std::tie(bldflr_min, bldflr_max) = AddRangeRow(QStringLiteral("&Этаж"), QStringLiteral("bldflr"),
                                                 {.Items = Steps(1, 10, 1), .UpDownMax = 100});
  std::tie(bldht_min, bldht_max) = AddRangeRow(QStringLiteral("Этажност&ь"), QStringLiteral("bldht"),
                                               {.Items = Steps(1, 12, 1), .UpDownMax = 100});

  ipoteka = Named(new QCheckBox(QStringLiteral("&Ипотека"), this), QStringLiteral("ipoteka"));
  nova = Named(new QCheckBox(QStringLiteral("&Новостройка"), this), QStringLiteral("nova"));
  auto* flags = new QHBoxLayout;
  flags->addWidget(ipoteka);
  flags->addWidget(nova);
  flags->addStretch(1);
  // The index is looked up because the grid inserted at 1 shifts what follows: a RangesLayout that
  // stood at 1 is now at 2, and the flags go in at 3.
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, flags);
}

VYM_COCLASS(TFornReSearchClass, "FornReSearchFrameClass", TFornReSearchFrame)
