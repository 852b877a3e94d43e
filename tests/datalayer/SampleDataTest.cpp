/*
 * Generates the sample data twice, into two folders, and opens the resulting files as layers. One
 * record is compared between the runs, then the first set is checked for consistency: adverts
 * against the district, street and metro dictionaries, roads against their towns, and prices and
 * dates against plausible bounds. Counters gathered over all the adverts finally check the mix.
 */
#include "DataLayerFixtures.h"

#include "USampleData.h"
#include "utils/UFileUtils.h"

#include <gtest/gtest.h>

namespace {

// The two-argument arg() substitutes in one pass, so a percent sign in the folder path is left as
// it is.
TComPtr<IDataLayer> Open(const QString& folder, const QString& file) {
  return LayerFromXml(
      QStringLiteral("<data-layer><table class=\"DL.ZEBFile\"><local-path>%1</local-path><file>%2</file>"
                     "</table></data-layer>")
          .arg(folder, file));
}

TEST(SampleData, SeededPlausibleAndWholeDictionaries) {
  TSampleOptions options;
  options.Folder = ExePath() + QStringLiteral("/a");
  options.MoscowFlats = 3000;
  int calls = 0;
  // The callback stays in options for the second run as well, but the count of calls is checked
  // after the first.
  options.Progress = [&](int done, int total) {
    ++calls;
    EXPECT_LE(done, total);
  };
  GenerateSampleData(options);
  EXPECT_TRUE(SampleDataPresent(options.Folder));
  EXPECT_GT(calls, 10);
  // Only the folder changes between the runs, so any difference in the data would come from the
  // generator itself.
  options.Folder = ExePath() + QStringLiteral("/b");
  GenerateSampleData(options);

  auto a = Open(ExePath() + QStringLiteral("/a/data"), QStringLiteral("msk_habit.zeb"));
  auto b = Open(ExePath() + QStringLiteral("/b/data"), QStringLiteral("msk_habit.zeb"));
  ASSERT_EQ(a->RecordCount(), 3000);
  // A spot check of record 1234 in four fields, not a comparison of the whole files.
  for (const char* f : {"prc", "bldaddr", "sqtl", "phones"})
    EXPECT_EQ(Text(a.Get(), 1234, QString::fromLatin1(f)), Text(b.Get(), 1234, QString::fromLatin1(f))) << f;

  auto metro = Open(ExePath() + QStringLiteral("/a/data"), QStringLiteral("dic_metro.zeb"));
  auto rates = Open(ExePath() + QStringLiteral("/a/data"), QStringLiteral("dic_prcunit.zeb"));
  // The rate is found through the currency code, so the test does not depend on the order or ids
  // of the dictionary.
  EXPECT_EQ(Text(rates.Get(),
                 *rates->RecIdByKey(rates->FieldIdByName(QStringLiteral("cbr_code")), QStringLiteral("USD")),
                 QStringLiteral("rate")),
            QStringLiteral("923456"));
  auto rgn = Open(ExePath() + QStringLiteral("/a/data"), QStringLiteral("dic_rgn.zeb"));
  auto streets = Open(ExePath() + QStringLiteral("/a/data"), QStringLiteral("dic_street.zeb"));
  auto roads = Open(ExePath() + QStringLiteral("/a/data"), QStringLiteral("dic_road.zeb"));
  // Every highway leads through towns of the region.
  ASSERT_GT(roads->RecordCount(), 5);
  for (int id : RecIds(roads.Get())) {
    // rgn_ids is a comma-separated list of ids in the district dictionary, and each must lead to a
    // record of area 2.
    const QStringList towns = Text(roads.Get(), id, QStringLiteral("rgn_ids")).split(u',');
    ASSERT_FALSE(towns.isEmpty());
    for (const QString& town : towns)
      EXPECT_EQ(Text(rgn.Get(), town.toInt(), QStringLiteral("area_id")), u"2");
  }
  // Taken after both runs, so a time stamped during generation cannot lie beyond it.
  const int now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  int paid = 0, sold = 0, photos = 0, inTowns = 0;
  for (int id : RecIds(a.Get())) {
    const QString area = Text(a.Get(), id, QStringLiteral("area_id"));
    const QString rgnId = Text(a.Get(), id, QStringLiteral("rgn_id"));
    // The district is of the advert's area, and so is its street.
    EXPECT_EQ(Text(rgn.Get(), rgnId.toInt(), QStringLiteral("area_id")), area);
    EXPECT_EQ(
        Text(streets.Get(), Text(a.Get(), id, QStringLiteral("street_id")).toInt(), QStringLiteral("rgn_id")),
        rgnId);
    if (area == u"2") {
      ++inTowns;
      EXPECT_EQ(Text(a.Get(), id, QStringLiteral("metro_id")), u"<none>");
    } else {
      const int metroId = Text(a.Get(), id, QStringLiteral("metro_id")).toInt();
      // Stops the test when the id is unknown, before the station's district is read.
      ASSERT_TRUE(metro->IndexOfRecId(metroId)) << metroId;
      // The metro station lies in the advert's okrug.
      EXPECT_EQ(Text(metro.Get(), metroId, QStringLiteral("rgn_id")), rgnId);
    }
    EXPECT_LE(Text(a.Get(), id, QStringLiteral("updt")).toInt(), now);
    EXPECT_LE(Text(a.Get(), id, QStringLiteral("bldflr")).toInt(),
              Text(a.Get(), id, QStringLiteral("bldht")).toInt());
    // The bounds below hold for one price unit and one kind of flat, so other adverts are skipped.
    if (Text(a.Get(), id, QStringLiteral("prcunit_id")) == u"1" &&
        Text(a.Get(), id, QStringLiteral("aptp_id")) == u"1") {
      // A price of 12000000 for 60 gives 200000, within the bounds for either area. A zero sqtl
      // would give infinity and fail the upper bound.
      const double perMetre = Text(a.Get(), id, QStringLiteral("prc")).toDouble() /
                              Text(a.Get(), id, QStringLiteral("sqtl")).toDouble();
      EXPECT_GT(perMetre, area == u"2" ? 60000 : 150000);
      EXPECT_LT(perMetre, 900000);
    }
    // The comparison adds 0 or 1.
    paid += Text(a.Get(), id, QStringLiteral("is_spec_tariff")) == u"1";
    sold += Text(a.Get(), id, QStringLiteral("act_id")) == u"4";
    photos += Text(a.Get(), id, QStringLiteral("photo_count")).toInt() > 0;
  }
  // Out of 3000 adverts this asks for more than 2% paid, 2% sold and 40% with photos, and for 10
  // to 20% in area 2. The limits are loose, so modest changes to the generator still pass.
  EXPECT_GT(paid, 60);
  EXPECT_GT(sold, 60);
  EXPECT_GT(photos, 1200);
  EXPECT_GT(inTowns, 300);
  EXPECT_LT(inTowns, 600);
}

}  // namespace
