// The country-house pages as the host builds them, over the shipped definitions and the sample data:
// their classes from the library's coclasses, the Moscow page's link to the mortgage programmes with
// the advert's price and line, and St Petersburg without a map.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "USampleData.h"

#include "MskCottage/UMskCottageFrame.h"
#include "SpbCottage/USpbCottageFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UActions.h"
#include "ui/ULinkLabel.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST(CottagePages, CoclassesGiveTheirClasses) {
  const std::pair<const char*, const char*> cases[] = {
      {"MskCottageFrameClass", "TMskCottageFrame"},
      {"SpbCottageFrameClass", "TSpbCottageFrame"},
      {"MskCottageSearchFrameClass", "TMskCottageSearchFrame"},
      {"SpbCottageSearchFrameClass", "TSpbCottageSearchFrame"}};
  for (const auto& [coclass, name] : cases) {
    const QMetaObject* cls = ClassOf(coclass);
    // The assertion must come before className(), because an unknown coclass would give a null
    // pointer to call it on.
    ASSERT_TRUE(cls) << coclass;
    EXPECT_STREQ(cls->className(), name);
  }
  EXPECT_TRUE(ClassOf("SpbCottageSearchFrameClass")->inherits(ClassOf("MskCottageSearchFrameClass")));
}

// Checks the search text and its caption together, since one call fills both. The price 1234567
// goes into the parameters in thousands as 1235, so 1234.567 is not cut down to 1234, while the
// caption keeps the full sum with spaces between the groups.
TEST(CottagePages, TheMortgageSearchCountsThePriceInThousands) {
  QString params, caption;
  CottageIpotekaSearchParams(1234567.0, params, caption);
  EXPECT_TRUE(params.contains(QStringLiteral("<min_credit_sum-max>1235</min_credit_sum-max>")));
  EXPECT_TRUE(params.contains(QStringLiteral("<max_credit_sum-min>1235</max_credit_sum-min>")));
  EXPECT_TRUE(params.contains(QStringLiteral("<credit>-2</credit>")));
  EXPECT_EQ(caption,
            QStringLiteral(" [Мин. сумма] равна или менее 1 234 567 USD\r\nи\r\n [Макс. сумма] равна или "
                           "более 1 234 567 USD\r\nи\r\n [Вид кредитования] = \"Загородная "
                           "недвижимость (все)\"\r\n"));
  // The null marker must be a direct child of the root, so the text is parsed here instead of
  // being searched for a substring.
  EXPECT_TRUE(
      TXmlDocument::Parse(params).DocumentElement().SelectSingleNode(QStringLiteral("min_credit_sum_null")));
  // No price, or a zero one: any sum.
  for (const std::optional<double> none : {std::optional<double>(), std::optional<double>(0.0)}) {
    // Both strings still hold the result of the call with a price. The exact comparisons below
    // therefore also show that the function replaces the old text and does not add to it.
    CottageIpotekaSearchParams(none, params, caption);
    EXPECT_EQ(
        params,
        QStringLiteral(
            "<params>\r\n  <not-null-meets>1</not-null-meets>\r\n  <credit>-2</credit>\r\n\r\n</params>"));
    EXPECT_EQ(caption, QStringLiteral("[Вид кредитования] = \"Загородная недвижимость\""));
  }
}

