/*
 * Generates country-house adverts for Moscow and St Petersburg, along with the dictionaries St
 * Petersburg's adverts refer to. MoscowSpots and SpbSpots each build a list of places with their
 * dictionary ids and price level, and WriteCottages draws a place for every advert and derives
 * areas, price and utilities from it. The ids are never looked up in the written tables: they are
 * computed from positions in the lists, so SpbSpots and GenerateCottageDictionaries must number
 * districts, towns, streets and directions the same way. Changing the order in one place without
 * the other would attach adverts to the wrong town or street.
 */
#include "USampleCottage.h"

#include "USampleTables.h"

#include "USampleData.h"
#include "USampleLists.h"
#include "USpbSample.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UNumberFormat.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>

namespace {

// Ids of the shared currency table, and roubles for a dollar as its rates give them.
constexpr int kUnitRur = 1, kUnitUsd = 2;
// Works out at 92.3456 roubles for a dollar.
constexpr double kRurPerUsd = 923456.0 / 10000.0;

// Each suburb's streets in the country-house street dictionary, after the city's own.
constexpr int kSuburbStreets = 3;

// Takes the town's index in SpbSuburbs, counted from 0. Steps of 3 modulo 7 keep the three names
// different: town 0 gets names 0, 3 and 6, town 1 gets 2, 5 and 1. The choice repeats after seven
// towns, but each town still has its own rows and ids in the dictionary.
QStringList SuburbStreets(std::size_t town) {
  static const QStringList names = {QStringLiteral("ул. Ленина"),      QStringLiteral("ул. Садовая"),
                                    QStringLiteral("ул. Лесная"),      QStringLiteral("ул. Советская"),
                                    QStringLiteral("ул. Центральная"), QStringLiteral("ул. Парковая"),
                                    QStringLiteral("ул. Озёрная")};
  QStringList streets;
  for (int k = 0; k < kSuburbStreets; ++k) streets << names[qsizetype((town * 2 + std::size_t(k) * 3) % 7)];
  return streets;
}

// Where an advert stands: its town or district, the highway to it, the streets and stations near it.
struct TSpot {
  int Rgn;
  // Empty for the city districts of St Petersburg, which lie on no direction out of the city.
  std::optional<int> Road;
  // A count of 0, here or for the stations, leaves the advert's field empty and skips the draw,
  // which would otherwise have an upper bound of -1.
  int FirstStreet = 0, StreetCount = 0;
  int FirstMetro = 0, MetroCount = 0;
  // 1 for the city, 2 for the region around it.
  int Area;
  // Half the listed price for Moscow's towns and St Petersburg's districts; the full one for
  // SpbSuburbs, whose prices are already those of a house.
  int PricePerMetre;  // roubles
  // Also 0 for St Petersburg's suburbs and towns, so none of that city's adverts has a distance.
  int ToRing;         // km, the typical distance; 0 in the city
};

// The values of a row stand in the order of CottageFields, so the two must change together. Spots
// must not be empty, as each advert draws one, and a spot listed several times is drawn that much
// more often.
int WriteCottages(const QString& file, int count, quint32 seed, const std::vector<TSpot>& spots,
                  int phoneCode, bool pricesInDollars, std::int32_t firstId) {
  const std::vector<TFieldDef> defs = CottageFields();
  auto table = FreshTable(file, defs);
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  // Dates count back from the moment of the run, so the same seed gives other timestamps on
  // another day.
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;
  static const QStringList notes = {
      QStringLiteral("Лес рядом"),          QStringLiteral("Озеро в 10 минутах"),
      QStringLiteral("Баня на участке"),    QStringLiteral("Круглогодичный подъезд"),
      QStringLiteral("Коттеджный посёлок"), QStringLiteral("Садовое товарищество"),
      QStringLiteral("Участок ровный"),     QStringLiteral("Рядом станция электрички")};

  const std::vector<int> fields = FieldIndexes(*table, defs);
  int done = 0;
  return table->InsertMany(
      fields,
      [&](TRecordValues& v) {
        if (done == count) return false;
        const TSpot& s = spots[std::size_t(uniform(0, int(spots.size()) - 1))];
        // 1 house, 2 cottage, 3 plot; 1 rent, 2 sale (plots are sold only).
        const int obtp = uniform(1, 3);
        // For a plot the test stops before chance is called, so a plot uses one random number
        // fewer here; the same happens to electro for a built object.
        const int optp = obtp == 3 || chance(0.75) ? 2 : 1;
        const double land = obtp == 2 ? uniform(8, 40) : obtp == 1 ? uniform(6, 25) : uniform(6, 100);
        std::optional<double> house;
        // Drawn in tens: 120 to 600 m² for a cottage, 50 to 250 for a house. A plot leaves the
        // area unset, and that also selects its pricing below.
        if (obtp == 2) house = uniform(12, 60) * 10;
        if (obtp == 1) house = uniform(5, 25) * 10;
        // A house is priced by its floor, a plot by its land (a hundredth of a hectare).
        const double roubles =
            (house ? *house * s.PricePerMetre : 0) + land * s.PricePerMetre * (house ? 2 : 6);
        // At 50000 a metre, a house of 160 m² on 10 hundredths costs 8000000 + 10 * 50000 * 2 =
        // 9000000 and rents for 45000; a bare plot of 10 costs 10 * 50000 * 6 = 3000000.
        const double sale = optp == 2 ? roubles : roubles * 0.005;  // a month's rent
        int prc = 0;
        std::optional<double> prcUsd;
        // Only sales are ever priced in dollars; a rent stays in roubles and has no dollar value
        // at all. The choice of unit below repeats this condition and must stay equal to it, or
        // the price would be labelled with the wrong currency.
        if (pricesInDollars && optp == 2) {
          // Whole hundreds of dollars, at least 5000: 9000000 roubles is about 97460 dollars and
          // becomes 97500.
          prc = int(std::max(5000.0, std::round(sale / kRurPerUsd / 100) * 100));
          prcUsd = prc;
        } else {
          prc = int(std::max(10000.0, std::round(sale / 1000) * 1000));
          // Converted from the rounded rouble price, so both figures of one advert agree: 9000000
          // gives 97460.
          if (optp == 2) prcUsd = std::round(prc / kRurPerUsd);
        }
        const int unit = pricesInDollars && optp == 2 ? kUnitUsd : kUnitRur;
        const std::int32_t crdt = now - uniform(0, 60) * kDay - uniform(0, kDay - 1);
        // The later of the two dates wins, so an update drawn before the creation falls back to
        // the creation time.
        const std::int32_t updt = std::max(crdt, now - uniform(0, 20) * kDay - uniform(0, kDay - 1));
        const bool built = obtp != 3;
        const bool electro = built || chance(0.6);
        QStringList note;
        for (int k = uniform(1, 2); k > 0; --k) note << notes[uniform(0, int(notes.size()) - 1)];
        // The two draws may pick the same note; it is then kept once.
        note.removeDuplicates();
        // Whether a dollar value is set decides the text: sales name the amount, rents get the
        // general wording.
        const QString link =
            prcUsd
                ? QStringLiteral("кредиты на %1 $").arg(FormatNumber(*prcUsd, QStringLiteral("### ### ##0")))
                : QStringLiteral("все программы для загородных домов");
        // Unset values go in as an empty QVariant rather than 0, so a plot has no house area
        // instead of an area of zero.
        const QVariantList row = {
            optp,
            obtp,
            s.Area,
            s.Rgn,
            s.Road ? QVariant(*s.Road) : QVariant(),
            s.MetroCount ? QVariant(s.FirstMetro + uniform(0, s.MetroCount - 1)) : QVariant(),
            s.StreetCount ? QVariant(s.FirstStreet + uniform(0, s.StreetCount - 1)) : QVariant(),
            QString::number(uniform(1, 120)),
            s.ToRing ? QVariant(std::max(1, s.ToRing + uniform(-5, 8))) : QVariant(),
            land,
            house ? QVariant(*house) : QVariant(),
            prc,
            unit,
            prcUsd ? QVariant(*prcUsd) : QVariant(),
            chance(built ? 0.8 : 0.3) ? 1 : 0,
            chance(built ? 0.7 : 0.0) ? 1 : 0,
            chance(0.45) ? 1 : 0,
            electro ? 1 : 0,
            chance(obtp == 2 ? 0.7 : 0.2) ? 1 : 0,
            chance(built ? 0.5 : 0.05) ? 1 : 0,
            chance(built ? 0.5 : 0.1) ? 1 : 0,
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
            link,
            note.join(QStringLiteral(". ")).toUtf8()};
        PutRow(v, row);
        ++done;
        return true;
      },
      firstId);
}

// The Moscow dictionaries number the okrugs first, then the towns; streets likewise.
std::vector<TSpot> MoscowSpots() {
  const auto& okrugs = MoscowOkrugs();
  const auto& towns = MoscowRegionTowns();
  int street = 0;
  // Skips the okrugs' streets, so that the first town's street range starts right after the last
  // okrug's.
  for (const TSampleOkrug& o : okrugs) street += int(o.Streets.size());
  std::map<QString, TSpot> byName;
  for (std::size_t t = 0; t < towns.size(); ++t) {
    byName[towns[t].Name] = {int(okrugs.size() + t + 1),
                             std::nullopt,
                             street + 1,
                             int(towns[t].Streets.size()),
                             0,
                             0,
                             2,
                             towns[t].PricePerMetre / 2,
                             0};
    // Advanced only after the town's spot is stored, because FirstStreet is made from the total
    // before it.
    street += int(towns[t].Streets.size());
  }
  std::vector<TSpot> spots;
  const auto& roads = MoscowRegionRoads();
  for (std::size_t r = 0; r < roads.size(); ++r)
    for (int k = 0; k < roads[r].Towns.size(); ++k) {
      // A copy, since a town named on two roads gives two spots with different highways and
      // distances. A town on no road gives no spot and gets no adverts. A road naming a town
      // absent from MoscowRegionTowns makes at throw.
      TSpot spot = byName.at(roads[r].Towns[k]);
      spot.Road = int(r + 1);
      // The first town on a road gets 12 km, the next 32, then 52. WriteCottages shifts this by -5
      // to +8, so the first lands between 7 and 20.
      spot.ToRing = 12 + 20 * k;  // from the city outwards
      spots.push_back(spot);
    }
  return spots;
}

std::vector<TSpot> SpbSpots() {
  const auto& districts = SpbDistricts();
  std::vector<TSpot> spots;
  int metro = 0, street = 0;
  for (std::size_t d = 0; d < districts.size(); ++d) {
    spots.push_back({int(d + 1), std::nullopt, street + 1, int(districts[d].Streets.size()), metro + 1,
                     int(districts[d].Metro.size()), 1, districts[d].PricePerMetre / 2, 0});
    // Both totals move on after the district is stored. When the loop ends, street is the number
    // of city streets, from which the towns' ranges below start.
    metro += int(districts[d].Metro.size());
    street += int(districts[d].Streets.size());
  }
  const auto& suburbs = SpbSuburbs();
  std::map<QString, int> townIds;
  for (std::size_t t = 0; t < suburbs.size(); ++t) townIds[suburbs[t].Name] = int(districts.size() + t + 1);
  const auto& directions = SpbDirections();
  for (std::size_t r = 0; r < directions.size(); ++r)
    for (const QString& town : directions[r].Towns) {
      const int id = townIds.at(town);
      // Turns the id back into the town's index: with 10 districts, id 12 gives 12 - 10 - 1 = 1,
      // the second suburb, whose streets start at the city's total + 1 * 3 + 1.
      const std::size_t t = std::size_t(id) - districts.size() - 1;
      const int firstStreet = street + int(t) * kSuburbStreets + 1;
      // Towns outnumber the city's districts among country houses.
      for (int k = 0; k < 3; ++k)
        spots.push_back({id, int(r + 1), firstStreet, kSuburbStreets, 0, 0, 2, suburbs[t].PricePerMetre, 0});
    }
  // The 19 towns stand here as 57 entries against one for each district.
  return spots;
}

}  // namespace

