// The Moscow rentals page as the host builds it, over the shipped definition and the sample rentals
// of the remote table: its depth of two days, the search, and the rents drawn as not precise.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "MskHabitRent/UMskHabitRentFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "com/UComRuntime.h"
#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST(MskHabitRentPage, SearchesTheRemoteTableAndMarksRentsInAnotherCurrency) {
  RegisterPageClasses();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 10;
  GenerateSampleData(options);
  // The update window as the host writes it after generating.
  const std::int32_t newest = WriteSampleWindow();
  const TXmlDocument root = LoadDefinitionRoot();
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskHabitRent/MskHabitRent.xml"));

  TTestDialogs person;
  TTestMainForm main;
  QWidget owner;
  owner.setObjectName(QStringLiteral("MskHabitRentTab"));
  owner.resize(1280, 900);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/habit-rent/");
  desc.Section = QStringLiteral("Москва. Аренда квартир");
  desc.Kind = 1;
  auto* page = OpenTestPage<TMskHabitRentFrame>(owner, def.DocumentElement(), desc);
  ASSERT_TRUE(page->IsOnlineDataLayer());
  auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_TRUE(tabs);
  ASSERT_NO_FATAL_FAILURE(FindTheFirstOrder(page));
  ASSERT_EQ(tabs->currentIndex(), 1);

  // Two days deep by default: nothing older is found, and something is.
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  const int deep = NodeAsStr(page->CurrentParams(), QStringLiteral("deep")).toInt();
  EXPECT_LE(newest - deep, 3 * 86400);
  EXPECT_GE(newest - deep, 86400);
  for (int i = 0; i < layer->RecordCount(); ++i)
    EXPECT_GE(layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("updt"), vkInteger)->toInt(), deep);
  EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("PrcSqLabel"))->isHidden());

  // The rouble column is not precise exactly where the advert gave no rent in roubles.
  auto* grid = page->findChild<TDataLayerGrid*>();
  ASSERT_TRUE(grid);
  const int rurCol = GridColumn(grid, QStringLiteral("prc_fmt_rur"));
  ASSERT_GE(rurCol, 0);
  int precise = 0, notPrecise = 0;
  for (int i = 0; i < layer->RecordCount(); ++i) {
    const bool rur =
        layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("prc_rur"), vkInteger).has_value();
    EXPECT_EQ(page->IsPriceNotPrecise(rurCol, i + 1), !rur) << i;
    ++(rur ? precise : notPrecise);
    EXPECT_FALSE(page->IsPriceNotPrecise(rurCol - 1, i + 1));
  }
  EXPECT_GT(precise, 0);
  EXPECT_GT(notPrecise, 0);
  EXPECT_FALSE(page->IsPriceNotPrecise(rurCol, -1));
  delete page;
}

}  // namespace
