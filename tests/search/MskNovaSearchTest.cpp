// The Moscow new-building search frame with the shipped definition: its room choices, its place
// button, and every condition it shows, set through its widget, filtering the generated apartments
// (all conditions) and complexes (those of a complex) exactly as their records say; an order
// survives saving and opening again.
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "MskNova/SearchFrame/UMskNovaSearchFrame.h"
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
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Opens the shipped page definition and leaves a live frame behind Host. Tests put an order in
// with Host->SetParams, work the widgets by their names, and read the outcome with
// Host->GetParams. The filter fixture below builds on the same SetUp.
class MskNovaSearch : public TSearchFrameTest<TMskNovaSearchFrame> {
 protected:
  void SetUp() override {
    // Set ahead of OpenFrame so that the description is already complete when the frame is opened.
    // Desc stays in use afterwards: the place button's test changes its AreaKind on an open frame.
    Desc.Kind = 1;
    OpenFrame(QStringLiteral("MskNova/MskNova.xml"), QStringLiteral("tolvar://vym5/iwant/msk/nova/"),
              QStringLiteral("MskNovaSearchFrameClass"), QStringLiteral("TMskNovaSearchClass"));
  }

  // Starts from the vendor file each time, so an order never carries anything over from an earlier
  // one. The two numbers bound the update time, and values replaces single elements by name; with
  // no values the order holds no condition of the test's own.
  QString Order(int minUpdt, int maxUpdt, const std::map<QString, QString>& values = {}) const {
    return OrderOf(FileSpecByAlias(QStringLiteral("msk_nova.zk5.vendor")), minUpdt, maxUpdt, values);
  }
};

TEST_F(MskNovaSearch, QuickRoomButtonsSetTheFlatsRooms) {
  // The panel with the quick buttons is visible only while the order names no rooms. An order of
  // exactly two rooms (2 and 2) must therefore hide it, and the plain order after it must bring it
  // back.
  auto* panel = Control<QWidget>("fltrmqtPanel");
  Host->SetParams(Order(1767000000, 1767600000,
                        {{QStringLiteral("tlrmqt_min"), QStringLiteral("2")},
                         {QStringLiteral("tlrmqt_max"), QStringLiteral("2")}}));
  EXPECT_TRUE(panel->isHidden());
  Host->SetParams(Order(1767000000, 1767600000));
  EXPECT_FALSE(panel->isHidden());
  // Rooms offered are no part of a new building's order.
  for (const char* none : {"slrmqt_min", "SpeedButton6", "ButtonAnySlr"})
    EXPECT_FALSE(Frame->findChild<QWidget*>(QLatin1String(none))) << none;
  EXPECT_TRUE(Check("FreeOnlyCheckBox")->isHidden());

  // An empty Max means no upper limit, so the fourth button asks for four rooms or more, while the
  // first and third ask for exactly one number. The "any" button hides the panel too, although it
  // leaves both ends empty.
  const struct {
    const char *Button, *Min, *Max;
  } cases[] = {{"SpeedButton1", "1", "1"},
               {"SpeedButton3", "3", "3"},
               {"SpeedButton4", "4", ""},
               {"ButtonAnyTlr", "", ""}};
  for (const auto& c : cases) {
    // Every click on a room button hides the panel, so each round has to bring it back first. The
    // check that follows is fatal because the button sits on that panel and has to be visible to
    // be clicked.
    QTest::mouseDClick(Control<QLabel>("Label7"), Qt::LeftButton);
    ASSERT_FALSE(panel->isHidden()) << c.Button;
    Click(c.Button);
    EXPECT_TRUE(panel->isHidden()) << c.Button;
    // Read from the order and not from the boxes, so that the whole way from button to written
    // condition is covered.
    const TXmlNode order = Host->GetParams();
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("tlrmqt_min")).Text(), QLatin1String(c.Min)) << c.Button;
    EXPECT_EQ(order.SelectSingleNode(QStringLiteral("tlrmqt_max")).Text(), QLatin1String(c.Max)) << c.Button;
  }
  // The caption's double click shows the panel again and empties the boxes.
  Click("SpeedButton2");
  QTest::mouseDClick(Control<QLabel>("Label7"), Qt::LeftButton);
  EXPECT_FALSE(panel->isHidden());
  // One end is checked in its box and the other in the written order, so emptying must reach both
  // the widget and the parameters.
  EXPECT_TRUE(Combo("tlrmqt_min")->currentText().isEmpty());
  EXPECT_TRUE(Host->GetParams().SelectSingleNode(QStringLiteral("tlrmqt_max")).Text().isEmpty());
}

