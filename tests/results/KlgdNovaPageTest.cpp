// The Kaliningrad pages (with and without prices) and the regional new-building page as the host
// builds them, over the shipped definitions and the sample data: each its own first order and its
// own frame, a search that narrows, and the map as each page has it.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "KlgdHabit/SearchFrame/UKlgdHabitSearchFrame.h"
#include "KlgdHabit/UKlgdHabitFrame.h"
#include "RegnNova/SearchFrame/URegnNovaSearchFrame.h"
#include "RegnNova/URegnNovaFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "ui/UActions.h"
#include "ui/UCheckListBox.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Opens up the page's inherited members to the tests. TPage is a dependent base, so the names are
// reached through this->; unqualified, they would not be looked up in it.
template <class TPage>
class TProbe : public TPage {
 public:
  using TPage::TPage;
  TAction* MapAction() const { return this->ActionShowMap; }
  int DeepDays() { return this->GetDefaultDeepDays(); }
  bool Online() { return this->IsOnlineDataLayer(); }
};

// SetUp runs before each test, so every test starts from newly generated tables and a reloaded
// definition tree, and opens its own page over them.
class KlgdNovaPage : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPageClasses();
    // Definition() and LoadDefinitionRoot() come after this step, as the page XML is read from the
    // program folder filled here.
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    WriteSampleGeography(ExePath() + QStringLiteral("data"));
    Root = LoadDefinitionRoot();
    Owner.resize(1280, 900);
  }

  // The page's description as the host's section tree gives it.
  TPageDesc Desc(const QString& url) const {
    // The address goes between single quotes in the XPath, so it must not contain an apostrophe
    // itself.
    const TXmlNode page =
        Root.DocumentElement().SelectSingleNode(QStringLiteral("//page[@url='%1']").arg(url));
    // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function.
    // With no matching page the test is marked failed and the description is still built.
    EXPECT_FALSE(page.IsNull()) << url.toStdString();
    TPageDesc desc;
    desc.Url = url;
    desc.Title = page.Attr(QStringLiteral("title"));
    desc.Section = page.Attr(QStringLiteral("section"));
    // A page without a kind attribute gets kind 0.
    desc.Kind = page.Attr(QStringLiteral("kind"), QStringLiteral("0")).toInt();
    desc.DefaultAreaList = page.Attr(QStringLiteral("default-area-list"));
    desc.CountField = page.Attr(QStringLiteral("count-field"));
    return desc;
  }

  TXmlDocument Definition(const char* file) const {
    return TXmlDocument::Load(ExePath() + QLatin1String(file));
  }

  // Runs the search as a person would after setting conditions. Set them and call
  // NotifyParamsChanged before this.
  template <class TPage>
  void Find(TPage* page) {
    // The automatic search must be finished first, so that the search started by hand does not
    // overlap with the worker.
    ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
    page->SearchTabFind();
    // A search that succeeds ends on tab 1, the results. The template keyword is needed because
    // the type of page depends on TPage.
    ASSERT_EQ(page->template findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(), 1);
  }

  TXmlDocument Root;
  TTestDialogs Person;
  TTestMainForm Main;
  QWidget Owner;
};

TEST_F(KlgdNovaPage, TheKaliningradPageFindsByDistrictAndHeatingAndShowsNoMap) {
  TPageDesc desc = Desc(QStringLiteral("tolvar://vym5/iwant/klgd/habit/"));
  const TXmlDocument def = Definition("KlgdHabit/KlgdHabit.xml");
  auto* page = OpenTestPage<TProbe<TKlgdHabitFrame>>(Owner, def.DocumentElement(), desc);
  page->ApplySearchParams(QString(), QString(), QString());
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("klgd_habit.zk5.vendor"));
  // Seven days here, against two on the new-building page.
  EXPECT_EQ(page->DeepDays(), 7);
  auto* frame = page->SearchTabFrame()->findChild<TKlgdHabitSearchFrame*>();
  ASSERT_TRUE(frame);
  // findChild also accepts subclasses, so the cast is what rules out the frame without prices.
  EXPECT_FALSE(qobject_cast<TKlgdHabitSearchFrameNoPrc*>(frame));
  // The first item is the district: "4" here must come back as rgn_id 4 in every record. The
  // second, the street, stays empty.
  frame->SetArea({QStringLiteral("4"), QString()});
  // Position and id differ: the item at index 0 stands for heat_id 1, which the loop below
  // expects.
  frame->findChild<TCheckListBox*>(QStringLiteral("heat"))->SetChecked(0, true);
  frame->NotifyParamsChanged(true);
  Find(page);
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  for (int i = 0; i < layer->RecordCount(); ++i) {
    // Fields are read by record id, not by row, so each row index is translated first.
    const int id = *layer->RecIdByIdx(i);
    EXPECT_EQ(layer->GetFieldValue(id, QStringLiteral("rgn_id"), vkInteger)->toInt(), 4);
    EXPECT_EQ(layer->GetFieldValue(id, QStringLiteral("heat_id"), vkInteger)->toInt(), 1);
    // Names where the grid shows them.
    EXPECT_EQ(layer->GetFieldValue(id, QStringLiteral("rgn_name"))->toString(),
              QStringLiteral("Центральный"));
    EXPECT_EQ(layer->GetFieldValue(id, QStringLiteral("heat_name"))->toString(),
              QStringLiteral("Центральное"));
  }
  // Lets queued events run before the state of the button and the action is read.
  QCoreApplication::processEvents();
  // isHidden() tells that the button itself was hidden, whereas isVisible() would also be false
  // merely because a parent is not shown.
  EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("ShowMapButton"))->isHidden());
  EXPECT_FALSE(page->MapAction()->isVisible());
  EXPECT_FALSE(page->MapAction()->isEnabled());
  // The page goes before def and the fixture's dialogs, main form and owner window, which all
  // outlive this line.
  delete page;
}

