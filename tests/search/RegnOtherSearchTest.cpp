// The search frames of regional commercial property and country houses with the shipped definitions:
// every condition they show filtering the generated adverts as their records say, a chosen place list
// finding exactly what the place picker counts, the operation told by its item's text, the place button
// bold with the chosen places as its hint, and an order that survives saving and opening again.
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "RegnCommre/SearchFrame/URegnCommreSearchFrame.h"
#include "RegnCottage/SearchFrame/URegnCottageSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "UGeoSample.h"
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
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Checks two markets with one set of fixtures, where a TMarket record supplies the file names,
// classes, fields and count index that differ. A test calls Open to build the page, or Load to
// build it and also fill Adverts from the layer; this has to come first, since paths and orders
// are made from Market. Expect then runs a table of cases: an order goes into Host, the case works
// its controls, and the ids found are compared with those the records give. Code that tells the
// markets apart compares addresses with kCommre, so the constants are passed by reference and not
// copied.
struct TMarket {
  const char* Folder;  // the definition's folder and file name
  const char* Coclass;
  const char* ClassName;  // of the coclass
  const char* Url;
  const char* OrderAlias;
  std::size_t CountIndex;  // in the geography's counts
  // What the market's conditions test; Load adds the fields of kPlaceFields, which both markets
  // share.
  std::vector<const char*> Fields;
};

const TMarket kCommre{"RegnCommre",
                      "RegnCommreSearchFrameClass",
                      "TRegnCommreSearchClass",
                      "tolvar://vym5/iwant/regn/commre/",
                      "regn_commre.zk5.vendor",
                      3,
                      {"optp_id", "obtp_id", "sq", "parking", "guard", "is_owner", "act_id", "prc_rur_calc"}};
const TMarket kCottage{"RegnCottage",
                       "RegnCottageSearchFrameClass",
                       "TRegnCottageSearchClass",
                       "tolvar://vym5/iwant/regn/cottage/",
                       "regn_cottage.zk5.vendor",
                       2,
                       {"obtp_id", "pl_s", "pl", "gas", "water", "heat", "sewer", "electro", "guard",
                        "is_owner", "prc_rur_calc"}};

// Read for either market: the levels a place list is matched on, and updt for the order's date
// limit.
const char* const kPlaceFields[] = {"okrug_id", "region_id", "area_id", "place_id", "street_id", "updt"};

using TAdvert = TRecord;

// A level of zero or below becomes an empty element and stays open: street -1 gives an empty
// street. The caption goes into an attribute as it is, so it must not hold double quotes,
// ampersands or an opening angle bracket.
QString PlaceXml(const QString& caption, int okrug, int region, int area, int place, int street) {
  auto id = [](int v) { return v > 0 ? QString::number(v) : QString(); };
  return QStringLiteral(
             "<placement caption=\"%1\"><okrug>%2</okrug><region>%3</region><area>%4</area>"
             "<place>%5</place><street>%6</street></placement>")
      .arg(caption, id(okrug), id(region), id(area), id(place), id(street));
}

// Each caption ends its line with CR LF, the last one too. The CR is written as a character
// reference because an XML parser would fold a literal CR LF into LF. The two lists are
// independent, so a caption can stand without a place.
QString PlaceList(const QStringList& captions, const QStringList& places) {
  QString caption;
  for (const QString& c : captions) caption += c + QStringLiteral("&#13;\n");
  return QStringLiteral("<placement-list><caption>") + caption + QStringLiteral("</caption>") +
         places.join(QString()) + QStringLiteral("</placement-list>");
}

// The frame is held as a plain QWidget because the two pages have different frame classes; a test
// that needs the members of one casts to it.
class RegnOtherSearch : public TSearchFrameTest<QWidget> {
 protected:
  // Called from the test body and not from SetUp, as several tests open both markets in turn.
  void Open(const TMarket& market) {
    // Set first, because File reads it to make the definition's path.
    Market = &market;
    LoadDefinition(File(".xml"), QLatin1String(market.Url));
    Class = SearchFrameClass(QLatin1String(market.Coclass), QLatin1String(market.ClassName));
    ASSERT_TRUE(Class);
    BuildFrame();
  }

