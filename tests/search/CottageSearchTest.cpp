// The country-house search frames of Moscow and St Petersburg with the shipped definitions: every
// condition they show filtering the generated adverts as their records say, the placement button's
// weight, and an order that survives saving and opening again.
#include "FakePlacementForm.h"
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "MskCottage/SearchFrame/UMskCottageSearchFrame.h"
#include "SpbCottage/SearchFrame/USpbCottageSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "USampleData.h"

#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/UCheckListBox.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Runs the country-house search frame of one market at a time and compares two answers to the same
// question. Open picks the market, so it comes before anything that builds a path or an order from
// Market. ReadAdverts then generates the sample tables and keeps each advert's fields, and Check
// sets a condition through the widgets, takes the order from the host and sets the ids the data
// layer finds against the ids a predicate picks from those fields. The later tests need no
// adverts: they feed placements and orders to the frame and look at the button, the caption and
// the order that comes back.
struct TMarket {
  const char* Coclass;
  const char* Key;  // the market's folder and file names
  const char* OrderAlias;
  const char* Url;
};

const TMarket kMoscow = {"MskCottageSearchFrameClass", "MskCottage", "msk_cottage.zk5.vendor",
                         "tolvar://vym5/iwant/msk/cottage/"};
const TMarket kSpb = {"SpbCottageSearchFrameClass", "SpbCottage", "spb_cottage.zk5.vendor",
                      "tolvar://vym5/iwant/spb/cottage/"};

using TAdvert = TRecord;

// The Moscow frame type serves both markets here. Which frame is really created depends on the
// coclass name that Open passes on.
class CottageSearch : public TSearchFrameTest<TMskCottageSearchFrame>, public TMarketLayer {
 protected:
  // Market is stored first because Order and ReadAdverts build their names from it. The key serves
  // as folder and file name alike, as in MskCottage/MskCottage.xml. A test may call Open again to
  // change the market.
  void Open(const TMarket& market) {
    Market = market;
    const QString key = QLatin1String(market.Key);
    OpenFrame(key + u'/' + key + QStringLiteral(".xml"), QLatin1String(market.Url),
              QLatin1String(market.Coclass));
  }

  // Generates the sample data and reads every advert of the market through the page's own layer.
  void ReadAdverts() {
    TSampleOptions options;
    options.Folder = ExePath();
    // Only the flats are cut down, since nothing here reads them. The size check below still
    // expects 3000 cottages.
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    RegisterDictionaries({"dicts/Dicts.xml", "dicts/CottageDicts.xml"}, TDictRegistration::Once);
    const QString key = QLatin1String(Market.Key);
    OpenLayer(ExePath() + key + u'/' + key + QStringLiteral("Data.xml"),
              ExePath() + key + u'/' + key + QStringLiteral("Params2Lim.xsl"));
    // A field has to be named in this list before a predicate or SomeValue can rely on it.
    const auto records = ReadRecords(
        Layer.Get(), {"optp_id",      "obtp_id",      "pl",      "pl_s",   "to_mkad",  "water",    "heat",
                      "gas",          "electro",      "sewer",   "guard",  "pmg",      "is_owner", "updt",
                      "prc_usd_calc", "prc_rur_calc", "road_id", "rgn_id", "metro_id", "street_id"},
        true);
    Adverts = {records.begin(), records.end()};
    // A failed ASSERT leaves only this helper, not the test that called it, which is why the
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(Adverts.size(), 3000u);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(Adverts);
  }

  // The dates are parameters because only some tests read adverts. Check passes the range found in
  // the data, the others pass fixed numbers.
  QString Order(int minUpdt, int maxUpdt) const {
    return OrderOf(FileSpecByAlias(QLatin1String(Market.OrderAlias)), minUpdt, maxUpdt);
  }
  void SetPlacement(const QString& inner) {
    // The inner text is a row of sibling elements, which is no XML document by itself, so it gets
    // a root element before parsing.
    const TXmlDocument doc =
        TXmlDocument::Parse(QStringLiteral("<placement>") + inner + QStringLiteral("</placement>"));
    Frame->SetPlacement(doc.DocumentElement());
  }
  // Some advert's value of Field among those whose Other is Value.
  double SomeValue(const char* field, const char* other, double value) {
    // The map is ordered by id, so the advert with the lowest id that fits gives the value.
    // Requiring Field to be filled in means a condition built from the value has a record behind
    // it.
    for (auto& [id, a] : Adverts)
      if (a[QLatin1String(other)] == value && a[QLatin1String(field)]) return *a[QLatin1String(field)];
    // ASSERT macros can't be used in a function that returns a value. This marks the test as
    // failed and lets it run on with 0.
    ADD_FAILURE() << "no advert with " << other << " " << value;
    return 0;
  }

