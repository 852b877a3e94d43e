// The St Petersburg flats page as the host builds it, over the shipped definition and the sample
// data: the city's own first order, a search, no map anywhere, and an old views file taken over.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "SpbHabit/USpbHabitFrame.h"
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
class TSpbProbe : public TSpbHabitFrame {
 public:
  using TSpbHabitFrame::TSpbHabitFrame;
  TAction* MapAction() const { return ActionShowMap; }
  TDataLayerGrid* TheGrid() const { return Grid; }
};

TEST(SpbHabitPage, OpensOnTheCitysOrderWithoutAMapAndTakesOverOldViews) {
  RegisterPageClasses();
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  TSampleOptions options;
  options.Folder = ExePath();
  options.MoscowFlats = 300;
  options.SpbFlats = 4000;
  GenerateSampleData(options);
  const TXmlDocument root = LoadDefinitionRoot();
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("SpbHabit/SpbHabit.xml"));

  // Views the person kept under the old name, with a view of their own.
  const QString oldViews = ExePath() + QStringLiteral("SpbHabit/spb_habit_views.xml");
  const QString userViews = ExePath() + QStringLiteral("SpbHabit/SpbHabitViews.xml");
  QByteArray views = FileToBytes(ExePath() + QStringLiteral("SpbHabit/SpbHabitViews.xml.vendor"));
  views.replace("name=\"Кратко\"", "name=\"Мой вид\"");
  BytesToFile(views, oldViews);

  TTestDialogs person;
  TTestMainForm main;
  QWidget owner;
  owner.setObjectName(QStringLiteral("SpbHabitTab"));
  owner.resize(1280, 900);
  TPageDesc desc;
  desc.Url = QStringLiteral("tolvar://vym5/iwant/spb/habit/");
  desc.Section = QStringLiteral("Санкт-Петербург");
  desc.Kind = 1;
  auto* page = OpenTestPage<TSpbProbe>(owner, def.DocumentElement(), desc);
  EXPECT_FALSE(QFile::exists(oldViews));
  ASSERT_TRUE(QFile::exists(userViews));
  EXPECT_TRUE(FileToBytes(userViews).contains("Мой вид"));

  // The first order is the city's own default: a place of metro and streets, no towns of a region.
  page->ApplySearchParams(QString(), QString(), QString());
  const TXmlNode order = page->CurrentParams();
  EXPECT_FALSE(order.SelectSingleNode(QStringLiteral("placement/metro")).IsNull());
  EXPECT_TRUE(order.SelectSingleNode(QStringLiteral("placement/submoscow")).IsNull());
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("spb_habit.zk5.vendor"));

  auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  ASSERT_TRUE(tabs && page->SearchTabFrame());
  auto* roomsTo = page->SearchTabFrame()->findChild<QComboBox*>(QStringLiteral("tlrmqt_max"));
  ASSERT_TRUE(roomsTo);
  roomsTo->setEditText(QStringLiteral("2"));
  ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
  page->SearchTabFind();
  ASSERT_EQ(tabs->currentIndex(), 1);
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  for (int i = 0; i < layer->RecordCount(); ++i)
    EXPECT_LE(layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("tlrmqt"), vkInteger)->toInt(), 2);

  // A price cell is grey when the advert names no price; the header and priced rows are not.
  const int priceCol = GridColumn(page->TheGrid(), QStringLiteral("prc_fmt_usd"));
  ASSERT_GE(priceCol, 0);
  int priceless = 0, priced = 0;
  for (int i = 0; i < layer->RecordCount(); ++i) {
    const bool none = !layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("prc"), vkInteger);
    (none ? priceless : priced)++;
    EXPECT_EQ(page->IsPriceNotPrecise(priceCol, i + 1), none) << i;
    EXPECT_FALSE(page->IsPriceNotPrecise(priceCol - 1, i + 1));
  }
  EXPECT_GT(priceless, 0);
  EXPECT_GT(priced, 0);
  EXPECT_FALSE(page->IsPriceNotPrecise(priceCol, -1));

  // With records to show, the map stays away: no button, the action hidden and inert.
  QCoreApplication::processEvents();
  EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("ShowMapButton"))->isHidden());
  EXPECT_FALSE(page->MapAction()->isVisible());
  EXPECT_FALSE(page->MapAction()->isEnabled());
  delete page;
  QFile::remove(userViews);
}

}  // namespace
