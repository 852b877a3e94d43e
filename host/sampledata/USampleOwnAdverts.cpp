/*
 * Writes small tables of the user's own adverts, one generator per market. Each of them collects
 * an advert as a map from field name to value, then lays the values out in the order of the
 * table's field list, so a field left unset goes in as an empty QVariant. The first three
 * generators do this by themselves, while the last four share Fields for the columns, TFlatDraw
 * for the common flat data and Write for the output. The target table is created afresh, so a
 * caller that wants to keep the user's adverts has to check for the file first, as
 * GenerateSampleData does.
 */
#include "USampleOwnAdverts.h"

#include "UGeoSample.h"
#include "USampleTables.h"

#include <random>

namespace {
// Counts of the editors' lists, whose ids the dictionaries share.
constexpr int kMoscowStations = 124, kMoscowStreets = 143, kMoscowFirstTown = 10, kMoscowTowns = 18;
// Town ids run on from the first one: 101 to 106 here, and 10 to 27 for Moscow. The draws below
// are bounded by these constants, so they have to change together with the dictionaries, or
// adverts would name ids with no entry.
constexpr int kSpbStations = 64, kSpbStreets = 93, kSpbFirstTown = 101, kSpbTowns = 6;
}  // namespace

// The order of the pushes is the order of the columns. GenerateOwnAdverts walks this same list to
// build its rows, so a field added here needs no other change and stays empty until a value is set
// under its exact name.
std::vector<TFieldDef> OwnAdvertFields() {
  using T = TFieldType;
  std::vector<TFieldDef> fields;
  for (const char* name :
       {"aptp_id",   "area_id",  "tlrmqt",     "slrmqt",     "rgn_id",   "farval",   "fartp_id",
        "street_id", "bldflr",   "bldht",      "bldtp_id",   "bldel_id", "bldtr_id", "sqtl",
        "sqlf",      "sqkt",     "fltbl_id",   "fltph_id",   "fltlv_id", "fltfr_id", "fltov_id",
        "fltin_id",  "fltst_id", "ipoteka_id", "prcunit_id", "act_id"})
    fields.push_back(SampleField(name, T::Int));
  // The price is the one Float among the numbers; the areas are whole numbers because they are
  // kept in tenths of a square metre.
  fields.push_back(SampleField("prc", T::Float));
  for (const char* name :
       {"street", "bldaddr", "sqdl", "cm", "phones", "broker_ruid", "agency", "photos", "user_memo"})
    fields.push_back(SampleField(name, T::Text));
  fields.push_back(SampleField("archive", T::Int, 0));
  fields.push_back(SampleField("mark_for_publication", T::Int, 0));
  // No generator here sets this field, so it stays empty in the sample adverts, unlike the three
  // flags around it, which are written as 0.
  fields.push_back(SampleField("for_publication", T::Int));
  fields.push_back(SampleField("dead", T::Int, 0));
  return fields;
}

