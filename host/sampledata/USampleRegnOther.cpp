/*
 * Builds two table files of regional adverts, commercial property and country houses, from the
 * counts kept in the sample geography. AdvertPlaces expands those counts into one entry per
 * advert, each generator then draws the remaining values for every entry, and Write puts the
 * finished rows into a fresh table. Values reach their fields by position only, so each row is
 * assembled in the order of its field list: place, the kind's own fields, tail. The seed fixes the
 * random draws, while the dates count back from the moment of the run.
 */
#include "USampleRegnOther.h"

#include "USampleTables.h"

#include "USampleData.h"

#include "UGeoSample.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <random>

namespace {

// Positions in the Own counts of a geography item; AdvertPlaces reads item.Own[kind] with them.
enum { kCountCottage = 2, kCountCommre = 3 };

// Where an advert lies: the ids of its levels (0 where it names none) and their names.
struct TAdvertPlace {
  int Okrug = 0, Region = 0, Area = 0, Place = 0, Street = 0;
  // A name stays empty where its id is 0, and PlaceValues then turns it into a null.
  QString RegionName, AreaName, PlaceName, StreetName;
};

// One entry per advert, in the order of the geography: regions, places, streets.
std::vector<TAdvertPlace> AdvertPlaces(std::size_t kind) {
  const TGeoSample& geo = SampleGeography();
  // Ids are positions counted from 1, so id 3 reads level[2]. An id of 0 or one past the end of
  // the level gives an empty name instead of an access outside the vector.
  auto name = [](const std::vector<TGeoSampleItem>& level, int id) {
    return id > 0 && std::size_t(id) <= level.size() ? level[std::size_t(id - 1)].Name : QString();
  };
  std::vector<TAdvertPlace> places;
  auto add = [&](const TGeoSampleItem& item, int place, int street) {
    // Items of other countries add no adverts, whatever their counts say.
    if (item.CountryId != 140) return;
    TAdvertPlace p;
    p.Okrug = item.Okrug > 0 ? item.Okrug : 0;
    // An item with no region above it stands for the region itself: Region 0 and Id 7 give region
    // 7.
    p.Region = item.Region > 0 ? item.Region : item.Id;
    p.Area = item.Area > 0 ? item.Area : 0;
    p.Place = place;
    p.Street = street;
    p.RegionName = name(geo.Regions, p.Region);
    p.AreaName = name(geo.Areas, p.Area);
    p.PlaceName = name(geo.Places, p.Place);
    p.StreetName = name(geo.Streets, p.Street);
    // A count of 3 gives three equal entries, a count of 0 none. Each level adds its own count: a
    // region with 2 and a place in it with 3 make five entries, two of them without a place.
    for (int k = 0; k < item.Own[kind]; ++k) places.push_back(p);
  };
  for (const TGeoSampleItem& r : geo.Regions) add(r, 0, 0);
  for (const TGeoSampleItem& p : geo.Places) add(p, p.Id, 0);
  for (const TGeoSampleItem& s : geo.Streets) add(s, s.Place, s.Id);
  return places;
}

// The invalid QVariant becomes nullopt in PutRow, so a level the advert doesn't name is left null
// and not stored as id 0.
QVariant IdOrNull(int id) {
  return id > 0 ? QVariant(id) : QVariant();
}

// Five ids, then four names, in the order of PlaceFields; the okrug gives an id but no name. A
// change of order here has to be made there too.
QVariantList PlaceValues(const TAdvertPlace& p) {
  auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
  return {IdOrNull(p.Okrug),  IdOrNull(p.Region), IdOrNull(p.Area),  IdOrNull(p.Place), IdOrNull(p.Street),
          text(p.RegionName), text(p.AreaName),   text(p.PlaceName), text(p.StreetName)};
}

std::vector<TFieldDef> PlaceFields() {
  using T = TFieldType;
  return {SampleField("okrug_id", T::Int),    SampleField("region_id", T::Int),
          SampleField("area_id", T::Int),     SampleField("place_id", T::Int),
          SampleField("street_id", T::Int),   SampleField("rgn_name", T::Text),
          SampleField("area_name", T::Text),  SampleField("place_name", T::Text),
          SampleField("street_name", T::Text)};
}

// The fields every regional advert ends with.
std::vector<TFieldDef> TailFields() {
  using T = TFieldType;
  // Tail returns its values in this same order, so a field added here needs a value at the same
  // position there.
  return {SampleField("prc", T::Int),
          SampleField("prcunit_id", T::Int, 1),
          SampleField("phones", T::Text),
          SampleField("crdt", T::Int),
          SampleField("updt", T::Int),
          SampleField("act_id", T::Int, 1),
          SampleField("is_spec_tariff", T::Int, 0),
          SampleField("is_owner", T::Int, 0),

          SampleField("cm_fmt", T::Bin)};
}

// The random state of one run. Every draw moves Rng on, so adding, dropping or reordering a draw
// changes the values that follow it for the same seed.
struct TGenerator {
  std::mt19937 Rng;
  // Taken once, so that all adverts of a run count their dates back from the same moment.
  std::int32_t Now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());

