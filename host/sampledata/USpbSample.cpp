/*
 * Builds the sample tables of St Petersburg from one list of districts: three dictionaries and a
 * table of random flat adverts. An advert stores ids, not names, and both generators work out
 * those ids separately by walking SpbDistricts() in the same order, so nothing is read back from
 * the dictionary files. The dictionaries on disk therefore have to come from the same list as the
 * adverts, or the ids point at other records. The data folder is joined to the file names as it
 * stands, so it has to end with a slash.
 */
#include "USpbSample.h"

#include "USampleTables.h"

#include "USampleData.h"
#include "datalayer/UTableFile.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <random>

namespace {

// The writers and the presence checks share these names, so a table renamed here is still found
// after it is generated.
const QString kSpbFlats = QStringLiteral("spb_habit.zeb");
const QString kSpbRgn = QStringLiteral("dic_spb_rgn.zeb");
const QString kSpbMetro = QStringLiteral("dic_spb_metro.zeb");
const QString kSpbStreet = QStringLiteral("dic_spb_street.zeb");

// Roubles for one unit, times 10000, as the shared currency table keeps them.
constexpr int kUsdRate = 923456;

// An advert's note joins one to three of these. The draw takes its range from the list's size, so
// phrases can be added freely, but a changed size also changes what a given seed produces.
const QStringList kNotes = {QStringLiteral("Свободная продажа"),
                            QStringLiteral("Альтернатива"),
                            QStringLiteral("Евроремонт"),
                            QStringLiteral("Требует ремонта"),
                            QStringLiteral("Окна во двор"),
                            QStringLiteral("Вид на Неву"),
                            QStringLiteral("Парадная после ремонта"),
                            QStringLiteral("Высокие потолки"),
                            QStringLiteral("Рядом парк"),
                            QStringLiteral("Исторический центр"),
                            QStringLiteral("Документы готовы"),
                            QStringLiteral("Ипотека возможна")};
// Used only for adverts whose seller is not the owner; the others leave that field empty.
const QStringList kAgencies = {QStringLiteral("АН «Невский простор»"),
                               QStringLiteral("АН «Петроградская сторона»"), QStringLiteral("АН «Адмирал»"),
                               QStringLiteral("Частный риелтор")};

}  // namespace

