// The mortgage programmes search frame with the shipped definition: every condition it shows filters
// the generated programmes as their records say, the order a linking page writes for its advert
// filters and shows as such, and an order survives saving and opening again.
#include "SearchPageFixture.h"
#include "TestDialogs.h"
#include "TestSupport.h"

#include "Ipoteka/SearchFrame/UIpotekaSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "UIpotekaSample.h"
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
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using TProgramme = TRecord;

// Opens the frame with its definition and generates no data, so the tests of the controls and of
// saving run without sample records. IpotekaFilter builds on it where records are needed.
class IpotekaSearch : public TSearchFrameTest<TIpotekaSearchFrame> {
 protected:
  void SetUp() override {
    OpenFrame(QStringLiteral("Ipoteka/Ipoteka.xml"),
              QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/cottage/"),
              QStringLiteral("IpotekaSearchFrameClass"), QStringLiteral("TIpotekaSearchClass"));
  }

  // Gives the default order as text, which tests hand to Host->SetParams to bring every control
  // back to a known start before setting the ones under test.
  QString Order() const {
    return LoadOrderDoc(FileSpecByAlias(QStringLiteral("msk_find_ipoteka_cottage.zk5.vendor")))->Xml();
  }
};

// Each condition against the generated programmes read through the page's own layer.
class IpotekaFilter : public IpotekaSearch, public TMarketLayer {
 protected:
  // The order of steps matters: the base opens the frame, the data is generated under ExePath(),
  // the layer opens over that same folder, and the records are read last, through the layer.
  void SetUp() override {
    IpotekaSearch::SetUp();
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    OpenLayer(ExePath() + QStringLiteral("Ipoteka/IpotekaData.xml"),
              ExePath() + QStringLiteral("Ipoteka/IpotekaParams2Lim.xsl"));
    // The list has to name every field the conditions below look at, because V() throws on a field
    // that was not read.
    for (auto& [id, p] :
         ReadRecords(Layer.Get(),
                     {"credit_term", "credit_rate_high", "max_credit_sum", "min_credit_sum", "credit_id",
                      "bank_id", "payment_id", "inc_conf_id", "credit_currency_id", "bldtp_id", "has_calc"}))
      Programmes[id] = p;
    // A failure here keeps the test body from running, so a short or empty read shows up as such
    // and not as a row of failed conditions.
    ASSERT_EQ(Programmes.size(), 300u);
  }

  // Answers a condition straight from the records in memory, without an order or a filter, which
  // makes it an independent check on what Found() gets from the layer.
  std::set<int> Expected(const std::function<bool(const TProgramme&)>& meets) const {
    std::set<int> ids;
    for (const auto& [id, p] : Programmes)
      if (meets(p)) ids.insert(id);
    return ids;
  }

  // Keyed by record id, the same ids Found() returns; a field the record leaves empty is held as
  // an empty optional.
  std::map<int, TProgramme> Programmes;
};

// Uses at(), as the record is const and a mistyped field name should throw. An empty value comes
// back as nullopt, which equals no number, so V(p, "bank_id") == 5.0 is simply false for it.
std::optional<double> V(const TProgramme& p, const char* field) {
  return p.at(QLatin1String(field));
}

