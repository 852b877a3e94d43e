// The regional new-building search frame with the shipped definition: every condition control, the
// areas of the area tree among them, filters the generated sample adverts exactly as their records
// say it should, and an order with its areas comes back whole.
#include "PickerTestSupport.h"
#include "SearchPageFixture.h"
#include "TestSupport.h"

#include "RegnHabit/SearchFrame/URegnPlacementQueryForm.h"
#include "RegnNova/SearchFrame/URegnNovaSearchFrame.h"
#include "common/UParamDepotFrame.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "UGeoSample.h"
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
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Drives the new-building page through Host and Frame and compares what its order finds with a
// reckoning over the records. SetUp generates the tables, opens the layer and fills Adverts with
// numbers and an area path; it also picks Region1 and Area2, which the tests share. Areas are
// paths of ids joined by dashes, given as a comma-separated list through SetAreaList or picked in
// the tree. The numbers listed here are the ones ReadRecords asks for, so a numeric field that a
// predicate tests has to be among them.
const char* const kNumbers[] = {"bldtp_id", "entrance_count", "bldht",   "lift_count", "decor_id", "wall_id",
                                "floor_id", "window_id",      "door_id", "stove_id",   "wc_id",    "prc",
                                "updt"};

struct TAdvert : TNumbered {
  QString Path;
  // The added dash keeps whole ids apart: within 1-2 lies a path beginning 1-2-7-, but not one
  // beginning 1-25-.
  bool Within(const QString& area) const { return Path.startsWith(area + u'-'); }
};

class RegnNovaFilter : public TSearchFrameTest<TRegnNovaSearchFrame>, public TMarketLayer {
 protected:
  QString File(const char* name) const {
    return ExePath() + QStringLiteral("RegnNova/") + QLatin1String(name);
  }

  // Desc and the definition are filled before the frame is built, and the tables are written
  // before the dictionaries and the layer are opened over them.
  void SetUp() override {
    LoadDefinition(File("RegnNova.xml"), QStringLiteral("tolvar://vym5/iwant/regn/nova/"));
    Desc.DefaultAreaList = QStringLiteral("1-");
    Desc.CountField = QStringLiteral("count");
    Class =
        SearchFrameClass(QStringLiteral("RegnNovaSearchFrameClass"), QStringLiteral("TRegnNovaSearchClass"));
    ASSERT_TRUE(Class);
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    WriteSampleGeography(ExePath() + QStringLiteral("data"));
    BuildFrame(760);

    RegisterDictionaries({"dicts/Dicts.xml", "RegnNova/RegnNovaDicts.xml"}, TDictRegistration::Mounted);
    OpenLayer(File("RegnNovaData.xml"), File("RegnNovaParams2Lim.xsl"), false);
    const auto records = ReadRecords(Layer.Get(), {std::begin(kNumbers), std::end(kNumbers)});
    for (const auto& [id, numbers] : records) {
      // ReadRecords yields numbers only, so the textual path is fetched from the layer by record
      // id.
      const QString path =
          Layer->GetFieldValue(id, Layer->FieldIdByName(QStringLiteral("area_path")))->toString();
      Adverts.push_back({{id, numbers}, path});
    }
    // As many as the area tree counts.
    ASSERT_EQ(int(Adverts.size()), SampleGeography().RegnAreas.front().Count);
    std::tie(MinUpdt, MaxUpdt) = UpdtRange(records);

    // Two regions with adverts, and an area with adverts in the second.
    const std::vector<TGeoSampleArea>& tree = SampleGeography().RegnAreas;
    // Regions are the nodes right under id 1, and their paths begin with it: a region with id 5
    // has the path 1-5.
    std::vector<int> regions;
    for (const TGeoSampleArea& a : tree)
      if (a.ParentId == 1 && a.Count > 0) regions.push_back(a.Id);
    ASSERT_GE(regions.size(), 2u);
    Region1 = QStringLiteral("1-%1").arg(regions[0]);
    // Taken from the second region, so that Region1 and Area2 do not overlap and a list of both is
    // a true union. The isEmpty test keeps the first match.
    for (const TGeoSampleArea& a : tree)
      if (a.ParentId == regions[1] && a.Count > 0 && Area2.isEmpty())
        Area2 = QStringLiteral("1-%1-%2").arg(regions[1]).arg(a.Id);
    ASSERT_FALSE(Area2.isEmpty());
  }

  QString Order() const { return OrderOf(File("RegnNova.zk5.vendor"), MinUpdt, MaxUpdt); }

