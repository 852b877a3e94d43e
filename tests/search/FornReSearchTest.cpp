// The foreign real estate search frame with the shipped definition: every condition control, set
// through its widget, filters the generated sample adverts exactly as their records say it should,
// and the combo boxes take their items from the field table.
#include "SearchPageFixture.h"
#include "TestSupport.h"

#include "FornRe/SearchFrame/UFornReSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "UFornSample.h"
#include "USampleData.h"
#include "com/UComObject.h"
#include "com/UComRuntime.h"
#include "com/UDomObject.h"
#include "datalayer/IDataLayer.h"
#include "datalayer/UDataLayerFactory.h"
#include "ui/UCheckListBox.h"
#include "ui/UVantrelFrame.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXsl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

// Checks the foreign real estate frame against adverts read as plain numbers, with the fields
// listed here. SetUp opens the frame, generates the tables and copies each record into Adverts.
// The tests then start from Order: one compares the lists in the boxes with the sample's own
// countries and regions, one runs conditions and compares the adverts found with a predicate's
// choice, and one saves a filled form and opens it again. A predicate can rely only on fields
// named in this list.
const char* const kNumbers[] = {"country_id", "rgn_id",   "obtp_id", "optp_id", "prc",
                                "prcunit_id", "tlrmqt",   "sqtl",    "bldflr",  "bldht",
                                "updt",       "mortgage", "nova",    "is_owner"};

using TAdvert = TNumbered;

class FornReFilter : public TSearchFrameTest<TFornReSearchFrame>, public TMarketLayer {
 protected:
  // Data, stylesheet and order file share one stem, so the suffix alone picks the file: Data.xml
  // gives FornRe/FornReData.xml.
  QString File(const char* suffix) const {
    return ExePath() + QStringLiteral("FornRe/FornRe") + QLatin1String(suffix);
  }

  void SetUp() override {
    Desc.Kind = 1;
    OpenFrame(QStringLiteral("FornRe/FornRe.xml"), QStringLiteral("tolvar://vym5/iwant/forn/re/"),
              QStringLiteral("FornReSearchFrameClass"), QStringLiteral("TFornReSearchClass"));

    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 3000;
    options.SpbFlats = 3000;
    options.FornRe = 3000;
    GenerateSampleData(options);
    RegisterDictionaries({"dicts/Dicts.xml"});
    OpenLayer(File("Data.xml"), File("Params2Lim.xsl"), false);
    const auto records = ReadRecords(Layer.Get(), {std::begin(kNumbers), std::end(kNumbers)});
    // The map of records becomes a vector of id and numbers, the form the case runner takes, while
    // the date range below is still read from the map.
    for (const auto& [id, numbers] : records) Adverts.push_back({id, numbers});
    ASSERT_EQ(Adverts.size(), 3000u);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(records);
  }

  QString Order() const { return OrderOf(File(".zk5.vendor"), MinUpdt, MaxUpdt); }

  std::vector<TAdvert> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
};

TEST_F(FornReFilter, TheComboBoxesOfferTheTablesItems) {
  Host->SetParams(Order());
  const std::pair<const char*, QStringList> expected[] = {
      {"optp", {QStringLiteral("Любая"), QStringLiteral("Аренда"), QStringLiteral("Продажа")}},
      {"obtp",
       {QStringLiteral("Любой"), QStringLiteral("Квартира"), QStringLiteral("Дом"), QStringLiteral("Вилла"),
        QStringLiteral("Земельный участок")}}};
  for (const auto& [name, items] : expected) {
    QStringList shown;
    for (int i = 0; i < Control<QComboBox>(name)->count(); ++i)
      shown << Control<QComboBox>(name)->itemText(i);
    EXPECT_EQ(shown, items) << name;
  }
  // Every sample country and region is there to choose, in id order.
  EXPECT_EQ(Control<QComboBox>("country")->count(), int(FornCountries().size()) + 1);
  // Index 0 is that leading item and index 1 the first country, so index 2 is the second country,
  // element 1 of the sample.
  EXPECT_EQ(Control<QComboBox>("country")->itemText(2), FornCountries()[1].Name);
  auto* rgn = Control<TCheckListBox>("rgn");
  int regions = 0;
  for (const TFornCountry& c : FornCountries()) regions += int(c.Regions.size());
  // The region list has no such leading item, so its length is exactly the sum over the countries.
  ASSERT_EQ(rgn->Count(), regions);
  // Row 4 is the first region of the second country, the first country's regions filling rows 0 to
  // 3. Ids start at 1, so the row's id is 5.
  EXPECT_TRUE(rgn->Caption(4).startsWith(FornCountries()[1].Regions[0].Name));
  EXPECT_EQ(rgn->Id(4), QStringLiteral("5"));
}

