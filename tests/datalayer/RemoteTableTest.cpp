/*
 * Runs a remote-table layer against a server file of 100 records that the fixture writes before
 * each test. Setting a filter starts a fetch in chunks of ten, and the tests read the records,
 * statistics and collected events as soon as that call returns. The receiver can also stop a fetch
 * from inside an event. Together the tests cover a complete fetch, a stopped one and one whose
 * source has gone.
 */
#include "DataLayerFixtures.h"

#include "datalayer/URemoteTable.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class TReceiver : public TComObject<IDataLayerEventReceiver> {
 public:
  void OnDataLayerEvent(std::uint8_t event) override {
    Events.push_back(event);
    // With StopAfter 2 the first dleContinue lowers it to 1 and the second to 0, which stops the
    // fetch. A starting value of 0 never stops anything.
    if (event == dleContinue && StopAfter > 0 && --StopAfter == 0) Source->SetFetching(false);
  }
  std::vector<int> Events;
  int StopAfter = 0;
  // A plain pointer that keeps nothing alive. It must be set whenever StopAfter is positive.
  IDataLayerEventSource* Source = nullptr;
};

class RemoteTable : public testing::Test {
 protected:
  void SetUp() override {
    auto server = LayerFromXml(TableFileDef(
        QStringLiteral("server/nova.zeb"),
        QStringLiteral(
            "<field name=\"prc_usd_calc\" type=\"int\"/><field name=\"is_spec_tariff\" type=\"int\"/>"
            "<field name=\"updt\" type=\"int\"/>")));
    server->DisableControls();
    // Record i costs i * 1000, except that each tenth has no price, leaving 90 priced records.
    // Multiples of 7 carry the tariff flag, and updt runs from 1001 to 1100. The totals in the
    // tests follow from these rules.
    for (int i = 1; i <= 100; ++i)
      AddRecord(server.Get(),
                {QStringLiteral("prc_usd_calc"), QStringLiteral("is_spec_tariff"), QStringLiteral("updt")},
                {i % 10 == 0 ? QVariant() : QVariant(i * 1000), i % 7 == 0 ? 1 : 0, 1000 + i});
    server->EnableControls();
  }
  TComPtr<IDataLayer> Online() {
    return LayerFromXml(
        QStringLiteral("<data-layer><table class=\"DL.RemoteTable\" source=\"server/nova.zeb\" chunk=\"10\"/>"
                       "<statistic fields=\"prc_usd_calc\" updt-field=\"updt\"/></data-layer>"));
  }
};

TEST_F(RemoteTable, FetchReportsEventsAndStatistics) {
  auto layer = Online();
  EXPECT_TRUE(layer.As<IDataLayerInside>()->LimAndSortInBased());
  TComPtr<TReceiver> receiver(new TReceiver);
  // Attached after the layer is open, so Events holds just what the new filter causes.
  layer.As<IDataLayerEventSource>()->SetEventReceiver(receiver.Get());
  layer->SetLimXmlEx(
      QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"prc_usd_calc\" max=\"50000\"/></lim>"),
      lfNotify);
  // The checks below index the second event and the last but one, so a shorter list must end the
  // test here.
  ASSERT_GE(receiver->Events.size(), 4u);
  EXPECT_EQ(receiver->Events.front(), dleBegin);
  EXPECT_EQ(receiver->Events[1], dleContinue);
  EXPECT_EQ(receiver->Events[receiver->Events.size() - 2], dleEnd);
  EXPECT_EQ(receiver->Events.back(), dleSettled);
  EXPECT_EQ(layer->RecordCount(), 55);  // 45 priced up to 50 000 and ten without a price

  const auto stats = layer.As<IDataLayerInside>()->Statistic();
  ASSERT_TRUE(stats);
  const TXmlNode s = stats->AsNode();
  EXPECT_EQ(s.SelectSingleNode(QStringLiteral("//statistic/rec-count-with-prc_usd_calc")).Text(),
            QStringLiteral("45"));
  // The prices 1000 to 50000 add up to 1275000; the five missing ones (10, 20, 30, 40 and 50
  // thousand) take away 150000.
  EXPECT_EQ(s.SelectSingleNode(QStringLiteral("//statistic/total-prc_usd_calc")).Text(),
            QStringLiteral("1125000"));
  // Seven multiples of 7 lie within 1 to 50, and record 70 joins them because it has no price.
  // Flags of 0 are not counted.
  EXPECT_EQ(s.SelectSingleNode(QStringLiteral("//statistic/rec-count-with-is_spec_tariff")).Text(),
            QStringLiteral("8"));
  EXPECT_EQ(s.SelectSingleNode(QStringLiteral("//statistic/min-updt")).Text(), QStringLiteral("1001"));
  // Record 100 has no price, so it passes the filter and supplies the maximum.
  EXPECT_EQ(s.SelectSingleNode(QStringLiteral("//statistic/max-updt")).Text(), QStringLiteral("1100"));
}

TEST_F(RemoteTable, AStoppedFetchKeepsTheEarlierRecords) {
  auto layer = Online();
  layer->SetLimXmlEx(
      QStringLiteral("<lim><limit class=\"DL.IntLimit\" field=\"prc_usd_calc\" max=\"5000\"/></lim>"),
      lfQuiet);
  // Five priced records and the ten without a price.
  ASSERT_EQ(layer->RecordCount(), 15);
  TComPtr<TReceiver> receiver(new TReceiver);
  receiver->StopAfter = 2;
  receiver->Source = layer.As<IDataLayerEventSource>().Get();
  layer.As<IDataLayerEventSource>()->SetEventReceiver(receiver.Get());
  // An empty filter would fetch all 100 records, but the receiver stops it at the second chunk.
  // The old 15 records and the old filter must both remain, and dleSettled still comes last.
  layer->SetLimXmlEx(QString(), lfNotify);
  EXPECT_EQ(layer->RecordCount(), 15);
  EXPECT_EQ(receiver->Events.back(), dleSettled);
  EXPECT_NE(layer->GetLimXML(), QString());
}

TEST_F(RemoteTable, AnUnreachableSourceIsTheGetDataFailure) {
  auto layer = Online();
  TComPtr<TReceiver> receiver(new TReceiver);
  layer.As<IDataLayerEventSource>()->SetEventReceiver(receiver.Get());
  // The layer is already open, so the loss shows at the next fetch.
  QFile::rename(ExePath() + QStringLiteral("/server/nova.zeb"),
                ExePath() + QStringLiteral("/server/gone.zeb"));
  try {
    layer->SetLimXmlEx(QString(), lfNotify);
    FAIL();
  } catch (const EVymError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("getdata.fpsp"))) << e.text().toStdString();
    EXPECT_EQ(e.helpContext(), TRemoteTable::kSourceUnreachable);
  }
  // A failed fetch still sends dleEnd after dleError, but no dleSettled.
  EXPECT_EQ(receiver->Events, (std::vector<int>{dleBegin, dleError, dleEnd}));
  EXPECT_EQ(layer->RecordCount(), 100);  // what was fetched before stays
  // Opening a new layer on the missing source must throw too, not give an empty layer.
  EXPECT_THROW(LayerFromXml(QStringLiteral(
                   "<data-layer><table class=\"DL.RemoteTable\" source=\"server/nova.zeb\"/></data-layer>")),
               EVymError);
}

}  // namespace
