/*
 * Fills three sample tables: Kaliningrad flats with prices, the same kind of flats without prices,
 * and regional new buildings. A generator builds a table from its field list, seeds a random
 * source of its own and hands InsertMany a callback that fills one record per call and returns
 * false when there is nothing left to add. The values in a row are matched to the fields by
 * position alone, so a field list and the row written for it have to change together. The choice
 * lists further down give the ids drawn for the rows: an id is a position in its list, counted
 * from 1. Dates are counted back from the current time, so equal seeds still give different dates
 * on different days.
 */
#include "UKlgdNovaSample.h"

#include "USampleTables.h"

#include "UGeoSample.h"
#include "USampleData.h"
#include "datalayer/UTableFile.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDateTime>
#include <QFile>
#include <QVariantList>

#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace {

const QString kKlgdHabit = QStringLiteral("klgd_habit.zeb");
const QString kKlgdHabitNoPrc = QStringLiteral("klgd_habit_noprc.zeb");
const QString kRegnNova = QStringLiteral("regn_nova.zeb");

// Values of "prcunit_id"; the price written beside them is in that unit.
constexpr int kUnitRur = 1, kUnitUsd = 2;
// Comes to 92.3456 roubles for a dollar.
constexpr double kRurPerUsd = 923456.0 / 10000.0;  // the shared rates
constexpr int kDay = 86400;

// The 17 fields before AdvertStateFields and the single one after it fix the order of the values
// in GenerateKlgdFlats. A field added here needs its value at the same place there, or the values
// after it land in the wrong columns.
std::vector<TFieldDef> KlgdFields() {
  using T = TFieldType;
  return JoinFields(
      {{SampleField("aptp_id", T::Int, 1), SampleField("rgn_id", T::Int), SampleField("street_id", T::Int),
        SampleField("bldaddr", T::Text), SampleField("prc", T::Int), SampleField("prcunit_id", T::Int),
        SampleField("tlrmqt", T::Int), SampleField("sqtl", T::Float), SampleField("sqlf", T::Float),
        SampleField("sqkt", T::Float), SampleField("bldflr", T::Int), SampleField("bldht", T::Int),
        SampleField("bldtp_id", T::Int), SampleField("heat_id", T::Int), SampleField("balcony", T::Int, 0),
        SampleField("phone_line", T::Int, 0), SampleField("san_id", T::Int)},
       AdvertStateFields(),
       {SampleField("mortgage", T::Int, 0)}});
}

// Same order as the row in GenerateRegnNova. The fields ending in "_id" from "decor_id" to
// "wc_id", and "bldtp_id", hold positions in the lists of RegnNovaChoices, whose keys leave the
// "_id" off.
std::vector<TFieldDef> NovaFields() {
  using T = TFieldType;
  return {SampleField("region_id", T::Int),
          SampleField("area_id", T::Int),
          SampleField("area_path", T::Text),
          SampleField("street_name", T::Text),
          SampleField("bldaddr", T::Text),
          SampleField("builder", T::Text),
          SampleField("bldtp_id", T::Int),
          SampleField("entrance_count", T::Int),
          SampleField("bldht", T::Int),
          SampleField("lift_count", T::Int),
          SampleField("decor_id", T::Int),
          SampleField("wall_id", T::Int),
          SampleField("floor_id", T::Int),
          SampleField("window_id", T::Int),
          SampleField("door_id", T::Int),
          SampleField("stove_id", T::Int),
          SampleField("wc_id", T::Int),
          SampleField("tlrmqt", T::Int),
          SampleField("sqtl", T::Float),
          SampleField("prc", T::Int),
          SampleField("prcunit_id", T::Int, kUnitRur),
          SampleField("phones", T::Text),
          SampleField("crdt", T::Int),
          SampleField("updt", T::Int),
          SampleField("act_id", T::Int, 1),
          SampleField("is_spec_tariff", T::Int, 0),
          SampleField("cm_fmt", T::Bin),
          SampleField("dead", T::Int, 0),
          SampleField("archive", T::Int, 0),
          SampleField("is_owner", T::Int, 0),
          SampleField("photo_count", T::Int, 0)};
}

