/*
 * Fits the common result page to country houses by hiding the price per square metre and supplying
 * the mortgage search and the map place. GetIpotekaSearchParams takes the current price and leaves
 * the rest to CottageIpotekaSearchParams, which needs no frame. ShowOnMap reads the town from the
 * current record.
 */
#include "UMskCottageFrame.h"

#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "vantrel/UVantrelXml.h"

#include <QLabel>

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
  return CurrencyFieldValue(recId, QStringLiteral("prc_usd"));
}

bool TMskCottageFrame::GetIpotekaSearchParams(QString& paramsXml, QString& caption) {
  // The price may be missing; it is passed on as it is, and the method still reports that it has
  // parameters.
  CottageIpotekaSearchParams(CurrentIpotekaPrice(), paramsXml, caption);
  return true;
}

void CottageIpotekaSearchParams(std::optional<double> price, QString& paramsXml, QString& caption) {
  IpotekaSearchParams(price, QStringLiteral("-2"), QStringLiteral("Загородная недвижимость (все)"),
                      QStringLiteral("Загородная недвижимость"), paramsXml, caption);
}

void TMskCottageFrame::ShowOnMap() {
  const TXmlNode node = GetCurrentRecordNode();
  // Without a current record there is no town to show, and the command does nothing.
  if (node.IsNull()) return;
  ShowInMapProgram(NodeAsStr(node, QStringLiteral("rgn_name")), kRegionMapNumber);
}
