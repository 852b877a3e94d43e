/*
 * Makes adverts for flats and rooms, one table for the home country and one for abroad, from the
 * counts held in the sample geography. The geography is first flattened into a list of spots, each
 * with its place ids, its numbers of flats and rooms and a price level. The generator then walks
 * that list, writing one advert per call until the counts are used up, so the size of a table
 * follows from the geography and not from a parameter. Rows are matched to the field list by
 * position.
 */
#include "URegnSample.h"

#include "USampleTables.h"

#include "UGeoSample.h"
#include "USampleData.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>
#include <QVariantList>

#include <cmath>
#include <random>

namespace {

// Where one advert lies: the item's ids, the level's own counts, and a price level.
struct TSpot {
  // A level that does not apply holds 0, and the generator writes it as null.
  int Country, Okrug, Region, Area, Place, Street;
  // Numbers of adverts to write at this spot, not properties of one advert.
  int Flats, Rooms;
  double PerMetre;  // roubles at home, euro abroad
};

// Home prices fall away from the capital's region; abroad they follow the country.
double PerMetre(const TGeoSampleItem& item, bool abroad) {
  // Gives 1,200 to 3,900 euro: country 10 leaves a remainder of 3 and costs 1200 + 3 * 450 =
  // 2,550.
  if (abroad) return 1200.0 + (item.CountryId % 7) * 450.0;
  if (item.Region == 50 || item.Id == 50) return 150000.0;
  // An item without a region number uses its own id instead. The result runs from 45,000 to 93,000
  // roubles: region 23 leaves 5 and costs 45000 + 5 * 6000 = 75,000.
  return 45000.0 + (item.Region > 0 ? item.Region : item.Id) % 9 * 6000.0;
}

// The order regions, places, streets is also the order of the records, so changing it changes
// which advert gets which id.
std::vector<TSpot> Spots(bool abroad) {
  const TGeoSample& geo = SampleGeography();
  // Positions of the two counts in an item's Own: 0 and 1 for the home table, 4 and 5 for the one
  // abroad.
  const std::size_t flats = abroad ? 4 : 0, rooms = abroad ? 5 : 1;
  std::vector<TSpot> spots;
  auto add = [&](const TGeoSampleItem& item, int place, int street) {
    // Country 140 is home. The item is skipped when its side differs from the one asked for: one
    // in country 140 is left out when abroad is true, any other when it is false.
    if ((item.CountryId != 140) != abroad) return;
    const int flatCount = item.Own[flats], roomCount = item.Own[rooms];
    if (flatCount + roomCount == 0) return;
    // An advert on the region itself has neither place nor street, and the item's own id is then
    // the region.
    const int region = place == 0 && street == 0 ? item.Id : item.Region;
    spots.push_back({item.CountryId, item.Okrug, region, item.Area, place, street, flatCount, roomCount,
                     PerMetre(item, abroad)});
  };
  for (const TGeoSampleItem& r : geo.Regions) add(r, 0, 0);
  for (const TGeoSampleItem& p : geo.Places) add(p, p.Id, 0);
  for (const TGeoSampleItem& s : geo.Streets) add(s, s.Place, s.Id);
  return spots;
}

const QStringList kNotes = {QStringLiteral("Свободная продажа"), QStringLiteral("Хороший ремонт"),
                            QStringLiteral("Требует ремонта"),   QStringLiteral("Рядом школа"),
                            QStringLiteral("Тихий центр"),       QStringLiteral("Документы готовы"),
                            QStringLiteral("Вид на реку"),       QStringLiteral("Рядом парк"),
                            QStringLiteral("Торг уместен"),      QStringLiteral("Возможна ипотека")};
const QStringList kAgencies = {QStringLiteral("АН «Регион-Недвижимость»"), QStringLiteral("АН «Ваш дом»"),
                               QStringLiteral("АН «Губерния»"), QStringLiteral("Частный риелтор")};
const QStringList kFornAgencies = {QStringLiteral("«Дом у моря»"), QStringLiteral("«Европа-Недвижимость»"),
                                   QStringLiteral("«Адриатика»")};

}  // namespace