  explicit TGenerator(quint32 seed) : Rng(seed) {}
  // Both ends are included, which is why draws of a list index stop at size - 1.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Rng) < p; }

  // Makes the closing values of a row; notes must hold at least one entry, or the index draw would
  // have an upper bound of -1.
  QVariantList Tail(int price, const QStringList& notes) {
    constexpr int kDay = 86400;
    // Whole days plus a part of a day: the advert is created less than 61 days before Now.
    const std::int32_t crdt = Now - Uniform(0, 60) * kDay - Uniform(0, kDay - 1);
    // An update can't precede the creation: if the advert is 3 days old and the draw says 15 days
    // ago, updt becomes equal to crdt.
    const std::int32_t updt = std::max(crdt, Now - Uniform(0, 20) * kDay - Uniform(0, kDay - 1));
    QStringList note;
    // The same note may be drawn twice; removing duplicates then leaves one, so there is always at
    // least one note.
    for (int k = Uniform(1, 2); k > 0; --k) note << notes[Uniform(0, int(notes.size()) - 1)];
    note.removeDuplicates();
    return {price,
            1,
            QStringLiteral("+7 (%1) %2-%3-%4")
                .arg(Uniform(300, 499))
                .arg(Uniform(100, 999))
                .arg(Uniform(10, 99))
                .arg(Uniform(10, 99)),
            crdt,
            updt,
            Chance(0.92) ? 1 : 5,
            Chance(0.04) ? 1 : 0,
            Chance(0.3) ? 1 : 0,
            note.join(QStringLiteral(". ")).toUtf8()};
  }
};

// The same defs create the table and give the order in which row values are read, so each row must
// follow defs. InsertMany pulls rows through the callback, and its result is returned as the
// number written.
int Write(const QString& file, const std::vector<TFieldDef>& defs, const std::vector<QVariantList>& rows,
          std::int32_t firstId) {
  auto table = FreshTable(file, defs);
  const std::vector<int> fields = FieldIndexes(*table, defs);
  std::size_t done = 0;
  return table->InsertMany(
      fields,
      [&](TRecordValues& v) {
        // Checked before the row is read, so an empty list ends the insertion at once.
        if (done == rows.size()) return false;
        const QVariantList& row = rows[done++];
        PutRow(v, row);
        return true;
      },
      firstId);
}

// The tail goes last, where the generators append the result of Tail.
std::vector<TFieldDef> Join(const std::vector<TFieldDef>& head, const std::vector<TFieldDef>& middle) {
  return JoinFields({head, middle, TailFields()});
}

}  // namespace

std::vector<TFieldDef> RegnCommreFields() {
  using T = TFieldType;
  return Join(PlaceFields(), {SampleField("optp_id", T::Int), SampleField("optp_name", T::Text),
                              SampleField("obtp_id", T::Int), SampleField("obtp_name", T::Text),
                              SampleField("bldaddr", T::Text), SampleField("sq", T::Float),
                              SampleField("parking", T::Int, 0), SampleField("guard", T::Int, 0)});
}

std::vector<TFieldDef> RegnCottageFields() {
  using T = TFieldType;
  // pl_s takes the house area and pl the land, in the order GenerateRegnCottage streams them.
  return Join(PlaceFields(), {SampleField("obtp_id", T::Int), SampleField("obtp_name", T::Text),
                              SampleField("pl_s", T::Float), SampleField("pl", T::Float),
                              SampleField("gas", T::Int, 0), SampleField("water", T::Int, 0),
                              SampleField("heat", T::Int, 0), SampleField("sewer", T::Int, 0),
                              SampleField("electro", T::Int, 0), SampleField("guard", T::Int, 0)});
}