TEST_F(MskNovaSearch, ThePlaceButtonIsBoldWhileAPlaceIsChosen) {
  // The ampersand is part of the expected text: Qt takes it as the mark of the keyboard shortcut
  // and does not draw it.
  EXPECT_EQ(Control<QPushButton>("PlcButton")->text(), QStringLiteral("&Метро"));
  const QString empty = Order(1767000000, 1767600000);
  const QString none;
  const QString area = QStringLiteral("<area/>");
  // Each of the later cases fills in a single part of the place, so the bold font can't be owed to
  // any other part. An empty area element counts as no choice, whereas one with a value does.
  const std::pair<QString, bool> cases[] = {
      {MoscowPlace(area, none, none, none), false},
      {MoscowPlace(area, QStringLiteral("3"), none, none), true},
      {MoscowPlace(area, none, QStringLiteral("12"), none), true},
      {MoscowPlace(area, none, none, QStringLiteral("2")), true},
      // On a page of no particular area the area alone is a place.
      {MoscowPlace(QStringLiteral("<area>1</area>"), none, none, none), true}};
  for (const auto& [inner, bold] : cases) {
    Host->SetParams(WithPlacement(empty, inner));
    EXPECT_EQ(Control<QPushButton>("PlcButton")->font().bold(), bold) << inner.toStdString();
  }
  // A page of the city's own area needs a placement form of its own, and the definition has none.
  Desc.AreaKind = 1;
  // Called directly and not through a mouse click, because Qt does not support exceptions passing
  // through its event delivery; this way the error reaches the check.
  EXPECT_THROW(Frame->PlcButtonClick(), EVymError);
}

// Each condition against the generated complexes and apartments, read through the pages' own layers.
class MskNovaFilter : public MskNovaSearch {
 protected:
  using TRecords = std::map<int, TRecord>;

  // The order of steps matters: the sample files must be generated before Read loads them from the
  // program's folder. The frame is opened first by the base SetUp.
  void SetUp() override {
    MskNovaSearch::SetUp();
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    RegisterDictionaries({"dicts/Dicts.xml"});
    Read(QStringLiteral("MskNova/MskNova"), ComplexLayer, ComplexLim, Complexes);
    Read(QStringLiteral("MskNovaApart/MskNovaApart"), ApartLayer, ApartLim, Apartments);
    // A fatal check inside Read leaves only Read, not SetUp. These counts catch that case as well,
    // since a load that broke off has too few records, and they keep the test from comparing empty
    // sets with empty sets.
    ASSERT_EQ(Complexes.size(), 150u);
    ASSERT_EQ(Apartments.size(), 3000u);
    // The range spans both kinds of record, because one and the same order is later run against
    // the complexes and the apartments.
    const auto [minComplex, maxComplex] = UpdtRange(Complexes);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(Apartments);
    MinUpdt = std::min(MinUpdt, minComplex);
    MaxUpdt = std::max(MaxUpdt, maxComplex);
  }

