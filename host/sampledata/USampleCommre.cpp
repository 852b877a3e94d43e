/*
 * Fills tables with random office, shop and warehouse adverts for Moscow and St Petersburg. Both
 * cities go through GenerateCommre and differ only in the places, phone code and first id passed
 * to it. PlacesOf first turns a city's districts into ranges of dictionary ids; each row then
 * draws a district and takes a station and a street from its ranges. The draws come from one
 * generator seeded by the caller, but dates count back from the current time, so repeating a seed
 * does not repeat the timestamps.
 */
#include "USampleCommre.h"

#include "USampleTables.h"

#include "USampleData.h"

#include "USampleLists.h"
#include "USpbSample.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <random>

// Both cities' tables use this list. GenerateCommre builds its rows by position, so a field added,
// removed or moved here needs the same change in the row there.
std::vector<TFieldDef> MoscowCommreFields() {
  using T = TFieldType;
  auto f = [](const char* name, T type, QVariant def = {}) {
    return TFieldDef{QString::fromLatin1(name), type, def, false};
  };
  return {f("optp_id", T::Int),
          f("obtp_id", T::Int),
          f("area_id", T::Int, 1),
          f("rgn_id", T::Int),
          f("metro_id", T::Int),
          f("street_id", T::Int),
          f("bldaddr", T::Text),
          f("sq", T::Float),
          f("prc", T::Int),
          f("prcunit_id", T::Int, 1),
          f("parking", T::Int, 0),
          f("guard", T::Int, 0),
          f("phones", T::Text),
          f("crdt", T::Int),
          f("updt", T::Int),
          f("act_id", T::Int, 1),
          f("is_spec_tariff", T::Int, 0),
          f("dead", T::Int, 0),
          f("archive", T::Int, 0),
          f("is_owner", T::Int, 0),
          f("offer_status_id", T::Int, 0),
          f("cm_fmt", T::Bin)};
}

namespace {

// A district's dictionary ids: its metro stations and streets are numbered in a row.
struct TPlaces {
  int FirstMetro, MetroCount, FirstStreet, StreetCount, PricePerMetre;
};

// A template because the two cities' lists have different element types. The first ids are running
// totals: if the first district has 3 stations and 4 streets, the second starts at station 4 and
// street 5. This holds only while the dictionaries list the districts in the same order.
template <class TDistrict>
std::vector<TPlaces> PlacesOf(const std::vector<TDistrict>& districts) {
  std::vector<TPlaces> places;
  int metroId = 0, streetId = 0;
  for (const TDistrict& d : districts) {
    places.push_back(
        {metroId + 1, int(d.Metro.size()), streetId + 1, int(d.Streets.size()), d.PricePerMetre});
    metroId += int(d.Metro.size());
    streetId += int(d.Streets.size());
  }
  return places;
}

int GenerateCommre(const QString& file, int count, quint32 seed, const std::vector<TPlaces>& places,
                   int phoneCode, std::int32_t firstId) {
  const std::vector<TFieldDef> defs = MoscowCommreFields();
  auto table = FreshTable(file, defs);
  std::mt19937 rng(seed);
  // Both bounds are included, so an index runs to size minus one. The list of places must not be
  // empty, and each place needs at least one station and one street.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;
  static const QStringList notes = {
      QStringLiteral("Отдельный вход"),       QStringLiteral("Первая линия"),
      QStringLiteral("Высокие потолки"),      QStringLiteral("Охраняемая территория"),
      QStringLiteral("Пандус для разгрузки"), QStringLiteral("Свежий ремонт")};

  const std::vector<int> fields = FieldIndexes(*table, defs);
  int done = 0;
  return table->InsertMany(
      fields,
      [&](TRecordValues& v) {
        if (done == count) return false;
        const int okrug = uniform(0, int(places.size()) - 1);
        const TPlaces& o = places[std::size_t(okrug)];
        // 1 office, 2 shop, 3 warehouse; 1 rent, 2 sale.
        const int obtp = uniform(1, 3);
        const int optp = chance(0.6) ? 1 : 2;
        const double sq = obtp == 3 ? uniform(200, 5000) : obtp == 2 ? uniform(30, 600) : uniform(15, 1500);
        const double perMetre = o.PricePerMetre * (obtp == 3 ? 0.3 : obtp == 2 ? 1.4 : 1.0);
        // Sales in roubles; a rent is a month's, near one percent of the price.
        const double price = optp == 2 ? sq * perMetre : sq * perMetre * 0.009;
        // Rounded to whole thousands, with a floor of 10000. An office of 100 m² at 200000 a metre
        // sells for 20000000 and rents for 180000. The largest area factor is 1500 (an office of
        // 1500 m², or a warehouse of 5000 at 0.3), so int holds the result up to about 1.43
        // million a metre.
        const int rounded = int(std::max(10000.0, std::round(price / 1000) * 1000));
        const std::int32_t crdt = now - uniform(0, 60) * kDay - uniform(0, kDay - 1);
        // An advert is never updated before it was created: created 3 days ago with an update
        // drawn at 10 days ago, it gets the creation time for both.
        const std::int32_t updt = std::max(crdt, now - uniform(0, 20) * kDay - uniform(0, kDay - 1));
        // Repeats are weights: 0 and 1 come up three times in ten, 2 to 5 once each. The draw's
        // upper bound of 9 must follow the length of this array.
        static const int statuses[] = {0, 0, 0, 1, 1, 1, 2, 3, 4, 5};
        QStringList note;
        for (int k = uniform(1, 2); k > 0; --k) note << notes[uniform(0, int(notes.size()) - 1)];
        note.removeDuplicates();
        // A braced list is evaluated left to right, so the draws inside happen in field order;
        // moving an entry changes the data a seed gives.
        const QVariantList row = {optp,
                                  obtp,
                                  1,
                                  okrug + 1,
                                  o.FirstMetro + uniform(0, o.MetroCount - 1),
                                  o.FirstStreet + uniform(0, o.StreetCount - 1),
                                  QString::number(uniform(1, 150)),
                                  sq,
                                  rounded,
                                  1,
                                  chance(obtp == 3 ? 0.8 : 0.4) ? 1 : 0,
                                  chance(0.5) ? 1 : 0,
                                  QStringLiteral("+7 (%1) %2-%3-%4")
                                      .arg(phoneCode)
                                      .arg(uniform(100, 999))
                                      .arg(uniform(10, 99))
                                      .arg(uniform(10, 99)),
                                  crdt,
                                  updt,
                                  chance(0.92) ? 1 : 3,
                                  chance(0.04) ? 1 : 0,
                                  0,
                                  0,
                                  chance(0.3) ? 1 : 0,
                                  statuses[uniform(0, 9)],
                                  note.join(QStringLiteral(". ")).toUtf8()};
        PutRow(v, row);
        ++done;
        return true;
      },
      firstId);
}

}  // namespace

int GenerateMoscowCommre(const QString& file, int count, quint32 seed) {
  // Okrugs only: the Moscow dictionaries number the okrugs' metro and streets first.
  return GenerateCommre(file, count, seed, PlacesOf(MoscowOkrugs()), 495, 0);
}

int GenerateSpbCommre(const QString& file, int count, quint32 seed) {
  return GenerateCommre(file, count, seed, PlacesOf(SpbDistricts()), 812, kSpbCommreFirstId);
}