// Stands in for the opened page and keeps the last line handed to it. It lives by value inside
// TRecordingMainForm, so its lifetime follows the form and not its reference count.
class THolder : public IHabitTextHolder {
 public:
  // Answers for its own interface and for IUnknown with the same pointer. For any other identifier
  // it sets the output to null and returns E_NOINTERFACE.
  HRESULT QueryInterface(const TGUID& iid, void** out) override {
    *out =
        iid == IHabitTextHolder::IID || iid == IUnknown::IID ? static_cast<IHabitTextHolder*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The count stays at 1 and Release never deletes, because the object is a member of another and
  // must not be freed through the interface.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  void SetHabitText(const QString& text) override { Text = text; }
  QString Text;
};

// Keeps what the page asks the host to open and answers with a page that takes the advert's line.
class TRecordingMainForm : public TTestMainForm {
 public:
  // Each call overwrites the three strings, so a test reads them right after the click it checks.
  // The page handed back is the form's own Holder, which is how the advert's line can reach
  // Holder.Text.
  void OpenPage(const QString& url, int, const QString& params, const QString& caption, int,
                IUnknown** page) override {
    Url = url;
    Params = params;
    Caption = caption;
    *page = static_cast<IHabitTextHolder*>(&Holder);
  }
  QString Url, Params, Caption;
  THolder Holder;
};

// Opens up the grid, the mortgage link and the two handlers, so that the test can change the
// record and follow the link by direct calls, without mouse events.
class TMskCottageProbe : public TMskCottageFrame {
 public:
  using TMskCottageFrame::TMskCottageFrame;
  TDataLayerGrid* TheGrid() const { return Grid; }
  TLinkLabel* IpotekaLink() const { return LabelIpotekaPageLink; }
  using TBasePageFrame::GridRecordChanged;
  using TBasePageFrame::LabelIpotekaPageLinkLinkClick;
};

class TSpbCottageProbe : public TSpbCottageFrame {
 public:
  using TSpbCottageFrame::TSpbCottageFrame;
  TAction* MapAction() const { return ActionShowMap; }
};

// Prepares the program folder anew for each test and holds what a page needs around it. Members
// are destroyed in reverse order, so Owner goes before Main and Person; the tests delete their
// page themselves while all of these still exist.
class CottagePage : public testing::Test {
 protected:
  // Registers the page classes, then brings the shipped definitions and generated adverts into the
  // folder. The tests load their page definition from that same folder, so this has to run before
  // them.
  void WriteProgramFolder() {
    RegisterPageClasses();
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 300;
    options.SpbFlats = 300;
    GenerateSampleData(options);
  }
  void SetUp() override {
    WriteProgramFolder();
    Root = LoadDefinitionRoot();
    Owner.resize(1280, 900);
  }
  // The page's first order found, on the result tab.
  template <class TPage>
  void Search(TPage* page) {
    // Three empty strings bring in the page's first order. The helper then waits for the automatic
    // search to go idle before it starts the find, and requires the result tab, index 1, with at
    // least one record, so callers may read the layer at once.
    page->ApplySearchParams(QString(), QString(), QString());
    ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
    page->SearchTabFind();
    ASSERT_EQ(page->template findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentIndex(), 1);
    ASSERT_GT(page->MainLayer()->RecordCount(), 0);
  }
  TXmlDocument Root;
  TTestDialogs Person;
  TRecordingMainForm Main;
  QWidget Owner;
  TPageDesc Desc;
};

TEST_F(CottagePage, TheMortgageLinkOpensTheProgrammesForTheHousesPriceAndLine) {
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("MskCottage/MskCottage.xml"));
  Desc.Url = QStringLiteral("tolvar://vym5/iwant/msk/cottage/");
  Desc.Section = QStringLiteral("Москва и область");
  auto* page = OpenTestPage<TMskCottageProbe>(Owner, def.DocumentElement(), Desc);
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("msk_cottage.zk5.vendor"));
  // A fatal assertion inside Search only returns from Search. This wrapper ends the test as well,
  // so the code below never runs on an empty layer.
  ASSERT_NO_FATAL_FAILURE(Search(page));

  TDataLayerWrap* layer = page->MainLayer();
  std::optional<int> sale, rent;
  // Stops as soon as both kinds are found. Until then a later record of the same kind replaces the
  // earlier one: with optp_id 2, 2, 1 the sale is the second record and the rent the third. Any
  // value other than 2 counts as a rent.
  for (int i = 0; i < layer->RecordCount() && (!sale || !rent); ++i) {
    const int id = *layer->RecIdByIdx(i);
    (layer->GetFieldValue(id, QStringLiteral("optp_id"), vkInteger)->toInt() == 2 ? sale : rent) = id;
  }
  ASSERT_TRUE(sale && rent);

  // A sale priced 1 234 567 dollars.
  layer->EditRec(*sale);
  // The call names no record: the value goes to the one opened by EditRec, and PostChanges
  // completes the edit before the page reads it.
  layer->SetFieldValue(QStringLiteral("prc_usd"), 1234567.0);
  layer->PostChanges();
  page->TheGrid()->SetCurRecId(*sale);
  // The page is told of the change directly, after the current record is set, so that the link is
  // rebuilt from the new price.
  page->GridRecordChanged();
  // isVisibleTo asks whether the link would show if the page did, so the result does not depend on
  // the window being on screen.
  ASSERT_TRUE(page->IpotekaLink()->isVisibleTo(page));
  const QString link = layer->GetFieldValue(*sale, QStringLiteral("ipoteka_pagelink_fmt"))->toString();
  // An empty text is contained in any caption, so without this check the next one could pass with
  // nothing in the link.
  ASSERT_FALSE(link.isEmpty());
  EXPECT_TRUE(page->IpotekaLink()->Caption().contains(link)) << page->IpotekaLink()->Caption().toStdString();
  page->LabelIpotekaPageLinkLinkClick();
  // The click has run OpenPage on the recording form, so the address, parameters and caption below
  // are those the page sent.
  EXPECT_EQ(Main.Url, QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/cottage/?inplace=0&open-near=1"));
  const TXmlDocument params = TXmlDocument::Parse(Main.Params);
  EXPECT_EQ(params.DocumentElement().SelectSingleNode(QStringLiteral("min_credit_sum-max")).Text(),
            QStringLiteral("1235"));
  EXPECT_EQ(params.DocumentElement().SelectSingleNode(QStringLiteral("max_credit_sum-min")).Text(),
            QStringLiteral("1235"));
  EXPECT_EQ(params.DocumentElement().SelectSingleNode(QStringLiteral("credit")).Text(), QStringLiteral("-2"));
  EXPECT_TRUE(Main.Caption.contains(QStringLiteral("равна или менее 1 234 567 USD")));
  QString line;
  page->GetHabitText(line);
  // Holder.Text starts out empty, so the comparison below proves that the line was passed on only
  // if the line itself is not empty.
  EXPECT_FALSE(line.isEmpty());
  EXPECT_EQ(Main.Holder.Text, line);

  // A rent has no dollar price: the programmes for any sum.
  page->TheGrid()->SetCurRecId(*rent);
  page->GridRecordChanged();
  page->LabelIpotekaPageLinkLinkClick();
  // This click has overwritten the parameters of the sale. A missing node, not a zero, is what
  // stands for no limit on the sum.
  EXPECT_TRUE(TXmlDocument::Parse(Main.Params)
                  .DocumentElement()
                  .SelectSingleNode(QStringLiteral("min_credit_sum-max"))
                  .IsNull());
  EXPECT_EQ(Main.Caption, QStringLiteral("[Вид кредитования] = \"Загородная недвижимость\""));
  delete page;
}