// The price stands twice: in "prc" with its unit, and in the one of the three currency fields that
// matches the unit. FlatFields and AdvertStateFields fill the middle of the row, so a change in
// them also has to reach GenerateRegnFlats.
std::vector<TFieldDef> RegnFlatFields() {
  using T = TFieldType;
  return JoinFields(
      {{SampleField("aptp_id", T::Int), SampleField("country_id", T::Int, 140),
        SampleField("okrug_id", T::Int), SampleField("region_id", T::Int), SampleField("area_id", T::Int),
        SampleField("place_id", T::Int), SampleField("street_id", T::Int), SampleField("bldaddr", T::Text),
        SampleField("prc", T::Int), SampleField("prcunit_id", T::Int, 1), SampleField("prc_rur", T::Int),
        SampleField("prc_usd", T::Int), SampleField("prc_eur", T::Int)},
       FlatFields(),
       AdvertStateFields(),
       {SampleField("mortgage", T::Int, 0), SampleField("nova", T::Int, 0)}});
}

// Both rates are roubles times 10000, and usdRate must not be 0, as dollar prices are divided by
// it.
int GenerateRegnFlats(const QString& file, bool abroad, quint32 seed, int usdRate, int eurRate,
                      std::int32_t firstId) {
  const std::vector<TFieldDef> defs = RegnFlatFields();
  auto table = FreshTable(file, defs);
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;
  // Roubles for one unit.
  const double usd = usdRate / 10000.0, eur = eurRate / 10000.0;

  const std::vector<TSpot> spots = Spots(abroad);
  std::size_t spot = 0;
  // Adverts still to be written at the current spot. An empty list starts at 0, and the first call
  // then ends the insertion.
  int left = spots.empty() ? 0 : spots[0].Flats + spots[0].Rooms;
  const std::vector<int> fields = FieldIndexes(*table, defs);
  const auto next = [&](TRecordValues& v) {
    // Moves on when a spot is used up, passing over spots with nothing to write; reaching the end
    // of the list stops the insertion.
    while (spot < spots.size() && left == 0)
      if (++spot < spots.size()) left = spots[spot].Flats + spots[spot].Rooms;
    if (spot == spots.size()) return false;
    const TSpot& s = spots[spot];
    // The spot's flats first, then its rooms.
    const bool room = left <= s.Rooms;
    // The room test above needs the count before this step. With 3 flats and 2 rooms, left runs 5,
    // 4, 3 for the flats and 2, 1 for the rooms.
    --left;
    const int rooms =
        room ? 1 : std::min(5, 1 + int(std::abs(std::normal_distribution<double>(0.7, 0.9)(rng))));
    // At least 2 for a room advert, because the row draws a number from 1 to tlrmqt - 1 and that
    // range must not be empty.
    const int tlrmqt = room ? uniform(2, 4) : rooms;
    // Heights listed twice are drawn twice as often: 5 and 9 come up in 2 of 8 cases each.
    static const int heights[] = {2, 5, 5, 9, 9, 10, 12, 16};
    const int bldht = abroad ? uniform(2, 8) : heights[uniform(0, 7)];
    const int bldflr = uniform(1, bldht);
    const int bldtp = bldht <= 5 ? 1 : bldht >= 16 ? 3 : chance(0.7) ? 2 : 4;
    const double sqtl = std::round((room ? real(11, 20) : 22.0 + rooms * real(12, 19)) * 10) / 10;
    const double sqkt = std::round(real(5, rooms > 2 ? 13 : 9) * 10) / 10;
    // A room's living area is the whole of it; in a flat it is 50 to 66% of the total.
    const double sqlf = room ? sqtl : std::round(sqtl * real(0.5, 0.66) * 10) / 10;
    const double local = sqtl * s.PerMetre * real(0.8, 1.25);
    // At home roubles mostly, some dollars; abroad euro mostly, some dollars.
    int unit = abroad ? 3 : 1;
    if (chance(abroad ? 0.2 : 0.12)) unit = 2;
    // The price starts in roubles at home and in euro abroad. Euro become dollars by way of
    // roubles: 100,000 euro at 100 roubles, with the dollar at 90, are about 111,111 dollars,
    // which the rounding to 500 below turns into 111,000.
    double amount = 0;
    if (abroad)
      amount = unit == 3 ? local : local * eur / usd;
    else
      amount = unit == 1 ? local : local / usd;
    const int price = int(unit == 1 ? std::round(amount / 10000) * 10000 : std::round(amount / 500) * 500);
    // Only the variable for the advert's own unit is assigned; the other two stay null and no
    // converted amounts are stored.
    QVariant rur, usdPrice, eurPrice;
    (unit == 1 ? rur : unit == 2 ? usdPrice : eurPrice) = price;
    const std::int32_t crdt = now - uniform(0, 90) * kDay - uniform(0, kDay - 1);
    // Two adverts in five are fresh, so that the page's first two days find plenty.
    const std::int32_t updt =
        std::max(crdt, now - (chance(0.4) ? 0 : uniform(0, 40)) * kDay - uniform(0, kDay - 1));
    const bool owner = chance(0.35);
    const QString phones = abroad ? QStringLiteral("+%1 %2 %3 %4")
                                        .arg(uniform(30, 420))
                                        .arg(uniform(100, 999))
                                        .arg(uniform(100, 999))
                                        .arg(uniform(100, 999))
                                  : QStringLiteral("+7 (%1) %2-%3-%4")
                                        .arg(uniform(800, 899))
                                        .arg(uniform(100, 999))
                                        .arg(uniform(10, 99))
                                        .arg(uniform(10, 99));
    QStringList note;
    for (int k = uniform(1, 3); k > 0; --k) note << kNotes[uniform(0, int(kNotes.size()) - 1)];
    note.removeDuplicates();
    const QStringList& agencies = abroad ? kFornAgencies : kAgencies;
    // Turns the 0 of a level that does not apply into null, so an advert on a region has no place
    // or street id.
    const auto id = [](int value) { return value > 0 ? QVariant(value) : QVariant(); };
    // A house number is given only where there is a street. Abroad the living area, kitchen,
    // building type and the three values before the phone number stay null. An owner's advert
    // names no agency.
    const QVariantList row = {
        room ? 2 : 1, s.Country, id(s.Okrug), id(s.Region), id(s.Area), id(s.Place), id(s.Street),
        s.Street > 0 ? QVariant(QString::number(uniform(1, 90))) : QVariant(), price, unit, rur, usdPrice,
        eurPrice, rooms, tlrmqt, room ? QVariant(uniform(1, tlrmqt - 1)) : QVariant(), sqtl,
        abroad ? QVariant() : QVariant(sqlf), room || abroad ? QVariant() : QVariant(sqkt), bldflr, bldht,
        abroad ? QVariant() : QVariant(bldtp), abroad ? QVariant() : QVariant(chance(0.6) ? 1 : 0),
        abroad ? QVariant() : QVariant(chance(0.7) ? 1 : 0), abroad ? QVariant() : QVariant(uniform(1, 2)),
        phones, crdt, updt,
        chance(0.9)   ? 1
        : chance(0.5) ? 4
                      : 3,
        chance(0.05) ? 1 : 0, QVariant(), 0, note.join(QStringLiteral(". ")).toUtf8(), 0, 0, 0, QVariant(),
        owner ? QVariant() : QVariant(agencies[uniform(0, int(agencies.size()) - 1)]), owner ? 1 : 0, 0,
        // Abroad, with few adverts, often enough to be found.
        chance(abroad ? 0.4 : 0.3) ? 1 : 0, chance(abroad ? 0.4 : 0.2) ? 1 : 0};
    PutRow(v, row);
    return true;
  };
  return table->InsertMany(fields, next, firstId);
}

// The seeds differ by one so that the two tables do not draw the same sequence. Data has to end
// with a separator, as the file names are simply appended.
void GenerateRegnSampleData(const QString& data, quint32 seed, int usdRate, int eurRate) {
  GenerateRegnFlats(data + kRegnFlatsFile, false, seed, usdRate, eurRate, kRegnFlatsFirstId);
  GenerateRegnFlats(data + kFornFlatsFile, true, seed + 1, usdRate, eurRate, 0);
}

// Both tables must exist; their contents are not looked at.
bool RegnSampleDataPresent(const QString& data) {
  return QFile::exists(data + kRegnFlatsFile) && QFile::exists(data + kFornFlatsFile);
}