  QString File(const char* suffix) const {
    return ExePath() + QLatin1String(Market->Folder) + u'/' + QLatin1String(Market->Folder) +
           QLatin1String(suffix);
  }
  // The market's default order over the given update window, with a place list when given.
  QString Order(int minUpdt, int maxUpdt, const QString& placeList = QString()) const {
    QString xml = OrderOf(FileSpecByAlias(QLatin1String(Market->OrderAlias)), minUpdt, maxUpdt);
    // The empty list is replaced only where the order has it in exactly this spelling; otherwise
    // the text stays as it was.
    if (!placeList.isEmpty())
      xml.replace(QStringLiteral("<placement-list><caption/></placement-list>"), placeList);
    return xml;
  }
  // The same button has a different object name on each page.
  QPushButton* PlaceButton() const {
    return Control<QPushButton>(Market == &kCommre ? "PlcButton" : "ButtonArea");
  }

  const TMarket* Market = nullptr;
};

// Each condition against the generated adverts read through the page's own remote layer.
class RegnOtherFilter : public RegnOtherSearch, public TMarketLayer {
 protected:
  void Load(const TMarket& market) {
    Open(market);
    // Once a process: the open dictionaries keep their tables. The flat markets' options, so that
    // their tests find the same tables.
    if (!QFile::exists(ExePath() + QStringLiteral("data/regn_commre.zeb"))) {
      TSampleOptions options;
      options.Folder = ExePath();
      options.MoscowFlats = 3000;
      options.SpbFlats = 3000;
      options.FornRe = 3000;
      GenerateSampleData(options);
    }
    RegisterDictionaries({"dicts/Dicts.xml"});
    OpenLayer(File("Data.xml"), File("Params2Lim.xsl"));
    std::vector<const char*> fields = market.Fields;
    fields.insert(fields.end(), std::begin(kPlaceFields), std::end(kPlaceFields));
    for (auto& [id, advert] : ReadRecords(Layer.Get(), fields)) Adverts[id] = advert;
    // As many adverts as the geography counts at home.
    int counted = 0;
    // Okrug counts already take in what lies below them, so no lower level is added, and CountryId
    // 140 keeps to the home country.
    for (const TGeoSampleItem& okrug : SampleGeography().Okrugs)
      if (okrug.CountryId == 140) counted += okrug.Counts[market.CountIndex];
    ASSERT_EQ(int(Adverts.size()), counted);
    ASSERT_GT(counted, 100);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(Adverts);
  }

  // One condition: Set works the page after the order with PlaceList has gone in, and Meets says
  // which records should be found.
  struct TCase {
    const char* Name;
    QString PlaceList;  // the order's place list, when the case chooses places
    std::function<void()> Set;
    std::function<bool(TAdvert&)> Meets;
    // A negative value switches the check off, so 0 can still be expected.
    int Expected = -1;  // the count the place picker shows, when it is known
  };

  // Every case gets a fresh order, so conditions do not pile up. The order is read back after Set,
  // and its own date limit is applied to the records along with Meets, because the search applies
  // it as well.
  void Expect(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
      Host->SetParams(Order(MinUpdt, MaxUpdt, c.PlaceList));
      c.Set();
      const TXmlNode order = Host->GetParams();
      const double deep = OrderDepth(order);
      std::set<int> expected;
      for (auto& [id, a] : Adverts)
        if (*a[QStringLiteral("updt")] >= deep && c.Meets(a)) expected.insert(id);
      const std::set<int> found = Found(order);
      ExpectFound(found, expected, c.Name, order, Adverts.size());
      if (c.Expected >= 0) {
        EXPECT_EQ(int(found.size()), c.Expected) << c.Name;
      }
    }
  }

  // Two places of different regions that hold adverts of the market: a region and a place.
  std::pair<const TGeoSampleItem*, const TGeoSampleItem*> TwoPlaces() const {
    // The place lies outside the region, so no advert belongs to both and the two counts can be
    // added. The pointers lead into the shared sample.
    const TGeoSample& geo = SampleGeography();
    const TGeoSampleItem* region = nullptr;
    for (const TGeoSampleItem& r : geo.Regions)
      if (r.CountryId == 140 && r.ChildExists && r.Counts[Market->CountIndex] > 0) {
        region = &r;
        break;
      }
    const TGeoSampleItem* place = nullptr;
    for (const TGeoSampleItem& p : geo.Places)
      if (p.CountryId == 140 && region && p.Region != region->Id && p.Counts[Market->CountIndex] > 0) {
        place = &p;
        break;
      }
    // Not fatal, because a GoogleTest ASSERT can only stand in a function returning void; the
    // callers assert on the pair before using it.
    EXPECT_TRUE(region && place);
    return {region, place};
  }

  std::map<int, TAdvert> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
};

