// The wanted adverts page as the host builds it, over the shipped definition and the sample adverts
// of the remote table: the search, prices named in another currency drawn as not precise, and none of
// the address, history, map or averages of an offer.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "Demand/UDemandFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSettings>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Brings the map action within the test's reach; everything else is the page as it is.
class TDemandProbe : public TDemandFrame {
 public:
  using TDemandFrame::TDemandFrame;
  TAction* MapAction() const { return ActionShowMap; }
};

// Runs one search against the remote table and checks the records in three ways: none is older
// than the order's limit, the price mark agrees with the stored dollar price, and the parts that
// belong to an offer stay hidden or inactive.
TEST(DemandPage, SearchesTheRemoteTableAndMarksPricesInAnotherCurrency) {
  RegisterPageClasses();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 10;
  GenerateSampleData(options);
  // Keeps the newest time of the sample window, against which the depth of the search is measured
  // below.
  const std::int32_t newest = WriteSampleWindow();
  const TXmlDocument root = LoadDefinitionRoot();
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("Demand/Demand.xml"));

  TTestDialogs person;
  TTestMainForm main;
  QWidget owner;
  owner.resize(1280, 900);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/demand/");
  desc.Section = QStringLiteral("Спрос");
  auto* page = OpenTestPage<TDemandProbe>(owner, def.DocumentElement(), desc);
  ASSERT_TRUE(page->IsOnlineDataLayer());
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("msk_demand.zk5.vendor"));
  ASSERT_NO_FATAL_FAILURE(FindTheFirstOrder(page));
  auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_EQ(tabs->currentIndex(), 1);

  // Two days deep by default.
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  const int deep = NodeAsStr(page->CurrentParams(), QStringLiteral("deep")).toInt();
  // The limit is in seconds, three days or 259200. A depth of two days is 172800, which leaves one
  // day to spare for where the limit falls within a day.
  EXPECT_LE(newest - deep, 3 * 86400);
  for (int i = 0; i < layer->RecordCount(); ++i)
    EXPECT_GE(layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("updt"), vkInteger)->toInt(), deep);

  // The dollar column is not precise exactly where the advert named no dollar price.
  auto* grid = page->findChild<TDataLayerGrid*>();
  const int usdCol = GridColumn(grid, QStringLiteral("prc_fmt_usd"));
  ASSERT_GE(usdCol, 0);
  int precise = 0, notPrecise = 0;
  for (int i = 0; i < layer->RecordCount(); ++i) {
    // The presence of a value is what counts, not its size: a stored zero would still be a named
    // dollar price.
    const bool usd =
        layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("prc_usd"), vkInteger).has_value();
    // Rows are numbered one above the records, so record 0 is asked about as row 1.
    EXPECT_EQ(page->IsPriceNotPrecise(usdCol, i + 1), !usd) << i;
    ++(usd ? precise : notPrecise);
  }
  // Both kinds must occur in the sample. Otherwise the loop would have tested only one answer, and
  // a function that always gave it would pass.
  EXPECT_GT(precise, 0);
  EXPECT_GT(notPrecise, 0);
  // A row of -1 belongs to no record and must not be marked.
  EXPECT_FALSE(page->IsPriceNotPrecise(usdCol, -1));

  QCoreApplication::processEvents();
  // The controls are still created, since findChild has to find each by name; they are only
  // hidden.
  for (const char* hidden :
       {"AvgPrcPanel", "CurrencyRateEdit", "ShowMapButton", "HistLabel", "eAddr", "eHistory"})
    EXPECT_TRUE(page->findChild<QWidget*>(QLatin1String(hidden))->isHidden()) << hidden;
  EXPECT_FALSE(page->MapAction()->isVisible());
  EXPECT_FALSE(page->MapAction()->isEnabled());
  // These two layers must remain inactive even after a full search has filled the main one.
  EXPECT_FALSE(page->dlwDics->GetActive());
  EXPECT_FALSE(page->dlwBldtp->GetActive());
  // The page goes first, while the owner, main form and dialogs declared before it still exist.
  delete page;
}

}  // namespace