  // Set works the controls as a user would, and Meets says from the record alone whether an advert
  // belongs in the result. Name labels the case in a failure.
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(TAdvert&)> Meets;
  };
  using TSearchFrameTest::Check;
  // This overload would hide the base's Check, which finds a check box by name, so the using
  // declaration above brings that one back in.
  void Check(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
      // Each case starts from a fresh order, so the conditions of the case before don't leak into
      // it.
      Host->SetParams(Order(MinUpdt, MaxUpdt));
      c.Set();
      const TXmlNode order = Host->GetParams();
      // The order always limits the update date too. The same limit is applied to the expected
      // ids, or adverts older than it would count as missing.
      const double deep = OrderDepth(order);
      std::set<int> expected;
      // The update date is dereferenced without a test, so each record must have one.
      for (auto& [id, a] : Adverts)
        if (*a[QStringLiteral("updt")] >= deep && c.Meets(a)) expected.insert(id);
      const std::set<int> found = Found(order);
      SCOPED_TRACE(Market.Key);
      ExpectFound(found, expected, c.Name, order, Adverts.size());
    }
  }
  // The conditions both cities share.
  std::vector<TCase> CommonCases() {
    // The predicates run after this function has returned, so they copy v and in with [=]. The Set
    // lambdas get by with [&] because they touch nothing but members through this; a local used
    // there would be gone by the time Check calls them.
    auto v = [](TAdvert& a, const char* f) { return a[QLatin1String(f)]; };
    // Both ends belong to the range and an empty value is outside it: with 10 and 20.5, an area of
    // 20.5 passes and a missing one doesn't.
    auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
    // In the optp and obtp boxes the item's index equals the id in the record, so index 2 of obtp
    // is expected to find obtp_id 2.
    std::vector<TCase> cases = {
        {"nothing", [] {}, [](TAdvert&) { return true; }},
        {"rent", [&] { Combo("optp")->setCurrentIndex(1); },
         [=](TAdvert& a) { return v(a, "optp_id") == 1.0; }},
        {"sale", [&] { Combo("optp")->setCurrentIndex(2); },
         [=](TAdvert& a) { return v(a, "optp_id") == 2.0; }},
        {"cottage", [&] { Combo("obtp")->setCurrentIndex(2); },
         [=](TAdvert& a) { return v(a, "obtp_id") == 2.0; }},
        {"plot", [&] { Combo("obtp")->setCurrentIndex(3); },
         [=](TAdvert& a) { return v(a, "obtp_id") == 3.0; }},
        {"land",
         [&] {
           // The upper bound has a fraction, so the case also shows that the typed text isn't cut
           // to a whole number.
           Combo("pl_min")->setEditText(QStringLiteral("10"));
           Combo("pl_max")->setEditText(QStringLiteral("20.5"));
         },
         [=](TAdvert& a) { return in(v(a, "pl"), 10, 20.5); }},
        // Plots have no house: they meet a house area unless empty values are refused.
        {"house area", [&] { Combo("pl_s_min")->setEditText(QStringLiteral("150")); },
         [=](TAdvert& a) { return !v(a, "pl_s") || in(v(a, "pl_s"), 150, 1e9); }},
        {"house area, no empty values",
         [&] {
           Combo("pl_s_min")->setEditText(QStringLiteral("150"));
           // Ticked, this box refuses empty values, whatever its name suggests. A plot without
           // pl_s meets the case above and fails this one.
           Check("NullMeetsCheckBox")->setChecked(true);
         },
         [=](TAdvert& a) { return in(v(a, "pl_s"), 150, 1e9); }},
        {"owner", [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
         [=](TAdvert& a) { return v(a, "is_owner") == 1.0; }},
    };
    // These check boxes carry the same names as their record fields, so one loop covers them. The
    // flag is captured by value because the loop variable doesn't outlive the loop.
    for (const char* flag : {"water", "heat", "gas", "electro", "sewer", "guard", "pmg"})
      cases.push_back({flag, [this, flag] { Check(flag)->setChecked(true); },
                       [=](TAdvert& a) { return v(a, flag) == 1.0; }});
    return cases;
  }

  TMarket Market{};
  std::map<int, TAdvert> Adverts;
  // Both stay 0 until ReadAdverts has run.
  int MinUpdt = 0, MaxUpdt = 0;
};