// Draws happen in statement order from one engine, so inserting a draw changes the rest of the
// table for a given seed. Adverts with index 3, 10, 17 and so on go without phones, which makes 6
// of 40.
void GenerateOwnAdverts(const QString& file, int count, quint32 seed) {
  const std::vector<TFieldDef> fields = OwnAdvertFields();
  std::mt19937 random(seed);
  const auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const QStringList notes = {QStringLiteral("Свободная продажа"), QStringLiteral("Альтернатива"),
                             QStringLiteral("Хороший ремонт"), QStringLiteral("Окна во двор"),
                             QStringLiteral("Рядом метро")};
  std::vector<QVariantList> rows;
  for (int i = 0; i < count; ++i) {
    // One advert in five, on average, is a room, and one in six lies in the region. The two are
    // drawn separately, so a room in the region can occur.
    const bool room = in(0, 4) == 0;
    const bool region = in(0, 5) == 0;
    const int rooms = in(1, 4);
    // The height is drawn first because it is the upper bound for the flat's floor below.
    const int floors = in(5, 25);
    QMap<QString, QVariant> v;
    v[QStringLiteral("aptp_id")] = room ? 2 : 1;
    v[QStringLiteral("area_id")] = region ? 2 : 1;
    // A room is sold out of a flat with one room more than drawn, so the flat has at least 2 rooms
    // and the single room offered is not the whole of it.
    v[QStringLiteral("tlrmqt")] = room ? rooms + 1 : rooms;
    if (room) v[QStringLiteral("slrmqt")] = 1;
    // Both numbers are drawn even for the region, where the street goes unused, so the choice of
    // region does not shift the draws that follow.
    const int station = in(1, 40);
    const int street = in(1, 200);
    // In the region the id is a town, and the street is typed in.
    if (region) {
      // The remainder folds the station number into the town ids: station 20 gives 10 + 20 % 18 =
      // 12, and 18 gives the first town, 10.
      v[QStringLiteral("rgn_id")] = kMoscowFirstTown + station % kMoscowTowns;
      v[QStringLiteral("street")] = QStringLiteral("Советская");
    } else {
      v[QStringLiteral("rgn_id")] = station;
      // Ids start at 1, hence the shift before and after the remainder: 143 stays 143, 144 becomes
      // 1 and 150 becomes 7.
      v[QStringLiteral("street_id")] = (street - 1) % kMoscowStreets + 1;
    }
    v[QStringLiteral("bldflr")] = in(1, floors);
    v[QStringLiteral("bldht")] = floors;
    // In tenths of a square metre: two rooms give 360 to 560, that is 36 to 56 square metres.
    v[QStringLiteral("sqtl")] = rooms * 180 + in(0, 200);
    v[QStringLiteral("sqlf")] = room ? 120 + in(0, 80) : rooms * 120 + in(0, 100);
    v[QStringLiteral("sqkt")] = 60 + in(0, 60);
    v[QStringLiteral("prcunit_id")] = 1;
    // About one advert in ten gets state 3, the rest state 1.
    v[QStringLiteral("act_id")] = in(0, 9) == 0 ? 3 : 1;
    // The price does not depend on the area or the number of rooms, only on whether a room or a
    // whole flat is sold.
    v[QStringLiteral("prc")] = double(room ? in(1500, 4000) : in(5000, 30000));
    v[QStringLiteral("bldaddr")] = QString::number(in(1, 120));
    v[QStringLiteral("cm")] = notes[in(0, int(notes.size()) - 1)];
    // Every seventh advert lacks its phones: the page shows it as incomplete.
    if (i % 7 != 3)
      v[QStringLiteral("phones")] =
          QStringLiteral("(495) %1-%2-%3").arg(in(100, 999)).arg(in(10, 99)).arg(in(10, 99));
    v[QStringLiteral("archive")] = 0;
    v[QStringLiteral("mark_for_publication")] = 0;
    v[QStringLiteral("dead")] = 0;
    QVariantList row;
    // A lookup by name, so the order of the assignments above does not matter. A key that is not
    // in the field list is dropped without any error, which makes a misspelt name show up only as
    // an empty column.
    for (const TFieldDef& f : fields) row << v.value(f.Name);
    rows.push_back(row);
  }
  FillTable(*FreshTable(file, fields), rows);
}

