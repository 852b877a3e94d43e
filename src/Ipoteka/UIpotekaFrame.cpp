/*
 * Turns the base advert page into a page of mortgage programmes with a panel of bank links and two
 * summary figures. BankLinkUrl decides what counts as a link: GetCellLink asks it before offering
 * a grid cell as one, and BankLinkClick before opening an address from the panel. When the layer
 * has opened, AfterOpenDL calls CalcAvgPrc, which scans the records for the lowest rate and the
 * lowest instalment percentage, or marks the figures as pending while the grid has no content.
 */
#include "UIpotekaFrame.h"

#include "common/VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <limits>

VYM_COCLASS(TIpotekaFrameClass, "IpotekaFrameClass", TIpotekaFrame)

std::optional<QUrl> BankLinkUrl(const QString& text) {
  // Blank text gives no URL, so callers need no check of their own for empty fields.
  QString target = text.trimmed();
  if (target.isEmpty()) return std::nullopt;
  // "host:8080/path" has no scheme of its own; "javascript:..." and "file:..." have one.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  if (!scheme.match(target).hasMatch())
    target = (target.contains(u'@') ? QStringLiteral("mailto:") : QStringLiteral("http://")) + target;
  // Strict mode makes malformed text an invalid URL, where Qt's default tolerant mode would try to
  // correct it.
  const QUrl url(target, QUrl::StrictMode);
  if (!IsBrowserUrl(url)) return std::nullopt;
  return url;
}

namespace {

// Returns the widget it was given, so that creating, naming and assigning fit in one expression.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Where the provider of the programmes is found: a setting of the host.
QString ProviderSite() {
  QString site = NodeAsStr(XMLDefRootNode(), QStringLiteral("//ipoteka-provider-site")).trimmed();
  // Throwing here keeps an empty address from reaching RunURL; a setting of blanks counts as
  // missing after the trim.
  if (site.isEmpty()) throw EVymError(QStringLiteral("Не задан адрес сайта поставщика ипотечных программ"));
  return site;
}

}  // namespace

TIpotekaFrame::TIpotekaFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  DisableMapAction();

  // The advert the page was opened for stands after its caption.
  LabelHabitCaption =
      Named(new QLabel(QStringLiteral("Объект недвижимости: "), PanelHabit), "LabelHabitCaption");
  // With a layout of another kind the cast gives null, and the label stays a child of the panel
  // outside its layout.
  if (auto* habit = qobject_cast<QBoxLayout*>(PanelHabit->layout()))
    habit->insertWidget(0, LabelHabitCaption, 0, Qt::AlignTop);

  AvgPrcPanel->hide();
  for (QLabel* value : {PrcLabel, PrcSqLabel}) value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A programme is not sold: the rating box stays out of use.
  cbSaleMark->hide();
  cbSaleMark->setEnabled(false);
  cbSaleMark->setToolTip(QStringLiteral("Моя оценка"));
  // Items already in the box must go first, or the ratings would be added after them. The empty
  // item takes index 0, so a rating n stands at 6 - n: 5 at index 1, 1 at index 5.
  cbSaleMark->clear();
  cbSaleMark->addItems({QString(), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                        QStringLiteral("2"), QStringLiteral("1")});

  // The bank in place of the advert's address, phones and history.
  DetailControlsPanel->hide();
  BankPanel = Named(new QFrame(DetailPanel), "BankPanel");
  auto* bank = new QGridLayout(BankPanel);
  bank->setContentsMargins(0, 0, 0, 0);
  bank->setHorizontalSpacing(6);
  bank->setVerticalSpacing(2);
  eBankAddress = Named(new QLabel(BankPanel), "eBankAddress");
  eBankAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
  eBankAddress->setWordWrap(true);
  eBankUrl = Named(new TLinkLabel(BankPanel), "eBankUrl");
  eBankEmail = Named(new TLinkLabel(BankPanel), "eBankEmail");
  eBankCalcUrl = Named(new TLinkLabel(BankPanel), "eBankCalcUrl");
  eBankDocUrls = Named(new TLinkLabel(BankPanel), "eBankDocUrls");
  eBankDocUrls->setWordWrap(true);
  // The order of the pairs fixes their places in the grid below.
  const std::pair<const char16_t*, QWidget*> rows[] = {{u"Адреса банка", eBankAddress},
                                                       {u"Сайт", eBankUrl},
                                                       {u"E-mail", eBankEmail},
                                                       {u"Калькулятор", eBankCalcUrl},
                                                       {u"Документы", eBankDocUrls}};
  // Two columns of three rows: the address and the ways to write, then the bank's papers.
  int index = 0;
  for (const auto& [caption, control] : rows) {
    auto* label = new QLabel(QString::fromUtf16(caption), BankPanel);
    label->setBuddy(control);
    // Captions take the even columns and controls the odd ones. Index 2 gives row 2, columns 0 and
    // 1; index 3 starts the second block at row 0, columns 2 and 3. The integer division must come
    // before the multiplication: 4 / 3 * 2 is 2.
    const int row = index % 3;
    const int column = index / 3 * 2;
    bank->addWidget(label, row, column, Qt::AlignTop);
    bank->addWidget(control, row, column + 1, Qt::AlignTop);
    ++index;
  }
  // Columns 1 and 3 hold the controls and share the spare width equally.
  bank->setColumnStretch(1, 1);
  bank->setColumnStretch(3, 1);
  // A hidden widget keeps its index in the layout, so the bank panel lands right where the hidden
  // controls were.
  if (auto* detail = qobject_cast<QBoxLayout*>(DetailPanel->layout()))
    detail->insertWidget(detail->indexOf(DetailControlsPanel) + 1, BankPanel);
  // One handler serves all four labels; it needs only the text of the link, not the number that
  // comes with it.
  for (TLinkLabel* link : {eBankUrl, eBankEmail, eBankCalcUrl, eBankDocUrls})
    connect(link, &TLinkLabel::LinkClicked, this,
            Guarded([this](int, const QString& text) { BankLinkClick(text); }));
}

