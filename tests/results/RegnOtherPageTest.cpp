// The regional commercial property and country-house pages as the host builds them, over the shipped
// definitions, the sample geography and the sample adverts of the remote table: two days deep, no
// per-square-metre prices and no map, and a region picked in the place picker finds its adverts.
#include "TestSupport.h"

#include "PageTestSupport.h"
#include "PickerTestSupport.h"
#include "ResultPageSupport.h"
#include "THostComponents.h"
#include "TestDialogs.h"
#include "UGeoSample.h"
#include "USampleData.h"

#include "RegnCommre/URegnCommreFrame.h"
#include "RegnCottage/URegnCottageFrame.h"
#include "RegnHabit/SearchFrame/UGeoPlacementQueryForm.h"
#include "common/USearchTabFrame.h"
#include "main/UComServer.h"

#include "datalayer/UDataLayerWrap.h"
#include "datalayer/UDataTypes.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UVantrelFrame.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

// CountIndex picks the entry of a region's Counts that belongs to the page's market, the number
// the picker's tree must show. Streets says whether the picker must offer its street group.
struct TPageCase {
  const char* Definition;
  const char* Url;
  const char* CountField;
  std::size_t CountIndex;
  const char* PlaceButton;
  bool Streets;
};

class RegnOtherPage : public testing::Test {
 protected:
  // The definitions, tables and geography have to lie in the program folder before Run opens a
  // page over them. Newest comes from the update window, written after the sample data, and Run
  // measures the depth from it.
  void SetUp() override {
    RegisterPageClasses();
    UpdateVendorFiles(BuiltDefinitionDir(), ExePath());
    TSampleOptions options;
    options.Folder = ExePath();
    options.MoscowFlats = 10;
    GenerateSampleData(options);
    WriteSampleGeography(ExePath() + QStringLiteral("data/"));
    Newest = WriteSampleWindow();
  }

