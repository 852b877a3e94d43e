/*
 * Fills the "data/" folder under the program folder with sample tables drawn from a seed.
 * GenerateSampleData runs the whole job: the Moscow dictionaries first, then the advert tables,
 * with the user's own tables written only where their files do not exist. Dictionary ids are row
 * positions counted from 1. GenerateMoscowFlats does not read them back but recounts them from the
 * place lists that GenerateMoscowDictionaries writes, so both must walk those lists in the same
 * order. SampleDataPresent checks for the finished files, and WriteSampleUpdateWindow records a
 * span of update times ending at the present.
 */
#include "USampleData.h"

#include "USampleTables.h"

#include "UFornSample.h"
#include "UIpotekaSample.h"
#include "UKlgdNovaSample.h"
#include "UNovaSample.h"
#include "URegnSample.h"
#include "USampleCommre.h"
#include "USampleCottage.h"
#include "USampleLists.h"
#include "USampleOwnAdverts.h"
#include "USampleRegnOther.h"
#include "USampleRent.h"
#include "USpbSample.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UIniFile.h"
#include "utils/UVymError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>

#include <cmath>
#include <random>
#include <tuple>

namespace {

// These names are appended straight to the data folder's path, so that path has to end in a slash.
const QString kFlats = QStringLiteral("msk_habit.zeb");
const QString kMyBaseFile = QStringLiteral("my_msk_habit.zeb");
const QString kRgn = QStringLiteral("dic_rgn.zeb");
const QString kMetro = QStringLiteral("dic_metro.zeb");
const QString kStreet = QStringLiteral("dic_street.zeb");
const QString kPrcUnit = QStringLiteral("dic_prcunit.zeb");
const QString kRoad = QStringLiteral("dic_road.zeb");

// Rates as the currency table keeps them: roubles for one unit, times 10000.
constexpr int kUsdRate = 923456, kEurRate = 1012345;
// The share of adverts in the towns of the region.
constexpr double kTownShare = 0.15;

struct TPlace {
  int Okrug, Metro, Street;  // dictionary ids
};

// The size of the list is the range of the draw in GenerateMoscowFlats, so adding a phrase also
// changes the notes an existing seed picks.
const QStringList kNotes = {QStringLiteral("Свободная продажа"),
                            QStringLiteral("Альтернатива"),
                            QStringLiteral("Евроремонт"),
                            QStringLiteral("Хороший ремонт"),
                            QStringLiteral("Требует ремонта"),
                            QStringLiteral("Окна во двор"),
                            QStringLiteral("Тихий двор"),
                            QStringLiteral("Рядом парк"),
                            QStringLiteral("Рядом школа и детский сад"),
                            QStringLiteral("Консьерж"),
                            QStringLiteral("Закрытая территория"),
                            QStringLiteral("Подземный паркинг"),
                            QStringLiteral("Балкон застеклён"),
                            QStringLiteral("Ипотека возможна"),
                            QStringLiteral("Один взрослый собственник"),
                            QStringLiteral("Быстрый выход на сделку"),
                            QStringLiteral("Документы готовы"),
                            QStringLiteral("Вид на реку")};
const QStringList kAgencies = {QStringLiteral("АН «Столица»"), QStringLiteral("АН «Квадрат»"),
                               QStringLiteral("АН «Арбатский дом»"), QStringLiteral("АН «Новый адрес»"),
                               QStringLiteral("Частный риелтор")};

}  // namespace

std::vector<TFieldDef> MoscowFlatFields() {
  using T = TFieldType;
  // The row built in GenerateMoscowFlats is positional and follows this order, with mortgage, nova
  // and free_sale at the end. A field added here without its value there shifts the values after
  // it into the wrong columns.
  return JoinFields(
      {{SampleField("aptp_id", T::Int), SampleField("area_id", T::Int, 1), SampleField("rgn_id", T::Int),
        SampleField("metro_id", T::Int), SampleField("metro_dist", T::Int),
        SampleField("metro_dist_type", T::Int), SampleField("street_id", T::Int),
        SampleField("bldaddr", T::Text), SampleField("prc", T::Int), SampleField("prcunit_id", T::Int, 1)},
       FlatFields(),
       AdvertStateFields(),
       {SampleField("mortgage", T::Int, 0), SampleField("nova", T::Int, 0),
        SampleField("free_sale", T::Int, 0)}});
}