const QStringList kKlgdNotes = {QStringLiteral("Рядом парк"),     QStringLiteral("Евроремонт"),
                                QStringLiteral("Чистая продажа"), QStringLiteral("Немецкий дом"),
                                QStringLiteral("Окна во двор"),   QStringLiteral("Рядом школа"),
                                QStringLiteral("Срочно"),         QStringLiteral("Возможна ипотека")};
const QStringList kKlgdAgencies = {QStringLiteral("«Янтарный дом»"),
                                   QStringLiteral("«Балтийская недвижимость»"),
                                   QStringLiteral("«Кёнигсберг-Риэлт»")};
const QStringList kNovaStreets = {QStringLiteral("Строителей ул."), QStringLiteral("Молодёжная ул."),
                                  QStringLiteral("Солнечная ул."), QStringLiteral("Парковая ул."),
                                  QStringLiteral("Новая ул.")};
const QStringList kBuilders = {QStringLiteral("«СтройИнвест»"), QStringLiteral("«Новый город»"),
                               QStringLiteral("«Регион-Девелопмент»"), QStringLiteral("«ДомСтрой»"),
                               QStringLiteral("«Жилкомплекс»")};

// One engine serves all the draws of a table, so adding, removing or moving a draw changes the
// values after it even with the same seed. The standard fixes the engine's numbers but not how the
// distributions use them, so another standard library may give other data for the same seed.
class TRandom {
 public:
  explicit TRandom(quint32 seed) : Rng(seed) {}
  // Both ends can be drawn; lo must not be above hi.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(Rng) < p; }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(Rng); }
  template <class T>
  const T& Pick(const QList<T>& list) {
    // The list must not be empty, as the range would then run from 0 to -1. The result is a
    // reference into the list and lives no longer than the list does.
    return list[Uniform(0, int(list.size()) - 1)];
  }

 private:
  std::mt19937 Rng;
};