TEST_F(IpotekaFilter, EveryShownConditionFindsTheProgrammesItsRecordsMeet) {
  using P = const TProgramme&;
  // Both ends belong to the range, and an empty value is never inside it.
  auto in = [](std::optional<double> v, double lo, double hi) { return v && *v >= lo && *v <= hi; };
  // Set works the controls and Meets states the same condition on a record. The combo lists begin
  // with an extra row, so row 5 of "bank" means bank_id 5.
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(P)> Meets;
  } cases[] = {
      {"term",
       [&] {
         // Terms of exactly 10 and exactly 20 are expected too, while a programme without a term
         // is not.
         Combo("credit_term_min")->setEditText(QStringLiteral("10"));
         Combo("credit_term_max")->setEditText(QStringLiteral("20"));
       },
       [&](P p) { return in(V(p, "credit_term"), 10, 20); }},
      // The rate is asked in percent and kept in hundredths.
      {"rate",
       [&] {
         // 9.5 percent becomes 950 and 11 becomes 1100; both bounds are held against the
         // programme's high rate.
         Combo("credit_rate_min")->setEditText(QStringLiteral("9.5"));
         Combo("credit_rate_max")->setEditText(QStringLiteral("11"));
       },
       [&](P p) { return in(V(p, "credit_rate_high"), 950, 1100); }},
      {"largest sum from", [&] { Combo("max_credit_sum_min")->setEditText(QStringLiteral("1000")); },
       [&](P p) { return !V(p, "max_credit_sum") || *V(p, "max_credit_sum") >= 1000; }},
      {"smallest sum up to", [&] { Combo("min_credit_sum_max")->setEditText(QStringLiteral("20")); },
       [&](P p) { return !V(p, "min_credit_sum") || *V(p, "min_credit_sum") <= 20; }},
      {"kind", [&] { Combo("credit")->setCurrentIndex(3); }, [&](P p) { return V(p, "credit_id") == 3.0; }},
      {"every kind of country property",
       [&] {
         // Found by its text and not by a row number. It stands for two kinds at once, credit_id 3
         // and 4.
         Combo("credit")->setCurrentIndex(
             Combo("credit")->findText(QStringLiteral("Загородная недвижимость (все)")));
       },
       [&](P p) { return V(p, "credit_id") == 3.0 || V(p, "credit_id") == 4.0; }},
      {"bank", [&] { Combo("bank")->setCurrentIndex(5); }, [&](P p) { return V(p, "bank_id") == 5.0; }},
      {"repayment", [&] { Combo("payment")->setCurrentIndex(2); },
       [&](P p) { return V(p, "payment_id") == 2.0; }},
      {"proof of income", [&] { Combo("inc_conf")->setCurrentIndex(3); },
       [&](P p) { return V(p, "inc_conf_id") == 3.0; }},
      {"currency", [&] { Combo("credit_currency")->setCurrentIndex(2); },
       [&](P p) { return V(p, "credit_currency_id") == 2.0; }},
      // A programme that names no house type lends on any.
      {"house types",
       [&] {
         // Rows of a check list count from 0 and the ids from 1, so rows 0 and 2 ask for bldtp_id
         // 1 or 3.
         Control<TCheckListBox>("bldtp")->SetChecked(0, true);
         Control<TCheckListBox>("bldtp")->SetChecked(2, true);
       },
       [&](P p) { return !V(p, "bldtp_id") || V(p, "bldtp_id") == 1.0 || V(p, "bldtp_id") == 3.0; }},
      {"calculator", [&] { Control<QCheckBox>("calc")->setChecked(true); },
       [&](P p) { return V(p, "has_calc") == 1.0; }},
      {"no empty values besides",
       [&] {
         // The same bound as in "largest sum from", where a programme without a sum passes; the
         // tick turns those out, so a value is now required.
         Combo("max_credit_sum_min")->setEditText(QStringLiteral("1000"));
         Control<QCheckBox>("NullMeetsCheckBox")->setChecked(true);
       },
       [&](P p) { return V(p, "max_credit_sum") && *V(p, "max_credit_sum") >= 1000; }},
  };
  for (const TCase& c : cases) {
    // All cases share one frame. Without this reset the conditions of earlier cases would pile up
    // in the order.
    Host->SetParams(Order());
    c.Set();
    // The order is taken from the frame, so the case covers both what the frame writes and how the
    // filter reads it.
    const TXmlNode order = Host->GetParams();
    const std::set<int> found = Found(order);
    EXPECT_EQ(found, Expected(c.Meets)) << c.Name << ": " << order.Xml().toStdString();
    // Equality alone would also hold for two empty sets, or for a condition that lets everything
    // through. These two checks make sure the condition keeps some programmes and drops others.
    EXPECT_FALSE(found.empty()) << c.Name;
    EXPECT_LT(found.size(), Programmes.size()) << c.Name;
  }
}

// What a country house's page writes for an advert of 1 234 567 USD: every kind of country property,
// a smallest sum up to and a largest sum from 1235 thousand, programmes without a sum let through.
TEST_F(IpotekaFilter, TheOrderOfALinkingPageFiltersAndShowsAsSuch) {
  const QString link = QStringLiteral(
      "<params>\r\n  <not-null-meets>1</not-null-meets>\r\n  <credit>-2</credit>\r\n"
      "<min_credit_sum-max>1235</min_credit_sum-max>\r\n<max_credit_sum-min>1235</max_credit_sum-min>\r\n"
      "<min_credit_sum_null>1</min_credit_sum_null>\r\n<max_credit_sum_null>1</max_credit_sum_null>\r\n</"
      "params>");
  // A programme without a sum passes on that side: kind 3 with a smallest sum of 1000 and no
  // largest one is expected, while a smallest sum of 1300 is not.
  const std::set<int> expected = Expected([](const TProgramme& p) {
    const auto minSum = V(p, "min_credit_sum"), maxSum = V(p, "max_credit_sum");
    return (V(p, "credit_id") == 3.0 || V(p, "credit_id") == 4.0) && (!minSum || *minSum <= 1235) &&
           (!maxSum || *maxSum >= 1235);
  });
  ASSERT_FALSE(expected.empty());
  // The sums must drop at least one country programme, otherwise the test could not tell whether
  // the two bounds were applied at all.
  ASSERT_LT(expected.size(), Expected([](const TProgramme& p) {
                               return V(p, "credit_id") == 3.0 || V(p, "credit_id") == 4.0;
                             }).size());
  // First the link is searched as written, without the frame in between.
  EXPECT_EQ(Found(TXmlDocument::Parse(link).DocumentElement()), expected);

  // On the search tab the same order shows in the controls and finds the same programmes.
  Host->SetParams(link);
  EXPECT_EQ(Combo("credit")->currentText(), QStringLiteral("Загородная недвижимость (все)"));
  EXPECT_EQ(Combo("min_credit_sum_max")->currentText(), QStringLiteral("1235"));
  EXPECT_EQ(Combo("max_credit_sum_min")->currentText(), QStringLiteral("1235"));
  // The tick comes from not-null-meets. Programmes without a sum are still expected below, since
  // the link marks both sums with their own _null elements.
  EXPECT_TRUE(Control<QCheckBox>("NullMeetsCheckBox")->isChecked());
  EXPECT_EQ(Found(Host->GetParams()), expected);

  // A bound the person empties is gone, not kept from the link.
  Combo("max_credit_sum_min")->setEditText(QString());
  // With that bound gone, country programmes whose largest sum is under 1235 come in as well, so
  // the result has to grow and still hold all it held before. std::includes needs sorted ranges,
  // which std::set provides.
  const std::set<int> widened = Found(Host->GetParams());
  EXPECT_GT(widened.size(), expected.size());
  EXPECT_TRUE(std::includes(widened.begin(), widened.end(), expected.begin(), expected.end()));
}

