/*
 * Checks that the generated sample tables and the shipped definitions fit together. Each test
 * builds its own temporary folder with both, opens dictionaries or layers from the copied
 * definitions, and compares them with the in-memory model that SampleGeography returns. Totals are
 * taken from that model, while names, codes and a few counts are written out in the tests.
 */
#include "GeoFixture.h"

#include "UGeoSample.h"
#include "common/UGeoDic.h"
#include "datalayer/UDataLayerWrap.h"
#include "utils/UFileUtils.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The shipped geography definitions beside freshly generated sample tables.
class TSampleGeography {
 public:
  // Tables go to data and definitions to geo, side by side in one folder. Keep the object alive as
  // long as a dictionary or layer made from it is in use, since the tables lie in Folder.
  TSampleGeography() {
    WriteSampleGeography(Folder.File(QStringLiteral("data")));
    const QDir shipped(SourceDir() + QStringLiteral("host/definition/geo"));
    ForceDirectories(Folder.File(QStringLiteral("geo")));
    for (const QString& file : shipped.entryList(QDir::Files))
      CheckCopyFile(shipped.filePath(file), Folder.File(QStringLiteral("geo/") + file));
  }
  // Parses the copied file anew on each call and hands out its root element.
  TXmlNode Definition(const QString& file) const {
    return TXmlDocument::Load(Folder.File(QStringLiteral("geo/") + file)).DocumentElement();
  }
  TTempFolder Folder;
};

// Adds up only what the items hold themselves, without anything below them. kind indexes Own
// unchecked and must be within its size; an empty list gives 0.
int SumOf(const std::vector<TGeoSampleItem>& items, int kind) {
  int sum = 0;
  for (const TGeoSampleItem& item : items) sum += item.Own[std::size_t(kind)];
  return sum;
}

TEST(GeoSample, TheTablesReadWholeIntoTheTreesWithTheRealCodesAndOldIds) {
  TSampleGeography sample;
  ASSERT_TRUE(SampleGeographyPresent(sample.Folder.File(QStringLiteral("data"))));
  const TComPtr<IGeoDic> dic(new TGeoDic(sample.Definition(QStringLiteral("geo-dic.xml")), false));
  dic->LoadAll();
  // These are the real region codes, 50 and 39, whereas the small fixture of the other tests
  // numbers the same regions 1 and 3.
  EXPECT_EQ(dic->GetOkrugName(1), QStringLiteral("Центральный федеральный округ"));
  EXPECT_EQ(dic->GetRegionName(1, 50), QStringLiteral("Московская область"));
  EXPECT_EQ(dic->GetRegionName(2, 39), QStringLiteral("Калининградская область"));

  // An old id leads to the current area and place ids, which the following calls need to name the
  // place and to look for its streets.
  const auto odintsovo = dic->FindPlaceByOldId(1, 50, 5007);
  ASSERT_TRUE(odintsovo);
  EXPECT_EQ(dic->GetPlaceName(1, 50, odintsovo->Area, odintsovo->Place), QStringLiteral("Одинцово"));
  const auto street = dic->FindStreetByOldId(1, 50, odintsovo->Area, odintsovo->Place, 70071);
  ASSERT_TRUE(street);
  EXPECT_EQ(dic->GetName(1, 50, odintsovo->Area, odintsovo->Place, *street), QStringLiteral("Можайское ш."));
  const auto krasnogorsk = dic->FindPlaceByOldId(1, 50, 5003);
  ASSERT_TRUE(krasnogorsk);
  // Zero is a valid old street code and must lead to a street, not be taken for "none".
  EXPECT_TRUE(dic->FindStreetByOldId(1, 50, krasnogorsk->Area, krasnogorsk->Place, 0));  // old code 0

  // Every level's count is what lies below it, down to the adverts at each place and street.
  const TGeoSample& model = SampleGeography();
  for (int kind = 0; kind < 6; ++kind) {
    int okrugs = 0;
    TGeoItemList list;
    // With every id at -1 the okrugs are listed; passing an okrug's id below lists its regions.
    dic->FillGeoItemList(list, true, -1, -1, -1, -1, false, gdtHabitApart, -1, QString());
    for (const TGeoItem& okrug : list) {
      okrugs += dic->GetItemCount(okrug, TGeoDataType(kind));
      TGeoItemList regions;
      dic->FillGeoItemList(regions, true, okrug.Id, -1, -1, -1, false, gdtHabitApart, -1, QString());
      int sum = 0;
      for (const TGeoItem& region : regions) sum += dic->GetItemCount(region, TGeoDataType(kind));
      EXPECT_EQ(sum, dic->GetItemCount(okrug, TGeoDataType(kind))) << okrug.Name.toStdString();
    }
    // The okrug counts already contain everything below them. The model's side adds what regions,
    // places and streets each hold themselves, so an advert counted at two levels, or lost on the
    // way up, would break the equality.
    EXPECT_EQ(okrugs, SumOf(model.Regions, kind) + SumOf(model.Places, kind) + SumOf(model.Streets, kind));
  }
  // The comparisons above would also hold if every count were 0; this rules that out for one kind
  // and region.
  EXPECT_GT(dic->GetCount(gdtHabitApart, 1, 50, -1, -1, -1), 0);
}

