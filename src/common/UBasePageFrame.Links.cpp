// Links that open pages of the host: the mortgage page for the current advert and a new search.
#include "UBasePageFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UVymError.h"

#include <cmath>

// Reads the current advert's price, turns it into search parameters with a caption to match, and
// opens host pages with them. A price that is missing or unreadable travels as an empty optional,
// which makes the search go by kind of credit alone. OpenPageLink decides by the address which
// page to open and reports whether it took the link.
std::optional<double> TBasePageFrame::CurrencyFieldValue(int recId, const QString& field) {
  const std::optional<QVariant> value = DLW->GetFieldValue(recId, field, vkDouble);
  if (!value || !value->isValid() || value->isNull()) return std::nullopt;
  bool ok = false;
  // A currency value keeps four decimals.
  const double price = std::round(value->toDouble(&ok) * 10000.0) / 10000.0;
  return ok ? std::optional<double>(price) : std::nullopt;
}

std::optional<double> TBasePageFrame::GetIpotekaPrice(int recId) {
  return CurrencyFieldValue(recId, QStringLiteral("prc_usd_calc"));
}

std::optional<double> TBasePageFrame::CurrentIpotekaPrice() {
  const std::optional<int> recId = Grid->GetCurRecId();
  return recId ? GetIpotekaPrice(*recId) : std::nullopt;
}

// Fills both texts from the same price so that the caption tells what the search does. The XML
// opens with the part common to both cases, and its closing tag is added after either branch.
void IpotekaSearchParams(std::optional<double> price, const QString& credit, const QString& kindWithPrice,
                         const QString& kind, QString& paramsXml, QString& caption) {
  paramsXml = QStringLiteral("<params>\r\n  <not-null-meets>1</not-null-meets>\r\n  <credit>%1</credit>\r\n")
                  .arg(credit);
  // A price of zero is treated like no price.
  if (price && *price != 0) {
    // The programmes count their sums in thousands.
    const QString thousands = QString::number(std::llround(*price / 1000.0));
    // The sum must lie between a programme's lowest and highest credit, and programmes that leave
    // either limit empty are let in. A price of 84600 is sent as 85 in both limits, while the
    // caption shows the price unscaled.
    paramsXml += QStringLiteral(
                     "<min_credit_sum-max>%1</min_credit_sum-max>\r\n"
                     "<max_credit_sum-min>%1</max_credit_sum-min>\r\n"
                     "<min_credit_sum_null>1</min_credit_sum_null>\r\n"
                     "<max_credit_sum_null>1</max_credit_sum_null>")
                     .arg(thousands);
    caption = QStringLiteral(
                  " [Мин. сумма] равна или менее %1 USD\r\nи\r\n [Макс. сумма] равна или более %1 "
                  "USD\r\nи\r\n [Вид кредитования] = \"%2\"\r\n")
                  .arg(FormatNumber(*price, QStringLiteral("### ### ##0")), kindWithPrice);
  } else {
    caption = QStringLiteral("[Вид кредитования] = \"%1\"").arg(kind);
  }
  paramsXml += QStringLiteral("\r\n</params>");
}

bool TBasePageFrame::GetIpotekaSearchParams(QString& paramsXml, QString& caption) {
  IpotekaSearchParams(CurrentIpotekaPrice(), QStringLiteral("1"), QStringLiteral("Вторичный рынок"),
                      QStringLiteral("Вторичный рынок"), paramsXml, caption);
  return true;
}

bool TBasePageFrame::OpenPageLink(const QString& url) {
  if (url.compare(GetIpotekaPageUrl(), Qt::CaseInsensitive) == 0) {
    VYM_ASSERT(Host);
    QString paramsXml;
    QString caption;
    if (!GetIpotekaSearchParams(paramsXml, caption)) {
      paramsXml.clear();
      caption.clear();
    }
    TComPtr<IUnknown> page;
    Host->OpenPage(GetIpotekaPageUrl() + QStringLiteral("?inplace=0&open-near=1"), -1, paramsXml, caption, 0,
                   reinterpret_cast<IUnknown**>(page.PutVoid()));
    // The opened page must accept the habit text; a page that does not fails the assertion.
    const TComPtr<IHabitTextHolder> holder = page.As<IHabitTextHolder>();
    VYM_ASSERT(holder);
    QString text;
    GetHabitText(text);
    holder->SetHabitText(text);
    return true;
  }
  // 25 is the length of the prefix, so the two must change together. What follows the prefix is
  // not compared but goes to the host within the address.
  if (url.left(25).compare(QStringLiteral("tolvar://vym5/new-search/"), Qt::CaseInsensitive) == 0) {
    VYM_ASSERT(Host);
    TComPtr<IUnknown> page;
    Host->OpenPage(url, -1, QString(), QStringLiteral("Я хочу ..."), 0,
                   reinterpret_cast<IUnknown**>(page.PutVoid()));
    return true;
  }
  // Tells the caller that the link is not one of these and is still to be handled.
  return false;
}