namespace {
// The Moscow flats alone say whether a mortgage programme goes with the flat.
std::vector<TFieldDef> MoscowFlatTableFields() {
  std::vector<TFieldDef> fields = MoscowFlatFields();
  // The programme comes after all the other fields because its value is appended to a finished
  // row, once the mortgage flag in that row is known.
  fields.push_back(SampleField("ipoteka_id", TFieldType::Int));
  return fields;
}
}  // namespace

// Rows are produced one by one inside the InsertMany callback, so the adverts are not held in
// memory together. The dictionary files are not opened: the ids hold only for dictionaries made
// from the same place lists.
int GenerateMoscowFlats(const QString& file, int count, quint32 seed,
                        const std::function<void(int, int)>& progress, const QString& photoServer) {
  auto table = FreshTable(file, MoscowFlatTableFields());
  // Adding, removing or reordering a draw from this engine inside the loop changes the values that
  // follow it in this advert and in the later ones.
  std::mt19937 rng(seed);
  // Fields added later draw from a stream of their own, so the older ones stay as they were.
  std::mt19937 later(seed ^ 0x9E3779B9u);
  auto laterChance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(later) < p; };
  // Both bounds are inclusive and lo must not exceed hi, so the lists indexed through it must not
  // be empty.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

  // Dictionary ids as GenerateSampleData numbers them: okrugs and towns, metro, streets in list order.
  std::vector<std::vector<std::pair<int, int>>> placesByOkrug;  // (metro id, street id) choices
  // For each okrug, its first metro id and its first street id. If the first okrug had 3 stations
  // and 4 streets, the second would start at (4, 5).
  std::vector<std::pair<int, int>> ranges;
  int metroId = 0, streetId = 0;
  for (const TSampleOkrug& o : MoscowOkrugs()) {
    // The pair is stored before the counters grow, so it names the okrug's own first entries and
    // not those of the next one.
    ranges.emplace_back(metroId + 1, streetId + 1);
    metroId += int(o.Metro.size());
    streetId += int(o.Streets.size());
  }
  const auto& okrugs = MoscowOkrugs();
  // Towns follow the okrugs in the district dictionary, their streets follow the okrugs' streets.
  const auto& towns = MoscowRegionTowns();
  // The first street id of each town. streetId goes on from the last okrug street and is not
  // reset, because okrugs and towns share one street dictionary.
  std::vector<int> townStreets;
  for (const TSampleTown& t : towns) {
    townStreets.push_back(streetId + 1);
    streetId += int(t.Streets.size());
  }
  // Taken once for the whole table, so the dates of all adverts count back from the same moment.
  // They depend on the clock as well as on the seed.
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;

  int done = 0;
  TSampleProgress meter(QStringLiteral("Создание примеров объявлений..."), count, progress);
  // The callback fills one record per call and ends the insertion by returning false. The field
  // indexes come from the same list the table was created with, which ties positions in the row to
  // columns.
  const int written = table->InsertMany(FieldIndexes(*table, MoscowFlatTableFields()), [&](TRecordValues& v) {
    if (done == count) return false;
    // Some adverts lie in the towns of the region, without metro; in the city more of them in the big
    // residential okrugs than in the centre.
    const bool inTown = chance(kTownShare);
    int area = 1, rgnId = 0, street = 0, perMetre = 0;
    // These stay null for an advert in a town, which has no station and no walk to one.
    QVariant metro, walkValue, walkType;
    double nearFactor = 1;
    if (inTown) {
      area = 2;
      const int town = uniform(0, int(towns.size()) - 1);
      const TSampleTown& t = towns[std::size_t(town)];
      // Towns are numbered after the okrugs. With 9 okrugs, the town at index 0 would get id 10.
      rgnId = int(okrugs.size()) + town + 1;
      street = townStreets[std::size_t(town)] + uniform(0, int(t.Streets.size()) - 1);
      perMetre = t.PricePerMetre;
      nearFactor = real(0.95, 1.05);
    } else {
      // Index 0 is the centre, with 8% of the city adverts; the other okrugs share the rest
      // evenly. This relies on the centre being first in MoscowOkrugs and on at least one more
      // okrug following it.
      const int okrug = chance(0.08) ? 0 : uniform(1, int(okrugs.size()) - 1);
      const TSampleOkrug& o = okrugs[std::size_t(okrug)];
      rgnId = okrug + 1;
      metro = ranges[std::size_t(okrug)].first + uniform(0, int(o.Metro.size()) - 1);
      street = ranges[std::size_t(okrug)].second + uniform(0, int(o.Streets.size()) - 1);
      perMetre = o.PricePerMetre;
      const int walk = uniform(2, 25);
      walkValue = walk;
      // Type 2 is possible only for walks over 15 minutes, and then for about half of them.
      walkType = walk > 15 && chance(0.5) ? 2 : 1;
      // Nearness to the metro raises the price: 2 minutes give 1.10, 12 minutes give 1.00 and 25
      // minutes give 0.87.
      nearFactor = 1.12 - walk * 0.01;
    }
    const bool room = chance(0.08);
    // The absolute value folds negative draws back, so the result stays within 1 to 5. A draw of
    // -0.4 gives 1 room, 2.3 gives 3, and 4.7 or more is held at 5.
    const int rooms =
        room ? 1 : std::min(5, 1 + int(std::abs(std::normal_distribution<double>(0.9, 0.9)(rng))));
    // For a room this is the size of the flat it belongs to. It starts at 2 because the number of
    // rooms sold is drawn below from 1 to tlrmqt - 1, a range that would be empty for 1.
    const int tlrmqt = room ? uniform(2, 4) : rooms;
    // Repeated heights are weights: 9 and 17 floors come up twice as often as the others. The draw
    // below has to match the ten entries.
    static const int heights[] = {5, 9, 9, 12, 14, 16, 17, 17, 22, 25};
    const int bldht = heights[uniform(0, 9)];
    const int bldflr = uniform(1, bldht);
    const int bldtp = bldht <= 5    ? 1
                      : bldht >= 22 ? 3
                      : chance(0.7) ? 2
                                    : 4;  // brick, panel, monolith, block
    // A one-room flat comes to 31 to 45 square metres, a three-room flat to 57 to 83, before
    // rounding to tenths.
    double sqtl = room ? real(11, 22) : 18.0 + rooms * real(13, 19) + real(0, 8);
    sqtl = std::round(sqtl * 10) / 10;
    const double sqkt = room ? 0 : std::round(real(6, rooms > 2 ? 16 : 12) * 10) / 10;
    // For a single room the living area is the whole area; for a flat it is 52 to 66% of it, so 50
    // square metres give 26 to 33.
    const double sqlf = room ? sqtl : std::round(sqtl * real(0.52, 0.66) * 10) / 10;
    // Worked in roubles first. With the random spread at 1.0, a 50-metre flat at 300000 a metre,
    // 12 minutes from the metro, in a type 2 house and on a middle floor costs 50 * 300000 * 1.00
    // * 0.95 = 14250000. The first and last floors take off 7%.
    double price = sqtl * perMetre * nearFactor *
                   (bldtp == 3   ? 1.15
                    : bldtp == 1 ? 1.05
                                 : 0.95) *
                   (bldflr == 1 || bldflr == bldht ? 0.93 : 1.0) * real(0.85, 1.15) * (room ? 0.85 : 1.0);
    // The units are row positions in the currency dictionary: 1 roubles, 2 dollars, 3 euros. The
    // euro draw is made only when the dollar draw fails, so euros get 2% of the remaining 88%,
    // about 1.8% of all adverts.
    int unit = 1;
    if (chance(0.12)) {
      unit = 2;
      // The factor 10000 undoes the scale of the rate. 20000000 roubles make about 216579 dollars,
      // which rounds to 217000.
      price = std::round(price * 10000 / kUsdRate / 1000) * 1000;
    } else if (chance(0.02)) {
      unit = 3;
      price = std::round(price * 10000 / kEurRate / 1000) * 1000;
    } else {
      price = std::round(price / 10000) * 10000;
    }
    const std::int32_t crdt = now - uniform(0, 180) * kDay - uniform(0, kDay - 1);
    // An advert cannot be updated before it was created, so a creation date later than the drawn
    // update date replaces it.
    const std::int32_t updt = std::max(crdt, now - uniform(0, 50) * kDay - uniform(0, kDay - 1));
    // The nested draws split the adverts into 90% state 1, 5% state 4, 3% state 3 and 2% state 2.
    const int act = chance(0.90) ? 1 : chance(0.5) ? 4 : chance(0.6) ? 3 : 2;
    const int photoCount = chance(0.6) ? uniform(1, 8) : 0;
    // Photo numbers step by ten per advert, and an advert has at most 8 photos, so numbers do not
    // repeat within the table: the second photo of the third advert is 1000021.
    QStringList photos;
    // The addresses of the photos on the photo server, one a line.
    for (int k = 0; k < photoCount; ++k)
      photos << QStringLiteral("%1/%2").arg(photoServer).arg(1000000 + done * 10 + k);
    const bool owner = chance(0.35);
    QString phones = QStringLiteral("+7 (%1) %2-%3-%4")
                         .arg(chance(0.7) ? 495 : 499)
                         .arg(uniform(100, 999))
                         .arg(uniform(10, 99))
                         .arg(uniform(10, 99));
    if (chance(0.2))
      phones += QStringLiteral(", +7 (9%1) %2-%3-%4")
                    .arg(uniform(10, 99))
                    .arg(uniform(100, 999))
                    .arg(uniform(10, 99))
                    .arg(uniform(10, 99));
    QStringList note;
    // One to four draws are made, but a phrase drawn twice is kept once, so the note can come out
    // shorter than the count drawn.
    for (int k = uniform(1, 4); k > 0; --k) note << kNotes[uniform(0, int(kNotes.size()) - 1)];
    note.removeDuplicates();
    // The house number alone: the street is its own field.
    QString addr = QString::number(uniform(1, 120));
    if (chance(0.25)) addr += QStringLiteral("к%1").arg(uniform(1, 5));

    // Values stand in the order of MoscowFlatFields. A braced list is evaluated from left to
    // right, so moving an entry that draws also changes which random number it gets.
    QVariantList row = {room ? 2 : 1,
                        area,
                        rgnId,
                        metro,
                        walkValue,
                        walkType,
                        street,
                        addr,
                        int(price),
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
                        chance(0.7) ? 1 : 0,
                        chance(0.8) ? 1 : 0,
                        uniform(1, 2),
                        phones,
                        crdt,
                        updt,
                        act,
                        chance(0.06) ? 1 : 0,
                        photos.isEmpty() ? QVariant() : QVariant(photos.join(QStringLiteral("\r\n"))),
                        photoCount,
                        note.join(QStringLiteral(". ")).toUtf8(),
                        0,
                        0,
                        0,
                        QVariant(),
                        owner ? QVariant() : QVariant(kAgencies[uniform(0, int(kAgencies.size()) - 1)]),
                        owner ? 1 : 0,
                        chance(0.9) ? 0 : uniform(1, 5),
                        chance(0.4) ? 1 : 0,
                        laterChance(0.15) ? 1 : 0,
                        laterChance(0.6) ? 1 : 0};
    // A mortgage advert has a programme (2); of the others some say there is none (1), some nothing.
    const bool mortgage = row[row.size() - 3].toInt() == 1;
    row.append(mortgage ? QVariant(2) : laterChance(0.5) ? QVariant(1) : QVariant());
    PutRow(v, row);
    // The counter goes up only after the row is complete, since the photo numbers above use the
    // old value. It is also what ends the callback.
    meter.Tell(++done);
    return true;
  });
  return meter.Finish(written);
}