int GenerateRegnCommre(const QString& file, quint32 seed) {
  TGenerator g(seed);
  static const QStringList kinds = {QStringLiteral("Офис"), QStringLiteral("Магазин"),
                                    QStringLiteral("Склад")};
  static const QStringList notes = {QStringLiteral("Отдельный вход"), QStringLiteral("Первая линия"),
                                    QStringLiteral("Рядом остановка"),
                                    QStringLiteral("Охраняемая территория"), QStringLiteral("Свежий ремонт")};
  const std::vector<TAdvertPlace> places = AdvertPlaces(kCountCommre);
  std::vector<QVariantList> rows;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // 1 office, 2 shop, 3 warehouse; 1 rent, 2 sale.
    const int obtp = g.Uniform(1, 3);
    const int optp = g.Chance(0.55) ? 1 : 2;
    const double sq = obtp == 3 ? g.Uniform(150, 3000) : obtp == 2 ? g.Uniform(25, 400) : g.Uniform(12, 800);
    // For example, a warehouse outside a place costs 30000 * 0.35 = 10500 a metre, and a shop in a
    // place 45000 * 1.3 = 58500.
    const double perMetre = (places[i].Place > 0 ? 45000 : 30000) * (obtp == 3   ? 0.35
                                                                     : obtp == 2 ? 1.3
                                                                                 : 1.0);
    // Sales in roubles; a rent is a month's, near one percent of the price.
    const double price = optp == 2 ? sq * perMetre : sq * perMetre * 0.009;
    QVariantList row = PlaceValues(places[i]);
    // These eight values follow the middle part of RegnCommreFields one for one; kinds is indexed
    // from 0, hence obtp - 1.
    row << optp << (optp == 1 ? QStringLiteral("Аренда") : QStringLiteral("Продажа")) << obtp
        << kinds[obtp - 1] << QString::number(g.Uniform(1, 120)) << sq
        << (g.Chance(obtp == 3 ? 0.7 : 0.35) ? 1 : 0) << (g.Chance(0.45) ? 1 : 0);
    // Rounded to thousands, but not below 5000: a 12 metre office let outside a place comes to
    // 3240, rounds to 3000 and is raised to 5000.
    row << g.Tail(int(std::max(5000.0, std::round(price / 1000) * 1000)), notes);
    rows.push_back(row);
  }
  return Write(file, RegnCommreFields(), rows, kRegnCommreFirstId);
}

int GenerateRegnCottage(const QString& file, quint32 seed) {
  TGenerator g(seed);
  static const QStringList kinds = {QStringLiteral("Дом"), QStringLiteral("Коттедж"), QStringLiteral("Дача"),
                                    QStringLiteral("Участок")};
  static const QStringList notes = {QStringLiteral("Рядом лес"), QStringLiteral("Река в 5 минутах"),
                                    QStringLiteral("Баня"), QStringLiteral("Круглогодичный подъезд"),
                                    QStringLiteral("Плодовый сад")};
  const std::vector<TAdvertPlace> places = AdvertPlaces(kCountCottage);
  std::vector<QVariantList> rows;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // 1 house, 2 cottage, 3 summer house, 4 plot without a house.
    const int obtp = g.Uniform(1, 4);
    const double land = g.Uniform(4, 60);
    // A plot has no house, so its house area is null and not 0.
    const QVariant house = obtp == 4 ? QVariant()
                                     : QVariant(double(obtp == 2   ? g.Uniform(120, 500)
                                                       : obtp == 3 ? g.Uniform(20, 90)
                                                                   : g.Uniform(50, 250)));
    // Keeps heating and sewerage at 0 for a bare plot, while gas, water and electricity are still
    // drawn for it.
    const bool built = obtp != 4;
    // A cottage of 200 metres on 10 units of land costs 600000 + 9000000 = 9600000; a plot costs
    // its land alone.
    const double price = land * 60000 + (built ? house.toDouble() * (obtp == 2 ? 45000 : 25000) : 0);
    QVariantList row = PlaceValues(places[i]);
    row << obtp << kinds[obtp - 1] << house << land << (g.Chance(0.5) ? 1 : 0) << (g.Chance(0.6) ? 1 : 0)
        << (built && g.Chance(0.55) ? 1 : 0) << (built && g.Chance(0.4) ? 1 : 0) << (g.Chance(0.85) ? 1 : 0)
        << (g.Chance(0.25) ? 1 : 0);
    // Rounded to ten thousands, halves upwards: 765000 becomes 770000. The least price is 4 *
    // 60000 = 240000, so no lower limit is needed here.
    row << g.Tail(int(std::round(price / 10000) * 10000), notes);
    rows.push_back(row);
  }
  return Write(file, RegnCottageFields(), rows, kRegnCottageFirstId);
}
