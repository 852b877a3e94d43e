// The Moscow rentals search frame with the shipped definition: what it leaves out of the flat form,
// every condition it shows filtering the generated rentals of the remote table as their records say,
// and an order that survives saving and opening again.
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "MskHabitRent/SearchFrame/UMskHabitRentSearchFrame.h"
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
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// Opens the rentals frame on its shipped definition before each test. A test hands an order to
// Host->SetParams, works the widgets by name and reads the edited order back with Host->GetParams,
// so both directions between order and controls are covered.
class MskHabitRentSearch : public TSearchFrameTest<TMskHabitRentSearchFrame> {
 protected:
  void SetUp() override {
    // The kind is set before the frame opens. Kind 1 goes with adverts whose aptp_id is 1, which
    // is why the filter test below also requires that value of each record it expects.
    Desc.Kind = 1;
    OpenFrame(QStringLiteral("MskHabitRent/MskHabitRent.xml"),
              QStringLiteral("tolvar://vym5/iwant/msk/habit-rent/"),
              QStringLiteral("MskHabitRentSearchFrameClass"), QStringLiteral("TMskHabitRentSearchClass"));
  }

  QString Order(int minUpdt, int maxUpdt) const {
    return OrderOf(FileSpecByAlias(QStringLiteral("def.zk5.vendor")), minUpdt, maxUpdt);
  }
};

TEST_F(MskHabitRentSearch, TheFormLeavesOutWhatARentDoesNotHave) {
  // isHidden tells whether the widget itself was hidden, so it works although the form may not be
  // on screen; isVisible would be false for every child of a window not shown.
  for (const char* name : {"Label16", "prcpersq_min", "prcpersq_min_UpDown", "prcpersq_max",
                           "prcpersq_max_UpDown", "IpotekaCheckBox", "FreeOnlyCheckBox"})
    EXPECT_TRUE(Control<QWidget>(name)->isHidden()) << name;
  for (const char* name : {"prc_min", "tlrmqt_min", "fltsqtl_max", "bldht_max", "footfar", "cbNova",
                           "PlcButton", "BalconyCheckBox", "LavatoryCheckBox", "BldtpCheckListBox"})
    EXPECT_FALSE(Control<QWidget>(name)->isHidden()) << name;
}

// Each condition against the generated rentals read through the page's own remote layer.
class MskHabitRentFilter : public MskHabitRentSearch, public TMarketLayer {
 protected:
  // The steps build on each other: the frame first, then the sample files in the program folder,
  // the dictionaries, and last the layer, whose records are copied into Rents.
  void SetUp() override {
    MskHabitRentSearch::SetUp();
    TSampleOptions options;
    options.Folder = ExePath();
    // No flats are read here, so ten are enough. The number of rentals is left to the generator's
    // default, which the check for 3000 below relies on.
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    RegisterDictionaries({"dicts/Dicts.xml"});
    OpenLayer(ExePath() + QStringLiteral("MskHabitRent/MskHabitRentData.xml"),
              ExePath() + QStringLiteral("MskHabitRent/MskHabitRentParams2Lim.xsl"));
    for (auto& [id, rent] :
         ReadRecords(Layer.Get(), {"prc", "prc_rur", "prc_usd", "prcunit_id", "tlrmqt", "sqtl", "bldflr",
                                   "bldht", "bldtp_id", "balcony", "metro_dist", "metro_dist_type",
                                   "is_owner", "updt", "aptp_id", "prc_rur_calc"}))
      Rents[id] = rent;
    // A fatal failure in SetUp makes the test framework skip the test body, so no condition is
    // tried on a partly read table.
    ASSERT_EQ(Rents.size(), 3000u);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(Rents);
  }