void GenerateMoscowDictionaries(const QString& data) {
  ForceDirectories(data);
  std::vector<QVariantList> rgn, metro, streets, roads;
  for (const TSampleOkrug& o : MoscowOkrugs()) {
    // The size of rgn straight after the push is the 1-based id of the new row, and the stations
    // and streets below refer to it.
    rgn.push_back({o.Name, o.Short, 1});
    for (const QString& m : o.Metro) metro.push_back({m, int(rgn.size())});
    for (const QString& s : o.Streets) streets.push_back({s, int(rgn.size())});
  }
  // Roads name their towns, so the ids are kept by name here and looked up once all the towns are
  // numbered.
  QMap<QString, int> townIds;
  for (const TSampleTown& t : MoscowRegionTowns()) {
    rgn.push_back({t.Name, t.Name, 2});
    townIds[t.Name] = int(rgn.size());
    for (const QString& s : t.Streets) streets.push_back({s, int(rgn.size())});
  }
  for (const TSampleRoad& r : MoscowRegionRoads()) {
    QStringList ids;
    // A road's towns become a comma-separated list of ids in road order, such as "12,10,15". A
    // name not found among the towns would be written as 0.
    for (const QString& town : r.Towns) ids << QString::number(townIds.value(town));
    roads.push_back({r.Name, ids.join(u',')});
  }
  using T = TFieldType;
  FillTable(*FreshTable(data + kRgn, {SampleField("name", T::Text), SampleField("short_name", T::Text),
                                      SampleField("area_id", T::Int)}),
            rgn);
  FillTable(*FreshTable(data + kRoad, {SampleField("name", T::Text), SampleField("rgn_ids", T::Text)}),
            roads);
  FillTable(*FreshTable(data + kMetro, {SampleField("name", T::Text), SampleField("rgn_id", T::Int)}), metro);
  FillTable(*FreshTable(data + kStreet, {SampleField("name", T::Text), SampleField("rgn_id", T::Int)}),
            streets);
  // The order of these rows fixes the unit ids used in adverts. A rate of 10000 is exactly one
  // rouble.
  FillTable(*FreshTable(data + kPrcUnit, {SampleField("name", T::Text), SampleField("cbr_code", T::Text),
                                          SampleField("rate", T::Int)}),
            {{QStringLiteral("руб."), QStringLiteral("RUR"), 10000},
             {QStringLiteral("$"), QStringLiteral("USD"), kUsdRate},
             {QStringLiteral("€"), QStringLiteral("EUR"), kEurRate}});
}

