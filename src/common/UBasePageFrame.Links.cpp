// Links that open pages of the host: the mortgage page for the current advert and a new search.
#include "UBasePageFrame.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UVymError.h"

#include <cmath>

std::optional<double> TBasePageFrame::GetIpotekaPrice(int recId) {
  const std::optional<QVariant> value = DLW->GetFieldValue(recId, QStringLiteral("prc_usd_calc"), vkDouble);
  if (!value || !value->isValid() || value->isNull()) return std::nullopt;
  bool ok = false;
  // A currency value keeps four decimals.
  const double price = std::round(value->toDouble(&ok) * 10000.0) / 10000.0;
  return ok ? std::optional<double>(price) : std::nullopt;
}

bool TBasePageFrame::GetIpotekaSearchParams(QString& paramsXml, QString& caption) {
  std::optional<double> price;
  if (const std::optional<int> recId = Grid->GetCurRecId()) price = GetIpotekaPrice(*recId);
  paramsXml = QStringLiteral("<params>\r\n  <not-null-meets>1</not-null-meets>\r\n  <credit>1</credit>\r\n");
  if (price && *price != 0) {
    const QString thousands = QString::number(std::llround(*price / 1000.0));
    paramsXml += QStringLiteral(
                     "<min_credit_sum-max>%1</min_credit_sum-max>\r\n"
                     "<max_credit_sum-min>%1</max_credit_sum-min>\r\n"
                     "<min_credit_sum_null>1</min_credit_sum_null>\r\n"
                     "<max_credit_sum_null>1</max_credit_sum_null>")
                     .arg(thousands);
    caption = QStringLiteral(
                  " [Мин. сумма] равна или менее %1 USD\r\nи\r\n [Макс. сумма] равна или более %1 "
                  "USD\r\nи\r\n [Вид кредитования] = \"Вторичный рынок\"\r\n")
                  .arg(FormatNumber(*price, QStringLiteral("### ### ##0")));
  } else {
    caption = QStringLiteral("[Вид кредитования] = \"Вторичный рынок\"");
  }
  paramsXml += QStringLiteral("\r\n</params>");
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
    const TComPtr<IHabitTextHolder> holder = page.As<IHabitTextHolder>();
    VYM_ASSERT(holder);
    QString text;
    GetHabitText(text);
    holder->SetHabitText(text);
    return true;
  }
  if (url.left(25).compare(QStringLiteral("tolvar://vym5/new-search/"), Qt::CaseInsensitive) == 0) {
    VYM_ASSERT(Host);
    TComPtr<IUnknown> page;
    Host->OpenPage(url, -1, QString(), QStringLiteral("Я хочу ..."), 0,
                   reinterpret_cast<IUnknown**>(page.PutVoid()));
    return true;
  }
  return false;
}
