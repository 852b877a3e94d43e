// The commercial property search frames of Moscow and St Petersburg with the shipped definitions:
// every condition they show filtering the generated adverts as their records say, and an order that
// survives saving and opening again.
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "MskCommre/SearchFrame/UMskCommreSearchFrame.h"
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
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>

namespace {

// A city's market: its definition folder, page, coclass and default order.
struct TCommreCity {
  // Serves as folder and as start of the file names: "MskCommre" gives MskCommre/MskCommre.xml,
  // MskCommreData.xml and MskCommreParams2Lim.xsl. It also names the city's test instance.
  const char* Market;
  const char* Url;
  const char* Coclass;
  const char* ClassName;
  // An alias, turned into a file path by FileSpecByAlias().
  const char* Order;
};
// Lets GoogleTest show a city by its market in messages instead of as raw bytes. It is found by
// argument type, so it must stay in the namespace of TCommreCity.
void PrintTo(const TCommreCity& city, std::ostream* out) {
  *out << city.Market;
}
const TCommreCity kMoscow{"MskCommre", "tolvar://vym5/iwant/msk/commre/", "MskCommreSearchFrameClass",
                          "TMskCommreSearchClass", "msk_commre.zk5.vendor"};
const TCommreCity kSpb{"SpbCommre", "tolvar://vym5/iwant/spb/commre/", "SpbCommreSearchFrameClass",
                       "TSpbCommreSearchClass", "spb_commre.zk5.vendor"};

// Opens the page of whichever city City holds. Both cities share one frame type and differ in
// definition, coclass and default order.
class MskCommreSearch : public TSearchFrameTest<TMskCommreSearchFrame> {
 protected:
  void SetUp() override {
    const QString market = QLatin1String(City.Market);
    OpenFrame(market + u'/' + market + QStringLiteral(".xml"), QLatin1String(City.Url),
              QLatin1String(City.Coclass), QLatin1String(City.ClassName));
  }

  QString Order(int minUpdt, int maxUpdt) const {
    return OrderOf(FileSpecByAlias(QLatin1String(City.Order)), minUpdt, maxUpdt);
  }