void EnsureSampleDictionaries(const QString& data) {
  // The metro file stands for the whole Moscow set: without it all five dictionaries are
  // rewritten, and with it the others are not looked at.
  if (!QFile::exists(data + kMetro)) GenerateMoscowDictionaries(data);
  if (!SpbDictionariesPresent(data)) GenerateSpbDictionaries(data);
}

// Generators receive a seed and a count of their own instead of sharing an engine, so changing the
// number of adverts in one table leaves the draws of the others alone.
void GenerateSampleData(const TSampleOptions& options) {
  const QString data =
      NormalDir(options.Folder.isEmpty() ? ExePath() : options.Folder) + QStringLiteral("data/");
  ForceDirectories(data);
  GenerateMoscowDictionaries(data);
  // Progress is reported for this table only; the remaining generators are not given the callback.
  GenerateMoscowFlats(data + kFlats, options.MoscowFlats, options.Seed, options.Progress,
                      options.PhotoServer);
  GenerateMoscowRentals(data + kMoscowRentalsFile, options.MoscowRentals, options.Seed + 1, kUsdRate,
                        kEurRate);
  GenerateSpbSampleData(data, options.SpbFlats, options.Seed);
  GenerateFornSampleData(data, options.FornRe, options.Seed + 3);
  GenerateMoscowCommre(data + kMoscowCommreFile, options.MoscowCommre, options.Seed + 2);
  GenerateSpbCommre(data + kSpbCommreFile, options.SpbCommre, options.Seed + 4);
  GenerateKlgdNovaSampleData(data, options.KlgdFlats, options.KlgdFlatsNoPrc, options.Seed + 5);
  GenerateRegnCommre(data + kRegnCommreFile, options.Seed + 11);
  GenerateRegnCottage(data + kRegnCottageFile, options.Seed + 12);
  GenerateIpotekaSample(data, options.IpotekaProgrammes, options.Seed + 31);
  GenerateDemandSample(data, options.Demands, options.Seed + 32, kUsdRate, kEurRate);
  GenerateCottageSampleData(data, options.MoscowCottages, options.SpbCottages, options.Seed + 51);
  // The user's base is his: sample adverts go only into a base that is not there yet.
  if (!QFile::exists(data + kMyBaseFile))
    GenerateOwnAdverts(data + kMyBaseFile, options.MyBaseFlats, options.Seed + 9);
  // Moscow is written with Seed + 52 and St Petersburg with Seed + 53, each only if its own file
  // is absent.
  for (const bool spb : {false, true}) {
    const QString file =
        data + (spb ? QStringLiteral("my_spb_cottage.zeb") : QStringLiteral("my_msk_cottage.zeb"));
    if (!QFile::exists(file))
      GenerateOwnCottages(file, options.MyBaseCottages, options.Seed + (spb ? 53 : 52), spb);
  }
  // The area base is the city's first area id, and it also separates the seeds: Seed + 41 for
  // Moscow and Seed + 45 for St Petersburg.
  for (const auto& [file, areaBase] :
       {std::pair{QStringLiteral("my_msk_commre.zeb"), 1}, std::pair{QStringLiteral("my_spb_commre.zeb"), 5}})
    if (!QFile::exists(data + file))
      GenerateOwnCommreAdverts(data + file, 8, areaBase, options.Seed + 40 + areaBase);
  // The other own-adverts pages get a few adverts of their own too, while the user has none there.
  const QString online = data + QStringLiteral("online/");
  ForceDirectories(online);
  // The four functions must keep the same signature, because the braced list needs all its tuples
  // to be of one type.
  for (const auto& [file, generate, seed] :
       {std::tuple{data + QStringLiteral("my_msk_nova.zeb"), &GenerateOwnNovaAdverts, 61},
        std::tuple{online + QStringLiteral("my_msk_habit_rent.zeb"), &GenerateOwnRentals, 62},
        std::tuple{data + QStringLiteral("my_spb_habit.zeb"), &GenerateOwnSpbFlats, 63},
        std::tuple{online + QStringLiteral("my_regn_habit.zeb"), &GenerateOwnRegnFlats, 64}})
    if (!QFile::exists(file)) generate(file, options.MyBaseOtherFlats, options.Seed + quint32(seed));
  GenerateRegnSampleData(data, options.Seed + 8, kUsdRate, kEurRate);
  GenerateMoscowNova(data, options.MoscowNova, options.MoscowNovaApartments, options.Seed + 25, kUsdRate);
}