  bool Bold() const { return Control<QPushButton>("ButtonArea")->font().bold(); }

  std::vector<TAdvert> Adverts;
  int MinUpdt = 0, MaxUpdt = 0;
  QString Region1, Area2;
};

TEST_F(RegnNovaFilter, EveryConditionFindsTheBuildingsItsRecordsMeet) {
  using F = const TAdvert&;
  // An absent value fails, as an empty optional cannot lie in a range.
  auto in = [](std::optional<double> v, double lo, double hi) { return v && *v >= lo && *v <= hi; };
  auto combo = [this](const char* name, const QString& text) { Control<QComboBox>(name)->setEditText(text); };
  auto choose = [this](const char* name, int index) { Control<QComboBox>(name)->setCurrentIndex(index); };
  // Set works the page and Meets judges a record. In the combo boxes the index chosen equals the
  // id, while the check list counts from 0, so its item 0 stands for bldtp_id 1 and item 2 for 3.
  // Prices are typed in full roubles here: 4000000 is compared as 4e6.
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    std::function<bool(F)> Meets;
  } cases[] = {
      {"price in roubles", [&] { combo("prc_min", QStringLiteral("4000000")); },
       [&](F a) { return in(a["prc"], 4e6, 1e12); }},
      {"house types",
       [&] {
         // Two ticks widen the choice: either type is accepted.
         Control<TCheckListBox>("bldtp")->SetChecked(0, true);
         Control<TCheckListBox>("bldtp")->SetChecked(2, true);
       },
       [](F a) { return a.Is("bldtp_id", 1) || a.Is("bldtp_id", 3); }},
      {"entrances", [&] { combo("entrance_count_min", QStringLiteral("4")); },
       [&](F a) { return in(a["entrance_count"], 4, 1e9); }},
      {"storeys",
       [&] {
         combo("bldht_min", QStringLiteral("10"));
         combo("bldht_max", QStringLiteral("20"));
       },
       [&](F a) { return in(a["bldht"], 10, 20); }},
      {"lifts", [&] { combo("lift_count_max", QStringLiteral("1")); },
       [&](F a) { return in(a["lift_count"], 0, 1); }},
      {"finishing", [&] { choose("decor", 3); }, [](F a) { return a.Is("decor_id", 3); }},
      {"walls", [&] { choose("wall", 4); }, [](F a) { return a.Is("wall_id", 4); }},
      {"floors", [&] { choose("floor", 2); }, [](F a) { return a.Is("floor_id", 2); }},
      {"windows", [&] { choose("window", 1); }, [](F a) { return a.Is("window_id", 1); }},
      {"doors", [&] { choose("door", 2); }, [](F a) { return a.Is("door_id", 2); }},
      {"stove", [&] { choose("stove", 1); }, [](F a) { return a.Is("stove_id", 1); }},
      {"lavatory", [&] { choose("wc", 2); }, [](F a) { return a.Is("wc_id", 2); }},
      {"a region of the tree", [&] { Frame->SetAreaList(Region1); }, [&](F a) { return a.Within(Region1); }},
      {"a region and an area of another", [&] { Frame->SetAreaList(Region1 + u',' + Area2); },
       [&](F a) { return a.Within(Region1) || a.Within(Area2); }},
      {"a stored path with its dash", [&] { Frame->SetAreaList(Area2 + u'-'); },
       [&](F a) { return a.Within(Area2); }},
  };
  ExpectEveryCase(Host, Order(), *this, Adverts, cases);
  // The page's default list stands for every area.
  Host->SetParams(Order());
  Frame->SetAreaList(QStringLiteral("1-"));
  // Every advert has to come back, so this also shows that the order's date cuts none of them off.
  EXPECT_EQ(Found(Host->GetParams()).size(), Adverts.size());
}

TEST_F(RegnNovaFilter, TheButtonIsBoldOnlyForAChoiceOtherThanThePagesDefault) {
  Host->SetParams(Order());
  EXPECT_EQ(Control<QPushButton>("ButtonArea")->text(), QStringLiteral("Регион/Область"));
  EXPECT_FALSE(Bold());
  // Equal to Desc.DefaultAreaList from SetUp, so it does not count as a choice.
  Frame->SetAreaList(QStringLiteral("1-"));
  EXPECT_FALSE(Bold());
  Frame->SetAreaList(Region1);
  EXPECT_TRUE(Bold());
  // The hint names the areas, not their ids.
  const QString hint = Control<QPushButton>("ButtonArea")->toolTip();
  EXPECT_TRUE(hint.startsWith(SampleGeography().RegnAreas.front().Name + QStringLiteral(" => ")))
      << hint.toStdString();
  // Paths are written with dashes, so a dash in the hint would betray a raw path. This holds as
  // long as the sample names shown in it have none.
  EXPECT_FALSE(hint.contains(u'-'));
  Frame->SetAreaList(QString());
  EXPECT_FALSE(Bold());
}