// A placement with nothing chosen. The tests cut off the leading <area/>, 7 characters long, with
// mid(7) to put another area in its place or none, so it has to stay first and be written just
// like this.
const char* const kNoPlace =
    "<area/><metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro><submoscow value=\"\" "
    "caption=\"\"/>";

TEST_F(CottageSearch, MoscowConditionsFindTheAdvertsTheirRecordsMeet) {
  Open(kMoscow);
  ASSERT_NO_FATAL_FAILURE(ReadAdverts());
  auto v = [](TAdvert& a, const char* f) { return a[QLatin1String(f)]; };
  auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
  // Taken from an advert on highway 3, so that the highway and the town in the last case belong
  // together in at least one record.
  const double town = SomeValue("rgn_id", "road_id", 3);
  std::vector<TCase> cases = CommonCases();
  // An empty distance isn't a match in this predicate, unlike an empty house area in the common
  // cases.
  cases.push_back({"ring road",
                   [&] {
                     Combo("to_mkad_min")->setEditText(QStringLiteral("20"));
                     Combo("to_mkad_max")->setEditText(QStringLiteral("40"));
                   },
                   [=](TAdvert& a) { return in(v(a, "to_mkad"), 20, 40); }});
  // Dollars in this order; a sale counts in thousands.
  cases.push_back(
      {"sale under 200 thousand dollars",
       [&] {
         // The kind of deal has to be set along with the price, because it decides the scale: 200
         // typed for a sale stands for 200 × 1000 = 200000 in prc_usd_calc.
         Combo("optp")->setCurrentIndex(2);
         Combo("prc_max")->setEditText(QStringLiteral("200"));
       },
       [=](TAdvert& a) { return v(a, "optp_id") == 2.0 && in(v(a, "prc_usd_calc"), 0, 200000); }});
  cases.push_back(
      {"highway",
       [&] {
         // A comma list in one value attribute means any of its ids, so an advert on highway 3 or
         // on highway 5 fits. The empty rgn sets no limit on the town.
         SetPlacement(
             QLatin1String(kNoPlace) +
             QStringLiteral("<road value=\"3,5\" caption=\"\"><rgn value=\"\" caption=\"\"/></road>"));
       },
       [=](TAdvert& a) { return v(a, "road_id") == 3.0 || v(a, "road_id") == 5.0; }});
  cases.push_back(
      {"a town along a highway",
       [&] {
         // The id is a double, and arg prints a whole one without a fraction, so 31.0 would go in
         // as 31. With both values set, an advert must match the highway and the town.
         SetPlacement(QLatin1String(kNoPlace) +
                      QStringLiteral("<road value=\"3\" caption=\"\"><rgn value=\"%1\" caption=\"\"/></road>")
                          .arg(town));
       },
       [=](TAdvert& a) { return v(a, "road_id") == 3.0 && v(a, "rgn_id") == town; }});
  // The Set lambdas above hold town by reference, so the cases have to run while this test's
  // locals are alive.
  Check(cases);
}