  std::map<int, TRecord> Rents;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_F(MskHabitRentFilter, EveryShownConditionFindsTheRentsItsRecordsMeet) {
  using R = std::map<QString, std::optional<double>>&;
  // Indexing the map adds an empty value for a name that was not read, so a predicate naming a
  // field absent from the list in SetUp sees null. It also is why R cannot be a const reference.
  auto v = [](R r, const char* f) { return r[QLatin1String(f)]; };
  // Both bounds are inclusive, and a null value never meets the range.
  auto in = [](std::optional<double> x, double lo, double hi) { return x && *x >= lo && *x <= hi; };
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(R)> Meets;
  } cases[] = {
      {"rent in thousand roubles",
       [&] {
         // The boxes count in thousands: 40 and 70 typed here must match prc_rur_calc from 40000
         // to 70000.
         Combo("prc_min")->setEditText(QStringLiteral("40"));
         Combo("prc_max")->setEditText(QStringLiteral("70"));
       },
       [&](R r) { return in(v(r, "prc_rur_calc"), 40000, 70000); }},
      {"rooms", [&] { QTest::mouseClick(Control<QToolButton>("SpeedButton2"), Qt::LeftButton); },
       [&](R r) { return in(v(r, "tlrmqt"), 2, 2); }},
      {"total area", [&] { Combo("fltsqtl_min")->setEditText(QStringLiteral("50")); },
       [&](R r) { return in(v(r, "sqtl"), 50, 1e9); }},
      {"floor", [&] { Combo("bldflr_max")->setEditText(QStringLiteral("3")); },
       [&](R r) { return in(v(r, "bldflr"), 0, 3); }},
      {"metro on foot", [&] { Combo("footfar")->setCurrentIndex(3); },
       [&](R r) { return in(v(r, "metro_dist"), 0, 7) && v(r, "metro_dist_type") == 1.0; }},
      {"house type", [&] { Control<TCheckListBox>("BldtpCheckListBox")->SetChecked(1, true); },
       [&](R r) { return v(r, "bldtp_id") == 2.0; }},
      {"balcony", [&] { Check("BalconyCheckBox")->setChecked(true); },
       [&](R r) { return v(r, "balcony") == 1.0; }},
      {"owner", [&] { Control<TCheckListBox>("mm")->SetChecked(0, true); },
       [&](R r) { return v(r, "is_owner") == 1.0; }},
  };
  for (const TCase& c : cases) {
    // A fresh default order before each case clears what the previous case set, so only one
    // condition is at work beyond the depth and the kind.
    Host->SetParams(Order(MinUpdt, MaxUpdt));
    c.Set();
    const TXmlNode order = Host->GetParams();
    const double deep = OrderDepth(order);
    std::set<int> expected;
    // Every rental needs an updt, as it is read without a null check. A null aptp_id compares
    // unequal to 1.0 and leaves the record out.
    for (auto& [id, r] : Rents)
      if (*v(r, "updt") >= deep && v(r, "aptp_id") == 1.0 && c.Meets(r)) expected.insert(id);
    const std::set<int> found = Found(order);
    ExpectFound(found, expected, c.Name, order);
  }
}

TEST_F(MskHabitRentSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  TOrderTab tab(QStringLiteral("TMskHabitRentFrame"), Def.DocumentElement(), Class.Get());
  auto* frame = tab.Frame<TMskHabitRentSearchFrame>();
  ASSERT_TRUE(frame);
  tab->SetParams(Order(1767000000, 1767600000));
  auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
  combo("prc_max")->setEditText(QStringLiteral("85"));
  combo("tlrmqt_min")->setEditText(QStringLiteral("2"));
  combo("fltsqkt_min")->setEditText(QStringLiteral("7.5"));
  combo("footfar")->setCurrentIndex(4);
  frame->findChild<QCheckBox*>(QStringLiteral("BalconyCheckBox"))->setChecked(true);
  const QString before = tab.Conditions();
  // The Cyrillic name takes the save and the open through a path outside ASCII.
  const QString file = ExePath() + QStringLiteral("Аренда.zk5");
  tab.SaveTo(file);
  // The default order empties the controls between saving and opening, so the values checked at
  // the end can only have come from the file.
  tab->SetParams(Order(1767000000, 1767600000));
  EXPECT_TRUE(combo("prc_max")->currentText().isEmpty());
  tab.OpenFrom(file);
  EXPECT_EQ(tab.Conditions(), before);
  EXPECT_EQ(combo("fltsqkt_min")->currentText(), QStringLiteral("7.5"));
  EXPECT_EQ(combo("footfar")->currentIndex(), 4);
}

}  // namespace