// The two cities have different layouts: Moscow has road_id and to_mkad near the front, while St
// Petersburg has area_id after the price instead. The same flag must be used for the fields and
// for the values, as GenerateOwnCottages does.
std::vector<TFieldDef> OwnCottageFields(bool spb) {
  using T = TFieldType;
  std::vector<TFieldDef> fields;
  fields.push_back(SampleField("optp_id", T::Int));
  fields.push_back(SampleField("obtp_id", T::Int));
  if (!spb) {
    fields.push_back(SampleField("road_id", T::Int));
    fields.push_back(SampleField("to_mkad", T::Int));
  }
  fields.push_back(SampleField("rgn_id", T::Int));
  fields.push_back(SampleField("rgn_name", T::Text));
  fields.push_back(SampleField("pl", T::Int));
  fields.push_back(SampleField("pl_s", T::Float));
  for (const char* name :
       {"electro", "gas", "water", "heat", "sewer", "guard", "pmg", "prcunit_id", "act_id", "prc"})
    fields.push_back(SampleField(name, T::Int));
  if (spb) fields.push_back(SampleField("area_id", T::Int));
  for (const char* name : {"cm", "phones", "broker_ruid", "photos", "user_memo"})
    fields.push_back(SampleField(name, T::Text));
  fields.push_back(SampleField("archive", T::Int, 0));
  fields.push_back(SampleField("mark_for_publication", T::Int, 0));
  fields.push_back(SampleField("for_publication", T::Int));
  fields.push_back(SampleField("dead", T::Int, 0));
  return fields;
}

void GenerateOwnCottages(const QString& file, int count, quint32 seed, bool spb) {
  const std::vector<TFieldDef> fields = OwnCottageFields(spb);
  std::mt19937 random(seed);
  const auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // The settlements of the editors' lists, by their ids there.
  const QStringList towns = spb ? QStringList{QStringLiteral("Васкелово"), QStringLiteral("Всеволожск"),
                                              QStringLiteral("Зеленогорск"), QStringLiteral("Комарово")}
                                : QStringList{QStringLiteral("Барвиха"), QStringLiteral("Жуковка"),
                                              QStringLiteral("Ильинское"), QStringLiteral("Истра")};
  const QStringList notes = {QStringLiteral("Лес рядом"), QStringLiteral("Берег реки"),
                             QStringLiteral("Круглогодичный подъезд"), QStringLiteral("Баня на участке")};
  std::vector<QVariantList> rows;
  for (int i = 0; i < count; ++i) {
    // One index serves both the id and the name of the settlement, so the two fields of an advert
    // agree.
    const int town = in(0, int(towns.size()) - 1);
    QMap<QString, QVariant> v;
    // For sale: the host's country-house pages are pages of sales.
    v[QStringLiteral("optp_id")] = 2;
    v[QStringLiteral("obtp_id")] = in(1, 6);
    if (!spb) {
      v[QStringLiteral("road_id")] = in(1, 23);
      v[QStringLiteral("to_mkad")] = in(5, 90);
    }
    // The index counts from 0 and the ids from 1, so the four settlements are 1 to 4. Reordering
    // the list above would pair names with the wrong ids.
    v[QStringLiteral("rgn_id")] = town + 1;
    v[QStringLiteral("rgn_name")] = towns[town];
    v[QStringLiteral("pl")] = in(80, 400);
    v[QStringLiteral("pl_s")] = double(in(6, 40));
    // Seven fields of the same kind, each drawn separately as 1 or 2. The names must match those
    // in OwnCottageFields.
    for (const char* name : {"electro", "gas", "water", "heat", "sewer", "guard", "pmg"})
      v[QString::fromLatin1(name)] = in(1, 2);
    v[QStringLiteral("prcunit_id")] = 1;
    v[QStringLiteral("act_id")] = 1;
    // The price is in single units, from 4000000 to 90000999, which still fits an int.
    v[QStringLiteral("prc")] = in(4000, 90000) * 1000 + in(0, 999);
    // Set for St Petersburg only, since the Moscow layout has no such column.
    if (spb) v[QStringLiteral("area_id")] = 2;
    v[QStringLiteral("cm")] = notes[in(0, int(notes.size()) - 1)];
    v[QStringLiteral("phones")] = QStringLiteral("%1 %2-%3-%4")
                                      .arg(spb ? QStringLiteral("(812)") : QStringLiteral("(495)"))
                                      .arg(in(100, 999))
                                      .arg(in(10, 99))
                                      .arg(in(10, 99));
    v[QStringLiteral("archive")] = 0;
    v[QStringLiteral("mark_for_publication")] = 0;
    v[QStringLiteral("dead")] = 0;
    QVariantList row;
    for (const TFieldDef& f : fields) row << v.value(f.Name);
    rows.push_back(row);
  }
  FillTable(*FreshTable(file, fields), rows);
}