// The order of this list is the numbering of the dictionaries: a district, station or street
// inserted in the middle shifts the ids of those after it, and dictionaries and adverts then have
// to be generated again together. Each district needs at least one station and one street, because
// the generator draws an index from 0 to size - 1. A street that runs through two districts, such
// as "Московский пр-т", is listed in both and becomes two records with different rgn_id. The list
// is built on the first call and the reference stays valid afterwards.
const std::vector<TSpbDistrict>& SpbDistricts() {
  static const std::vector<TSpbDistrict> districts = {
      {QStringLiteral("Адмиралтейский"),
       240000,
       {QStringLiteral("Адмиралтейская"), QStringLiteral("Садовая"), QStringLiteral("Сенная площадь"),
        QStringLiteral("Спасская"), QStringLiteral("Технологический институт"), QStringLiteral("Балтийская")},
       {QStringLiteral("ул. Садовая"), QStringLiteral("наб. реки Фонтанки"),
        QStringLiteral("Вознесенский пр-т"), QStringLiteral("Московский пр-т"),
        QStringLiteral("ул. Большая Морская"), QStringLiteral("Измайловский пр-т"),
        QStringLiteral("ул. Декабристов"), QStringLiteral("Лермонтовский пр-т")}},
      {QStringLiteral("Василеостровский"),
       230000,
       {QStringLiteral("Василеостровская"), QStringLiteral("Приморская")},
       {QStringLiteral("Средний пр-т В. О."), QStringLiteral("Большой пр-т В. О."),
        QStringLiteral("Малый пр-т В. О."), QStringLiteral("ул. Кораблестроителей"),
        QStringLiteral("ул. Наличная"), QStringLiteral("ул. Беринга"), QStringLiteral("наб. Макарова")}},
      {QStringLiteral("Выборгский"),
       180000,
       {QStringLiteral("Парнас"), QStringLiteral("Проспект Просвещения"), QStringLiteral("Озерки"),
        QStringLiteral("Удельная"), QStringLiteral("Выборгская"), QStringLiteral("Лесная")},
       {QStringLiteral("пр-т Энгельса"), QStringLiteral("пр-т Просвещения"),
        QStringLiteral("ул. Композиторов"), QStringLiteral("Выборгское ш."),
        QStringLiteral("пр-т Художников"), QStringLiteral("ул. Сантьяго-де-Куба"),
        QStringLiteral("пр-т Луначарского")}},
      {QStringLiteral("Калининский"),
       170000,
       {QStringLiteral("Площадь Мужества"), QStringLiteral("Политехническая"),
        QStringLiteral("Академическая"), QStringLiteral("Гражданский проспект")},
       {QStringLiteral("Гражданский пр-т"), QStringLiteral("пр-т Науки"),
        QStringLiteral("Светлановский пр-т"), QStringLiteral("Тихорецкий пр-т"),
        QStringLiteral("пр-т Непокорённых"), QStringLiteral("Кондратьевский пр-т"),
        QStringLiteral("Пискарёвский пр-т"), QStringLiteral("ул. Бутлерова")}},
      {QStringLiteral("Кировский"),
       170000,
       {QStringLiteral("Нарвская"), QStringLiteral("Кировский завод"), QStringLiteral("Автово"),
        QStringLiteral("Ленинский проспект"), QStringLiteral("Проспект Ветеранов")},
       {QStringLiteral("пр-т Стачек"), QStringLiteral("ул. Зайцева"), QStringLiteral("Ленинский пр-т"),
        QStringLiteral("пр-т Народного Ополчения"), QStringLiteral("ул. Автовская"),
        QStringLiteral("бул. Новаторов"), QStringLiteral("ул. Краснопутиловская")}},
      {QStringLiteral("Красногвардейский"),
       170000,
       {QStringLiteral("Новочеркасская"), QStringLiteral("Ладожская")},
       {QStringLiteral("Заневский пр-т"), QStringLiteral("Среднеохтинский пр-т"),
        QStringLiteral("пр-т Энтузиастов"), QStringLiteral("Индустриальный пр-т"),
        QStringLiteral("ш. Революции"), QStringLiteral("Малоохтинский пр-т"), QStringLiteral("ул. Коммуны")}},
      {QStringLiteral("Московский"),
       210000,
       {QStringLiteral("Электросила"), QStringLiteral("Парк Победы"), QStringLiteral("Московская"),
        QStringLiteral("Звёздная"), QStringLiteral("Московские ворота")},
       {QStringLiteral("Московский пр-т"), QStringLiteral("ул. Типанова"), QStringLiteral("ул. Ленсовета"),
        QStringLiteral("ул. Звёздная"), QStringLiteral("пр-т Юрия Гагарина"), QStringLiteral("ул. Гастелло"),
        QStringLiteral("Новоизмайловский пр-т"), QStringLiteral("ул. Кузнецовская")}},
      {QStringLiteral("Невский"),
       160000,
       {QStringLiteral("Елизаровская"), QStringLiteral("Ломоносовская"), QStringLiteral("Пролетарская"),
        QStringLiteral("Обухово"), QStringLiteral("Рыбацкое"), QStringLiteral("Улица Дыбенко"),
        QStringLiteral("Проспект Большевиков")},
       {QStringLiteral("пр-т Обуховской Обороны"), QStringLiteral("ул. Дыбенко"),
        QStringLiteral("пр-т Большевиков"), QStringLiteral("ул. Коллонтай"),
        QStringLiteral("Дальневосточный пр-т"), QStringLiteral("ул. Подвойского"),
        QStringLiteral("Октябрьская наб."), QStringLiteral("ул. Бабушкина")}},
      {QStringLiteral("Петроградский"),
       280000,
       {QStringLiteral("Горьковская"), QStringLiteral("Петроградская"), QStringLiteral("Чкаловская"),
        QStringLiteral("Спортивная"), QStringLiteral("Крестовский остров")},
       {QStringLiteral("Каменноостровский пр-т"), QStringLiteral("Большой пр-т П. С."),
        QStringLiteral("ул. Ленина"), QStringLiteral("Чкаловский пр-т"),
        QStringLiteral("ул. Большая Зеленина"), QStringLiteral("Кронверкский пр-т"),
        QStringLiteral("ул. Профессора Попова")}},
      {QStringLiteral("Приморский"),
       190000,
       {QStringLiteral("Чёрная речка"), QStringLiteral("Пионерская"), QStringLiteral("Старая Деревня"),
        QStringLiteral("Комендантский проспект"), QStringLiteral("Беговая")},
       {QStringLiteral("Комендантский пр-т"), QStringLiteral("Богатырский пр-т"),
        QStringLiteral("Коломяжский пр-т"), QStringLiteral("ул. Савушкина"),
        QStringLiteral("Приморский пр-т"), QStringLiteral("пр-т Испытателей"),
        QStringLiteral("ул. Байконурская"), QStringLiteral("ул. Оптиков")}},
      {QStringLiteral("Фрунзенский"),
       165000,
       {QStringLiteral("Купчино"), QStringLiteral("Бухарестская"), QStringLiteral("Международная"),
        QStringLiteral("Проспект Славы"), QStringLiteral("Волковская"), QStringLiteral("Дунайская")},
       {QStringLiteral("ул. Бухарестская"), QStringLiteral("пр-т Славы"), QStringLiteral("ул. Белы Куна"),
        QStringLiteral("Загребский бул."), QStringLiteral("ул. Ярослава Гашека"),
        QStringLiteral("Будапештская ул."), QStringLiteral("Дунайский пр-т"), QStringLiteral("ул. Турку")}},
      {QStringLiteral("Центральный"),
       260000,
       {QStringLiteral("Невский проспект"), QStringLiteral("Гостиный двор"), QStringLiteral("Маяковская"),
        QStringLiteral("Площадь Восстания"), QStringLiteral("Чернышевская"),
        QStringLiteral("Площадь Александра Невского"), QStringLiteral("Владимирская"),
        QStringLiteral("Достоевская"), QStringLiteral("Лиговский проспект"), QStringLiteral("Звенигородская"),
        QStringLiteral("Пушкинская")},
       {QStringLiteral("Невский пр-т"), QStringLiteral("Литейный пр-т"), QStringLiteral("ул. Рубинштейна"),
        QStringLiteral("ул. Марата"), QStringLiteral("Суворовский пр-т"), QStringLiteral("ул. Жуковского"),
        QStringLiteral("ул. Восстания"), QStringLiteral("Лиговский пр-т"), QStringLiteral("ул. Кирочная"),
        QStringLiteral("ул. Гороховая")}},
  };
  return districts;
}

