/*
 * Builds the search form for mortgage programmes: base controls that do not apply are hidden, then
 * come four ranges, a grid of lists and a row of flags. The constructor does all the layout and
 * connects the handlers through Guarded. RateEditorChange follows every text change in the two
 * rate boxes. The blocks are placed relative to one another, the grid after RangesLayout and the
 * flags after the grid, so they must be inserted in that order.
 */
#include "UIpotekaSearchFrame.h"

#include "common/UUpDown.h"
#include "main/UComServer.h"

#include "ui/UCheckListBox.h"
#include "ui/UComboEdit.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

TIpotekaSearchFrame::TIpotekaSearchFrame(QWidget* owner) : TBaseSearchFrame(owner) {
  // No price, date, news or source for a programme.
  for (QWidget* w : std::initializer_list<QWidget*>{LabelPrc, prc_min, prc_max, prc_min_UpDown,
                                                    prc_max_UpDown, Label9, deep, SearchDeepComboEdit,
                                                    NewsOnlyCheckBox, ExceptSoldCheckBox, PageControl})
    w->hide();
  // The inherited box is reused under another caption; its object name is not touched.
  NullMeetsCheckBox->setText(QStringLiteral("Кроме программ с неполными условиями"));
  NullMeetsCheckBox->setToolTip(QStringLiteral("Программы, в которых часть условий не указана"));
  // The price boxes count whole numbers here.
  BindIntEditor(prc_min);
  BindIntEditor(prc_max);

  std::tie(credit_term_min, credit_term_max) =
      AddRangeRow(QStringLiteral("Срок &кредита, лет"), QStringLiteral("credit_term"),
                  {.Items = Numbers({5, 10, 15, 20, 25, 30}), .UpDownMax = 50});
  // The rate is the one range here that sets Decimal; the term and both sums leave it at its
  // default.
  std::tie(credit_rate_min, credit_rate_max) =
      AddRangeRow(QStringLiteral("&Ставка, %"), QStringLiteral("credit_rate"),
                  {.Items = Numbers({8, 9, 10, 11, 12, 13, 14, 15}), .UpDownMax = 100, .Decimal = true});
  // The last suffix is the bound and the rest is the condition: max_credit_sum_min is the lower
  // bound for the largest sum. The caption counts in thousands of dollars, so the item 50 means 50
  // 000.
  std::tie(max_credit_sum_min, max_credit_sum_max) =
      AddRangeRow(QStringLiteral("Ма&кс. сумма, тыс. $"), QStringLiteral("max_credit_sum"),
                  {.Items = Numbers({50, 100, 200, 300, 500, 1000}), .UpDownMax = 100000});
  std::tie(min_credit_sum_min, min_credit_sum_max) =
      AddRangeRow(QStringLiteral("М&ин. сумма, тыс. $"), QStringLiteral("min_credit_sum"),
                  {.Items = Numbers({5, 10, 20, 50, 100}), .UpDownMax = 100000});
  // The box is captured by value because the loop variable is gone by the time the signal arrives.
  for (QComboBox* rate : {credit_rate_min, credit_rate_max})
    connect(rate, &QComboBox::editTextChanged, this, Guarded([this, rate] { RateEditorChange(rate); }));

  // The kinds of credit, banks and the other lists come with the binder's document.
  auto* terms = new QGridLayout;
  // Each pair is a caption and an object name. The fields below are filled by looking up these
  // same names, so a name changed here must change there too, or findChild returns null and the
  // field stays empty.
  const std::pair<const char16_t*, const char*> lists[] = {{u"&Вид кредитования", "credit"},
                                                           {u"&Банк", "bank"},
                                                           {u"&Погашение", "payment"},
                                                           {u"Подтверждение &дохода", "inc_conf"},
                                                           {u"Ва&люта кредита", "credit_currency"}};
  int row = 0;
  for (const auto& [caption, name] : lists) {
    // The prefix keeps the names of label and box apart: "bank" gives Label_bank and bank.
    auto* label = Named(new QLabel(QString::fromUtf16(caption), this), QStringLiteral("Label_") + name);
    auto* combo = Named(new QComboBox(this), QString::fromLatin1(name));
    label->setBuddy(combo);
    terms->addWidget(label, row, 0);
    terms->addWidget(combo, row, 1);
    ++row;
  }
  credit = findChild<QComboBox*>(QStringLiteral("credit"));
  bank = findChild<QComboBox*>(QStringLiteral("bank"));
  payment = findChild<QComboBox*>(QStringLiteral("payment"));
  inc_conf = findChild<QComboBox*>(QStringLiteral("inc_conf"));
  credit_currency = findChild<QComboBox*>(QStringLiteral("credit_currency"));
  auto* bldtpLabel = Named(new QLabel(QStringLiteral("&Тип дома"), this), QStringLiteral("LabelBldtp"));
  // The height follows the font with a floor of 16 pixels a row: a font 15 pixels high gives 17 *
  // 4 + 10 = 78, one 12 pixels high gives 16 * 4 + 10 = 74.
  bldtp = Named(new TCheckListBox(this), QStringLiteral("bldtp"));
  // Four house types, each in sight; the list has no items yet to measure.
  bldtp->setFixedHeight(std::max(bldtp->fontMetrics().height() + 2, 16) * 4 + 10);
  bldtpLabel->setBuddy(bldtp);
  // After the five pairs row is 5, so the house types take the sixth row of the grid.
  terms->addWidget(bldtpLabel, row, 0, Qt::AlignTop);
  terms->addWidget(bldtp, row, 1);
  terms->setColumnStretch(1, 1);
  FormLayout->insertLayout(FormLayout->indexOf(RangesLayout) + 1, terms);

  calc =
      Named(new QCheckBox(QStringLiteral("&Есть ипотечный калькулятор банка"), this), QStringLiteral("calc"));
  only4and5 =
      Named(new QCheckBox(QStringLiteral("Только с оценкой 4 и 5"), this), QStringLiteral("only4and5"));
  doc = Named(new QCheckBox(QStringLiteral("Есть документы"), this), QStringLiteral("doc"));
  ButtonPlacement = Named(new QPushButton(QStringLiteral("Регион"), this), QStringLiteral("ButtonPlacement"));
  auto* flags = new QHBoxLayout;
  flags->addWidget(calc);
  flags->addWidget(only4and5);
  flags->addWidget(doc);
  flags->addWidget(ButtonPlacement);
  flags->addStretch(1);
  // These controls must be hidden explicitly, as children otherwise appear together with the
  // frame. A hidden widget takes no room in the row, so only calc is seen.
  only4and5->hide();
  doc->hide();
  ButtonPlacement->hide();
  FormLayout->insertLayout(FormLayout->indexOf(terms) + 1, flags);
  // The tabs that took the rest of the frame are hidden: the rows keep to the top.
  FormLayout->addStretch(1);
  connect(ButtonPlacement, &QPushButton::clicked, this, Guarded([this] { ButtonPlacementClick(); }));
}

// Serves both rate boxes. Clearing the text raises the change signal again and re-enters this
// method, but the text is then empty, the test fails and it ends there. Spaces around the point
// are ignored, and "9." is left alone.
void TIpotekaSearchFrame::RateEditorChange(QComboBox* combo) {
  // A lone decimal point is no rate yet: the box empties and says so.
  if (combo->currentText().trimmed() == QLatin1String(".")) combo->setEditText(QString());
}

void TIpotekaSearchFrame::ButtonPlacementClick() {
  ShowInfo(QStringLiteral("Возможность пока не реализована"));
}

VYM_COCLASS(TIpotekaSearchClass, "IpotekaSearchFrameClass", TIpotekaSearchFrame)