// WithPrices decides two things: whether price and unit are written or left null, and which first
// id the table gets. The price is drawn either way, so leaving it out does not shift the draws
// that follow.
int GenerateKlgdFlats(const QString& file, int count, quint32 seed, bool withPrices,
                      const std::function<void(int, int)>& progress) {
  const std::vector<TFieldDef> defs = KlgdFields();
  auto table = FreshTable(file, defs);
  TRandom r(seed);
  const TGeoSample& geo = SampleGeography();
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  // Roubles per square metre in each district: the centre dearest.
  const int perMetre[] = {95000, 88000, 82000, 118000};
  int done = 0;
  TSampleProgress meter(QStringLiteral("Создание примеров объявлений Калининграда..."), count, progress);
  const int written = table->InsertMany(
      FieldIndexes(*table, defs),
      [&](TRecordValues& v) {
        // Tested before anything is drawn, so a count of 0 gives an empty table.
        if (done == count) return false;
        const TGeoSampleKlgd& street =
            geo.KlgdStreets[std::size_t(r.Uniform(0, int(geo.KlgdStreets.size()) - 1))];
        const int rooms = r.Uniform(1, 5);
        // The list is a temporary and Pick returns a reference into it, so the number has to be
        // copied here; a reference kept past this statement would dangle.
        const int bldht = r.Pick(QList<int>{3, 4, 5, 9, 10, 12, 16});
        const int bldflr = r.Uniform(1, bldht);
        // Multiplying by 10, rounding and dividing again keeps one decimal: 3 rooms at 15.27 give
        // 18 + 45.81 = 63.81, stored as 63.8.
        const double sqtl = std::round((18 + rooms * r.Real(12, 20)) * 10) / 10;
        const double sqkt = std::round(r.Real(5, 14) * 10) / 10;
        // Living area is the total less the kitchen and 4 to 12 metres for the rest, but at least
        // 10. The smallest flat needs that floor: 30 - 14 - 12 would leave 4.
        const double sqlf = std::round(std::max(10.0, sqtl - sqkt - r.Real(4, 12)) * 10) / 10;
        // District ids count from 1, so district 4 takes the last price, 118000. The remainder
        // keeps the index inside the table if there are more districts: a fifth would use the
        // first price again.
        double price = sqtl * perMetre[std::size_t(street.RgnId - 1) % 4] * r.Real(0.8, 1.2);
        int unit = kUnitRur;
        if (r.Chance(0.15)) {
          unit = kUnitUsd;
          // Dollar prices are rounded to hundreds: 5,700,000 roubles / 92.3456 is about 61,724.65,
          // stored as 61,700.
          price = std::round(price / kRurPerUsd / 100) * 100;
        } else {
          // Rouble prices are rounded to ten thousands: 5,704,000 becomes 5,700,000.
          price = std::round(price / 10000) * 10000;
        }
        const std::int32_t crdt = now - r.Uniform(0, 120) * kDay - r.Uniform(0, kDay - 1);
        // The later of the two times is taken, so an advert is not updated before it was created:
        // one created 10 days ago with an update drawn at 40 days gets its creation time.
        const std::int32_t updt = std::max(crdt, now - r.Uniform(0, 50) * kDay - r.Uniform(0, kDay - 1));
        const bool owner = r.Chance(0.25);
        QStringList note;
        // The same note can be drawn twice; removing duplicates then leaves one to three different
        // ones.
        for (int k = r.Uniform(1, 3); k > 0; --k) note << r.Pick(kKlgdNotes);
        note.removeDuplicates();
        // The chances apply one after another to what is left: 90% get 1, half of the remaining
        // 10% get 4 (5%), 60% of the last 5% get 3 (3%), and 2% get 2.
        const int act = r.Chance(0.9) ? 1 : r.Chance(0.5) ? 4 : r.Chance(0.6) ? 3 : 2;
        // A null QVariant marks a value the advert does not give. The values from the phone number
        // down to the one before the last belong to AdvertStateFields; the last is "mortgage". An
        // owner's advert carries no agency, and an agency's advert has the owner flag at 0.
        PutRow(v, {1,
                   street.RgnId,
                   street.Id,
                   QString::number(r.Uniform(1, 120)),
                   withPrices ? QVariant(int(price)) : QVariant(),
                   withPrices ? QVariant(unit) : QVariant(),
                   rooms,
                   sqtl,
                   r.Chance(0.05) ? QVariant() : QVariant(sqlf),
                   r.Chance(0.05) ? QVariant() : QVariant(sqkt),
                   bldflr,
                   bldht,
                   r.Chance(0.04) ? QVariant() : QVariant(r.Uniform(1, 4)),
                   r.Chance(0.04) ? QVariant() : QVariant(r.Uniform(1, int(KlgdHeatKinds().size()))),
                   r.Chance(0.5) ? 1 : 0,
                   r.Chance(0.6) ? 1 : 0,
                   r.Uniform(1, 2),
                   QStringLiteral("+7 4012 %1-%2-%3")
                       .arg(r.Uniform(10, 99))
                       .arg(r.Uniform(10, 99))
                       .arg(r.Uniform(10, 99)),
                   crdt,
                   updt,
                   act,
                   r.Chance(0.05) ? 1 : 0,
                   QVariant(),
                   0,
                   note.join(QStringLiteral(". ")).toUtf8(),
                   0,
                   0,
                   0,
                   QVariant(),
                   owner ? QVariant() : QVariant(r.Pick(kKlgdAgencies)),
                   owner ? 1 : 0,
                   0,
                   r.Chance(0.3) ? 1 : 0});
        // This step is what ends the insertion: the test at the top of the callback waits for done
        // to reach count.
        meter.Tell(++done);
        return true;
      },
      withPrices ? kKlgdFlatsFirstId : kKlgdNoPrcFirstId);
  return meter.Finish(written);
}