// The position of a town decides its region id and its street ids. A town inserted in the middle
// shifts those of all later ones, so the dictionaries and the adverts have to be generated again
// together.
const std::vector<TSampleSpbTown>& SpbSuburbs() {
  static const std::vector<TSampleSpbTown> towns = {
      {QStringLiteral("Парголово"), 70000},   {QStringLiteral("Сертолово"), 60000},
      {QStringLiteral("Выборг"), 45000},      {QStringLiteral("Агалатово"), 55000},
      {QStringLiteral("Сосново"), 45000},     {QStringLiteral("Приозерск"), 40000},
      {QStringLiteral("Всеволожск"), 60000},  {QStringLiteral("Кировск"), 40000},
      {QStringLiteral("Колпино"), 55000},     {QStringLiteral("Тосно"), 40000},
      {QStringLiteral("Пушкин"), 80000},      {QStringLiteral("Гатчина"), 55000},
      {QStringLiteral("Луга"), 30000},        {QStringLiteral("Красное Село"), 60000},
      {QStringLiteral("Кингисепп"), 30000},   {QStringLiteral("Петергоф"), 85000},
      {QStringLiteral("Ломоносов"), 70000},   {QStringLiteral("Сестрорецк"), 95000},
      {QStringLiteral("Зеленогорск"), 90000},
  };
  return towns;
}