TEST_F(RegnNovaFilter, AnAreaPickedInTheTreeNarrowsTheOrder) {
  Host->SetParams(Order());
  QString picked;
  // Prepared before the click, because the picker has to be worked while the click is still
  // waiting for it.
  WhileShown<TRegnPlacementQueryForm>([&](TRegnPlacementQueryForm& form) {
    auto* tree = Child<QTreeWidget>(form, "TV");
    QTreeWidgetItem* region = nullptr;
    // The tree items carry bare ids in Qt::UserRole, so the path is put together from the id
    // before it is compared with Region1.
    for (int i = 0; i < tree->topLevelItemCount() && !region; ++i)
      if (QStringLiteral("1-%1").arg(tree->topLevelItem(i)->data(0, Qt::UserRole).toInt()) == Region1)
        region = tree->topLevelItem(i);
    ASSERT_TRUE(region);
    picked = region->text(0);
    DoubleClick(tree, region);
    form.accept();
  });
  QTest::mouseClick(Control<QPushButton>("ButtonArea"), Qt::LeftButton);
  EXPECT_EQ(Frame->AreaList(), Region1) << picked.toStdString();
  EXPECT_TRUE(Bold());
  const TXmlNode order = Host->GetParams();
  EXPECT_EQ(order.SelectSingleNode(QStringLiteral("placement/area")).Text(), Region1);
  // The date limit is left out because the update span given to Order cuts off no advert.
  std::set<int> expected;
  for (const TAdvert& a : Adverts)
    if (a.Within(Region1)) expected.insert(a.Id);
  EXPECT_EQ(Found(order), expected);
}

TEST_F(RegnNovaFilter, AnOrderWithItsAreasComesBackWhole) {
  Host->SetParams(Order());
  Control<QComboBox>("bldht_min")->setEditText(QStringLiteral("9"));
  Control<QComboBox>("lift_count_min")->setEditText(QStringLiteral("2"));
  Control<QComboBox>("decor")->setCurrentIndex(2);
  Control<QComboBox>("wc")->setCurrentIndex(1);
  Control<TCheckListBox>("bldtp")->SetChecked(3, true);
  Frame->SetAreaList(Region1 + u',' + Area2);
  // Kept as text and compared whole at the end, so a condition lost or added on the way shows even
  // without a check of its own.
  const QString saved = Host->GetParams().Xml();
  const TXmlDocument order = TXmlDocument::Parse(saved);
  auto value = [&](const char* path) {
    return order.DocumentElement().SelectSingleNode(QLatin1String(path)).Text();
  };
  // The order holds ids, not positions: item 2 of decor is written as 2, item 3 of the zero-based
  // check list as 4.
  EXPECT_EQ(value("decor"), QStringLiteral("2"));
  EXPECT_EQ(value("bldtp"), QStringLiteral("4"));
  EXPECT_EQ(value("placement/area"), Region1 + u',' + Area2);

  // Empties the page first, so that what stands there after the next SetParams can only come from
  // saved.
  Host->SetParams(Order());
  EXPECT_TRUE(Frame->AreaList().isEmpty());
  EXPECT_FALSE(Bold());
  Host->SetParams(saved);
  EXPECT_EQ(Frame->AreaList(), Region1 + u',' + Area2);
  EXPECT_TRUE(Bold());
  EXPECT_EQ(Control<QComboBox>("decor")->currentText(), QStringLiteral("Черновая"));
  EXPECT_EQ(Host->GetParams().Xml(), saved);
}

TEST_F(RegnNovaFilter, TheOperationSourceAndWithdrawnControlsAreHidden) {
  Host->SetParams(Order());
  EXPECT_FALSE(Control<QComboBox>("optp")->isVisible());
  EXPECT_FALSE(Control<QWidget>("mm")->isVisible());
  EXPECT_FALSE(Control<QWidget>("ExceptSoldCheckBox")->isVisible());
  // The leading item for any finish is what makes the index of this box equal to the id in the
  // tests above.
  EXPECT_EQ(Control<QComboBox>("decor")->itemText(0), QStringLiteral("Любая отделка"));
}

}  // namespace