// The path of an area from the top of the tree: its ancestors' ids and its own, joined by "-".
QString AreaPath(const std::vector<TGeoSampleArea>& tree, int id) {
  QStringList ids;
  // Relies on the area with id N standing at index N - 1, and on a parent id of 0 at the top,
  // which ends the climb. Prepending turns the climb round: area 7 under 3 under 1 gives "1-3-7".
  for (int up = id; up > 0; up = tree[std::size_t(up - 1)].ParentId) ids.prepend(QString::number(up));
  return ids.join(u'-');
}

// Takes no count: the number of adverts is the sum of Count over the areas that have no areas
// below them.
int GenerateRegnNova(const QString& file, quint32 seed) {
  const std::vector<TFieldDef> defs = NovaFields();
  auto table = FreshTable(file, defs);
  TRandom r(seed);
  const std::vector<TGeoSampleArea>& tree = SampleGeography().RegnAreas;
  // The places: areas of the tree without areas below them, each with its adverts.
  std::vector<const TGeoSampleArea*> places;
  // Used as a set: an id is present when some area names it as its parent, and the stored value is
  // not read.
  std::map<int, bool> parents;
  for (const TGeoSampleArea& a : tree) parents[a.ParentId] = true;
  // An area with children adds nothing, even if its own Count is above 0. One without children is
  // added Count times, so a Count of 3 gives three adverts in a row. The pointers lead into the
  // tree, which must stay unchanged while they are in use.
  for (const TGeoSampleArea& a : tree)
    for (int k = 0; !parents.count(a.Id) && k < a.Count; ++k) places.push_back(&a);
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  std::size_t next = 0;
  TLogJob job(252, QStringLiteral("Создание примеров объявлений новостроек..."), 100);
  const int written = table->InsertMany(
      FieldIndexes(*table, defs),
      [&](TRecordValues& v) {
        if (next == places.size()) return false;
        // The cursor moves on here, before the row is built, so each call takes the next place.
        const TGeoSampleArea& place = *places[next++];
        const QString path = AreaPath(tree, place.Id);
        // The region is the second id in the path, below the top of the tree: "1-3-7" gives 3. A
        // path of one id has no second part, and the region becomes 0.
        const int region = path.split(u'-').value(1).toInt();
        const int bldht = r.Uniform(3, 25);
        const int rooms = r.Uniform(1, 4);
        const double sqtl = std::round((22 + rooms * r.Real(13, 21)) * 10) / 10;
        const std::int32_t crdt = now - r.Uniform(0, 120) * kDay - r.Uniform(0, kDay - 1);
        const std::int32_t updt = std::max(crdt, now - r.Uniform(0, 50) * kDay - r.Uniform(0, kDay - 1));
        // Draws from 1 to the size of the list, so a list that grows widens the range by itself;
        // one time in twenty the value stays null. A name that RegnNovaChoices does not know
        // throws out of the insertion.
        auto choice = [&](const char* field) {
          return r.Chance(0.05) ? QVariant() : QVariant(r.Uniform(1, int(RegnNovaChoices(field).size())));
        };
        // The path is stored with a closing dash, "1-3-7-", so that a search for the prefix "1-3-"
        // does not also match area 30. Buildings of up to 5 storeys get 0 lifts, higher ones 1 to
        // 4. The price is area times 45,000 to 90,000 roubles, rounded to ten thousands.
        PutRow(v, {region,
                   place.Id,
                   path + u'-',
                   r.Pick(kNovaStreets),
                   QString::number(r.Uniform(1, 40)),
                   r.Pick(kBuilders),
                   choice("bldtp"),
                   r.Uniform(1, 6),
                   bldht,
                   bldht > 5 ? QVariant(r.Uniform(1, 4)) : QVariant(0),
                   choice("decor"),
                   choice("wall"),
                   choice("floor"),
                   choice("window"),
                   choice("door"),
                   choice("stove"),
                   choice("wc"),
                   rooms,
                   sqtl,
                   int(std::round(sqtl * r.Real(45000, 90000) / 10000) * 10000),
                   kUnitRur,
                   QStringLiteral("+7 %1 %2-%3-%4")
                       .arg(r.Uniform(800, 999))
                       .arg(r.Uniform(100, 999))
                       .arg(r.Uniform(10, 99))
                       .arg(r.Uniform(10, 99)),
                   crdt,
                   updt,
                   1,
                   r.Chance(0.05) ? 1 : 0,
                   QStringLiteral("Сдача дома в %1 году").arg(r.Uniform(2026, 2029)).toUtf8(),
                   0,
                   0,
                   0,
                   0});
        return true;
      },
      kRegnNovaFirstId);
  job.Finish(lmtSuccess, QStringLiteral("Создано объявлений: %1").arg(written));
  return written;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. New kinds belong at the end: one put in the middle would change the meaning of ids
// already stored.
const QStringList& KlgdHeatKinds() {
  static const QStringList kinds = {QStringLiteral("Центральное"), QStringLiteral("Газовый котёл"),
                                    QStringLiteral("Электрическое"), QStringLiteral("Печное")};
  return kinds;
}

const QStringList& RegnNovaChoices(const char* field) {
  // The keys are std::string, so a name is found by its text and not by the address of the pointer
  // passed in.
  static const std::map<std::string, QStringList> choices = {
      {"bldtp",
       {QStringLiteral("Кирпичный"), QStringLiteral("Панельный"), QStringLiteral("Монолитный"),
        QStringLiteral("Блочный")}},
      {"decor", {QStringLiteral("Без отделки"), QStringLiteral("Черновая"), QStringLiteral("Чистовая")}},
      {"wall",
       {QStringLiteral("Кирпич"), QStringLiteral("Панель"), QStringLiteral("Монолит"),
        QStringLiteral("Газобетон")}},
      {"floor", {QStringLiteral("Стяжка"), QStringLiteral("Ламинат"), QStringLiteral("Линолеум")}},
      {"window", {QStringLiteral("Пластиковые"), QStringLiteral("Деревянные")}},
      {"door", {QStringLiteral("Металлическая"), QStringLiteral("Деревянная")}},
      {"stove", {QStringLiteral("Электрическая"), QStringLiteral("Газовая")}},
      {"wc", {QStringLiteral("Раздельный"), QStringLiteral("Совмещённый")}},
  };
  // The search makes a std::string from field, so field must not be null.
  const auto found = choices.find(field);
  // An unknown name is an error instead of an empty list, which a caller could not draw from.
  if (found == choices.end())
    throw EVymError(QStringLiteral("Нет такого выбора: %1").arg(QLatin1String(field)));
  return found->second;
}

// Each table gets a seed of its own, so changing one count leaves the random draws of the other
// tables as they were. Progress is passed on for the priced flats alone. The file names are
// appended to Data as it stands, so Data has to end with a separator.
void GenerateKlgdNovaSampleData(const QString& data, int count, int noPrcCount, quint32 seed,
                                const std::function<void(int, int)>& progress) {
  GenerateKlgdFlats(data + kKlgdHabit, count, seed, true, progress);
  GenerateKlgdFlats(data + kKlgdHabitNoPrc, noPrcCount, seed + 1, false, {});
  GenerateRegnNova(data + kRegnNova, seed + 2);
}

// One absent file is enough for false. It tests existence and does not open the tables.
bool KlgdNovaSampleDataPresent(const QString& data) {
  for (const QString& f : {kKlgdHabit, kKlgdHabitNoPrc, kRegnNova})
    if (!QFile::exists(data + f)) return false;
  return true;
}
