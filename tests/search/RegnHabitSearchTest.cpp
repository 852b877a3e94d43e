// The regional and foreign flat search frames with the shipped definitions: what each leaves out of
// the flat form, every condition it shows filtering the generated adverts of the remote table as
// their records say, a place chosen in the place picker narrowing the result to exactly the adverts
// its count promised, the place button's look, and an order that survives saving and opening again.
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "FornHabit/SearchFrame/UFornHabitSearchFrame.h"
#include "RegnHabit/SearchFrame/UGeoPlacementQueryForm.h"
#include "RegnHabit/SearchFrame/URegnHabitSearchFrame.h"
#include "common/UGeoPlacementList.h"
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
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXsl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Compares what a search order finds with what the records themselves say, running each test once
// for the home market and once for the foreign one. A TMarket record is the test parameter and
// names the definition files and classes from which RegnHabitSearch builds the frame.
// RegnHabitFilter adds generated tables and a remote layer, and keeps the records it reads in
// Adverts. Order XML goes in through Host->SetParams, controls change it, Host->GetParams gives it
// back, and Found runs it. Expected works out the same ids from Adverts in plain C++, so the
// order's filtering is checked by a second reckoning.
struct TMarket {
  const char* Name;
  const char* Folder;  // the definition's folder and file names
  const char* Url;
  const char* Coclass;
  const char* AutoClass;
  bool Abroad;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TMarket; without it a failing parameter is printed as raw bytes.
void PrintTo(const TMarket& market, std::ostream* out) {
  *out << market.Name;
}

const TMarket kRegn{"regn",
                    "RegnHabit",
                    "tolvar://vym5/iwant/regn/habit/",
                    "RegnHabitSearchFrameClass",
                    "TRegnHabitSearchClass",
                    false};
const TMarket kForn{"forn",
                    "FornHabit",
                    "tolvar://vym5/iwant/forn/habit/",
                    "FornHabitSearchFrameClass",
                    "TFornHabitSearchFrameClass",
                    true};

// The only fields ReadRecords is asked for, so a field that a predicate tests has to stand here
// too. Expected needs updt and aptp_id whatever the condition.
const char* const kNumbers[] = {"aptp_id",   "okrug_id", "region_id",    "area_id",     "place_id",
                                "street_id", "tlrmqt",   "sqtl",         "sqlf",        "bldflr",
                                "bldht",     "bldtp_id", "balcony",      "is_owner",    "mortgage",
                                "nova",      "updt",     "prc_rur_calc", "prc_eur_calc"};

struct TAdvert : TNumbered {
  // Both ends count as inside, and a record without the field fails: In("bldflr", 0, 3) takes
  // floor 3 but not an advert with no floor given.
  bool In(const char* field, double lo, double hi) const {
    const std::optional<double> v = (*this)[field];
    return v && *v >= lo && *v <= hi;
  }
};

// Whether A lies at the chosen place: every level the place names.
bool LiesAt(const TAdvert& a, const TGeoPlacement& p) {
  // Ids of zero or below mean the level is left open. With okrug 1, region 2, area -1, place 7 and
  // street -1, three fields are compared: okrug_id, region_id and place_id.
  const std::pair<const char*, int> levels[] = {{"okrug_id", p.Okrug},
                                                {"region_id", p.Region},
                                                {"area_id", p.Area},
                                                {"place_id", p.Place},
                                                {"street_id", p.Street}};
  for (const auto& [field, id] : levels)
    if (id > 0 && !a.Is(field, id)) return false;
  return true;
}

class RegnHabitSearch : public TSearchFrameTest<TRegnHabitSearchFrame>,
                        public testing::WithParamInterface<TMarket> {
 protected:
  // The folder name stands twice in the path: for kRegn the suffix "Data.xml" gives
  // RegnHabit/RegnHabitData.xml under ExePath().
  QString File(const char* suffix) const {
    return ExePath() + QLatin1String(GetParam().Folder) + u'/' + QLatin1String(GetParam().Folder) +
           QLatin1String(suffix);
  }

  void SetUp() override {
    Desc.Kind = 1;
    LoadDefinition(File(".xml"), QLatin1String(GetParam().Url));
    Class = SearchFrameClass(QLatin1String(GetParam().Coclass), QLatin1String(GetParam().AutoClass));
    ASSERT_TRUE(Class);
    BuildFrame();
    EXPECT_EQ(qobject_cast<TFornHabitSearchFrame*>(Frame) != nullptr, GetParam().Abroad);
  }

  void TearDown() override {
    ForgetPtr(&Desc);
    // The picker shares its dictionary through the registry; the next test brings its own.
    for (const char* shared : {"GeoDic", "GeoDicForn"})
      VantrelFactory()->RegisterObject(QString::fromLatin1(shared), TComPtr<IUnknown>());
  }

  QString Order(int minUpdt = 1767000000, int maxUpdt = 1767600000, const QString& places = QString()) const {
    QString xml = OrderOf(File(".zk5.vendor"), minUpdt, maxUpdt);
    // The pattern takes a filled list or an empty element, whichever the file holds. The dot does
    // not match a line break here, so a filled list has to stand on one line to be replaced.
    if (!places.isEmpty())
      xml.replace(QRegularExpression(QStringLiteral("<placement-list>.*</placement-list>|<placement-list/>")),
                  places);
    return xml;
  }
};

TEST_P(RegnHabitSearch, TheFormShowsWhatTheMarketOffers) {
  const bool abroad = GetParam().Abroad;
  // Hidden in both markets.
  for (const char* name : {"PlcButton", "cbNova", "footfar", "FreeOnlyCheckBox"})
    EXPECT_TRUE(Control<QWidget>(name)->isHidden()) << name;
  for (const char* name : {"ButtonArea", "prc_min", "tlrmqt_min", "fltsqtl_min", "bldflr_max", "bldht_min",
                           "prcpersq_min", "ExceptFirstFloorCheckBox", "ExceptLastFloorCheckBox"})
    EXPECT_FALSE(Control<QWidget>(name)->isHidden()) << name;
  EXPECT_EQ(Control<QPushButton>("ButtonArea")->text(), QStringLiteral("Регион/Область"));
  // What only the regions offer, and what only abroad does.
  for (const char* name : {"fltsqlf_min", "fltsqlf_max", "fltsqkt_min", "fltsqkt_max", "BldtpCheckListBox",
                           "BalconyCheckBox", "PhoneCheckBox", "LavatoryCheckBox"})
    EXPECT_EQ(Control<QWidget>(name)->isHidden(), abroad) << name;
  EXPECT_EQ(Check("IpotekaCheckBox")->isHidden(), !abroad);
  // The box has to be absent at home, not merely hidden, so it is looked up with findChild, which
  // gives null for a name it does not find.
  EXPECT_EQ(Frame->findChild<QCheckBox*>(QStringLiteral("NovaCheckBox")) != nullptr, abroad);
  if (abroad) {
    EXPECT_EQ(Check("IpotekaCheckBox")->text(), QStringLiteral("&Ипотека"));
    EXPECT_EQ(Check("NovaCheckBox")->text(), QStringLiteral("&Новостройка"));
    EXPECT_FALSE(Check("NovaCheckBox")->isHidden());
  }
}

TEST_P(RegnHabitSearch, ThePlaceButtonIsBoldWithTheListsCaptionWhileAPlaceIsChosen) {
  auto* button = Control<QPushButton>("ButtonArea");
  // The cases go from no list, through a list of nothing, to two places. Line ends are written as
  // character references because an XML parser turns a literal CR LF into a lone LF, and the hint
  // is compared with both characters.
  const struct {
    QString List;
    bool Bold;
    QString Hint;
  } cases[] = {
      {QString(), false, QString()},
      {QStringLiteral("<placement-list><caption/></placement-list>"), false, QString()},
      {QStringLiteral("<placement-list><caption>Тверь&#13;&#10;Псков&#13;&#10;</caption>"
                      "<placement caption=\"Тверь\"><okrug>1</okrug><region>2</region><area/><place>7</place>"
                      "<street/></placement><placement caption=\"Псков\"><okrug>2</okrug><region/><area/>"
                      "<place/><street/></placement></placement-list>"),
       true, QStringLiteral("Тверь\r\nПсков\r\n")},
  };
  // The case with two places has to come last: the size of 2 and the caption checked below read
  // the list it leaves in Host.
  for (const auto& c : cases) {
    Host->SetParams(Order(1767000000, 1767600000, c.List));
    EXPECT_EQ(button->font().bold(), c.Bold) << c.List.toStdString();
    EXPECT_EQ(button->toolTip(), c.Hint) << c.List.toStdString();
  }
  // The list comes back in the order as it went in, and the order's caption names its places.
  EXPECT_EQ(ReadPlacementList(Host->GetParams()).size(), 2u);
  const TXslProcessorPtr caption = CreateXSLProcessorFromXMLStr(
      TXmlDocument::Load(File("Params2Caption.xsl")).DocumentElement().Xml(), File("Params2Caption.xsl"));
  Combo("bldflr_min")->setEditText(QStringLiteral("2"));
  EXPECT_EQ(TransformWithHelperToStreamImpl(caption, Host->GetParams()),
            QStringLiteral("Тверь; Псков; этаж от 2"));
}

TEST_P(RegnHabitSearch, WithoutTheDictionaryDefinitionThePlaceButtonFailsAndKeepsTheList) {
  // Removed once SetUp has built the frame, so the error can only come from the click that needs
  // the dictionaries.
  Def.DocumentElement().SelectSingleNode(QStringLiteral("//geo-dics")).Remove();
  Host->SetParams(
      Order(1767000000, 1767600000,
            QStringLiteral("<placement-list><caption>Тверь&#13;&#10;</caption><placement caption=\"Тверь\">"
                           "<okrug>1</okrug><region>2</region><area/><place>7</place><street/>"
                           "</placement></placement-list>")));
  TTestDialogs person;
  Control<QPushButton>("ButtonArea")->click();
  const QStringList errors = person.Texts(TDialogKind::Exception);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral(".ButtonAreaClick: "))) << errors[0].toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("geo-dics"))) << errors[0].toStdString();
  // A failed click leaves the order and the button as they were; a list lost here would silently
  // widen the person's search.
  EXPECT_TRUE(Host->GetParams().Xml().contains(QStringLiteral("<place>7</place>")));
  EXPECT_TRUE(Control<QPushButton>("ButtonArea")->font().bold());
}