  // Moscow unless a derived fixture changes it, which has to happen before SetUp() here runs, as
  // the paths and names are built from it.
  TCommreCity City = kMoscow;
};

// Each condition against the generated adverts read through the page's own layer, in each city.
class CommreFilter : public MskCommreSearch,
                     public TMarketLayer,
                     public testing::WithParamInterface<TCommreCity> {
 protected:
  void SetUp() override {
    // Must come first: the base SetUp() opens the page of the city it finds in City.
    City = GetParam();
    MskCommreSearch::SetUp();
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    RegisterDictionaries({"dicts/Dicts.xml"});
    const QString market = QLatin1String(City.Market);
    OpenLayer(ExePath() + market + u'/' + market + QStringLiteral("Data.xml"),
              ExePath() + market + u'/' + market + QStringLiteral("Params2Lim.xsl"));
    // Besides the fields of the conditions this reads updt, which is needed for the range of the
    // default order and for the depth check in the test.
    for (auto& [id, advert] : ReadRecords(Layer.Get(), {"optp_id", "obtp_id", "sq", "parking", "guard",
                                                        "is_owner", "updt", "prc_rur_calc"}))
      Adverts[id] = advert;
    ASSERT_EQ(Adverts.size(), 3000u);
    // Order() needs this range, so it is worked out before any test body runs.
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(Adverts);
  }

  std::map<int, TRecord> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_P(CommreFilter, EveryShownConditionFindsTheAdvertsItsRecordsMeet) {
  using A = std::map<QString, std::optional<double>>&;
  // operator[] adds a missing name with an empty value, so a field that was not read looks empty
  // and does not throw. It is also why records are passed as non-const references.
  auto v = [](A a, const char* f) { return a[QLatin1String(f)]; };
  auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
  // The first case, "nothing", sets no control and expects every advert within the depth, which
  // checks the default order by itself.
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(A)> Meets;
  } cases[] = {
      {"nothing", [] {}, [](A) { return true; }},
      {"rent", [&] { Combo("optp")->setCurrentIndex(1); }, [&](A a) { return v(a, "optp_id") == 1.0; }},
      {"sale", [&] { Combo("optp")->setCurrentIndex(2); }, [&](A a) { return v(a, "optp_id") == 2.0; }},
      {"warehouse", [&] { Combo("obtp")->setCurrentIndex(3); }, [&](A a) { return v(a, "obtp_id") == 3.0; }},
      {"area",
       [&] {
         Combo("sq_min")->setEditText(QStringLiteral("100"));
         Combo("sq_max")->setEditText(QStringLiteral("500.5"));
       },
       [&](A a) { return in(v(a, "sq"), 100, 500.5); }},
      {"price in thousand roubles, sale",
       [&] {
         // The price is tried together with sale. 50000 thousand is 50000000 roubles, and an
         // advert without a price is not expected, as in() refuses empty values.
         Combo("optp")->setCurrentIndex(2);
         Combo("prc_max")->setEditText(QStringLiteral("50000"));
       },
       [&](A a) { return v(a, "optp_id") == 2.0 && in(v(a, "prc_rur_calc"), 0, 50000000); }},
      {"parking", [&] { Check("parking")->setChecked(true); }, [&](A a) { return v(a, "parking") == 1.0; }},
      {"guard", [&] { Check("guard")->setChecked(true); }, [&](A a) { return v(a, "guard") == 1.0; }},
      {"owner", [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [&](A a) { return v(a, "is_owner") == 1.0; }},
  };
  for (const TCase& c : cases) {
    // Back to the default order, so that a case does not inherit the controls set by the one
    // before.
    Host->SetParams(Order(MinUpdt, MaxUpdt));
    c.Set();
    const TXmlNode order = Host->GetParams();
    // The order also limits how old an advert may be. Expected ids must respect that limit, or
    // older adverts that meet the condition would be counted as missing from the result.
    const double deep = OrderDepth(order);
    std::set<int> expected;
    for (auto& [id, a] : Adverts)
      if (*v(a, "updt") >= deep && c.Meets(a)) expected.insert(id);
    const std::set<int> found = Found(order);
    ExpectFound(found, expected, c.Name, order, Adverts.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Cities, CommreFilter, testing::Values(kMoscow, kSpb),
                         [](const testing::TestParamInfo<TCommreCity>& info) {
                           // GoogleTest takes letters, digits and underscores in such names and
                           // wants them unique, which holds for the two market names.
                           return std::string(info.param.Market);
                         });

TEST_F(MskCommreSearch, ThePlaceButtonIsBoldWhileAPlaceIsChosen) {
  // This test reads no records, so the range for the default order is given as fixed numbers.
  const QString empty = Order(1767000000, 1767600000);
  const QString none;
  const QString area = QString();
  // Each kind of place is tried alone, to show that any one of the three is enough to turn the
  // button bold.
  const std::pair<QString, bool> cases[] = {
      {MoscowPlace(area, none, none, none), false},
      {MoscowPlace(area, QStringLiteral("3"), none, none), true},
      {MoscowPlace(area, none, QStringLiteral("12"), none), true},
      {MoscowPlace(area, none, none, QStringLiteral("2")), true},
      // The area alone is no place on this page.
      {MoscowPlace(QStringLiteral("<area>1</area>"), none, none, none), false}};
  for (const auto& [inner, bold] : cases) {
    // The place is put into the same empty order every time, so nothing chosen in an earlier case
    // is left over.
    Host->SetParams(WithPlacement(empty, inner));
    EXPECT_EQ(Control<QPushButton>("PlcButton")->font().bold(), bold) << inner.toStdString();
  }
}

TEST_F(MskCommreSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  TOrderTab tab(QStringLiteral("TMskCommreFrame"), Def.DocumentElement(), Class.Get());
  // This is the tab's own frame, not the fixture's, so the controls below are reached through the
  // tab or this pointer.
  auto* frame = tab.Frame<TMskCommreSearchFrame>();
  ASSERT_TRUE(frame);
  tab->SetParams(Order(1767000000, 1767600000));
  auto combo = [&](const char* name) { return tab.Control(name); };
  combo("optp")->setCurrentIndex(2);
  combo("obtp")->setCurrentIndex(1);
  combo("sq_min")->setEditText(QStringLiteral("120.5"));
  combo("prc_max")->setEditText(QStringLiteral("9000"));
  frame->findChild<QCheckBox*>(QStringLiteral("parking"))->setChecked(true);
  const QString before = tab.Conditions();
  const QString file = ExePath() + QStringLiteral("Офисы.zk5");
  tab.SaveTo(file);
  // Resets the form so that the values seen after opening can come from the file alone; the two
  // checks after it confirm the reset.
  tab->SetParams(Order(1767000000, 1767600000));
  EXPECT_TRUE(combo("sq_min")->currentText().isEmpty());
  EXPECT_EQ(combo("optp")->currentIndex(), 0);
  tab.OpenFrom(file);
  // Equal conditions show that the order survived, and the checks after it that the controls
  // display it again.
  EXPECT_EQ(tab.Conditions(), before);
  EXPECT_EQ(combo("sq_min")->currentText(), QStringLiteral("120.5"));
  EXPECT_EQ(combo("optp")->currentIndex(), 2);
  EXPECT_EQ(combo("obtp")->currentIndex(), 1);
  EXPECT_TRUE(frame->findChild<QCheckBox*>(QStringLiteral("parking"))->isChecked());
}

}  // namespace
