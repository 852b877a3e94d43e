// The geography the place pickers list, as its source hands it over: levels whose records may name
// parents that do not exist, repeat, or point anywhere.
#include "TFuzzKind.h"

#include "GeoFixture.h"

#include "common/UGeoDic.h"
#include "common/UGeoUtils.h"

#include <gtest/gtest.h>

namespace {

const QString kRoot =
    QStringLiteral("<limit class=\"DL.IntLimit\" field=\"country_id\" eq=\"140\" not-null-meets=\"1\"/>");

// Everything outside the "records" elements.
QByteArray Definition(QByteArray xml) {
  for (qsizetype from = xml.indexOf("<records>"); from >= 0; from = xml.indexOf("<records>", from + 9)) {
    const qsizetype to = xml.indexOf("</records>", from);
    if (to < 0) break;
    xml.remove(from + 9, to - from - 9);
  }
  return xml;
}

class TGeographyKind : public TFuzzKind {
 public:
  QList<QByteArray> Samples() override { return {GeoFixtureXml().toUtf8()}; }
  // Records without their ids and places of missing regions stop the dictionary by its assertions.
  bool ReportsByAssertion(const QString& text) const override {
    return text.contains(QStringLiteral("(common/UGeoUtils, line "));
  }
  void Feed(const QByteArray& input) override {
    // The levels' fields are the host's definition, which asserts what it needs; only the records
    // come from outside.
    if (Definition(input) != Definition(GeoFixtureXml().toUtf8())) return;
    const TGeoFixture fixture(QString(), QString::fromUtf8(input));
    for (const bool onDemand : {false, true}) {
      const TComPtr<IGeoDic> dic = fixture.NewDic(onDemand);
      if (!onDemand) dic->LoadAll();
      Walk(*dic.Get());
    }
  }

 private:
  // Every level down to the streets, each listing checked against the dictionary's own answers.
  static void Walk(IGeoDic& dic) {
    TGeoItemSortedList okrugs;
    dic.FillGeoItemList(okrugs, false, -1, -1, -1, -1, false, gdtHabitApart, -1, kRoot);
    for (const TGeoItem& okrug : okrugs) {
      dic.GetOkrugName(okrug.Id);
      TGeoItemSortedList regions;
      dic.FillGeoItemList(regions, false, okrug.Id, -1, -1, -1, true, gdtHabitApart, -1, QString());
      for (const TGeoItem& region : regions) {
        dic.GetRegionName(okrug.Id, region.Id);
        dic.FindPlaceByOldId(okrug.Id, region.Id, 501);
        TGeoItemSortedList areas;
        dic.FillGeoItemList(areas, false, okrug.Id, region.Id, -1, -1, false, gdtCottage, 1, QString());
        for (const TGeoItem& area : areas) {
          dic.HasChildren(okrug.Id, region.Id, area.Id, -1);
          TGeoItemSortedList places;
          dic.FillGeoItemList(places, false, okrug.Id, region.Id, area.Id, -1, false, gdtHabitApart, -1,
                              QString());
          for (const TGeoItem& place : places) {
            dic.GetName(okrug.Id, region.Id, area.Id, place.Id, -1);
            dic.FindStreetByOldId(okrug.Id, region.Id, area.Id, place.Id, 7001);
            TGeoItemSortedList streets;
            dic.FillGeoItemList(streets, false, okrug.Id, region.Id, area.Id, place.Id, false, gdtHabitApart,
                                -1, QString());
            for (const TGeoItem& street : streets)
              EXPECT_TRUE(dic.GetName(okrug.Id, region.Id, area.Id, place.Id, street.Id).has_value());
          }
        }
      }
    }
  }
};

}  // namespace

std::unique_ptr<TFuzzKind> MakeGeographyKind() {
  return std::make_unique<TGeographyKind>();
}