TEST_F(CottageSearch, StPetersburgConditionsFindTheAdvertsTheirRecordsMeet) {
  Open(kSpb);
  ASSERT_NO_FATAL_FAILURE(ReadAdverts());
  auto v = [](TAdvert& a, const char* f) { return a[QLatin1String(f)]; };
  auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
  // Station and street are taken from adverts in towns 3 and 20, so each of the two cases asks for
  // an id that occurs in the data.
  const double station = SomeValue("metro_id", "rgn_id", 3);
  const double street = SomeValue("street_id", "rgn_id", 20);
  std::vector<TCase> cases = CommonCases();
  cases.push_back(
      {"sale under 5 million roubles",
       [&] {
         // Again in thousands for a sale, but in roubles: 5000 typed is compared with 5000000 in
         // prc_rur_calc.
         Combo("optp")->setCurrentIndex(2);
         Combo("prc_max")->setEditText(QStringLiteral("5000"));
       },
       [=](TAdvert& a) { return v(a, "optp_id") == 2.0 && in(v(a, "prc_rur_calc"), 0, 5000000); }});
  cases.push_back({"towns",
                   [&] {
                     // Here the towns come in submoscow and are matched against rgn_id, the field
                     // that Moscow reaches through the rgn inside road.
                     SetPlacement(QStringLiteral(
                         "<metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
                         "<submoscow value=\"13,20\" caption=\"\"/>"));
                   },
                   [=](TAdvert& a) { return v(a, "rgn_id") == 13.0 || v(a, "rgn_id") == 20.0; }});
  cases.push_back(
      {"station",
       [&] {
         SetPlacement(
             QStringLiteral("<metro value=\"%1\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
                            "<submoscow value=\"\" caption=\"\"/>")
                 .arg(station));
       },
       [=](TAdvert& a) { return v(a, "metro_id") == station; }});
  cases.push_back(
      {"a street of a town",
       [&] {
         // The street sits inside metro, whose own value stays empty: a street limits the search
         // without a station being chosen.
         SetPlacement(
             QStringLiteral("<metro value=\"\" caption=\"\"><street value=\"%1\" caption=\"\"/></metro>"
                            "<submoscow value=\"\" caption=\"\"/>")
                 .arg(street));
       },
       [=](TAdvert& a) { return v(a, "street_id") == street; }});
  Check(cases);
  // The city has no ring-road distance.
  EXPECT_FALSE(Combo("to_mkad_min")->isVisibleTo(Frame));
  // isVisibleTo asks whether the control would show along with the frame, so the frame needn't be
  // on screen. This second control shows that the first isn't missing merely because the whole
  // panel is hidden.
  EXPECT_TRUE(Combo("pl_s_min")->isVisibleTo(Frame));
}

TEST_F(CottageSearch, ThePlaceButtonWeighsWhatEachCityCounts) {
  const QString road = QStringLiteral("<road value=\"4\" caption=\"\"><rgn value=\"\" caption=\"\"/></road>");
  const QString town =
      QStringLiteral("<road value=\"\" caption=\"\"><rgn value=\"31\" caption=\"\"/></road>");
  const QString metro = QStringLiteral(
      "<area/><metro value=\"3\" caption=\"\"><street value=\"\" caption=\"\"/></metro><submoscow value=\"\" "
      "caption=\"\"/>");
  const QString suburb = QStringLiteral(
      "<area/><metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro><submoscow "
      "value=\"14\" caption=\"\"/>");
  const QString empty = QLatin1String(kNoPlace);
  // Bold says that the placement holds something the market counts. Moscow counts the highway and
  // its town but not metro or submoscow; St Petersburg counts metro and submoscow but not the
  // highway or the area.
  struct TWeight {
    const TMarket* Market;
    QString Inner;
    bool Bold;
  } cases[] = {
      {&kMoscow, empty, false},       {&kMoscow, empty + road, true},
      {&kMoscow, empty + town, true}, {&kMoscow, metro, false},
      {&kMoscow, suburb, false},      {&kSpb, empty, false},
      {&kSpb, empty + road, false},   {&kSpb, metro, true},
      {&kSpb, suburb, true},          {&kSpb, QStringLiteral("<area>1</area>") + empty.mid(7), false}};
  const TMarket* opened = nullptr;
  for (const TWeight& c : cases) {
    // The rows are grouped by market, so a frame is opened only where the market changes. The
    // assignment happens inside the argument, before Open gets the reference.
    if (opened != c.Market) Open(*(opened = c.Market));
    QString order = Order(1767000000, 1767600000);
    const qsizetype from = order.indexOf(QStringLiteral("<placement>"));
    const qsizetype to = order.indexOf(QStringLiteral("</placement>"));
    ASSERT_GT(from, 0);
    // The cut runs from the opening tag up to the closing one, which stays in the text, so only
    // the opening tag is written again. If the vendor order had no such tag, indexOf would give -1
    // and the check above would stop the test.
    order.replace(from, to - from, QStringLiteral("<placement>") + c.Inner);
    // The placement arrives with the order here, not through SetPlacement, so the button has to be
    // weighed on opening an order as well.
    Host->SetParams(order);
    EXPECT_EQ(Control<QPushButton>("PlcButton")->font().bold(), c.Bold)
        << c.Market->Key << " " << c.Inner.toStdString();
  }
  EXPECT_EQ(Control<QPushButton>("PlcButton")->text(), QStringLiteral("Район/Город"));
}