// One absent table is enough for false. The user's own tables are not in the check, so deleting
// one does not call for the whole set to be generated again.
bool SampleDataPresent(const QString& folder) {
  const QString data = NormalDir(folder.isEmpty() ? ExePath() : folder) + QStringLiteral("data/");
  for (const QString& f : {kFlats, kRgn, kMetro, kStreet, kPrcUnit, kRoad, kMoscowRentalsFile,
                           kMoscowCommreFile, kSpbCommreFile, kRegnCommreFile, kRegnCottageFile})
    if (!QFile::exists(data + f)) return false;
  return SpbSampleDataPresent(data) && FornSampleDataPresent(data) && KlgdNovaSampleDataPresent(data) &&
         IpotekaSamplePresent(data) && CottageSampleDataPresent(data) && RegnSampleDataPresent(data) &&
         MoscowNovaPresent(data);
}

void WriteSampleUpdateWindow(const QString& folder) {
  // The time is read here and not taken from the adverts, so this belongs right after the
  // generation: the later it runs, the more of the older adverts drop out of the window.
  const std::int32_t newest = DateTimeToZEBTime(QDateTime::currentDateTime());
  EditIniFile(NormalDir(folder.isEmpty() ? ExePath() : folder) + QStringLiteral("Vym.ini"),
              [&](QSettings& ini) {
                ini.setValue(QStringLiteral("sample/max-updt"), newest);
                // 50 days are 4320000 seconds, matching the largest number of whole days an update
                // date is set back in GenerateMoscowFlats.
                ini.setValue(QStringLiteral("sample/min-updt"), newest - 50 * 86400);
              });
}