// The position counted from 1 is the advert's road_id. Town names are looked up in maps built from
// SpbSuburbs and must match its spelling exactly; an unknown one throws.
const std::vector<TSampleSpbDirection>& SpbDirections() {
  static const std::vector<TSampleSpbDirection> directions = {
      {QStringLiteral("Выборгское ш."),
       {QStringLiteral("Парголово"), QStringLiteral("Сертолово"), QStringLiteral("Выборг")}},
      {QStringLiteral("Приозерское ш."),
       {QStringLiteral("Агалатово"), QStringLiteral("Сосново"), QStringLiteral("Приозерск")}},
      {QStringLiteral("Дорога жизни"), {QStringLiteral("Всеволожск")}},
      {QStringLiteral("Мурманское ш."), {QStringLiteral("Кировск")}},
      {QStringLiteral("Московское ш."), {QStringLiteral("Колпино"), QStringLiteral("Тосно")}},
      {QStringLiteral("Киевское ш."),
       {QStringLiteral("Пушкин"), QStringLiteral("Гатчина"), QStringLiteral("Луга")}},
      {QStringLiteral("Таллинское ш."), {QStringLiteral("Красное Село"), QStringLiteral("Кингисепп")}},
      {QStringLiteral("Петергофское ш."), {QStringLiteral("Петергоф"), QStringLiteral("Ломоносов")}},
      {QStringLiteral("Приморское ш."), {QStringLiteral("Сестрорецк"), QStringLiteral("Зеленогорск")}},
  };
  return directions;
}