TEST_F(IpotekaSearch, ShowsOnlyTheConditionsOfAProgramme) {
  Host->SetParams(Order());
  // isHidden() tells whether the widget itself was hidden, so the answer does not depend on its
  // parents being on screen.
  for (const char* hidden : {"PageControl", "NewsOnlyCheckBox", "SearchDeepComboEdit", "deep",
                             "ExceptSoldCheckBox", "ButtonPlacement", "only4and5", "doc", "prc_min"})
    EXPECT_TRUE(Control<QWidget>(hidden)->isHidden()) << hidden;
  for (const char* shown : {"credit_term_min", "credit_rate_max", "max_credit_sum_min", "min_credit_sum_max",
                            "credit", "bank", "payment", "inc_conf", "credit_currency", "bldtp", "calc"})
    EXPECT_FALSE(Control<QWidget>(shown)->isHidden()) << shown;
  // The lists come from the field table, the banks as the sample programmes number them.
  ASSERT_EQ(Combo("bank")->count(), int(SampleBanks().size()) + 1);
  EXPECT_EQ(Combo("bank")->itemText(3), SampleBanks()[2].Name);

  // A rate box left with a lone point empties.
  Combo("credit_rate_min")->setEditText(QStringLiteral("."));
  EXPECT_TRUE(Combo("credit_rate_min")->currentText().isEmpty());

  // Has to exist before the click, as the message it is asked about comes up during the click.
  TTestDialogs person;
  Frame->ButtonPlacementClick();
  EXPECT_EQ(person.Texts(TDialogKind::Information),
            QStringList{QStringLiteral("Возможность пока не реализована")});
}

TEST_F(IpotekaSearch, AnOrderSavedThroughTheTabComesBackWhole) {
  TOrderTab tab(QStringLiteral("TIpotekaFrame"), Def.DocumentElement(), Class.Get());
  // The tab builds a frame of its own, apart from the fixture's Frame, so the controls are looked
  // up in this one and not through Combo() or Control().
  auto* frame = tab.Frame<TIpotekaSearchFrame>();
  ASSERT_TRUE(frame);
  tab->SetParams(Order());
  auto combo = [&](const char* name) { return frame->findChild<QComboBox*>(QLatin1String(name)); };
  combo("credit_rate_max")->setEditText(QStringLiteral("10.5"));
  combo("credit_term_min")->setEditText(QStringLiteral("15"));
  combo("credit")->setCurrentIndex(2);
  combo("bank")->setCurrentIndex(4);
  combo("credit_currency")->setCurrentIndex(1);
  frame->findChild<TCheckListBox*>(QStringLiteral("bldtp"))->SetChecked(1, true);
  frame->findChild<QCheckBox*>(QStringLiteral("calc"))->setChecked(true);
  // Taken before saving, as the measure for the order that comes back.
  const QString before = tab.Conditions();
  const QString file = ExePath() + QStringLiteral("Ипотека.zk5");
  tab.SaveTo(file);
  // Clears the form between saving and opening. Without it the controls would still hold the
  // values set above and opening the file would prove nothing.
  tab->SetParams(Order());
  EXPECT_TRUE(combo("credit_rate_max")->currentText().isEmpty());
  EXPECT_EQ(combo("bank")->currentIndex(), 0);
  tab.OpenFrom(file);
  // The conditions are compared as a whole first, then control by control, since an order could
  // come back right while a control fails to show it.
  EXPECT_EQ(tab.Conditions(), before);
  EXPECT_EQ(combo("credit_rate_max")->currentText(), QStringLiteral("10.5"));
  EXPECT_EQ(combo("credit")->currentIndex(), 2);
  EXPECT_EQ(combo("bank")->currentIndex(), 4);
  EXPECT_EQ(combo("credit_currency")->currentIndex(), 1);
  EXPECT_TRUE(frame->findChild<TCheckListBox*>(QStringLiteral("bldtp"))->Checked(1));
  EXPECT_TRUE(frame->findChild<QCheckBox*>(QStringLiteral("calc"))->isChecked());
}

}  // namespace