// Each condition against the generated adverts read through the page's own remote layer.
class RegnHabitFilter : public RegnHabitSearch, public TMarketLayer {
 protected:
  // Puts the tables on disk before the dictionaries and the layer are opened over them, then reads
  // the records once so that the tests can reckon without the layer.
  void SetUp() override {
    RegnHabitSearch::SetUp();
    // RegnOtherFilter generates with the same three counts and leaves existing tables alone, so a
    // change here belongs there as well.
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 3000;
    options.SpbFlats = 3000;
    options.FornRe = 3000;
    GenerateSampleData(options);
    if (!SampleGeographyPresent(ExePath() + QStringLiteral("data")))
      WriteSampleGeography(ExePath() + QStringLiteral("data"));
    RegisterDictionaries({"dicts/Dicts.xml", "RegnHabit/RegnDicts.xml"});
    OpenLayer(File("Data.xml"), File("Params2Lim.xsl"));
    const auto records = ReadRecords(Layer.Get(), {std::begin(kNumbers), std::end(kNumbers)});
    for (const auto& [id, numbers] : records) Adverts.push_back({{id, numbers}});
    // As many adverts as the geography counts, flats and rooms.
    std::size_t counted = 0;
    const TGeoSample& geo = SampleGeography();
    // Counts holds the home numbers at 0 and 1 and the foreign ones at 4 and 5; the market's pair
    // is summed.
    const std::size_t flats = GetParam().Abroad ? 4 : 0;
    // Only the top level is added up: an okrug's count already takes in the regions and places
    // below it, so adding those would count an advert more than once.
    for (const TGeoSampleItem& okrug : geo.Okrugs)
      counted += std::size_t(okrug.Counts[flats] + okrug.Counts[flats + 1]);
    ASSERT_EQ(Adverts.size(), counted);
    // With no adverts the found and expected sets would both be empty and prove nothing.
    ASSERT_GT(counted, 0u);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(records);
  }

