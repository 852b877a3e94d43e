// The figures under a result: the average price and price per square metre, the number of paid
// adverts for the host's tab, and the line of current currency rates. A layer with a statistics node
// gives them without reading a record; otherwise the statistics worker sums the result.

#include "UBaseHabitFrame.h"

#include "VymDataLayer/UPrcUtils.h"

#include "VymFrameLib/VymInterfaces.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UNumberFormat.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTabWidget>

#include <cmath>

namespace {

const QString kCurrencyLayer =
    QStringLiteral("<data-layer class=\"DL.DataLayer\" based-on=\"PrcUnitDataModule.dlwPrcUnit\"/>");

// Records between two looks at the cancel flag.
constexpr int kCancelStride = 4096;

}  // namespace

void TBaseHabitFrame::StopStatistics() {
  // Every change of the layer on this thread comes here first: a running sum ends, and what it
  // would report is out of date.
  ++LayerGeneration;
  if (StatisticsThread->IsIdle()) return;
  StatisticsCancel = true;
  StatisticsThread->WaitJobDone();
}

void TBaseHabitFrame::ResolvePriceFields() {
  if (PriceFieldsResolved) return;
  PriceFieldName =
      NodeAsStr(XmlDef, QStringLiteral("//avg-prc/prc-usd-field-name"), QStringLiteral("prc_usd_calc"));
  PriceSqFieldName = NodeAsStr(XmlDef, QStringLiteral("//avg-prc/prc-sq-field-name"));
  auto fieldId = [this](const QString& name) {
    const std::optional<int> id = DLW->GetFieldIdByName(name);
    if (!id) throw EVymError(ClassName() + QStringLiteral(".CalcAvgPrc: Поле \"%1\" не найдено").arg(name));
    return *id;
  };
  PriceFieldId = fieldId(PriceFieldName);
  HasPriceSq = !PriceSqFieldName.isEmpty();
  PriceSqFieldId = HasPriceSq ? fieldId(PriceSqFieldName) : -1;
  PriceFieldsResolved = true;
}

void TBaseHabitFrame::CalcAvgPrc() {
  // The panel's own setting: on a tab that is not shown yet it is still meant to show.
  ShowAvgPrices = !AvgPrcPanel->isHidden();
  HasPaidAdverts = HasSpecTariff();
  if (!ShowAvgPrices && !HasPaidAdverts) return;
  if (!GridHasContent() || LayerBusy()) {
    SetStatisticsPending(true);
    return;
  }
  StopStatistics();
  BeginJob(3, QStringLiteral("Подсчет статистики ..."), 100);
  ResolvePriceFields();
  PrcSqCaptionLabel->setVisible(HasPriceSq);
  PrcSqLabel->setVisible(HasPriceSq);
  TotalPrice = TotalPriceSq = 0;
  PricedCount = PaidCount = 0;
  StatRecordCount = Grid->GetContent()->RecordCount();
  StatisticsGeneration = LayerGeneration;

  TXmlDocument info;
  if (!Grid->GetContent()->GetShowOnlyMarked() && GetDBInfo(info)) {
    // A copy beside the program, for whoever looks into the figures.
    QSaveFile copy(ExePath() + ClassName() + QStringLiteral(".DBInfo.xml"));
    if (copy.open(QIODevice::WriteOnly)) {
      copy.write(info.AsNode().Xml().toUtf8());
      CommitWhole(copy);  // only a copy: the figures are shown all the same
    }
    try {
      const TXmlNode node = info.AsNode();
      TotalPrice = NodeAsFloat(node, QStringLiteral("//statistic/total-") + PriceFieldName, 0);
      if (HasPriceSq)
        TotalPriceSq = NodeAsFloat(node, QStringLiteral("//statistic/total-") + PriceSqFieldName, 0);
      PricedCount = NodeAsInt(node, QStringLiteral("//statistic/rec-count-with-") + PriceFieldName, 0);
      PaidCount = NodeAsInt(node, QStringLiteral("//statistic/rec-count-with-is_spec_tariff"), 0);
    } catch (const std::exception& e) {
      LogMsg(lmtError, QStringLiteral("CalcAvgPrc: ") + ExceptionText(e));
    }
    ShowStatistics();
    return;
  }
  if (IsOnlineDataLayer()) {
    StatisticsCancel = false;
    StatisticsThreadExecute(nullptr);
    StatisticsThreadDone(nullptr);
    return;
  }
  StatisticsCancel = false;
  StatisticsThread->Resume();
}

