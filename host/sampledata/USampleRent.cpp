/*
 * Fills a fresh table with monthly lets of Moscow flats and rooms. The ids of stations and streets
 * are first worked out from the sample lists, then the callback of InsertMany draws one advert at
 * a time, so the rows are never held together in memory. The place chosen sets a price per metre,
 * which with the area gives a rent in roubles, and some rents are then converted to dollars or
 * euros. The values are matched to the fields by position.
 */
#include "USampleRent.h"

#include "USampleTables.h"

#include "USampleData.h"
#include "USampleLists.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <random>

std::vector<TFieldDef> MoscowRentalFields() {
  // The currency fields are appended, so the flat fields keep their positions and the three
  // amounts close each row.
  std::vector<TFieldDef> fields = MoscowFlatFields();
  for (const char* name : {"prc_rur", "prc_usd", "prc_eur"})
    fields.push_back({QString::fromLatin1(name), TFieldType::Int, {}, false});
  return fields;
}

int GenerateMoscowRentals(const QString& file, int count, quint32 seed, int usdRate, int eurRate) {
  const std::vector<TFieldDef> defs = MoscowRentalFields();
  auto table = FreshTable(file, defs);
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

  // Dictionary ids as GenerateSampleData numbers them: okrugs, then towns; metro and streets in list order.
  const auto& okrugs = MoscowOkrugs();
  const auto& towns = MoscowRegionTowns();
  // The first metro id and the first street id of each okrug.
  std::vector<std::pair<int, int>> firsts;
  int metroId = 0, streetId = 0;
  for (const TSampleOkrug& o : okrugs) {
    // Stored before the counters move on: if the first okrug has 3 stations and 10 streets, the
    // second starts at metro 4 and street 11.
    firsts.emplace_back(metroId + 1, streetId + 1);
    metroId += int(o.Metro.size());
    streetId += int(o.Streets.size());
  }
  // Town streets go on from the last okrug street in the same numbering, so this loop has to come
  // after the one over the okrugs.
  std::vector<int> townStreets;
  for (const TSampleTown& t : towns) {
    townStreets.push_back(streetId + 1);
    streetId += int(t.Streets.size());
  }
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;

  const std::vector<int> fields = FieldIndexes(*table, defs);
  int done = 0;
  return table->InsertMany(fields, [&](TRecordValues& v) {
    if (done == count) return false;
    const bool inTown = chance(0.12);
    int area = 1, rgnId = 0, street = 0, perMetre = 0;
    // These stay null for an advert in a town, which gets no station.
    QVariant metro, walkValue, walkType;
    if (inTown) {
      area = 2;
      const int town = uniform(0, int(towns.size()) - 1);
      // Towns are numbered after the okrugs: with 10 okrugs, the town at index 2 has id 13.
      rgnId = int(okrugs.size()) + town + 1;
      street = townStreets[std::size_t(town)] + uniform(0, int(towns[std::size_t(town)].Streets.size()) - 1);
      perMetre = towns[std::size_t(town)].PricePerMetre;
    } else {
      const int okrug = uniform(0, int(okrugs.size()) - 1);
      const TSampleOkrug& o = okrugs[std::size_t(okrug)];
      rgnId = okrug + 1;
      // With a first id of 4 and three stations the draw gives 4 to 6, so the station belongs to
      // the chosen okrug; the street is found the same way.
      metro = firsts[std::size_t(okrug)].first + uniform(0, int(o.Metro.size()) - 1);
      street = firsts[std::size_t(okrug)].second + uniform(0, int(o.Streets.size()) - 1);
      perMetre = o.PricePerMetre;
      const int walk = uniform(2, 25);
      walkValue = walk;
      // Type 2 is given only to walks above 15, and to about half of those.
      walkType = walk > 15 && chance(0.5) ? 2 : 1;
    }
    const bool room = chance(0.15);
    // The absolute value is cut to a whole number: a draw of 1.7 gives 2 rooms, -0.3 gives 1.
    // Small flats prevail, and 5 is the limit.
    const int rooms =
        room ? 1 : std::min(5, 1 + int(std::abs(std::normal_distribution<double>(0.6, 0.9)(rng))));
    // A room lies in a flat of at least two rooms, which keeps the later draw from 1 to tlrmqt - 1
    // valid.
    const int tlrmqt = room ? uniform(2, 4) : rooms;
    static const int heights[] = {5, 9, 9, 12, 14, 16, 17, 22};
    // 9 stands in the list twice and so comes up twice as often as the other heights.
    const int bldht = heights[uniform(0, 7)];
    // Drawn up to the building's height, so the flat is never above the top floor.
    const int bldflr = uniform(1, bldht);
    const int bldtp = bldht <= 5 ? 1 : bldht >= 22 ? 3 : chance(0.7) ? 2 : 4;
    // Kept to one decimal: two rooms at 15 metres each give 20 + 30 = 50.0.
    const double sqtl = std::round((room ? real(11, 20) : 20.0 + rooms * real(12, 18)) * 10) / 10;
    const double sqkt = std::round(real(6, rooms > 2 ? 14 : 10) * 10) / 10;
    // The living area of a room is the whole of it; a flat's is 52 to 66 percent of the total.
    const double sqlf = room ? sqtl : std::round(sqtl * real(0.52, 0.66) * 10) / 10;
    // A month's rent is near half a percent of the flat's price, rounded to a thousand roubles.
    double rent = sqtl * perMetre * 0.0045 * real(0.85, 1.2) * (room ? 0.8 : 1.0);
    rent = std::max(8000.0, std::round(rent / 1000) * 1000);
    // Unit 1 is roubles, 2 dollars, 3 euros. Just one of rur, usd and eur holds a value, the one
    // that matches the unit.
    int unit = 1;
    QVariant rur = int(rent), usd, eur;
    // The euro draw is made only when the dollar draw fails, so about 10 percent of the rents are
    // in dollars and 1.8 percent in euros.
    if (chance(0.1)) {
      unit = 2;
      // The rate is roubles times 10000 and must not be 0. A rent of 46000 at a rate of 300000 is
      // 1533.3 dollars, rounded to the nearest 50 as 1550; the least is 100.
      usd = int(std::max(100.0, std::round(rent * 10000 / usdRate / 50) * 50));
      rur = QVariant();
    } else if (chance(0.02)) {
      unit = 3;
      eur = int(std::max(100.0, std::round(rent * 10000 / eurRate / 50) * 50));
      rur = QVariant();
    }
    // The general price repeats the amount given in the unit's currency.
    const int price = unit == 1 ? rur.toInt() : unit == 2 ? usd.toInt() : eur.toInt();
    const std::int32_t crdt = now - uniform(0, 60) * kDay - uniform(0, kDay - 1);
    // Never earlier than the creation, even when the second draw lies further back.
    const std::int32_t updt = std::max(crdt, now - uniform(0, 20) * kDay - uniform(0, kDay - 1));
    // Decides two fields together: an owner's advert has no agency name, any other has one.
    const bool owner = chance(0.45);
    const QString phones = QStringLiteral("+7 (%1) %2-%3-%4")
                               .arg(chance(0.6) ? 495 : 925)
                               .arg(uniform(100, 999))
                               .arg(uniform(10, 99))
                               .arg(uniform(10, 99));
    static const QStringList notes = {
        QStringLiteral("Без посредников"),  QStringLiteral("На длительный срок"),
        QStringLiteral("Мебель и техника"), QStringLiteral("Можно с детьми"),
        QStringLiteral("Без животных"),     QStringLiteral("Залог за месяц")};
    QStringList note;
    for (int k = uniform(1, 3); k > 0; --k) note << notes[uniform(0, int(notes.size()) - 1)];
    note.removeDuplicates();
    // The order is that of MoscowRentalFields; a value moved or left out would shift all that
    // follow into the wrong fields.
    const QVariantList row = {room ? 2 : 1,
                              area,
                              rgnId,
                              metro,
                              walkValue,
                              walkType,
                              street,
                              QString::number(uniform(1, 120)),
                              price,
                              unit,
                              rooms,
                              tlrmqt,
                              room ? uniform(1, tlrmqt - 1) : QVariant(),
                              sqtl,
                              sqlf,
                              room ? QVariant() : QVariant(sqkt),
                              bldflr,
                              bldht,
                              bldtp,
                              chance(0.6) ? 1 : 0,
                              chance(0.7) ? 1 : 0,
                              uniform(1, 2),
                              phones,
                              crdt,
                              updt,
                              chance(0.9) ? 1 : 3,
                              chance(0.05) ? 1 : 0,
                              QVariant(),
                              0,
                              note.join(QStringLiteral(". ")).toUtf8(),
                              0,
                              0,
                              0,
                              QVariant(),
                              owner ? QVariant() : QVariant(QStringLiteral("АН «Аренда-Центр»")),
                              owner ? 1 : 0,
                              0,
                              0,
                              chance(0.1) ? 1 : 0,
                              0,
                              rur,
                              usd,
                              eur};
    // Turns the invalid values, such as a town's metro or the unused currencies, into nulls.
    PutRow(v, row);
    ++done;
    return true;
  });
}