  // Fills the layer, its transform and a plain copy of the records. The copy is what expected
  // results are worked out from, independently of the filter under test.
  void Read(const QString& prefix, TComPtr<IDataLayer>& layer, TXslProcessorPtr& lim, TRecords& records) {
    Docs.push_back(TXmlDocument::Load(ExePath() + prefix + QStringLiteral("Data.xml")));
    layer = CreateDataLayer(Docs.back().DocumentElement());
    lim = LoadParams2Lim(ExePath() + prefix + QStringLiteral("Params2Lim.xsl"));
    // An empty limit lets every record through, so LayerIds below lists the full set and not a
    // filtered one.
    layer->SetLimXmlEx(QStringLiteral("<lim/>"), lfQuiet);
    const bool apartments = prefix.contains(QLatin1String("Apart"));
    for (const int id : LayerIds(layer.Get()))
      for (const char* field :
           {"updt",     "bldht",    "metro_dist",   "metro_dist_type", "project_id",   "readiness_id",
            "parking",  "bldtp_id", "is_developer", "mortgage",        "act_id",       "rooms",
            "sqtl",     "sqlf",     "sqkt",         "bldflr",          "prc_rur_calc", "prc_sq_usd_calc",
            "decor_id", "balcony",  "san_id"}) {
        // Complexes lack some of these fields, which is allowed and leaves the key out of their
        // records. An apartment must have them all, so there a missing field fails the test.
        const std::optional<int> fieldId = layer->GetFieldIdByName(QLatin1String(field));
        if (!fieldId) {
          ASSERT_FALSE(apartments) << field;
          continue;
        }
        const auto value = layer->GetFieldValue(id, *fieldId);
        // A null value is kept as an empty optional, so that it can't be mistaken for a real zero.
        records[id][QLatin1String(field)] = value ? std::optional<double>(value->toDouble()) : std::nullopt;
      }
  }

  // Keeps the loaded documents for as long as the fixture, next to the layers made from their root
  // elements.
  std::vector<TXmlDocument> Docs;
  TComPtr<IDataLayer> ComplexLayer, ApartLayer;
  TXslProcessorPtr ComplexLim, ApartLim;
  TRecords Complexes, Apartments;
  int MinUpdt = 0, MaxUpdt = 0;
};