// The area base does two jobs: it is the area id of the city, with the next id for its region, and
// the value 1 selects Moscow's towns and phone code. Any other value is treated as St Petersburg.
void GenerateOwnCommreAdverts(const QString& file, int count, int areaBase, quint32 seed) {
  using T = TFieldType;
  std::vector<TFieldDef> fields;
  for (const char* name : {"optp_id", "obtp_id", "area_id", "rgn_id", "str_id", "min_sq", "max_sq",
                           "parking_id", "guard_id", "prcunit_id", "act_id"})
    fields.push_back(SampleField(name, T::Int));
  fields.push_back(SampleField("prc", T::Float));
  for (const char* name :
       {"str_text", "bldaddr", "cm", "phones", "broker_ruid", "agency", "photos", "user_memo"})
    fields.push_back(SampleField(name, T::Text));
  fields.push_back(SampleField("archive", T::Int, 0));
  fields.push_back(SampleField("mark_for_publication", T::Int, 0));
  fields.push_back(SampleField("for_publication", T::Int));
  fields.push_back(SampleField("dead", T::Int, 0));
  std::mt19937 random(seed);
  const auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const QStringList notes = {QStringLiteral("Отдельный вход"), QStringLiteral("Первая линия"),
                             QStringLiteral("Высокие потолки"), QStringLiteral("Под банк")};
  std::vector<QVariantList> rows;
  for (int i = 0; i < count; ++i) {
    // Sale and place follow from the index and are not drawn, so a short table still shows each
    // combination: 0 is a sale in the city, 1 a let in the city, 2 a sale in the region and 3 a
    // let in the region. Eight adverts hold each of them twice.
    const bool sale = i % 2 == 0;
    const bool region = i % 4 >= 2;
    QMap<QString, QVariant> v;
    // A sale is 1 and a let is 2 here, whereas the country-house table marks a sale with 2. The
    // ids of the two tables are not interchangeable.
    v[QStringLiteral("optp_id")] = sale ? 1 : 2;
    v[QStringLiteral("obtp_id")] = in(1, 8);
    v[QStringLiteral("area_id")] = areaBase + (region ? 1 : 0);
    // The town comes from the index too. With a base of 1, adverts 2 and 3 get towns 12 and 13;
    // with a base of 5 they get 103 and 104.
    if (region) {
      // A town of the region, by the editor's list; its street is typed in.
      v[QStringLiteral("rgn_id")] =
          areaBase == 1 ? kMoscowFirstTown + i % kMoscowTowns : kSpbFirstTown + i % kSpbTowns;
      v[QStringLiteral("str_text")] = QStringLiteral("Заводская");
    } else {
      v[QStringLiteral("rgn_id")] = in(1, 30);
      v[QStringLiteral("str_id")] = in(1, 80);
    }
    const int sq = in(30, 900);
    v[QStringLiteral("min_sq")] = sq * 10;
    // The upper area is the lower one plus a margin that may be 0, so it is not below the minimum.
    // An area of 45 with a margin of 30 is stored as 450 and 750.
    v[QStringLiteral("max_sq")] = (sq + in(0, 200)) * 10;
    v[QStringLiteral("parking_id")] = in(1, 2);
    v[QStringLiteral("guard_id")] = in(1, 2);
    v[QStringLiteral("prcunit_id")] = 1;
    v[QStringLiteral("act_id")] = 1;
    // A sale in units (typed in thousands), a let in units a month.
    v[QStringLiteral("prc")] = sale ? double(in(5000, 400000)) * 1000 : double(in(20000, 900000));
    v[QStringLiteral("bldaddr")] = QString::number(in(1, 120));
    v[QStringLiteral("cm")] = notes[in(0, int(notes.size()) - 1)];
    v[QStringLiteral("phones")] =
        QStringLiteral("8-%1-%2-%3").arg(areaBase == 1 ? 495 : 812).arg(in(100, 999)).arg(in(1000, 9999));
    v[QStringLiteral("archive")] = 0;
    v[QStringLiteral("mark_for_publication")] = 0;
    v[QStringLiteral("dead")] = 0;
    QVariantList row;
    for (const TFieldDef& f : fields) row << v.value(f.Name);
    rows.push_back(row);
  }
  FillTable(*FreshTable(file, fields), rows);
}