  // The adverts of the page's kind updated since the order's date that Meets accepts.
  std::set<int> Expected(const TXmlNode& order, const std::function<bool(const TAdvert&)>& meets) const {
    const double deep = OrderDepth(order);
    std::set<int> ids;
    // A record needs an updt, since the value is read without a test. Adverts holds flats and
    // rooms alike, and aptp_id 1 keeps the page's kind.
    for (const TAdvert& a : Adverts)
      if (*a["updt"] >= deep && a.Is("aptp_id", 1) && meets(a)) ids.insert(a.Id);
    return ids;
  }

  std::vector<TAdvert> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_P(RegnHabitFilter, EveryShownConditionFindsTheAdvertsItsRecordsMeet) {
  using A = const TAdvert&;
  const bool abroad = GetParam().Abroad;
  // The first region with adverts, and a place of it, as the picker would write them.
  const TGeoSample& geo = SampleGeography();
  const std::size_t kind = abroad ? 4 : 0;
  // CountryId 140 is the home country, so comparing the test with abroad picks places on the
  // market's own side. The count above zero makes sure the place case has something to find.
  const TGeoSampleItem* place = nullptr;
  for (const TGeoSampleItem& p : geo.Places)
    if ((p.CountryId != 140) == abroad && p.Counts[kind] > 0) {
      place = &p;
      break;
    }
  ASSERT_TRUE(place);
  // A level without an id becomes an empty element, which is how an open level is written in the
  // list.
  const auto id = [](int v) { return v > 0 ? QString::number(v) : QString(); };
  const QString placeList =
      QStringLiteral(
          "<placement-list><caption>%1&#13;&#10;</caption><placement caption=\"%1\"><okrug>%2</okrug>"
          "<region>%3</region><area>%4</area><place>%5</place><street/></placement></placement-list>")
          .arg(place->Name, id(place->Okrug), id(place->Region), id(place->Area), id(place->Place));
  // The same place in the form LiesAt takes: an area of zero is turned into -1 and the street is
  // left open, matching the empty elements above.
  const TGeoPlacement at(place->Okrug, place->Region, place->Area > 0 ? place->Area : -1, place->Id, -1);
  const char* priceField = abroad ? "prc_eur_calc" : "prc_rur_calc";
  // Limits in whole currency units, as the records hold them. The boxes take thousands, so at home
  // 2000000 is typed as 2000 and abroad 60000 as 60.
  const double lo = abroad ? 60000 : 2000000, hi = abroad ? 250000 : 6000000;
  // Set works the page and Meets judges a record by the same condition without going through the
  // order. List items count from 0 and ids from 1: ticking item 1 of the house types stands for
  // bldtp_id 2. The lambdas hold references to the locals above, so the table cannot outlive this
  // test body.
  struct TCase {
    const char* Name;
    bool Shown;
    std::function<void()> Set;
    std::function<bool(A)> Meets;
  } cases[] = {
      {"price in thousands", true,
       [&] {
         Combo("prc_min")->setEditText(QString::number(lo / 1000));
         Combo("prc_max")->setEditText(QString::number(hi / 1000));
       },
       [&](A a) { return a.In(priceField, lo, hi); }},
      {"rooms", true, [&] { QTest::mouseClick(Control<QToolButton>("SpeedButton2"), Qt::LeftButton); },
       [&](A a) { return a.In("tlrmqt", 2, 2); }},
      {"total area", true, [&] { Combo("fltsqtl_min")->setEditText(QStringLiteral("50")); },
       [&](A a) { return a.In("sqtl", 50, 1e9); }},
      {"floor", true, [&] { Combo("bldflr_max")->setEditText(QStringLiteral("3")); },
       [&](A a) { return a.In("bldflr", 0, 3); }},
      {"storeys", true, [&] { Combo("bldht_min")->setEditText(QStringLiteral("5")); },
       [&](A a) { return a.In("bldht", 5, 1e9); }},
      {"not the first floor", true, [&] { Check("ExceptFirstFloorCheckBox")->setChecked(true); },
       [&](A a) { return a.In("bldflr", 2, 1e9); }},
      {"owner", true, [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [&](A a) { return a.Is("is_owner", 1); }},
      {"living area", !abroad, [&] { Combo("fltsqlf_max")->setEditText(QStringLiteral("30")); },
       [&](A a) { return a.In("sqlf", 0, 30); }},
      {"house type", !abroad, [&] { Control<TCheckListBox>("BldtpCheckListBox")->SetChecked(1, true); },
       [&](A a) { return a.Is("bldtp_id", 2); }},
      {"balcony", !abroad, [&] { Check("BalconyCheckBox")->setChecked(true); },
       [&](A a) { return a.Is("balcony", 1); }},
      {"mortgage", abroad, [&] { Check("IpotekaCheckBox")->setChecked(true); },
       [&](A a) { return a.Is("mortgage", 1); }},
      {"new building", abroad, [&] { Check("NovaCheckBox")->setChecked(true); },
       [&](A a) { return a.Is("nova", 1); }},
      {"a place from the picker", true, [&] { Host->SetParams(Order(MinUpdt, MaxUpdt, placeList)); },
       [&](A a) { return LiesAt(a, at); }},
  };
  for (const TCase& c : cases) {
    if (!c.Shown) continue;
    // Starts each case from the vendor order, so a condition set by the case before cannot narrow
    // this one as well. The place case then replaces the whole order with one that carries its
    // list.
    Host->SetParams(Order(MinUpdt, MaxUpdt));
    c.Set();
    const TXmlNode order = Host->GetParams();
    const std::set<int> expected = Expected(order, c.Meets);
    const std::set<int> found = Found(order);
    ExpectFound(found, expected, c.Name, order);
    // Equal sets alone would also pass if the condition held for every advert, so the result has
    // to be strictly smaller than without it.
    EXPECT_LT(found.size(), Expected(order, [](A) { return true; }).size()) << c.Name;
  }
}

// The person opens the picker with the place button, chooses the first region with adverts in the
// tree and confirms: the order finds exactly as many flats as the tree promised, all of them there.
TEST_P(RegnHabitFilter, APlaceChosenInThePickerNarrowsTheResultToItsCount) {
  Host->SetParams(Order(MinUpdt, MaxUpdt));
  QString chosenText;
  // ButtonAreaClick runs the picker modally and does not return until it closes. The work is
  // therefore queued first and runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    TGeoPlacementQueryForm* form = nullptr;
    // Being visible is not enough: the tree can be read once the form says it is loaded and no
    // work is under way.
    const bool up = QTest::qWaitFor(
        [&] {
          form = qobject_cast<TGeoPlacementQueryForm*>(QApplication::activeModalWidget());
          return form && form->isVisible() && form->Loaded() && form->BusyDepth() == 0;
        },
        10000);
    // Each early exit closes the form, because otherwise ButtonAreaClick would go on waiting. A
    // fatal assertion would return with the dialog still open, so failures are added without one.
    if (!up) {
      ADD_FAILURE() << "the picker did not come up";
      if (form) form->reject();
      return;
    }
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TV"));
    // Counts in brackets: the first okrug (country abroad) with flats, then its first region with flats.
    auto withCount = [](QTreeWidgetItem* item) { return item->text(0).endsWith(u')'); };
    QTreeWidgetItem* top = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !top; ++i)
      if (withCount(tree->topLevelItem(i))) top = tree->topLevelItem(i);
    if (!top) {
      ADD_FAILURE() << "no okrug with flats";
      form->reject();
      return;
    }
    top->setExpanded(true);
    QTreeWidgetItem* region = nullptr;
    (void)QTest::qWaitFor([&] { return top->childCount() > 0 && form->BusyDepth() == 0; }, 5000);
    for (int i = 0; i < top->childCount() && !region; ++i)
      if (withCount(top->child(i))) region = top->child(i);
    if (!region) {
      ADD_FAILURE() << "no region with flats";
      form->reject();
      return;
    }
    chosenText = region->text(0);
    // The change of the current item is handled first; Return then takes that item into the chosen
    // list and ButtonOk confirms it.
    tree->setCurrentItem(region);
    QCoreApplication::processEvents();
    QTest::keyClick(tree, Qt::Key_Return);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
  });
  Frame->ButtonAreaClick();
  ASSERT_FALSE(chosenText.isEmpty());
  const TXmlNode order = Host->GetParams();
  const std::vector<TGeoPlacement> places = ReadPlacementList(order);
  ASSERT_EQ(places.size(), 1u) << order.Xml().toStdString();
  EXPECT_GT(places[0].Region, 0);
  EXPECT_TRUE(Control<QPushButton>("ButtonArea")->font().bold());
  EXPECT_EQ(Control<QPushButton>("ButtonArea")->toolTip(), places[0].Caption + QStringLiteral("\r\n"));
  // Takes the digits in the last brackets: a text ending in "(125)" gives 125, and brackets
  // earlier in the name do not matter.
  const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("\\((\\d+)\\)$")).match(chosenText);
  ASSERT_TRUE(count.hasMatch()) << chosenText.toStdString();
  // The order's date reaches back past every advert, so the count and the result agree.
  const std::set<int> found = Found(order);
  EXPECT_EQ(found, Expected(order, [&](const TAdvert& a) { return LiesAt(a, places[0]); }));
  EXPECT_EQ(int(found.size()), count.captured(1).toInt()) << chosenText.toStdString();

  // Cancelled after clearing the chosen list, the picker changes nothing.
  const QString before = Host->GetParams().Xml();
  // Queued before the click for the same reason as above. Clearing and then rejecting shows that
  // the picker leaves the order alone until it is confirmed.
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor(
        [] { return qobject_cast<TGeoPlacementQueryForm*>(QApplication::activeModalWidget()); }, 10000);
    if (auto* form = qobject_cast<TGeoPlacementQueryForm*>(QApplication::activeModalWidget())) {
      (void)QTest::qWaitFor([&] { return form->Loaded() && form->BusyDepth() == 0; }, 10000);
      QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("SelectedClearButton")),
                        Qt::LeftButton);
      form->reject();
    }
  });
  Frame->ButtonAreaClick();
  EXPECT_EQ(Host->GetParams().Xml(), before);
  EXPECT_TRUE(Control<QPushButton>("ButtonArea")->font().bold());
}