void TBaseHabitFrame::StatisticsThreadExecute(TBaseThread*) {
  TDataLayerWrap* content = Grid->GetContent();
  VYM_ASSERT(content && content->GetActive());
  IDataLayer* layer = content->DataLayer();
  const int specField =
      HasPaidAdverts ? layer->GetFieldIdByName(QStringLiteral("is_spec_tariff")).value_or(0) : 0;
  double total = 0;
  double totalSq = 0;
  int priced = 0;
  int paid = 0;
  for (int index = 0; index < StatRecordCount; ++index) {
    if (index % kCancelStride == 0 && StatisticsCancel) return;
    const std::optional<int> recId = layer->RecIdByIdx(index);
    if (!recId) break;
    if (ShowAvgPrices) {
      const std::optional<QVariant> price = layer->GetFieldValue(*recId, PriceFieldId, vkDouble);
      if (price && price->toDouble() > 0) {
        total += price->toDouble();
        if (HasPriceSq)
          if (const auto sq = layer->GetFieldValue(*recId, PriceSqFieldId, vkDouble))
            totalSq += sq->toDouble();
        ++priced;
      }
    }
    if (specField)
      if (const auto spec = layer->GetFieldValue(*recId, specField, vkInteger); spec && spec->toInt() == 1)
        ++paid;
  }
  // Handed over with the report: the page reads its own figures meanwhile.
  JobTotals = {total, totalSq, priced, paid};
}

void TBaseHabitFrame::StatisticsThreadDone(TBaseThread*) {
  if (StatisticsGeneration != LayerGeneration) {
    // The layer changed under the sum: the figures follow the next calculation.
    EndJob(3, 0, QStringLiteral("Статистика подсчитана"));
    SetStatisticsPending(true);
    return;
  }
  TotalPrice = JobTotals.Price;
  TotalPriceSq = JobTotals.PriceSq;
  PricedCount = JobTotals.Priced;
  PaidCount = JobTotals.Paid;
  ShowStatistics();
}

void TBaseHabitFrame::ShowStatistics() {
  if (ShowAvgPrices) {
    if (HasStatisticsData() && TotalPrice != 0) {
      const int n = PricedCount;
      const double avg = n < 2 ? TotalPrice : std::floor(TotalPrice / n / 100) * 100;
      PrcLabel->setText(QStringLiteral("$") + FormatNumber(avg, QStringLiteral("### ### ##0")).trimmed());
      if (HasPriceSq)
        PrcSqLabel->setText(n > 0 ? FormatNumber(TotalPriceSq / n, QStringLiteral("$###0"))
                                  : QStringLiteral("?"));
    } else {
      PrcLabel->setText(QStringLiteral("?"));
      PrcSqLabel->setText(QStringLiteral("?"));
    }
  }
  UpdateHostTabInfo();
  EndJob(3, 0, QStringLiteral("Статистика подсчитана"));
  SetStatisticsPending(false);
}

bool TBaseHabitFrame::HasStatisticsData() {
  if (StatRecordCount < 1) return false;
  if (IsWholeBaseLim(LayerLim())) return DLW->GetShowOnlyMarked();
  return true;
}

bool TBaseHabitFrame::GetDBInfo(TXmlDocument& node) {
  node = TXmlDocument();
  IDataLayerInside* inside = DLW->Inside();
  if (!inside) return false;
  const std::optional<TXmlDocument> statistic = inside->Statistic();
  if (!statistic) return false;
  node = *statistic;
  return true;
}

void TBaseHabitFrame::UpdateHostTabInfo() {
  const QString text = QStringLiteral("%1 %2").arg(PaidCount).arg(PaidAdvertsNoun(PaidCount));
  const int tab = GetActiveTabIndex();
  const bool flag = PaidCount > 0 && (tab == 1 || (tab == 2 && PrevTabIndex == 1));
  NotifyHostPageTab(flag, text);
}

void TBaseHabitFrame::ShowCurrencyRates() {
  if (CurrencyRatesShown) return;
  TComPtr<IDataLayer> layer = VantrelFactory()->CreateObjectFromXMLText(kCurrencyLayer).As<IDataLayer>();
  VYM_ASSERT(layer);
  const int usd = GetCurrencyRate(layer.Get(), QStringLiteral("USD"));
  const int eur = GetCurrencyRate(layer.Get(), QStringLiteral("EUR"));
  layer = nullptr;
  CurrencyRateEdit->setText(
      QStringLiteral("USD=%1 EUR=%2")
          .arg(QLocale().toString(usd / 10000.0, 'f', 2), QLocale().toString(eur / 10000.0, 'f', 2)));
  CurrencyRatesShown = true;
}