TEST_F(CottageSearch, TheCaptionNamesTheHighwayAndItsTownsWhereTheMarketHasHighways) {
  // Both stylesheets get this same order, highway included, so a difference between the captions
  // comes from the market's own stylesheet.
  const TXmlDocument order = TXmlDocument::Parse(
      QStringLiteral("<params prc-unit=\"1\"><optp>2</optp><placement><area/><metro value=\"\" "
                     "caption=\"\"><street value=\"\" "
                     "caption=\"\"/></metro><submoscow value=\"\" caption=\"\"/><road value=\"2\" "
                     "caption=\"Дмитровское ш.\">"
                     "<rgn value=\"31\" caption=\"Дмитров\"/></road></placement></params>"));
  auto caption = [&](const char* key) {
    const QString file =
        ExePath() + QLatin1String(key) + u'/' + QLatin1String(key) + QStringLiteral("Params2Caption.xsl");
    const TXmlDocument xsl = TXmlDocument::Load(file);
    return TransformWithHelperToStreamImpl(
        CreateXSLProcessorFromXMLStr(ExpandMountableNodes(xsl.DocumentElement()).Xml(), file),
        order.DocumentElement());
  };
  // Has to come before the first caption call, which loads its stylesheet from ExePath.
  UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
  const QString moscow = caption("MskCottage");
  EXPECT_TRUE(moscow.contains(QStringLiteral("Дмитровское ш."))) << moscow.toStdString();
  // The town's name is also the beginning of the highway's, so a plain search for it would succeed
  // on the highway alone. A semicolon after it or the end of the text shows that the town itself
  // is named.
  EXPECT_TRUE(moscow.contains(QStringLiteral("Дмитров;")) || moscow.endsWith(QStringLiteral("Дмитров")))
      << moscow.toStdString();
  // Here the shared beginning helps: one search rules out both the highway and the town.
  EXPECT_FALSE(caption("SpbCottage").contains(QStringLiteral("Дмитров")));
}

TEST_F(CottageSearch, TheCityFrameDropsTheAreaThePlaceFormGivesBack) {
  Open(kSpb);
  Host->SetParams(Order(1767000000, 1767600000));
  SetPlacement(QStringLiteral(
      "<area>1,2</area><metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
      "<submoscow value=\"14\" caption=\"Пушкин\"/>"));
  const TXmlNode order = Host->GetParams();
  // The node must be gone altogether; an empty area element would fail this. The town checked next
  // shows that the rest of the placement was kept.
  EXPECT_TRUE(order.SelectSingleNode(QStringLiteral("placement/area")).IsNull());
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("placement/submoscow/@value")).Text(),
            QStringLiteral("14"));
  // Moscow keeps it.
  Open(kMoscow);
  Host->SetParams(Order(1767000000, 1767600000));
  SetPlacement(QStringLiteral("<area>2</area>") + QLatin1String(kNoPlace).mid(7));
  EXPECT_EQ(Host->GetParams().SelectSingleNode(QStringLiteral("placement/area")).Text(), QStringLiteral("2"));
}