TEST(GeoSample, ThePickerDefinitionsListHomeAndAbroadApart) {
  TSampleGeography sample;
  // The abroad list below wraps this same limit in a NotLimit, so the two lists are opposites of
  // each other.
  const QString home =
      QStringLiteral("<limit class=\"DL.IntLimit\" field=\"country_id\" eq=\"140\" not-null-meets=\"1\"/>");
  const TXmlNode homeDef = sample.Definition(QStringLiteral("geo-dics.xml.vendor"));
  const TComPtr<IGeoDic> dic(new TGeoDic(homeDef, true));
  TGeoItemList okrugs;
  dic->FillGeoItemList(okrugs, true, -1, -1, -1, -1, false, gdtHabitApart, -1, home);
  EXPECT_EQ(okrugs.Count(), 8);
  TGeoItemList abroad;
  const TComPtr<IGeoDic> forn(
      new TGeoDic(sample.Definition(QStringLiteral("geo-dics-forn.xml.vendor")), true));
  forn->FillGeoItemList(abroad, true, -1, -1, -1, -1, false, gdtHabitApart, -1,
                        QStringLiteral("<limit class=\"DL.NotLimit\">") + home + QStringLiteral("</limit>"));
  // Countries take the okrug level here and come sorted by name, so GetItem(0) below is Болгария.
  EXPECT_EQ(NamesOf(abroad), (QStringList{QStringLiteral("Болгария"), QStringLiteral("Черногория"),
                                          QStringLiteral("Испания")}));
  TGeoItemList bulgaria;
  forn->FillGeoItemList(bulgaria, true, abroad.GetItem(0).Id, -1, -1, -1, false, gdtHabitApart, -1,
                        QString());
  TGeoItemList places;
  // kGeoNoArea in the area position asks for the places that lie directly in the region.
  forn->FillGeoItemList(places, true, abroad.GetItem(0).Id, bulgaria.GetItem(0).Id, -1, kGeoNoArea, false,
                        gdtHabitApart, -1, QString());
  EXPECT_EQ(places.Count(), 4);

  // The second layers hold the regional centres and their areas.
  int centres = 0;
  // An AOrder of 1 marks a regional centre in the model, and the second place layer must hold
  // exactly as many records.
  for (const TGeoSampleItem& place : SampleGeography().Places) centres += place.AOrder == 1 ? 1 : 0;
  EXPECT_EQ(dic->GetPlaceOrder1DL()->RecordCount(), centres);
  EXPECT_GT(dic->GetAreaOrder1DL()->RecordCount(), 0);
  EXPECT_EQ(homeDef.Attr(QStringLiteral("name")), QString());
}

TEST(GeoSample, TheAreaTreeAndKaliningradTablesOpenFromTheirDefinitions) {
  TSampleGeography sample;
  const TGeoSample& model = SampleGeography();
  // Gives each definition a wrap of its own. The definition is set first, because activating opens
  // the layer from it.
  const auto open = [&](const char* file) {
    auto wrap = std::make_unique<TDataLayerWrap>();
    wrap->SetInitNode(sample.Definition(QString::fromLatin1(file)));
    wrap->SetActive(true);
    return wrap;
  };
  const auto areas = open("regn-area-dl.xml");
  EXPECT_EQ(areas->RecordCount(), int(model.RegnAreas.size()));
  // Row 0 is the root with id 1 and row 1 its child with id 2. The root's count must equal that
  // child's plus those of its other direct children; deeper areas are left out because their
  // parents' counts already contain them.
  EXPECT_EQ(
      model.RegnAreas[0].Count, model.RegnAreas[1].Count + [&] {
        int rest = 0;
        for (const TGeoSampleArea& a : model.RegnAreas) rest += a.ParentId == 1 && a.Id != 2 ? a.Count : 0;
        return rest;
      }());
  const auto districts = open("klgd-rgn-dl.xml");
  const auto streets = open("klgd-street-dl.xml");
  EXPECT_EQ(districts->RecordCount(), 4);
  EXPECT_EQ(streets->RecordCount(), int(model.KlgdStreets.size()));
  EXPECT_TRUE(streets->GetFieldIdByName(QStringLiteral("rgn_id")));
}

}  // namespace