// Runs the same search on the St Petersburg page, then checks the dictionary names in every record
// and that the map and the mortgage link stay away even with records found.
TEST_F(CottagePage, StPetersburgShowsItsHousesWithoutAMap) {
  const TXmlDocument def = TXmlDocument::Load(ExePath() + QStringLiteral("SpbCottage/SpbCottage.xml"));
  Desc.Url = QStringLiteral("tolvar://vym5/iwant/spb/cottage/");
  Desc.Section = QStringLiteral("Санкт-Петербург");
  auto* page = OpenTestPage<TSpbCottageProbe>(Owner, def.DocumentElement(), Desc);
  EXPECT_EQ(DefaultOrderAlias(page->GetPageKey(false)), QStringLiteral("spb_cottage.zk5.vendor"));
  ASSERT_NO_FATAL_FAILURE(Search(page));
  // Every record names its district or town and its street: the page's own dictionaries know them all.
  TDataLayerWrap* layer = page->MainLayer();
  for (int i = 0; i < layer->RecordCount(); ++i)
    for (const QString& name : {QStringLiteral("rgn_name"), QStringLiteral("street_name")})
      ASSERT_FALSE(layer->GetFieldValue(*layer->RecIdByIdx(i), name)->toString().isEmpty()) << i;
  // Lets pending events run first, so that a delayed update of the controls would be seen by the
  // checks below.
  QCoreApplication::processEvents();
  // isHidden reads the button's own hidden state, so it would not be true merely because a parent
  // window is not shown.
  EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("ShowMapButton"))->isHidden());
  EXPECT_FALSE(page->MapAction()->isVisible());
  EXPECT_FALSE(page->MapAction()->isEnabled());
  EXPECT_FALSE(page->findChild<TLinkLabel*>(QStringLiteral("LabelIpotekaPageLink"))->isVisibleTo(page));
  delete page;
}

}  // namespace