// Text that BankLinkUrl turns down is not opened and leaves only a warning in the log.
void TIpotekaFrame::BankLinkClick(const QString& link) {
  if (const std::optional<QUrl> url = BankLinkUrl(link)) {
    RunURL(url->toString());
    return;
  }
  LogMsg(lmtWarning, ClassName() + QStringLiteral(": ссылка банка не открыта: ") + link);
}

// The base step runs first, so the figures are counted after it has done its own work on the
// opened layer.
void TIpotekaFrame::AfterOpenDL() {
  TBaseHabitFrame::AfterOpenDL();
  CalcAvgPrc();
}

// A link found by the base wins. Otherwise only the four bank fields can give one, and the row and
// column are checked before the grid is asked for a field name or cell data.
QString TIpotekaFrame::GetCellLink(int col, int row) {
  const QString link = TBaseHabitFrame::GetCellLink(col, row);
  if (!link.isEmpty()) return link;
  if (DLW->RecordCount() == 0 || col == -1 || row <= 0) return QString();
  static const QStringList bankFields = {QStringLiteral("bank_url"), QStringLiteral("bank_email"),
                                         QStringLiteral("bank_calc_url"), QStringLiteral("bank_doc_urls")};
  if (!bankFields.contains(Grid->LayoutColFieldName(col), Qt::CaseInsensitive)) return QString();
  // The cell text is returned unchanged, without the scheme that BankLinkUrl may add while testing
  // it.
  const QString text = Grid->LayoutCellData(col, row);
  // Only what may open is drawn and clicked as a link.
  return BankLinkUrl(text) ? text : QString();
}

// Finds minimums, not averages, in one pass: PrcLabel shows the lowest credit_rate_high and
// PrcSqLabel the lowest min_inst_percent.
void TIpotekaFrame::CalcAvgPrc() {
  // While the automatic search holds the layer the grid has let go of it: the figures wait.
  if (!GridHasContent()) {
    // The labels keep their old text here; a later call with grid content clears the pending
    // state.
    SetStatisticsPending(true);
    return;
  }
  SetStatisticsPending(false);
  if (!DLW->GetActive() || DLW->RecordCount() == 0) {
    PrcLabel->setText(QStringLiteral("?"));
    PrcSqLabel->setText(QStringLiteral("?"));
    return;
  }
  // The job starts after the early returns, so a pending or empty layer logs no calculation.
  TLogJob job(3, QStringLiteral("Подсчет статистики ..."), 100);
  // The field ids are looked up once, before the loop, and serve every record.
  const std::optional<int> rateField = DLW->GetFieldIdByName(QStringLiteral("credit_rate_high"));
  VYM_ASSERT(rateField);
  const std::optional<int> percentField = DLW->GetFieldIdByName(QStringLiteral("min_inst_percent"));
  VYM_ASSERT(percentField);
  // The starting value marks "nothing found". A double holds this integer exactly, so the equality
  // tests after the loop are reliable.
  constexpr double kNone = std::numeric_limits<std::int32_t>::max();
  double minRate = kNone;
  double minPercent = kNone;
  const int count = DLW->RecordCount();
  for (int index = 0; index < count; ++index) {
    // The loop counts positions, while field values are read by record id, hence the translation.
    const std::optional<int> recId = DLW->RecIdByIdx(index);
    VYM_ASSERT(recId);
    const std::optional<QVariant> rate = DLW->GetFieldValue(*recId, *rateField, vkDouble);
    // A null must be skipped, since it would convert to 0 and win as the minimum.
    if (rate && rate->isValid() && !rate->isNull() && rate->toDouble() < minRate) minRate = rate->toDouble();
    const std::optional<QVariant> percent = DLW->GetFieldValue(*recId, *percentField, vkDouble);
    if (percent && percent->isValid() && !percent->isNull() && percent->toDouble() < minPercent)
      minPercent = percent->toDouble();
  }
  // Without a value anywhere the figure is unknown, not the starting value.
  PrcLabel->setText(minRate == kNone ? QStringLiteral("?")
                                     : QStringLiteral("- ") +
                                           FormatNumber(minRate / 100.0, QStringLiteral("##0.##")).trimmed() +
                                           QStringLiteral("%"));
  // The rate above is divided by 100, so a stored 1150 is shown as 11.5; this percentage is shown
  // as stored, 20 as 20.
  PrcSqLabel->setText(minPercent == kNone ? QStringLiteral("?")
                                          : QStringLiteral("- ") +
                                                FormatNumber(minPercent, QStringLiteral("##0.##")).trimmed() +
                                                QStringLiteral("%"));
  job.Finish(0, QStringLiteral("Статистика подсчитана"));
}

// The text of the clicked link is ignored: the provider's site opens whatever it says, and nothing
// happens while photos are shown. Without the setting ProviderSite throws and RunURL is not
// reached.
void TIpotekaFrame::mmCommentLinkClick(const QString&) {
  if (ShowingPhotos) return;
  RunURL(ProviderSite());
}