std::vector<TFieldDef> CottageFields() {
  using T = TFieldType;
  return {SampleField("optp_id", T::Int),
          SampleField("obtp_id", T::Int),
          SampleField("area_id", T::Int, 2),
          SampleField("rgn_id", T::Int),
          SampleField("road_id", T::Int),
          SampleField("metro_id", T::Int),
          SampleField("street_id", T::Int),
          SampleField("bldaddr", T::Text),
          SampleField("to_mkad", T::Int),
          SampleField("pl", T::Float),
          SampleField("pl_s", T::Float),
          SampleField("prc", T::Int),
          SampleField("prcunit_id", T::Int, kUnitRur),
          SampleField("prc_usd", T::Float),
          SampleField("water", T::Int, 0),
          SampleField("heat", T::Int, 0),
          SampleField("gas", T::Int, 0),
          SampleField("electro", T::Int, 0),
          SampleField("guard", T::Int, 0),
          SampleField("sewer", T::Int, 0),
          SampleField("pmg", T::Int, 0),
          SampleField("phones", T::Text),
          SampleField("crdt", T::Int),
          SampleField("updt", T::Int),
          SampleField("act_id", T::Int, 1),
          SampleField("is_spec_tariff", T::Int, 0),
          SampleField("dead", T::Int, 0),
          SampleField("archive", T::Int, 0),
          SampleField("is_owner", T::Int, 0),
          SampleField("ipoteka_pagelink_fmt", T::Text),
          SampleField("cm_fmt", T::Bin)};
}