TEST_F(FornReFilter, EveryConditionFindsTheAdvertsItsRecordsMeet) {
  using F = const TAdvert&;
  // An empty value is never in the range. Predicates that let empty values pass test for them
  // separately.
  auto in = [](std::optional<double> v, double lo, double hi) { return v && *v >= lo && *v <= hi; };
  auto combo = [this](const char* name, const QString& text) { Control<QComboBox>(name)->setEditText(text); };
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(F)> Meets;
  } cases[] = {
      {"rent", [&] { Control<QComboBox>("optp")->setCurrentIndex(1); },
       [](F a) { return a.Is("optp_id", 1); }},
      {"sale", [&] { Control<QComboBox>("optp")->setCurrentIndex(2); },
       [](F a) { return a.Is("optp_id", 2); }},
      {"country", [&] { Control<QComboBox>("country")->setCurrentIndex(3); },
       [](F a) { return a.Is("country_id", 3); }},
      {"regions",
       [&] {
         // Rows 0 and 10 stand for regions 1 and 11, and an advert in either one fits.
         Control<TCheckListBox>("rgn")->SetChecked(0, true);
         Control<TCheckListBox>("rgn")->SetChecked(10, true);
       },
       [](F a) { return a.Is("rgn_id", 1) || a.Is("rgn_id", 11); }},
      {"villas", [&] { Control<QComboBox>("obtp")->setCurrentIndex(3); },
       [](F a) { return a.Is("obtp_id", 3); }},
      {"price in euro",
       [&] {
         combo("prc_min", QStringLiteral("200000"));
         combo("prc_max", QStringLiteral("400000"));
       },
       [&](F a) {
         // Dollar prices count at the shared rates, as the definition's price field does.
         const double eur = a.Is("prcunit_id", 3) ? *a["prc"] : std::round(*a["prc"] * 923456.0 / 1012345.0);
         // The price is rounded to whole euros before it is compared. An advert at 219000 dollars
         // comes to 199771 euro and falls short, while one at 220000 comes to 200683 and fits.
         return eur >= 200000 && eur <= 400000;
       }},
      {"total area",
       [&] {
         // An advert without a total area fails here, whereas the rooms, floor and storeys cases
         // below let an empty value through.
         combo("sqtl_min", QStringLiteral("80"));
         combo("sqtl_max", QStringLiteral("150.5"));
       },
       [&](F a) { return in(a["sqtl"], 80, 150.5); }},
      {"rooms from", [&] { combo("tlrmqt_min", QStringLiteral("4")); },
       [&](F a) { return !a["tlrmqt"] || *a["tlrmqt"] >= 4; }},
      {"floor",
       [&] {
         combo("bldflr_min", QStringLiteral("2"));
         combo("bldflr_max", QStringLiteral("5"));
       },
       [&](F a) { return !a["bldflr"] || in(a["bldflr"], 2, 5); }},
      {"storeys up to", [&] { combo("bldht_max", QStringLiteral("2")); },
       [&](F a) { return !a["bldht"] || *a["bldht"] <= 2; }},
      {"mortgage", [&] { Control<QCheckBox>("ipoteka")->setChecked(true); },
       [](F a) { return a.Is("mortgage", 1); }},
      {"new building", [&] { Control<QCheckBox>("nova")->setChecked(true); },
       [](F a) { return a.Is("nova", 1); }},
      {"no empty values besides",
       [&] {
         // The same lower bound as in the floor case, but with the box ticked an advert without a
         // floor no longer passes.
         combo("bldflr_min", QStringLiteral("2"));
         Control<QCheckBox>("NullMeetsCheckBox")->setChecked(true);
       },
       [&](F a) { return a["bldflr"] && *a["bldflr"] >= 2; }},
  };
  ExpectEveryCase(Host, Order(), *this, Adverts, cases);
}

TEST_F(FornReFilter, AnOrderWithEveryControlSetComesBackWhole) {
  Host->SetParams(Order());
  Control<QComboBox>("optp")->setCurrentIndex(2);
  Control<QComboBox>("country")->setCurrentIndex(1);
  Control<QComboBox>("obtp")->setCurrentIndex(4);
  Control<TCheckListBox>("rgn")->SetChecked(1, true);
  Control<TCheckListBox>("rgn")->SetChecked(3, true);
  // Both ends of each range get different values, so a minimum and a maximum that changed places
  // would show up.
  const std::pair<const char*, const char*> texts[] = {
      {"prc_min", "100"},  {"prc_max", "900.5"}, {"sqtl_min", "40"},  {"sqtl_max", "80.5"},
      {"tlrmqt_min", "2"}, {"tlrmqt_max", "4"},  {"bldflr_min", "1"}, {"bldflr_max", "3"},
      {"bldht_min", "2"},  {"bldht_max", "9"}};
  for (const auto& [name, text] : texts) Control<QComboBox>(name)->setEditText(QLatin1String(text));
  Control<QCheckBox>("ipoteka")->setChecked(true);
  Control<QCheckBox>("nova")->setChecked(true);
  const QString saved = Host->GetParams().Xml();
  const TXmlDocument order = TXmlDocument::Parse(saved);
  auto value = [&](const char* path) {
    return order.DocumentElement().SelectSingleNode(QLatin1String(path)).Text();
  };
  EXPECT_EQ(value("optp"), QStringLiteral("2"));
  EXPECT_EQ(value("country"), QStringLiteral("1"));
  EXPECT_EQ(value("obtp"), QStringLiteral("4"));
  // The order holds ids, not rows: the ticked rows 1 and 3 are saved as 2 and 4.
  EXPECT_EQ(value("rgn"), QStringLiteral("2,4"));
  EXPECT_EQ(value("sqtl_max"), QStringLiteral("80.5"));
  EXPECT_EQ(value("ipoteka"), QStringLiteral("1"));
  EXPECT_EQ(value("nova"), QStringLiteral("1"));

  // Opened again over a cleared form, it gives the controls and the order back as they were.
  Host->SetParams(Order());
  Host->SetParams(saved);
  EXPECT_EQ(Control<QComboBox>("obtp")->currentText(), QStringLiteral("Земельный участок"));
  // Row 3 is asked for again, not id 4, so the saved ids must have been turned back into the right
  // rows.
  EXPECT_TRUE(Control<TCheckListBox>("rgn")->Checked(3));
  EXPECT_EQ(Control<QComboBox>("bldht_max")->currentText(), QStringLiteral("9"));
  // Comparing the whole text also covers the controls that aren't checked one by one above.
  EXPECT_EQ(Host->GetParams().Xml(), saved);
}

}  // namespace