// Gives back a reader for one field. It keeps the pointer itself, so the name has to be a string
// literal or live as long as the reader.
auto Field(const char* f) {
  return [f](TAdvert& a) { return a[QLatin1String(f)]; };
}
bool In(std::optional<double> x, double lo, double hi) {
  return x && *x >= lo && *x <= hi;
}

TEST_F(RegnOtherFilter, EveryCommercialConditionAndAPlaceListFindTheAdvertsTheirRecordsMeet) {
  Load(kCommre);
  const auto [region, place] = TwoPlaces();
  ASSERT_TRUE(region && place);
  // A street with adverts, in a region of its own.
  const TGeoSampleItem* street = nullptr;
  // Outside both the region and the place chosen before, so that the three sets share no advert
  // and the expected total is the plain sum of their counts.
  for (const TGeoSampleItem& s : SampleGeography().Streets)
    if (s.CountryId == 140 && s.Region != region->Id && s.Place != place->Id && s.Own[3] > 0) {
      street = &s;
      break;
    }
  ASSERT_TRUE(street);
  // Each entry stops at the level that was chosen and passes -1 below it, so a region takes in
  // whatever lies inside.
  const QString places = PlaceList(
      {region->Name, place->Name, street->Name},
      {PlaceXml(region->Name, region->Okrug, region->Id, -1, -1, -1),
       PlaceXml(place->Name, place->Okrug, place->Region, place->Area, place->Id, -1),
       PlaceXml(street->Name, street->Okrug, street->Region, street->Area, street->Place, street->Id)});
  auto optp = Field("optp_id");
  auto price = Field("prc_rur_calc");
  const std::vector<TCase> cases = {
      {"nothing", {}, [] {}, [](TAdvert&) { return true; }},
      {"places", places, [] {},
       [&](TAdvert& a) {
         // Any one place is enough. An empty optional does not equal an id, so an advert without a
         // street cannot slip in through the last test.
         return a[QStringLiteral("region_id")] == region->Id || a[QStringLiteral("place_id")] == place->Id ||
                a[QStringLiteral("street_id")] == street->Id;
       },
       region->Counts[3] + place->Counts[3] + street->Counts[3]},
      // The regional items stand sale first: the operation goes by the item's text, not its index.
      {"sale", {}, [&] { Combo("optp")->setCurrentIndex(1); }, [&](TAdvert& a) { return optp(a) == 2.0; }},
      {"rent", {}, [&] { Combo("optp")->setCurrentIndex(2); }, [&](TAdvert& a) { return optp(a) == 1.0; }},
      {"rent up to 50 000 roubles a month",
       {},
       [&] {
         // Rent is typed in plain roubles, so 50000 is the limit as it stands. For the sale below,
         // 5000 stands for 5000 thousand and is compared with 5000000.
         Combo("optp")->setCurrentIndex(2);
         Combo("prc_max")->setEditText(QStringLiteral("50000"));
       },
       [&](TAdvert& a) { return optp(a) == 1.0 && In(price(a), 0, 50000); }},
      {"sale up to 5 000 thousand roubles",
       {},
       [&] {
         Combo("optp")->setCurrentIndex(1);
         Combo("prc_max")->setEditText(QStringLiteral("5000"));
       },
       [&](TAdvert& a) { return optp(a) == 2.0 && In(price(a), 0, 5000000); }},
      {"shop",
       {},
       [&] { Combo("obtp")->setCurrentIndex(2); },
       [](TAdvert& a) { return Field("obtp_id")(a) == 2.0; }},
      {"area",
       {},
       [&] {
         // The upper limit has to reach the search with its fraction; cut to 400, it would lose an
         // advert of 400.2.
         Combo("sq_min")->setEditText(QStringLiteral("100"));
         Combo("sq_max")->setEditText(QStringLiteral("400.5"));
       },
       [](TAdvert& a) { return In(Field("sq")(a), 100, 400.5); }},
      {"parking",
       {},
       [&] { Check("parking")->setChecked(true); },
       [](TAdvert& a) { return Field("parking")(a) == 1.0; }},
      {"guard",
       {},
       [&] { Check("guard")->setChecked(true); },
       [](TAdvert& a) { return Field("guard")(a) == 1.0; }},
      {"except sold",
       {},
       [&] { Check("ExceptSoldCheckBox")->setChecked(true); },
       [](TAdvert& a) { return In(Field("act_id")(a), 1, 3); }},
      {"owner",
       {},
       [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [](TAdvert& a) { return Field("is_owner")(a) == 1.0; }},
  };
  Expect(cases);
}

TEST_F(RegnOtherFilter, EveryCountryHouseConditionAndAPlaceListFindTheAdvertsTheirRecordsMeet) {
  Load(kCottage);
  const auto [region, place] = TwoPlaces();
  ASSERT_TRUE(region && place);
  const QString places =
      PlaceList({region->Name, place->Name},
                {PlaceXml(region->Name, region->Okrug, region->Id, -1, -1, -1),
                 PlaceXml(place->Name, place->Okrug, place->Region, place->Area, place->Id, -1)});
  auto flag = [](const char* f) { return [f](TAdvert& a) { return Field(f)(a) == 1.0; }; };
  // box is captured by value, because the inner lambda is called from Expect, after tick has
  // returned.
  auto tick = [&](const char* box) { return [this, box] { Check(box)->setChecked(true); }; };
  // Prices are typed in full roubles on this page, so 3000000 is compared as it stands. The box
  // named CheckBox1 sets the guard condition.
  const std::vector<TCase> cases = {
      {"nothing", {}, [] {}, [](TAdvert&) { return true; }},
      {"places", places, [] {},
       [&](TAdvert& a) {
         return a[QStringLiteral("region_id")] == region->Id || a[QStringLiteral("place_id")] == place->Id;
       },
       region->Counts[2] + place->Counts[2]},
      {"summer house",
       {},
       [&] { Combo("obtp")->setCurrentIndex(3); },
       [](TAdvert& a) { return Field("obtp_id")(a) == 3.0; }},
      {"price up to 3 million roubles",
       {},
       [&] { Combo("prc_max")->setEditText(QStringLiteral("3000000")); },
       [](TAdvert& a) { return In(Field("prc_rur_calc")(a), 0, 3000000); }},
      // A plot without a house has no house area: it passes, unless records without a value are left out.
      {"house area",
       {},
       [&] {
         Combo("pl_s_min")->setEditText(QStringLiteral("80"));
         Combo("pl_s_max")->setEditText(QStringLiteral("200"));
       },
       [](TAdvert& a) { return !Field("pl_s")(a) || In(Field("pl_s")(a), 80, 200); }},
      {"house area, only with a value",
       {},
       [&] {
         // Ticking NullMeetsCheckBox leaves out records without a value, although its name may
         // read the other way; the predicate therefore no longer lets an absent pl_s pass.
         Combo("pl_s_min")->setEditText(QStringLiteral("80"));
         Combo("pl_s_max")->setEditText(QStringLiteral("200"));
         Check("NullMeetsCheckBox")->setChecked(true);
       },
       [](TAdvert& a) { return In(Field("pl_s")(a), 80, 200); }},
      {"land",
       {},
       [&] { Combo("pl_min")->setEditText(QStringLiteral("20")); },
       [](TAdvert& a) { return In(Field("pl")(a), 20, 1e9); }},
      {"gas", {}, tick("gas"), flag("gas")},
      {"water", {}, tick("water"), flag("water")},
      {"heat", {}, tick("heat"), flag("heat")},
      {"sewer", {}, tick("sewer"), flag("sewer")},
      {"electro", {}, tick("electro"), flag("electro")},
      {"guard", {}, tick("CheckBox1"), flag("guard")},
      {"owner",
       {},
       [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [](TAdvert& a) { return Field("is_owner")(a) == 1.0; }},
  };
  Expect(cases);
}

TEST_F(RegnOtherSearch, TheOperationGoesByTheTextOfItsItem) {
  Open(kCommre);
  Host->SetParams(Order(1767000000, 1767600000));
  auto* frame = qobject_cast<TRegnCommreSearchFrame*>(Frame);
  ASSERT_TRUE(frame);
  ASSERT_EQ(Combo("optp")->count(), 3);
  // The item for any operation counts as 2, the same as a sale, so at index 0 prices are taken in
  // thousands; only the rent item gives 1 and plain roubles.
  const std::pair<const char16_t*, int> items[] = {{u"любая", 2}, {u"Продаётся", 2}, {u"Сдаётся", 1}};
  for (int i = 0; i < 3; ++i) {
    Combo("optp")->setCurrentIndex(i);
    EXPECT_EQ(Combo("optp")->currentText(), QString::fromUtf16(items[i].first));
    EXPECT_EQ(frame->GetOperation(), items[i].second) << i;
    EXPECT_EQ(frame->PricesInThousands(), items[i].second == 2) << i;
  }
}

TEST_F(RegnOtherSearch, ThePlaceButtonIsBoldAndNamesThePlacesWhileAListIsChosen) {
  for (const TMarket* market : {&kCommre, &kCottage}) {
    Open(*market);
    QPushButton* button = PlaceButton();
    EXPECT_EQ(button->text(),
              market == &kCommre ? QStringLiteral("&Регион/Область") : QStringLiteral("Регион/Область"));
    // For the town, the list's caption and the placement's attribute differ, so the checks tell
    // which feeds what: the hint shows the full way from the list's caption, the order's readable
    // caption the short name from the attribute.
    const QString two = PlaceList({QStringLiteral("Тверская обл."), QStringLiteral("Тверская обл. => Тверь")},
                                  {PlaceXml(QStringLiteral("Тверская обл."), 1, 69, -1, -1, -1),
                                   PlaceXml(QStringLiteral("Тверь"), 1, 69, 3, 12, -1)});
    Host->SetParams(Order(1767000000, 1767600000, two));
    EXPECT_TRUE(button->font().bold()) << market->Folder;
    EXPECT_EQ(button->toolTip(), QStringLiteral("Тверская обл.\r\nТверская обл. => Тверь\r\n"))
        << market->Folder;
    // The readable caption of the order names the places too.
    const QString captionFile = File("Params2Caption.xsl");
    const TXslProcessorPtr caption = CreateXSLProcessorFromXMLStr(
        ExpandMountableNodes(TXmlDocument::Load(captionFile).DocumentElement()).Xml(), captionFile);
    // Only the start is compared, so text for other conditions may follow the places.
    EXPECT_TRUE(TransformWithHelperToStreamImpl(caption, Host->GetParams())
                    .startsWith(QStringLiteral("Тверская обл.; Тверь")))
        << market->Folder;
    // A list with a caption but no place names nothing.
    Host->SetParams(Order(1767000000, 1767600000, PlaceList({QStringLiteral("старое")}, {})));
    EXPECT_FALSE(button->font().bold()) << market->Folder;
    Host->SetParams(Order(1767000000, 1767600000));
    EXPECT_FALSE(button->font().bold()) << market->Folder;
    EXPECT_TRUE(button->toolTip().isEmpty()) << market->Folder;
    // What the country-house page does not offer.
    if (market == &kCottage) {
      EXPECT_TRUE(Check("ExceptSoldCheckBox")->isHidden());
    }
    // Each turn builds its own page. The pointer is cleared along with the delete, so that Host
    // does not keep the address of a freed page.
    delete Host;
    Host = nullptr;
  }
}

TEST_F(RegnOtherSearch, AnOrderWithAPlaceListSavedThroughTheTabComesBackWhole) {
  for (const TMarket* market : {&kCommre, &kCottage}) {
    Open(*market);
    // The tab builds its own frame, separate from the one Open made, so the controls are looked up
    // under frame.
    TOrderTab tab(
        market == &kCommre ? QStringLiteral("TRegnCommreFrame") : QStringLiteral("TRegnCottageFrame"),
        Def.DocumentElement(), Class.Get());
    QWidget* frame = tab->InnerFrame();
    ASSERT_TRUE(frame);
    const QString list =
        PlaceList({QStringLiteral("Тверь")}, {PlaceXml(QStringLiteral("Тверь"), 1, 69, 3, 12, -1)});
    tab->SetParams(Order(1767000000, 1767600000, list));
    auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
    auto check = [&](const char* name) { return frame->findChild<QCheckBox*>(QLatin1String(name)); };
    const char* const range = market == &kCommre ? "sq_min" : "pl_min";
    const char* const box = market == &kCommre ? "parking" : "sewer";
    combo("obtp")->setCurrentIndex(2);
    combo(range)->setEditText(QStringLiteral("12.5"));
    combo("prc_max")->setEditText(QStringLiteral("9000"));
    check(box)->setChecked(true);
    if (market == &kCommre) combo("optp")->setCurrentIndex(2);
    const QString before = tab.Conditions();
    EXPECT_TRUE(before.contains(QStringLiteral("<place>12</place>"))) << before.toStdString();
    // Named after the market's folder, so the second turn cannot read back what the first one
    // wrote.
    const QString file = ExePath() + QLatin1String(market->Folder) + QStringLiteral(".zk5");
    tab.SaveTo(file);
    // Emptied between saving and opening, so that the equality below can only come from the file.
    // The two checks that follow make sure the range and the place are really gone.
    tab->SetParams(Order(1767000000, 1767600000));
    EXPECT_TRUE(combo(range)->currentText().isEmpty());
    EXPECT_FALSE(tab.Conditions().contains(QStringLiteral("<place>12</place>")));
    tab.OpenFrom(file);
    EXPECT_EQ(tab.Conditions(), before) << market->Folder;
    EXPECT_EQ(combo(range)->currentText(), QStringLiteral("12.5"));
    EXPECT_EQ(combo("obtp")->currentIndex(), 2);
    EXPECT_TRUE(check(box)->isChecked());
    delete Host;
    Host = nullptr;
  }
}

TEST_F(RegnOtherSearch, WithoutTheDictionaryDefinitionThePlaceButtonFailsAndKeepsTheList) {
  for (const TMarket* market : {&kCommre, &kCottage}) {
    Open(*market);
    // Open loads the definition anew on each turn, so the removal lasts for one market. It comes
    // after the frame is built, which leaves the click as the place where the lack is noticed.
    Def.DocumentElement().SelectSingleNode(QStringLiteral("//geo-dics")).Remove();
    const QString list =
        PlaceList({QStringLiteral("Тверь")}, {PlaceXml(QStringLiteral("Тверь"), 1, 69, 3, 12, -1)});
    Host->SetParams(Order(1767000000, 1767600000, list));
    // A fresh collector on each turn, so the count of 1 covers this market's click alone.
    TTestDialogs person;
    PlaceButton()->click();
    const QStringList errors = person.Texts(TDialogKind::Exception);
    ASSERT_EQ(errors.size(), 1) << market->Folder;
    EXPECT_TRUE(errors[0].contains(market == &kCommre ? QStringLiteral(".PlcButtonClick: ")
                                                      : QStringLiteral(".ButtonAreaClick: ")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("geo-dics"))) << errors[0].toStdString();
    // The failed click must not cost the person the list that was chosen before.
    EXPECT_TRUE(Host->GetParams().Xml().contains(QStringLiteral("<place>12</place>")));
    EXPECT_TRUE(PlaceButton()->font().bold());
    delete Host;
    Host = nullptr;
  }
}

}  // namespace