// Each case sets one condition through its widget, takes the resulting order, and compares the ids
// found by each layer with those picked by a predicate over the copied records.
TEST_F(MskNovaFilter, EveryShownConditionFindsTheRecordsThatMeetIt) {
  using A = std::map<QString, std::optional<double>>&;
  // An absent or null field comes out as an empty optional. It equals no number and is below every
  // number, so "equals" and "at least" fail on it, but "differs from" holds: a record with no
  // act_id counts as not sold.
  auto v = [](A a, const char* f) { return a[QLatin1String(f)]; };
  // Both ends are included and an empty value is never in range. One-sided conditions pass 0 or
  // 1e9 for the open end.
  auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
  auto set = [&](const char* box, const char* text) { Combo(box)->setEditText(QLatin1String(text)); };
  // Whether a complex is filtered by the condition too, or only its apartments.
  enum { Both, Apartment };
  struct TCase {
    // Shown on failure, but also compared below: the name "nothing" exempts a case from having to
    // narrow the result.
    const char* Name;
    int Level;
    std::function<void()> Set;
    // Works in the record's units, not the widget's. The price box takes thousands, so 15000 there
    // becomes a limit of 15000000 on prc_rur_calc. List positions count from zero, so checking
    // position 2 of the building types means bldtp_id 3.
    std::function<bool(A)> Meets;
  } cases[] = {
      {"nothing", Both, [] {}, [](A) { return true; }},
      {"two rooms", Apartment, [&] { Click("SpeedButton2"); }, [&](A a) { return v(a, "rooms") == 2.0; }},
      {"four rooms and more", Apartment, [&] { Click("SpeedButton4"); },
       [&](A a) { return v(a, "rooms") >= 4.0; }},
      {"total area", Apartment,
       [&] {
         set("fltsqtl_min", "40");
         set("fltsqtl_max", "60.5");
       },
       [&](A a) { return in(v(a, "sqtl"), 40, 60.5); }},
      {"living area", Apartment, [&] { set("fltsqlf_min", "30"); },
       [&](A a) { return in(v(a, "sqlf"), 30, 1e9); }},
      {"kitchen", Apartment, [&] { set("fltsqkt_max", "10"); }, [&](A a) { return in(v(a, "sqkt"), 0, 10); }},
      {"floor", Apartment,
       [&] {
         set("bldflr_min", "3");
         set("bldflr_max", "10");
       },
       [&](A a) { return in(v(a, "bldflr"), 3, 10); }},
      {"storeys", Both, [&] { set("bldht_min", "17"); }, [&](A a) { return in(v(a, "bldht"), 17, 1e9); }},
      {"price in thousand roubles", Apartment, [&] { set("prc_max", "15000"); },
       [&](A a) { return in(v(a, "prc_rur_calc"), 0, 15000000); }},
      {"price per square metre", Apartment, [&] { set("prcpersq_max", "3000"); },
       [&](A a) { return in(v(a, "prc_sq_usd_calc"), 0, 3000); }},
      {"five minutes' walk", Both, [&] { Combo("footfar")->setCurrentIndex(2); },
       [&](A a) { return in(v(a, "metro_dist"), 0, 5) && v(a, "metro_dist_type") == 1.0; }},
      {"project", Both, [&] { Combo("project")->setCurrentIndex(2); },
       [&](A a) { return v(a, "project_id") == 2.0; }},
      {"finished", Both, [&] { Combo("readiness")->setCurrentIndex(1); },
       [&](A a) { return v(a, "readiness_id") == 1.0; }},
      {"finish", Apartment, [&] { Combo("DecorComboBox")->setCurrentIndex(3); },
       [&](A a) { return v(a, "decor_id") == 3.0; }},
      {"parking", Both, [&] { Check("parking")->setChecked(true); },
       [&](A a) { return v(a, "parking") == 1.0; }},
      {"monolith", Both, [&] { Control<TCheckListBox>("BldtpCheckListBox")->SetChecked(2, true); },
       [&](A a) { return v(a, "bldtp_id") == 3.0; }},
      {"developer", Both, [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [&](A a) { return v(a, "is_developer") == 1.0; }},
      {"mortgage", Both, [&] { Check("IpotekaCheckBox")->setChecked(true); },
       [&](A a) { return v(a, "mortgage") == 1.0; }},
      {"not the first floor", Apartment, [&] { Check("ExceptFirstFloorCheckBox")->setChecked(true); },
       [&](A a) { return v(a, "bldflr") >= 2.0; }},
      {"not the last floor", Apartment, [&] { Check("ExceptLastFloorCheckBox")->setChecked(true); },
       [&](A a) { return *v(a, "bldflr") < *v(a, "bldht"); }},
      {"balcony", Apartment, [&] { Check("BalconyCheckBox")->setChecked(true); },
       [&](A a) { return v(a, "balcony") == 1.0; }},
      {"separate lavatory", Apartment, [&] { Check("LavatoryCheckBox")->setChecked(true); },
       [&](A a) { return v(a, "san_id") == 1.0; }},
      {"not sold", Both, [&] { Check("ExceptSoldCheckBox")->setChecked(true); },
       [&](A a) { return v(a, "act_id") != 3.0; }},
  };
  for (const TCase& c : cases) {
    // A fresh order clears what the previous case set; without it the conditions would pile up
    // from case to case.
    Host->SetParams(Order(MinUpdt, MaxUpdt));
    c.Set();
    const TXmlNode order = Host->GetParams();
    // The order itself also limits records by update time, so the expected set has to use the same
    // lower bound, even for the case with no condition.
    const double deep = OrderDepth(order);
    // With applies false the predicate is skipped and only the update time counts. That is how an
    // apartment-only condition is shown to leave the complexes alone: "two rooms" narrows the
    // apartments, yet every recent enough complex must still be found. Each record needs an updt
    // value, as it is read without a test.
    auto check = [&](IDataLayer* layer, const TXslProcessorPtr& lim, TRecords& records, bool applies) {
      std::set<int> expected;
      for (auto& [id, r] : records)
        if (*v(r, "updt") >= deep && (!applies || c.Meets(r))) expected.insert(id);
      const std::set<int> found = FoundIds(layer, lim, order);
      ExpectFound(found, expected, c.Name, order);
      return found.size();
    };
    const std::size_t apartments = check(ApartLayer.Get(), ApartLim, Apartments, true);
    const std::size_t complexes = check(ComplexLayer.Get(), ComplexLim, Complexes, c.Level == Both);
    // A condition that every record meets would pass even if the filter ignored it, so the result
    // must be strictly smaller than the full set. The string_view makes this a comparison of text
    // and not of pointers.
    if (std::string_view(c.Name) != "nothing") {
      EXPECT_LT(apartments, Apartments.size()) << c.Name;
      if (c.Level == Both) {
        EXPECT_LT(complexes, Complexes.size()) << c.Name;
      }
    }
  }
}

// Needs no sample data, so it uses the plain search fixture. The tab makes a frame of its own,
// hence the lookups through that frame and not through the fixture's helpers.
TEST_F(MskNovaSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  TOrderTab tab(QStringLiteral("TMskNovaFrame"), Def.DocumentElement(), Class.Get());
  auto* frame = tab.Frame<TMskNovaSearchFrame>();
  ASSERT_TRUE(frame);
  tab->SetParams(Order(1767000000, 1767600000));
  auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
  QTest::mouseClick(frame->findChild<QToolButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
  combo("project")->setCurrentIndex(4);
  combo("readiness")->setCurrentIndex(2);
  combo("DecorComboBox")->setCurrentIndex(3);
  combo("fltsqtl_min")->setEditText(QStringLiteral("55.5"));
  combo("prc_max")->setEditText(QStringLiteral("20000"));
  frame->findChild<QCheckBox*>(QStringLiteral("parking"))->setChecked(true);
  // Taken before saving, as the reference for the order read back at the end.
  const QString before = tab.Conditions();
  // The name has Cyrillic letters and spaces, so saving and opening must cope with both.
  const QString file = ExePath() + QStringLiteral("Трёшки в новостройках.zk5");
  tab.SaveTo(file);
  // Puts a plain order in between, so that whatever shows up after opening can only have come from
  // the file. The two checks below confirm that the rooms and the project were really cleared.
  tab->SetParams(Order(1767000000, 1767600000));
  EXPECT_TRUE(combo("tlrmqt_min")->currentText().isEmpty());
  EXPECT_EQ(combo("project")->currentIndex(), 0);
  tab.OpenFrom(file);
  // The text covers the conditions as a whole; the checks after it make sure that they also got
  // back into the widgets.
  EXPECT_EQ(tab.Conditions(), before);
  EXPECT_EQ(combo("tlrmqt_min")->currentText(), QStringLiteral("3"));
  EXPECT_EQ(combo("project")->currentIndex(), 4);
  EXPECT_EQ(combo("readiness")->currentIndex(), 2);
  EXPECT_EQ(combo("DecorComboBox")->currentIndex(), 3);
  EXPECT_EQ(combo("fltsqtl_min")->currentText(), QStringLiteral("55.5"));
  EXPECT_TRUE(frame->findChild<QCheckBox*>(QStringLiteral("parking"))->isChecked());
  // Rooms are chosen again after opening, so the quick button panel must be hidden just as it was
  // after the click.
  EXPECT_TRUE(frame->findChild<QWidget*>(QStringLiteral("fltrmqtPanel"))->isHidden());
}

}  // namespace