TEST_F(KlgdNovaPage, TheNoPricePageMakesTheFrameWithoutPricesOverItsOwnAdverts) {
  TPageDesc desc = Desc(QStringLiteral("tolvar://vym5/iwant/klgd/habit-noprc/"));
  const TXmlDocument def = Definition("KlgdHabit/KlgdHabitNoPrc.xml");
  // The same page class as for the priced page; only the description and the definition differ.
  auto* page = OpenTestPage<TProbe<TKlgdHabitFrame>>(Owner, def.DocumentElement(), desc);
  page->ApplySearchParams(QString(), QString(), QString());
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("klgd_habit_noprc.zk5.vendor"));
  // The object factory hands the coclass the "search-frame" node, and "//no-prc" picks the frame.
  auto* frame = page->SearchTabFrame()->findChild<TKlgdHabitSearchFrameNoPrc*>();
  ASSERT_TRUE(frame);
  // The price field still exists in this frame and is merely hidden, so findChild must find it.
  EXPECT_TRUE(frame->findChild<QWidget*>(QStringLiteral("prc_min"))->isHidden());
  // Now only the second item is set: street "2" must come back as street_id 2.
  frame->SetArea({QString(), QStringLiteral("2")});
  frame->NotifyParamsChanged(true);
  Find(page);
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  for (int i = 0; i < layer->RecordCount(); ++i) {
    const int id = *layer->RecIdByIdx(i);
    EXPECT_EQ(layer->GetFieldValue(id, QStringLiteral("street_id"), vkInteger)->toInt(), 2);
    // The value must be absent altogether, not zero.
    EXPECT_FALSE(layer->GetFieldValue(id, QStringLiteral("prc")).has_value());
  }
  delete page;
}

TEST_F(KlgdNovaPage, TheNewBuildingPageFindsByAreaAndItsMapDoesNothing) {
  TPageDesc desc = Desc(QStringLiteral("tolvar://vym5/iwant/regn/nova/"));
  EXPECT_EQ(desc.Title, QStringLiteral("Новостройки"));
  EXPECT_EQ(desc.Section, QStringLiteral("Регионы России"));
  const TXmlDocument def = Definition("RegnNova/RegnNova.xml");
  auto* page = OpenTestPage<TProbe<TRegnNovaFrame>>(Owner, def.DocumentElement(), desc);
  page->ApplySearchParams(QString(), QString(), QString());
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("regn_nova.zk5.vendor"));
  EXPECT_FALSE(page->Online());
  EXPECT_EQ(page->DeepDays(), 2);
  auto* frame = page->SearchTabFrame()->findChild<TRegnNovaSearchFrame*>();
  ASSERT_TRUE(frame);
  // The first region of the tree that has adverts; the depth reaches every advert.
  QString region;
  // The isEmpty() test keeps the first match. An area with Id 7 under parent 1 gives "1-7".
  for (const TGeoSampleArea& a : SampleGeography().RegnAreas)
    if (a.ParentId == 1 && a.Count > 0 && region.isEmpty()) region = QStringLiteral("1-%1").arg(a.Id);
  // With the default depth of two days, older adverts of the region would be left out.
  frame->findChild<QDateEdit*>(QStringLiteral("deep"))->setDate(QDate::currentDate().addDays(-60));
  frame->SetAreaList(region);
  frame->NotifyParamsChanged(true);
  Find(page);
  TDataLayerWrap* layer = page->MainLayer();
  ASSERT_GT(layer->RecordCount(), 0);
  // The hyphen added to the prefix matters: for region "1-7" it accepts "1-7-3" but not "1-70-3".
  for (int i = 0; i < layer->RecordCount(); ++i)
    EXPECT_TRUE(layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("area_path"))
                    ->toString()
                    .startsWith(region + u'-'));

  // The map command is offered and does nothing; the detail panel has no map button.
  QCoreApplication::processEvents();
  EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("ShowMapButton"))->isHidden());
  // Unlike on the Kaliningrad page, the action stays visible, so triggering it is a real case.
  EXPECT_TRUE(page->MapAction()->isVisible());
  auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  // Counted before the trigger, so that a map opened as a new tab would show as a difference.
  const int count = tabs->count();
  page->MapAction()->trigger();
  // A tab opened through a queued event would appear only after this.
  QCoreApplication::processEvents();
  EXPECT_EQ(tabs->count(), count);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("PrcSqLabel"))->isHidden());
  delete page;
}

}  // namespace