void GenerateSpbDictionaries(const QString& data) {
  std::vector<QVariantList> rgn, metro, streets;
  for (const TSpbDistrict& d : SpbDistricts()) {
    // The district is added before its stations and streets, so the size of rgn is already its
    // number counted from 1: the first district gives its stations rgn_id 1, the second 2.
    rgn.push_back({d.Name, QString(), 1});
    for (const QString& m : d.Metro) metro.push_back({m, int(rgn.size())});
    for (const QString& s : d.Streets) streets.push_back({s, int(rgn.size())});
  }
  using T = TFieldType;
  // The order of the fields here has to match the order of the values pushed above. The temporary
  // pointer from FreshTable lives to the end of the statement, long enough for the filling.
  FillTable(*FreshTable(data + kSpbRgn, {SampleField("name", T::Text), SampleField("short_name", T::Text),
                                         SampleField("area_id", T::Int)}),
            rgn);
  FillTable(*FreshTable(data + kSpbMetro, {SampleField("name", T::Text), SampleField("rgn_id", T::Int)}),
            metro);
  FillTable(*FreshTable(data + kSpbStreet, {SampleField("name", T::Text), SampleField("rgn_id", T::Int)}),
            streets);
}

// Draws the adverts one by one inside the callback of InsertMany, so no list of them is held in
// memory. The seed fixes the random draws, but the two dates are counted back from the current
// time and move with each run. An added, removed or reordered draw changes the adverts that follow
// it for the same seed.
int GenerateSpbFlats(const QString& file, int count, quint32 seed,
                     const std::function<void(int, int)>& progress) {
  // The fields of the Moscow table: the page's views and conditions read the same names.
  const std::vector<TFieldDef> defs = MoscowFlatFields();
  auto table = FreshTable(file, defs);
  std::mt19937 rng(seed);
  // The three helpers share one generator by reference, and both ends of the integer range can
  // come up.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

  const auto& districts = SpbDistricts();
  std::vector<std::pair<int, int>> firstIds;  // (first metro id, first street id) of each district
  int metroId = 0, streetId = 0;
  for (const TSpbDistrict& d : districts) {
    // Takes the running totals before this district's own stations and streets are added. The
    // first district has 6 stations and 8 streets, so it starts at (1, 1) and the second at (7,
    // 9); with 2 stations and 7 streets there, the third starts at (9, 16).
    firstIds.emplace_back(metroId + 1, streetId + 1);
    metroId += int(d.Metro.size());
    streetId += int(d.Streets.size());
  }
  // Read once, so that the ages of all adverts are measured from the same moment.
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;

  const std::vector<int> fields = FieldIndexes(*table, defs);
  int done = 0;
  TSampleProgress meter(QStringLiteral("Создание примеров объявлений Санкт-Петербурга..."), count, progress);
  const int written = table->InsertMany(
      fields,
      [&](TRecordValues& v) {
        // Returning false ends the insertion. The test comes before any draw, so a count of 0
        // writes no advert.
        if (done == count) return false;
        const int district = uniform(0, int(districts.size()) - 1);
        const TSpbDistrict& d = districts[std::size_t(district)];
        // The station and the street come from the drawn district's own range of ids, which keeps
        // the three references of an advert consistent. In the second district the station is 7 or
        // 8.
        const int metro = firstIds[std::size_t(district)].first + uniform(0, int(d.Metro.size()) - 1);
        const int street = firstIds[std::size_t(district)].second + uniform(0, int(d.Streets.size()) - 1);
        const int walk = uniform(2, 25);
        // The second draw is made only for a walk above 15, so type 2 is about half of those long
        // walks and a short one is type 1.
        const int walkType = walk > 15 && chance(0.5) ? 2 : 1;
        const bool room = chance(0.12);  // the city's communal flats offer many rooms
        // The absolute value folds negative draws back and the cut to an integer favours small
        // flats: a draw of 0.4 gives 1 room, -1.2 gives 2, and 4.6 would give 5, which is also the
        // upper limit.
        const int rooms =
            room ? 1 : std::min(5, 1 + int(std::abs(std::normal_distribution<double>(0.9, 0.9)(rng))));
        // A single room belongs to a flat of at least two, which the draw from 1 to tlrmqt - 1 in
        // the row below relies on: with 1 here its range would be empty.
        const int tlrmqt = room ? uniform(2, 6) : rooms;
        // Repeated heights are weights: 5 and 9 floors come up twice as often as each of the
        // others. The index below is drawn from 0 to 9, so it has to follow the length of this
        // array.
        static const int heights[] = {4, 5, 5, 6, 9, 9, 12, 16, 18, 25};
        const int bldht = heights[uniform(0, 9)];
        const int bldflr = uniform(1, bldht);
        // The type follows from the height: the four entries up to 6 floors give type 1 and the
        // two from 18 up give type 3. The rest split 70 to 30 between types 2 and 4, so about 28%
        // of adverts are type 2 and 12% type 4.
        const int bldtp = bldht <= 6    ? 1
                          : bldht >= 18 ? 3
                          : chance(0.7) ? 2
                                        : 4;  // brick, panel, monolith, block
        // A one-room flat comes to 31 to 46 square metres and a two-room one to 44 to 66, before
        // rounding to a tenth.
        double sqtl = room ? real(12, 26) : 18.0 + rooms * real(13, 20) + real(0, 8);
        sqtl = std::round(sqtl * 10) / 10;
        const double sqkt = std::round(real(6, rooms > 2 ? 15 : 11) * 10) / 10;
        // For a single room the living area is the whole area offered, and the kitchen drawn above
        // is left out of the row.
        const double sqlf = room ? sqtl : std::round(sqtl * real(0.52, 0.66) * 10) / 10;
        // The factor for the walk falls from 1.10 at 2 to 0.87 at 25 and is exactly 1 at 12. So 50
        // square metres at 180000, with a walk of 12, a middle floor, no type 3 and a spread of 1,
        // cost 9000000. The largest possible result is near 50 million, which fits the int it is
        // converted to in the row.
        double price = sqtl * d.PricePerMetre * (1.12 - walk * 0.01) * (bldtp == 3 ? 1.12 : 1.0) *
                       (bldflr == 1 || bldflr == bldht ? 0.93 : 1.0) * real(0.85, 1.15) * (room ? 0.8 : 1.0);
        int unit = 1;
        if (chance(0.1)) {
          unit = 2;
          // Multiplying by 10000 undoes the scale of the rate: 9000000 roubles become about 97460,
          // rounded to whole thousands as 97000.
          price = std::round(price * 10000 / kUsdRate / 1000) * 1000;
        } else {
          // Rouble prices are rounded to ten thousand.
          price = std::round(price / 10000) * 10000;
        }
        // A few sellers name no price: the page greys such a price cell.
        const bool priced = !chance(0.02);
        // Up to 180 whole days back and then up to a day less one second, so the date is not later
        // than now.
        const std::int32_t crdt = now - uniform(0, 180) * kDay - uniform(0, kDay - 1);
        // An advert cannot be updated before it was created: one created 10 days ago with an
        // update drawn at 30 days ago gets its creation time for both.
        const std::int32_t updt = std::max(crdt, now - uniform(0, 50) * kDay - uniform(0, kDay - 1));
        // The chained draws give state 1 to 90% of adverts, 4 to 5%, 3 to 3% and 2 to the
        // remaining 2%.
        const int act = chance(0.9) ? 1 : chance(0.5) ? 4 : chance(0.6) ? 3 : 2;
        const bool owner = chance(0.35);
        // The ranges start at 100 and 10, so each group has its full number of digits without
        // padding.
        QString phones = QStringLiteral("+7 (812) %1-%2-%3")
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
        for (int k = uniform(1, 3); k > 0; --k) note << kNotes[uniform(0, int(kNotes.size()) - 1)];
        // The same phrase may be drawn twice; it is kept once, so the note can be shorter than the
        // number drawn.
        note.removeDuplicates();
        QString addr = QString::number(uniform(1, 150));
        if (chance(0.2)) addr += QStringLiteral("к%1").arg(uniform(1, 4));

        // The values are matched to the fields by position alone, so this list has to follow
        // MoscowFlatFields() value for value; a field added there needs its value at the same
        // place here. District, station and street are ids counted from 1, hence district + 1. An
        // empty QVariant leaves its field without a value, as for a missing price, the agency of
        // an owner or the kitchen of a single room. Draws in a braced list run from left to right,
        // so moving a line changes the results for a seed.
        const QVariantList row = {
            room ? 2 : 1,
            1,
            district + 1,
            metro,
            walk,
            walkType,
            street,
            addr,
            priced ? QVariant(int(price)) : QVariant(),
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
            chance(0.8) ? 1 : 0,
            uniform(1, 2),
            phones,
            crdt,
            updt,
            act,
            chance(0.05) ? 1 : 0,
            QVariant(),
            0,
            note.join(QStringLiteral(". ")).toUtf8(),
            0,
            0,
            0,
            QVariant(),
            owner ? QVariant() : QVariant(kAgencies[uniform(0, int(kAgencies.size()) - 1)]),
            owner ? 1 : 0,
            chance(0.9) ? 0 : uniform(1, 5),
            chance(0.4) ? 1 : 0,
            chance(0.15) ? 1 : 0,
            chance(0.6) ? 1 : 0};
        PutRow(v, row);
        // Counted before it is reported, so the first advert is told as 1 and the last as the
        // whole count.
        meter.Tell(++done);
        return true;
      },
      kSpbFlatsFirstId);
  return meter.Finish(written);
}

void GenerateSpbSampleData(const QString& data, int count, quint32 seed,
                           const std::function<void(int, int)>& progress) {
  // An error thrown while the dictionaries are written stops the run before the old adverts are
  // replaced.
  GenerateSpbDictionaries(data);
  GenerateSpbFlats(data + kSpbFlats, count, seed, progress);
}

// Looks only at whether the files exist; one that is empty or holds older ids counts as present.
bool SpbDictionariesPresent(const QString& data) {
  for (const QString& f : {kSpbRgn, kSpbMetro, kSpbStreet})
    if (!QFile::exists(data + f)) return false;
  return true;
}

// Asks for the adverts as well, so a folder with only the dictionaries passes the check above but
// not this one.
bool SpbSampleDataPresent(const QString& data) {
  for (const QString& f : {kSpbFlats, kSpbRgn, kSpbMetro, kSpbStreet})
    if (!QFile::exists(data + f)) return false;
  return true;
}