TEST_F(CottageSearch, APageAreaWithoutAFormOfItsOwnTakesTheCommonOne) {
  RegisterInProcessClass(kFakeForm, QStringLiteral("Test.PlacementQueryForm"),
                         [] { return static_cast<IVCLClass*>(new TFakePlacementFormClass); });
  // The form's settings are static because the frame creates the form itself and the test has no
  // object to set up beforehand.
  TFakePlacementForm::Accept = true;
  TFakePlacementForm::Answer = QStringLiteral(
      "<placement><area>2</area><metro value=\"\" caption=\"\"><street value=\"\" caption=\"\"/></metro>"
      "<submoscow value=\"\" caption=\"\"/><road value=\"6\" caption=\"Каширское ш.\"><rgn value=\"\" "
      "caption=\"\"/></road></placement>");
  for (const TMarket* market : {&kMoscow, &kSpb}) {
    Open(*market);
    Def.DocumentElement()
        .SelectSingleNode(QStringLiteral("search-frame/placement-query-form"))
        .SetAttr(QStringLiteral("class"), QStringLiteral("Test.PlacementQueryForm"));
    // The page is about to ask for area 1. If the definition had a form for that area, the
    // fallback to the common one wouldn't be tested.
    ASSERT_FALSE(XPathExists(Def.DocumentElement(), QStringLiteral("//placement-query-form-area1")));
    Desc.AreaKind = 1;
    Host->SetParams(Order(1767000000, 1767600000));
    // The counter is static and keeps growing across the two markets, so only its increase is
    // compared.
    const int made = TFakePlacementForm::Made;
    Frame->PlcButtonClick();
    EXPECT_EQ(TFakePlacementForm::Made, made + 1) << market->Key;
    // The form ignores AddRef and Release, so equal counts mean that the frame really destroyed
    // it.
    EXPECT_EQ(TFakePlacementForm::Released, TFakePlacementForm::Made);
    const TXmlNode order = Host->GetParams();
    // The highway stays in the order in both markets, though only Moscow gives it weight on the
    // button below.
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("placement/road/@value")).Text(), QStringLiteral("6"));
    // The city keeps no area; Moscow keeps what the form gave and shows the highway in bold.
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("placement/area")).IsNull(), market == &kSpb)
        << market->Key;
    EXPECT_EQ(Control<QPushButton>("PlcButton")->font().bold(), market == &kMoscow) << market->Key;
  }
  UnregisterInProcessClass(kFakeForm);
}

TEST_F(CottageSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  for (const TMarket* market : {&kMoscow, &kSpb}) {
    Open(*market);
    TOrderTab tab(
        market == &kMoscow ? QStringLiteral("TMskCottageFrame") : QStringLiteral("TSpbCottageFrame"),
        Def.DocumentElement(), Class.Get());
    auto* frame = tab.Frame<TMskCottageSearchFrame>();
    ASSERT_TRUE(frame);
    tab->SetParams(Order(1767000000, 1767600000));
    // Looks the controls up in the frame inside the tab.
    auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
    combo("optp")->setCurrentIndex(2);
    combo("obtp")->setCurrentIndex(2);
    combo("pl_min")->setEditText(QStringLiteral("12.5"));
    combo("pl_s_max")->setEditText(QStringLiteral("300"));
    combo("prc_max")->setEditText(QStringLiteral("9000"));
    frame->findChild<QCheckBox*>(QStringLiteral("gas"))->setChecked(true);
    frame->findChild<QCheckBox*>(QStringLiteral("pmg"))->setChecked(true);
    frame->SetPlacement(
        TXmlDocument::Parse(QStringLiteral("<placement>") + QLatin1String(kNoPlace).mid(7) +
                            QStringLiteral("<road value=\"2\" caption=\"Дмитровское ш.\"><rgn value=\"\" "
                                           "caption=\"\"/></road></placement>"))
            .DocumentElement());
    const QString before = tab.Conditions();
    const QString file = ExePath() + QLatin1String(market->Key) + QStringLiteral(" дачи.zk5");
    tab.SaveTo(file);
    // Clears the frame between saving and opening. Without this, and the check that pl_min is
    // empty, the old control values could pass for restored ones.
    tab->SetParams(Order(1767000000, 1767600000));
    EXPECT_TRUE(combo("pl_min")->currentText().isEmpty());
    tab.OpenFrom(file);
    EXPECT_EQ(tab.Conditions(), before) << market->Key;
    EXPECT_EQ(combo("pl_min")->currentText(), QStringLiteral("12.5"));
    EXPECT_EQ(combo("obtp")->currentIndex(), 2);
    EXPECT_EQ(combo("obtp")->currentText(), QStringLiteral("Коттедж"));
    EXPECT_TRUE(frame->findChild<QCheckBox*>(QStringLiteral("pmg"))->isChecked());
    // Makes sure the text compared above held the highway at all, as two texts that had both lost
    // it would be equal too.
    EXPECT_TRUE(before.contains(QStringLiteral("Дмитровское ш."))) << market->Key;
  }
}

}  // namespace