namespace {
using TRow = QMap<QString, QVariant>;

// Columns come out grouped by type and not in the order of the editor's form: whole numbers, then
// floats, then texts, then the four state fields. The caller must not list those four itself, or
// they would appear twice.
std::vector<TFieldDef> Fields(std::initializer_list<const char*> ints,
                              std::initializer_list<const char*> floats,
                              std::initializer_list<const char*> texts) {
  using T = TFieldType;
  std::vector<TFieldDef> fields;
  for (const char* name : ints) fields.push_back(SampleField(name, T::Int));
  for (const char* name : floats) fields.push_back(SampleField(name, T::Float));
  for (const char* name : texts) fields.push_back(SampleField(name, T::Text));
  fields.push_back(SampleField("archive", T::Int, 0));
  fields.push_back(SampleField("mark_for_publication", T::Int, 0));
  fields.push_back(SampleField("for_publication", T::Int));
  fields.push_back(SampleField("dead", T::Int, 0));
  return fields;
}

// Turns adverts into rows for the generators below. It takes each advert as a copy, so the state
// flags can be added without touching the caller's list; a value the caller gave for one of those
// flags is overwritten.
void Write(const QString& file, const std::vector<TFieldDef>& fields, const std::vector<TRow>& adverts) {
  std::vector<QVariantList> rows;
  for (TRow v : adverts) {
    v[QStringLiteral("archive")] = 0;
    v[QStringLiteral("mark_for_publication")] = 0;
    v[QStringLiteral("dead")] = 0;
    QVariantList row;
    for (const TFieldDef& f : fields) row << v.value(f.Name);
    rows.push_back(row);
  }
  FillTable(*FreshTable(file, fields), rows);
}

// A flat's rooms, floors and areas (tenths of a square metre), its price and phones.
class TFlatDraw {
 public:
  // The object owns the only engine of a generator, so the draws made by Flat and those the caller
  // makes through In form one sequence. Passing a copy around would repeat the same numbers.
  explicit TFlatDraw(quint32 seed) : Random(seed) {}
  int In(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
  // Returns only what the flat tables have in common. The place, the price and the note are left
  // to the caller, because their ids and ranges differ by market.
  TRow Flat(bool room, const QString& phoneCode) {
    TRow v;
    const int rooms = In(1, 4);
    const int floors = In(5, 25);
    v[QStringLiteral("aptp_id")] = room ? 2 : 1;
    // With 3 rooms drawn, a flat has 3 and a room belongs to a flat of 4, with slrmqt set to 1.
    // For a whole flat slrmqt is left unset.
    v[QStringLiteral("tlrmqt")] = room ? rooms + 1 : rooms;
    if (room) v[QStringLiteral("slrmqt")] = 1;
    v[QStringLiteral("bldflr")] = In(1, floors);
    v[QStringLiteral("bldht")] = floors;
    v[QStringLiteral("bldtp_id")] = In(1, 4);
    v[QStringLiteral("sqtl")] = rooms * 180 + In(0, 200);
    // A room has 12 to 20 square metres of living area; a flat has 12 for each room and up to 10
    // more.
    v[QStringLiteral("sqlf")] = room ? 120 + In(0, 80) : rooms * 120 + In(0, 100);
    v[QStringLiteral("sqkt")] = 60 + In(0, 60);
    v[QStringLiteral("prcunit_id")] = 1;
    v[QStringLiteral("act_id")] = 1;
    v[QStringLiteral("bldaddr")] = QString::number(In(1, 120));
    v[QStringLiteral("phones")] =
        QStringLiteral("(%1) %2-%3-%4").arg(phoneCode).arg(In(100, 999)).arg(In(10, 99)).arg(In(10, 99));
    return v;
  }

 private:
  std::mt19937 Random;
};

}  // namespace

// New-building adverts are whole flats in the city. The geo fields are part of the layout but get
// no values here.
void GenerateOwnNovaAdverts(const QString& file, int count, quint32 seed) {
  const auto fields =
      Fields({"area_id",      "tlrmqt",       "rgn_id",     "farval",       "fartp_id",      "street_id",
              "bldflr",       "bldht",        "bldtp_id",   "bldel_id",     "sqtl",          "sqlf",
              "sqkt",         "fltbl_id",     "fltph_id",   "fltlv_id",     "fltfr_id",      "fltov_id",
              "fltin_id",     "fltst_id",     "ipoteka_id", "prcunit_id",   "act_id",        "building_id",
              "decor_id",     "parking",      "prc_sq",     "geo_okrug_id", "geo_region_id", "geo_area_id",
              "geo_place_id", "geo_street_id"},
             {"prc"},
             {"street", "bldaddr", "cm", "phones", "broker_ruid", "agency", "photos", "user_memo",
              "geo_street_text"});
  TFlatDraw draw(seed);
  const QStringList notes = {QStringLiteral("Сдача в этом году"), QStringLiteral("Рядом парк"),
                             QStringLiteral("Подземный паркинг"), QStringLiteral("Без комиссии")};
  std::vector<TRow> adverts;
  for (int i = 0; i < count; ++i) {
    TRow v = draw.Flat(false, QStringLiteral("495"));
    // This layout has no such column. Write would skip the key anyway, since it looks up only the
    // names in the field list.
    v.remove(QStringLiteral("aptp_id"));
    v[QStringLiteral("area_id")] = 1;
    v[QStringLiteral("rgn_id")] = draw.In(1, kMoscowStations);
    v[QStringLiteral("street_id")] = draw.In(1, kMoscowStreets);
    v[QStringLiteral("building_id")] = draw.In(1, 4);
    v[QStringLiteral("decor_id")] = draw.In(1, 3);
    v[QStringLiteral("parking")] = draw.In(1, 2);
    // Drawn in thousands, so the price of a metre is a round figure from 180000 to 450000.
    const int perMetre = draw.In(180, 450) * 1000;
    v[QStringLiteral("prc_sq")] = perMetre;
    // The area is in tenths, so dividing by 10 gives the full price and by 1000 turns it into
    // thousands. 300000 a metre and an area of 455 give 300000 * 455 / 10 / 1000 = 13650. The
    // divisions are whole-number ones and drop the remainder.
    v[QStringLiteral("prc")] = double(std::int64_t(perMetre) * v[QStringLiteral("sqtl")].toInt() / 10 / 1000);
    v[QStringLiteral("cm")] = notes[draw.In(0, int(notes.size()) - 1)];
    adverts.push_back(v);
  }
  Write(file, fields, adverts);
}

void GenerateOwnRentals(const QString& file, int count, quint32 seed) {
  const auto fields = Fields(
      {"aptp_id",          "area_id",  "tlrmqt",    "slrmqt",
       "rgn_id",           "farval",   "fartp_id",  "street_id",
       "bldflr",           "bldht",    "bldtp_id",  "bldel_id",
       "bldtr_id",         "sqtl",     "sqlf",      "sqkt",
       "fltbl_id",         "fltph_id", "fltlv_id",  "fltfr_id",
       "fltov_id",         "fltin_id", "fltst_id",  "ipoteka_id",
       "prcunit_id",       "act_id",   "fltfnt_id", "commission_agency",
       "commission_client"},
      {"prc"}, {"street", "bldaddr", "sqdl", "cm", "phones", "broker_ruid", "agency", "photos", "user_memo"});
  TFlatDraw draw(seed);
  const QStringList notes = {QStringLiteral("Можно с детьми"), QStringLiteral("На длительный срок"),
                             QStringLiteral("Без животных"), QStringLiteral("Есть стиральная машина")};
  std::vector<TRow> adverts;
  for (int i = 0; i < count; ++i) {
    // Every fourth advert lies in the region and every third is a room, so both meet first at
    // index 11. With the usual 8 adverts, the region gets indexes 3 and 7 and the rooms are 2 and
    // 5.
    const bool region = i % 4 == 3;
    TRow v = draw.Flat(i % 3 == 2, QStringLiteral("495"));
    v[QStringLiteral("area_id")] = region ? 2 : 1;
    if (region) {
      // Gives towns 10 to 27. A town advert carries its street as text, a city advert as a
      // dictionary id, and the other field of the two stays empty.
      v[QStringLiteral("rgn_id")] = kMoscowFirstTown + draw.In(0, kMoscowTowns - 1);
      v[QStringLiteral("street")] = QStringLiteral("Центральная");
    } else {
      v[QStringLiteral("rgn_id")] = draw.In(1, kMoscowStations);
      v[QStringLiteral("street_id")] = draw.In(1, kMoscowStreets);
    }
    v[QStringLiteral("fltfnt_id")] = draw.In(1, 3);
    // A month's rent in units.
    v[QStringLiteral("prc")] = double(draw.In(25, 150) * 1000);
    // The same share for all adverts; commission_client is left empty.
    v[QStringLiteral("commission_agency")] = 50;
    v[QStringLiteral("cm")] = notes[draw.In(0, int(notes.size()) - 1)];
    adverts.push_back(v);
  }
  Write(file, fields, adverts);
}

void GenerateOwnSpbFlats(const QString& file, int count, quint32 seed) {
  const auto fields = Fields(
      {"aptp_id",   "area_id",  "tlrmqt",     "slrmqt",     "rgn_id",   "farval",   "fartp_id",
       "street_id", "bldflr",   "bldht",      "bldtp_id",   "bldel_id", "bldtr_id", "sqtl",
       "sqlf",      "sqkt",     "fltbl_id",   "fltph_id",   "fltlv_id", "fltfr_id", "fltov_id",
       "fltin_id",  "fltst_id", "ipoteka_id", "prcunit_id", "act_id"},
      {"prc"}, {"street", "bldaddr", "sqdl", "cm", "phones", "broker_ruid", "agency", "photos", "user_memo"});
  TFlatDraw draw(seed);
  const QStringList notes = {QStringLiteral("Вид на Неву"), QStringLiteral("Парадная после ремонта"),
                             QStringLiteral("Высокие потолки"), QStringLiteral("Рядом метро")};
  std::vector<TRow> adverts;
  for (int i = 0; i < count; ++i) {
    const bool region = i % 4 == 3;
    // Kept in a variable because it decides both the shape of the flat and the price range further
    // down.
    const bool room = i % 3 == 2;
    TRow v = draw.Flat(room, QStringLiteral("812"));
    v[QStringLiteral("area_id")] = region ? 2 : 1;
    if (region) {
      v[QStringLiteral("rgn_id")] = kSpbFirstTown + draw.In(0, kSpbTowns - 1);
      v[QStringLiteral("street")] = QStringLiteral("Ленина");
    } else {
      // In the city rgn_id holds a station id from 1 to 64, and in the region a town id from 101
      // to 106, so area_id is needed to tell which list it refers to.
      v[QStringLiteral("rgn_id")] = draw.In(1, kSpbStations);
      v[QStringLiteral("street_id")] = draw.In(1, kSpbStreets);
    }
    // The ranges do not meet: the dearest room, 5000, stays below the cheapest flat, 6000.
    v[QStringLiteral("prc")] = double(room ? draw.In(2000, 5000) : draw.In(6000, 40000));
    v[QStringLiteral("cm")] = notes[draw.In(0, int(notes.size()) - 1)];
    adverts.push_back(v);
  }
  Write(file, fields, adverts);
}

// Addresses come from the shared sample geography and not from the counts at the top of the file.
// The row stores both the id and the name of each level, from okrug down to street.
void GenerateOwnRegnFlats(const QString& file, int count, quint32 seed) {
  const auto fields =
      Fields({"aptp_id",      "tlrmqt",       "slrmqt",   "bldflr",       "bldht",         "bldtp_id",
              "bldel_id",     "bldtr_id",     "sqtl",     "sqlf",         "sqkt",          "fltbl_id",
              "fltph_id",     "fltlv_id",     "fltfr_id", "fltov_id",     "fltin_id",      "fltst_id",
              "ipoteka_id",   "prcunit_id",   "act_id",   "geo_okrug_id", "geo_region_id", "geo_area_id",
              "geo_place_id", "geo_street_id"},
             {"prc"},
             {"bldaddr", "sqdl", "cm", "phones", "broker_ruid", "agency", "photos", "user_memo",
              "geo_okrug_name", "geo_region_name", "geo_area_name", "geo_place_name", "geo_street_name"});
  // Towns of the regions with a street of their own; the capitals' regions have pages of their own.
  const TGeoSample& geo = SampleGeography();
  // Searches a level from its start and returns an empty string when the id is not there, so a gap
  // in the geography gives an empty name and does not stop the generation.
  const auto nameOf = [](const std::vector<TGeoSampleItem>& level, int id) {
    for (const TGeoSampleItem& item : level)
      if (item.Id == id) return item.Name;
    return QString();
  };
  // The pairs point into the geography's own lists, so those must not change while the adverts are
  // being made.
  std::vector<std::pair<const TGeoSampleItem*, const TGeoSampleItem*>> addresses;
  for (const TGeoSampleItem& street : geo.Streets) {
    if (street.CountryId != 140 || street.Region == 50 || street.Region == 78 || street.Area < 0) continue;
    // A street is usable only if its place is found. A place is entered once for each of its
    // streets, so towns with more streets are drawn more often.
    for (const TGeoSampleItem& place : geo.Places)
      if (place.Id == street.Place) addresses.emplace_back(&place, &street);
  }
  TFlatDraw draw(seed);
  const QStringList notes = {QStringLiteral("Центр города"), QStringLiteral("Новый дом"),
                             QStringLiteral("Рядом школа"), QStringLiteral("Тихий район")};
  std::vector<TRow> adverts;
  // The second condition covers a geography with no fitting street: the draw below would then have
  // the range 0 to -1. The table is still written, with no rows.
  for (int i = 0; i < count && !addresses.empty(); ++i) {
    TRow v = draw.Flat(i % 3 == 2, QStringLiteral("861"));
    const auto& [place, street] = addresses[std::size_t(draw.In(0, int(addresses.size()) - 1))];
    // Builds both field names from the level, so "region" fills geo_region_id and geo_region_name.
    // The level names have to match the columns listed above, or Write leaves the values out.
    const auto set = [&](const char* level, int id, const QString& name) {
      v[QStringLiteral("geo_%1_id").arg(QLatin1String(level))] = id;
      v[QStringLiteral("geo_%1_name").arg(QLatin1String(level))] = name;
    };
    set("okrug", place->Okrug, nameOf(geo.Okrugs, place->Okrug));
    set("region", place->Region, nameOf(geo.Regions, place->Region));
    set("area", place->Area, nameOf(geo.Areas, place->Area));
    set("place", place->Id, place->Name);
    set("street", street->Id, street->Name);
    v[QStringLiteral("prc")] = double(draw.In(1500, 9000));
    v[QStringLiteral("cm")] = notes[draw.In(0, int(notes.size()) - 1)];
    adverts.push_back(v);
  }
  Write(file, fields, adverts);
}