  template <class TPage>
  void Run(const TPageCase& c) {
    // Nothing below reads root, but the caller has to keep the document whose element was made the
    // root of the definitions, so it lives to the end of the run.
    const TXmlDocument root = LoadDefinitionRoot();
    const TXmlDocument def = TXmlDocument::Load(ExePath() + QLatin1String(c.Definition));
    TTestDialogs person;
    TTestMainForm main;
    QWidget owner;
    owner.resize(1280, 800);
    TPageDesc desc;
    desc.Url = QLatin1String(c.Url);
    desc.Section = QStringLiteral("Регионы России");
    desc.CountField = QLatin1String(c.CountField);
    auto* page = OpenTestPage<TPage>(owner, def.DocumentElement(), desc);
    ASSERT_TRUE(page->IsOnlineDataLayer());
    auto* tabs = page->template findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_TRUE(tabs);
    // A fatal assertion in the helper returns from the helper alone. The wrapper ends Run too,
    // which would otherwise go on without a search made.
    ASSERT_NO_FATAL_FAILURE(FindTheFirstOrder(page));
    ASSERT_EQ(tabs->currentIndex(), 1);

    // Two days deep by default.
    TDataLayerWrap* layer = page->MainLayer();
    ASSERT_GT(layer->RecordCount(), 0);
    const int deep = NodeAsStr(page->CurrentParams(), QStringLiteral("deep")).toInt();
    // The stamps count seconds. A depth of exactly two days gives 172800, which lies between 86400
    // and 259200 with a day to spare on either side.
    EXPECT_LE(Newest - deep, 3 * 86400);
    EXPECT_GE(Newest - deep, 86400);
    for (const char* hidden : {"PrcSqLabel", "PrcSqCaptionLabel", "ShowMapButton"})
      EXPECT_TRUE(page->template findChild<QWidget*>(QLatin1String(hidden))->isHidden()) << hidden;

    // The detail names the advert's place from the region down.
    std::optional<int> inPlace;
    // The first record with a place name will do, and the loop stops there, since the address
    // below needs a place to name.
    for (int i = 0; i < layer->RecordCount() && !inPlace; ++i)
      if (layer->GetFieldValue(*layer->RecIdByIdx(i), QStringLiteral("place_name")))
        inPlace = *layer->RecIdByIdx(i);
    ASSERT_TRUE(inPlace);
    // A field without a value reads as an empty string, which is how the street and the house
    // below are left out.
    auto text = [&](const char* field) {
      return layer->GetFieldValue(*inPlace, QLatin1String(field)).value_or(QVariant()).toString();
    };
    // Region R, place P, street S and house 5 give "R, P, S, д. 5"; without street and house it is
    // "R, P".
    QStringList parts{text("rgn_name"), text("place_name")};
    if (!text("street_name").isEmpty()) parts << text("street_name");
    QString address = parts.join(QStringLiteral(", "));
    if (!text("bldaddr").isEmpty()) address += QStringLiteral(", д. ") + text("bldaddr");
    // Moving the grid to the record is what should fill the detail, so the address is waited for,
    // up to three seconds, and not read at once.
    page->template findChild<TDataLayerGrid*>()->SetCurRecId(*inPlace);
    auto* addr = page->template findChild<QLineEdit*>(QStringLiteral("eAddr"));
    EXPECT_TRUE(WaitFor([&] { return addr->text() == address; }, 3000)) << addr->text().toStdString();

    // The map command is offered and does nothing: no map program, no dialog about its absence.
    auto* map = page->template findChild<QAction*>(QStringLiteral("ActionShowMap"));
    ASSERT_TRUE(map);
    QCoreApplication::processEvents();
    EXPECT_TRUE(map->isVisible());
    bool dialog = false;
    // The timer is queued before the trigger so that it fires inside the event loop of a modal
    // dialog, if one opens, and closes it; the test then fails instead of hanging. With no dialog,
    // processEvents after the trigger runs it while the captured flag is still in scope.
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        dialog = true;
        modal->close();
      }
    });
    map->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog);

    // The adverts of a region within the depth: what the place picker's choice must find.
    const TGeoSampleItem* region = nullptr;
    // Holds the ids of the region being tried, emptied for each candidate and kept when the loop
    // breaks.
    std::set<int> expected;
    for (const TGeoSampleItem& r : SampleGeography().Regions) {
      if (r.CountryId != 140 || r.Counts[c.CountIndex] == 0) continue;
      expected.clear();
      for (int i = 0; i < layer->RecordCount(); ++i) {
        const int id = *layer->RecIdByIdx(i);
        if (layer->GetFieldValue(id, QStringLiteral("region_id"), vkInteger)->toInt() == r.Id)
          expected.insert(id);
      }
      // The region must own some of the records but not all. Of 12 records, a region with 12 would
      // pass even if the choice filtered nothing, and one with none would compare two empty sets.
      if (!expected.empty() && int(expected.size()) < layer->RecordCount()) {
        region = &r;
        break;
      }
    }
    ASSERT_TRUE(region);
    // Okrug numbers count from 1 and the list from 0, so okrug 1 is Okrugs[0].
    const QString okrug = SampleGeography().Okrugs[std::size_t(region->Okrug - 1)].Name;

    tabs->setCurrentIndex(0);
    auto* frame = page->SearchTabFrame()->InnerFrame();
    auto* button = frame->template findChild<QPushButton*>(QLatin1String(c.PlaceButton));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->font().bold());
    // Starts as the opposite of what is expected, so the check after the click fails if the form's
    // steps never ran.
    bool streetsShown = !c.Streets;
    // The steps are handed over before the click that opens the form. The second lambda holds them
    // back until the form has loaded and is no longer busy, as they need the filled tree.
    WhileShown<TGeoPlacementQueryForm>(
        [&](TGeoPlacementQueryForm& form) {
          streetsShown = !Child<QGroupBox>(form, "gbStreet")->isHidden();
          auto* tree = Child<QTreeWidget>(form, "TV");
          QTreeWidgetItem* node = NodeNamed(tree, nullptr, okrug);
          ASSERT_TRUE(node);
          node->setExpanded(true);
          // The tree counts the region's adverts of this market.
          QTreeWidgetItem* item = NodeNamed(tree, node, region->Name);
          ASSERT_TRUE(item);
          // A region counted with 7 adverts must show "(7)" in its text.
          EXPECT_TRUE(item->text(0).contains(QStringLiteral("(%1)").arg(region->Counts[c.CountIndex])))
              << item->text(0).toStdString();
          tree->setCurrentItem(item);
          QCoreApplication::processEvents();
          // Both keys go to the tree and concern its current item, so that is set and its events
          // handled first. The plain Return comes before the one with Ctrl.
          QTest::keyClick(tree, Qt::Key_Return);
          QTest::keyClick(tree, Qt::Key_Return, Qt::ControlModifier);
        },
        [](TGeoPlacementQueryForm& form) { return form.Loaded() && form.BusyDepth() == 0; });
    button->click();
    EXPECT_EQ(streetsShown, c.Streets);
    EXPECT_TRUE(button->font().bold());
    EXPECT_TRUE(button->toolTip().contains(region->Name)) << button->toolTip().toStdString();
    // The same order as in FindTheFirstOrder: the automatic search must be idle before the
    // explicit one is asked for.
    ASSERT_TRUE(WaitFor([&] { return page->AutoSearchWorker()->IsIdle(); }));
    page->SearchTabFind();
    // The layer now holds the new result. Sets leave the order of records out of the comparison
    // with the ids gathered from the unrestricted search.
    std::set<int> found;
    for (int i = 0; i < layer->RecordCount(); ++i) found.insert(*layer->RecIdByIdx(i));
    EXPECT_EQ(found, expected);
    delete page;
  }

  static inline std::int32_t Newest = 0;
};

// Counts index 3 is this market's, and the picker must show its street group.
TEST_F(RegnOtherPage, CommercialPropertySearchesTheRemoteTableAndFindsTheRegionPickedWithStreets) {
  Run<TRegnCommreFrame>({"RegnCommre/RegnCommre.xml", "tolvar://vym5/iwant/regn/commre/", "count_commre", 3,
                         "PlcButton", true});
}

// Counts index 2 is this market's, and the picker must keep its street group hidden.
TEST_F(RegnOtherPage, CountryHousesSearchTheRemoteTableAndFindTheRegionPickedWithoutStreets) {
  Run<TRegnCottageFrame>({"RegnCottage/RegnCottage.xml", "tolvar://vym5/iwant/regn/cottage/", "count_cottage",
                          2, "ButtonArea", false});
}

}  // namespace