// Everything here relies on rows being numbered from 1 in the order they are added.
void GenerateCottageDictionaries(const QString& data) {
  using T = TFieldType;
  // The order gives the obtp_id values WriteCottages draws: 1 house, 2 cottage, 3 plot.
  FillTable(*FreshTable(data + kCottageObtpFile, {SampleField("name", T::Text)}),
            {{QStringLiteral("Дом")}, {QStringLiteral("Коттедж")}, {QStringLiteral("Участок")}});
  std::vector<QVariantList> rgn;
  for (const TSpbDistrict& d : SpbDistricts()) rgn.push_back({d.Name, QString(), 1});
  std::map<QString, int> townIds;
  for (const TSampleSpbTown& t : SpbSuburbs()) {
    rgn.push_back({t.Name, t.Name, 2});
    // Read after the push, so the size is the id of the row just added; with 10 districts the
    // first town gets 11.
    townIds[t.Name] = int(rgn.size());
  }
  FillTable(*FreshTable(data + kSpbCottageRgnFile,
                        {SampleField("name", T::Text), SampleField("short_name", T::Text),
                         SampleField("area_id", T::Int)}),
            rgn);
  // The city's streets with their ids, then those of the towns.
  std::vector<QVariantList> streets;
  int district = 0;
  for (const TSpbDistrict& d : SpbDistricts()) {
    ++district;
    for (const QString& street : d.Streets) streets.push_back({street, district});
  }
  // Exactly kSuburbStreets rows for each town, in the order of SpbSuburbs, which is what SpbSpots
  // assumes when it computes a town's first street.
  for (std::size_t t = 0; t < SpbSuburbs().size(); ++t)
    for (const QString& street : SuburbStreets(t))
      streets.push_back({street, townIds.at(SpbSuburbs()[t].Name)});
  FillTable(*FreshTable(data + kSpbCottageStreetFile,
                        {SampleField("name", T::Text), SampleField("rgn_id", T::Int)}),
            streets);
  std::vector<QVariantList> roads;
  for (const TSampleSpbDirection& r : SpbDirections()) {
    QStringList ids;
    for (const QString& town : r.Towns) ids << QString::number(townIds.at(town));
    // The towns of a direction are stored as one text of region ids; with 10 districts the first
    // direction holds "11,12,13".
    roads.push_back({r.Name, ids.join(u',')});
  }
  FillTable(*FreshTable(data + kSpbRoadFile, {SampleField("name", T::Text), SampleField("rgn_ids", T::Text)}),
            roads);
}

// Sales are in dollars here, and in roubles with a dollar equivalent for St Petersburg.
int GenerateMoscowCottages(const QString& file, int count, quint32 seed) {
  return WriteCottages(file, count, seed, MoscowSpots(), 495, true, 0);
}

int GenerateSpbCottages(const QString& file, int count, quint32 seed) {
  return WriteCottages(file, count, seed, SpbSpots(), 812, false, kSpbCottageFirstId);
}

// The file names are appended to data as they are, so it must end with a separator. St Petersburg
// gets the next seed, so the two cities do not share one sequence of draws.
void GenerateCottageSampleData(const QString& data, int moscowCount, int spbCount, quint32 seed) {
  GenerateCottageDictionaries(data);
  GenerateMoscowCottages(data + kMoscowCottageFile, moscowCount, seed);
  GenerateSpbCottages(data + kSpbCottageFile, spbCount, seed + 1);
}

// Tests only that the six files exist, not what they hold. The Moscow dictionaries that the Moscow
// adverts refer to are not among them.
bool CottageSampleDataPresent(const QString& data) {
  for (const QString& f : {kMoscowCottageFile, kSpbCottageFile, kCottageObtpFile, kSpbCottageRgnFile,
                           kSpbCottageStreetFile, kSpbRoadFile})
    if (!QFile::exists(data + f)) return false;
  return true;
}
