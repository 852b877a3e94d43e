// The foreign real estate page as the host builds it, over the shipped definition and the sample
// data: its own first order, a search by country, and no map anywhere.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "FornRe/UFornReFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The page with its map action in reach.
class TFornProbe : public TFornReFrame {
 public:
  using TFornReFrame::TFornReFrame;
  TAction* MapAction() const { return ActionShowMap; }
};

// Follows one page from its first order to a search narrowed to a single country. The sample has
// 3000 foreign adverts, and at least one of them must be of the chosen country for the test to go
// on.
TEST(FornRePage, OpensOnItsOwnOrderFindsByCountryAndShowsNoMap) {
  RegisterPageClasses();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 300;
  options.SpbFlats = 300;
  options.FornRe = 3000;
  GenerateSampleData(options);
  const TXmlDocument root = LoadDefinitionRoot();
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("FornRe/FornRe.xml"));

  TTestDialogs person;
  TTestMainForm main;
  QWidget owner;
  owner.setObjectName(QStringLiteral("FornReTab"));
  owner.resize(1280, 900);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/forn/re/");
  desc.Section = QStringLiteral("Зарубежная недвижимость");
  desc.Kind = 1;
  auto* page = OpenTestPage<TFornProbe>(owner, def.DocumentElement(), desc);

  // With nothing passed in, the page has to supply its own order, so the country and region nodes
  // checked below come from the page and not from the test.
  page->ApplySearchParams(QString(), QString(), QString());
  const TXmlNode order = page->CurrentParams();
  EXPECT_FALSE(order.SelectSingleNode(QStringLiteral("country")).IsNull());
  EXPECT_FALSE(order.SelectSingleNode(QStringLiteral("rgn")).IsNull());
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("forn_re.zk5.vendor"));

  auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  // Both pointers are used below without further checks, so the test ends here if either is
  // missing.
  ASSERT_TRUE(tabs && page->SearchTabFrame());
  auto* country = page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("country"));
  ASSERT_TRUE(country);
  // Index 2 is chosen next, so the list needs at least three entries.
  ASSERT_GT(country->count(), 2);
  // The entry at index 2 must be the country whose records carry country_id 2; the loop below
  // relies on that match between place in the list and number.
  country->setCurrentIndex(2);
  // Choosing a country may set off the automatic search, so its worker has to be idle before the
  // find starts.
  ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
  page->SearchTabFind();
  ASSERT_EQ(tabs->currentIndex(), 1);
  TDataLayerWrap* layer = page->MainLayer();
  // Without this check an empty result would pass, since the loop below would have nothing to
  // compare.
  ASSERT_GT(layer->RecordCount(), 0);
  for (int i = 0; i < layer->RecordCount(); ++i)
    EXPECT_EQ(layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("country_id"), vkInteger)->toInt(),
              2);

  // With records to show, the map stays away: no button, the action hidden and inert.
  QCoreApplication::processEvents();
  // The pointer is used unchecked, so the button must exist on this page too, though hidden.
  EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("ShowMapButton"))->isHidden());
  EXPECT_FALSE(page->MapAction()->isVisible());
  EXPECT_FALSE(page->MapAction()->isEnabled());
  // Deleted by hand before the local owner, main form and dialogs go out of scope.
  delete page;
}

}  // namespace