TEST_P(RegnHabitSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  // The tab builds its own frame from the same definition and class, so from here on the page is
  // reached through tab and not through Host or Frame.
  TOrderTab tab(QStringLiteral("TRegnHabitFrame"), Def.DocumentElement(), Class.Get());
  auto* frame = tab.Frame<TRegnHabitSearchFrame>();
  ASSERT_TRUE(frame);
  const QString places = QStringLiteral(
      "<placement-list><caption>Тверь&#13;&#10;</caption><placement caption=\"Тверь\"><okrug>1</okrug>"
      "<region>2</region><area/><place>7</place><street/></placement></placement-list>");
  tab->SetParams(Order(1767000000, 1767600000, places));
  auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
  combo("prc_max")->setEditText(QStringLiteral("8500"));
  combo("tlrmqt_min")->setEditText(QStringLiteral("2"));
  combo("fltsqtl_min")->setEditText(QStringLiteral("42.5"));
  frame->findChild<QCheckBox*>(QStringLiteral("ExceptLastFloorCheckBox"))->setChecked(true);
  const QString before = tab.Conditions();
  // The market's name in the file keeps the two runs from writing over each other, and the
  // Cyrillic letters try a path beyond ASCII.
  const QString file = ExePath() + QStringLiteral("Регион_%1.zk5").arg(QLatin1String(GetParam().Name));
  tab.SaveTo(file);
  // The tab is emptied between saving and opening; without this the conditions still on the page
  // would pass for those read from the file.
  tab->SetParams(Order());
  EXPECT_TRUE(combo("prc_max")->currentText().isEmpty());
  EXPECT_TRUE(ReadPlacementList(tab->GetParams()).empty());
  tab.OpenFrom(file);
  EXPECT_EQ(tab.Conditions(), before);
  EXPECT_EQ(combo("fltsqtl_min")->currentText(), QStringLiteral("42.5"));
  const std::vector<TGeoPlacement> back = ReadPlacementList(tab->GetParams());
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Place, 7);
  EXPECT_EQ(back[0].Caption, QStringLiteral("Тверь"));
}

const auto kMarkets = testing::Values(kRegn, kForn);
// Ends the test names in regn or forn. GoogleTest accepts letters, digits and underscores here,
// and the names must differ.
const auto kMarketName = [](const testing::TestParamInfo<TMarket>& info) {
  return std::string(info.param.Name);
};
INSTANTIATE_TEST_SUITE_P(Markets, RegnHabitSearch, kMarkets, kMarketName);
// RegnHabitFilter inherits the fixture but not the tests of RegnHabitSearch, so each suite needs
// its own line to run.
INSTANTIATE_TEST_SUITE_P(Markets, RegnHabitFilter, kMarkets, kMarketName);

}  // namespace
