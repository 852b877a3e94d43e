#include "UMskCottageFrame.h"

#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "vantrel/UVantrelXml.h"

#include <QLabel>

#include <cmath>

VYM_COCLASS(TMskCottageFrameClass, "MskCottageFrameClass", TMskCottageFrame)

namespace {
// The map program's number for a place of the Moscow region.
constexpr int kRegionMapNumber = 100000;
}  // namespace

TMskCottageFrame::TMskCottageFrame(QWidget* owner) : TBaseHabitFrame(owner) {
  // A house and its land are priced together: a price per square metre misleads.
  PrcSqLabel->hide();
}

QString TMskCottageFrame::GetIpotekaPageUrl() {
  return QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/cottage/");
}

std::optional<double> TMskCottageFrame::GetIpotekaPrice(int recId) {
  const std::optional<QVariant> value = DLW->GetFieldValue(recId, QStringLiteral("prc_usd"), vkDouble);
  if (!value || !value->isValid() || value->isNull()) return std::nullopt;
  bool ok = false;
  // A currency value keeps four decimals.
  const double price = std::round(value->toDouble(&ok) * 10000.0) / 10000.0;
  return ok ? std::optional<double>(price) : std::nullopt;
}

bool TMskCottageFrame::GetIpotekaSearchParams(QString& paramsXml, QString& caption) {
  std::optional<double> price;
  if (const std::optional<int> recId = Grid->GetCurRecId()) price = GetIpotekaPrice(*recId);
  CottageIpotekaSearchParams(price, paramsXml, caption);
  return true;
}

void CottageIpotekaSearchParams(std::optional<double> price, QString& paramsXml, QString& caption) {
  paramsXml = QStringLiteral("<params>\r\n  <not-null-meets>1</not-null-meets>\r\n  <credit>-2</credit>\r\n");
  if (price && *price != 0) {
    // The programmes count their sums in thousands.
    const QString thousands = QString::number(std::llround(*price / 1000.0));
    paramsXml += QStringLiteral(
                     "<min_credit_sum-max>%1</min_credit_sum-max>\r\n"
                     "<max_credit_sum-min>%1</max_credit_sum-min>\r\n"
                     "<min_credit_sum_null>1</min_credit_sum_null>\r\n"
                     "<max_credit_sum_null>1</max_credit_sum_null>")
                     .arg(thousands);
    caption = QStringLiteral(
                  " [Мин. сумма] равна или менее %1 USD\r\nи\r\n [Макс. сумма] равна или более %1 "
                  "USD\r\nи\r\n [Вид кредитования] = \"Загородная недвижимость (все)\"\r\n")
                  .arg(FormatNumber(*price, QStringLiteral("### ### ##0")));
  } else {
    caption = QStringLiteral("[Вид кредитования] = \"Загородная недвижимость\"");
  }
  paramsXml += QStringLiteral("\r\n</params>");
}

void TMskCottageFrame::ShowOnMap() {
  const TXmlNode node = GetCurrentRecordNode();
  if (node.IsNull()) return;
  ShowInMapProgram(NodeAsStr(node, QStringLiteral("rgn_name")), kRegionMapNumber);
}
