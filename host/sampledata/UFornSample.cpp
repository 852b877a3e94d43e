/*
 * Generates sample tables of property adverts abroad: three dictionaries (countries, regions,
 * object types) and one table of random adverts that refer to them. Ids are not read back from the
 * files; dictionaries and adverts both count positions in FornCountries() and FornObjectTypes()
 * from 1, so the two lists are the shared source and their order matters. GenerateFornSampleData
 * writes everything, and FornSampleDataPresent tells whether all four files exist. File names are
 * appended directly to the data path, so it must end with a separator.
 */
#include "UFornSample.h"

#include "USampleTables.h"

#include "datalayer/UTableFile.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>
#include <QVariantList>

#include <cmath>
#include <random>

namespace {

const QString kFornRe = QStringLiteral("forn_re.zeb");
const QString kFornCountry = QStringLiteral("dic_forn_country.zeb");
const QString kFornRgn = QStringLiteral("dic_forn_rgn.zeb");
const QString kFornObtp = QStringLiteral("dic_forn_obtp.zeb");

// Ids of the shared currency table.
constexpr int kUnitUsd = 2, kUnitEur = 3;
// Dollars for one euro, as the shared rates give it.
constexpr double kUsdPerEur = 1012345.0 / 923456.0;

// The order is a contract with the row built in GenerateFornAdverts, which lists its values by
// position. A field added, moved or removed here needs the same change there.
std::vector<TFieldDef> FornFields() {
  using T = TFieldType;
  return JoinFields(
      {{SampleField("country_id", T::Int), SampleField("rgn_id", T::Int), SampleField("town", T::Text),
        SampleField("obtp_id", T::Int), SampleField("optp_id", T::Int), SampleField("prc", T::Int),
        SampleField("prcunit_id", T::Int, kUnitEur), SampleField("tlrmqt", T::Int),
        SampleField("sqtl", T::Float), SampleField("bldflr", T::Int), SampleField("bldht", T::Int)},
       AdvertStateFields(),
       {SampleField("mortgage", T::Int, 0), SampleField("nova", T::Int, 0)}});
}

const QStringList kNotes = {QStringLiteral("Вид на море"),      QStringLiteral("Первая линия"),
                            QStringLiteral("Бассейн"),          QStringLiteral("Охраняемый комплекс"),
                            QStringLiteral("Рядом пляж"),       QStringLiteral("Гараж"),
                            QStringLiteral("С мебелью"),        QStringLiteral("Терраса"),
                            QStringLiteral("Помощь с ВНЖ"),     QStringLiteral("Сад"),
                            QStringLiteral("Документы готовы"), QStringLiteral("Горнолыжный курорт рядом")};
const QStringList kAgencies = {QStringLiteral("«Дом у моря»"), QStringLiteral("«Европа-Недвижимость»"),
                               QStringLiteral("«Вилла Сервис»"), QStringLiteral("«Адриатика»")};

}  // namespace

// Built once and kept for the life of the program, so the advert generator can hold pointers into
// it. The number of each region is its price per square metre in euros.
const std::vector<TFornCountry>& FornCountries() {
  auto r = [](const char* name, int price, std::initializer_list<const char*> towns) {
    TFornRegion region{QString::fromUtf8(name), price, {}};
    for (const char* t : towns) region.Towns << QString::fromUtf8(t);
    return region;
  };
  // The regions' order gives their ids; the search table lists them the same way.
  static const std::vector<TFornCountry> countries = {
      {QStringLiteral("Испания"),
       QStringLiteral("+34"),
       {r("Коста-Брава", 2600, {"Льорет-де-Мар", "Тосса-де-Мар", "Бланес"}),
        r("Коста-дель-Соль", 3100, {"Марбелья", "Малага", "Эстепона"}),
        r("Коста-Бланка", 2100, {"Аликанте", "Торревьеха", "Бенидорм"}),
        r("Балеарские острова", 4200, {"Пальма", "Ибица"})}},
      {QStringLiteral("Болгария"),
       QStringLiteral("+359"),
       {r("Солнечный берег", 900, {"Несебр", "Святой Влас"}), r("Варна", 1000, {"Варна", "Золотые пески"}),
        r("Банско", 700, {"Банско", "Разлог"})}},
      {QStringLiteral("Черногория"),
       QStringLiteral("+382"),
       {r("Будва", 2400, {"Будва", "Бечичи", "Петровац"}), r("Котор", 2200, {"Котор", "Доброта"}),
        r("Бар", 1500, {"Бар", "Сутоморе"})}},
      {QStringLiteral("Франция"),
       QStringLiteral("+33"),
       {r("Лазурный берег", 7500, {"Ницца", "Канны", "Антиб"}), r("Париж", 10500, {"Париж", "Версаль"}),
        r("Прованс", 3800, {"Авиньон", "Экс-ан-Прованс"})}},
      {QStringLiteral("Италия"),
       QStringLiteral("+39"),
       {r("Тоскана", 3300, {"Флоренция", "Сиена", "Лукка"}), r("Лигурия", 4100, {"Сан-Ремо", "Генуя"}),
        r("Сардиния", 3600, {"Ольбия", "Порто-Черво"})}},
      {QStringLiteral("Чехия"),
       QStringLiteral("+420"),
       {r("Прага", 4300, {"Прага"}), r("Карловы Вары", 2300, {"Карловы Вары", "Марианске-Лазне"})}},
      {QStringLiteral("Кипр"),
       QStringLiteral("+357"),
       {r("Лимасол", 3900, {"Лимасол", "Гермасойя"}), r("Пафос", 2500, {"Пафос", "Корал-Бэй"}),
        r("Ларнака", 2300, {"Ларнака", "Айя-Напа"})}},
  };
  return countries;
}

// The position counted from 1 is the obtp_id: flat 1, house 2, villa 3, plot 4. The generator has
// these numbers written into its branches, so a new type belongs at the end.
const QStringList& FornObjectTypes() {
  static const QStringList types = {QStringLiteral("Квартира"), QStringLiteral("Дом"),
                                    QStringLiteral("Вилла"), QStringLiteral("Земельный участок")};
  return types;
}

namespace {

void GenerateFornDictionaries(const QString& data) {
  using T = TFieldType;
  std::vector<QVariantList> countries, regions, types;
  for (const TFornCountry& c : FornCountries()) {
    countries.push_back({c.Name});
    // The country has just been added, so the size of the list is its id counted from 1: regions
    // of the first country get 1, of the second 2.
    for (const TFornRegion& r : c.Regions) regions.push_back({r.Name, int(countries.size())});
  }
  for (const QString& t : FornObjectTypes()) types.push_back({t});
  FillTable(*FreshTable(data + kFornCountry, {SampleField("name", T::Text)}), countries);
  FillTable(*FreshTable(data + kFornRgn, {SampleField("name", T::Text), SampleField("country_id", T::Int)}),
            regions);
  FillTable(*FreshTable(data + kFornObtp, {SampleField("name", T::Text)}), types);
}

// One generator started from the seed supplies all random values, so an added or removed draw
// changes everything that follows it. Dates are counted back from the current time and therefore
// differ between runs even with the same seed.
int GenerateFornAdverts(const QString& file, int count, quint32 seed,
                        const std::function<void(int, int)>& progress) {
  const std::vector<TFieldDef> defs = FornFields();
  auto table = FreshTable(file, defs);
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

  struct TPlace {
    int Country, Region;
    const TFornCountry* C;
    const TFornRegion* R;
  };
  std::vector<TPlace> places;
  int regionId = 0, countryId = 0;
  for (const TFornCountry& c : FornCountries()) {
    ++countryId;
    // Region ids run on across countries, as in the dictionary: Spain has 1 to 4, and Bulgaria
    // starts at 5. Adverts pick a region evenly, so a country with more regions gets more of them.
    for (const TFornRegion& r : c.Regions) places.push_back({countryId, ++regionId, &c, &r});
  }
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;

  const std::vector<int> fields = FieldIndexes(*table, defs);
  int done = 0;
  TSampleProgress meter(QStringLiteral("Создание примеров объявлений зарубежной недвижимости..."), count,
                        progress);
  const int written = table->InsertMany(fields, [&](TRecordValues& v) {
    // Returning false ends the rows; with a count of 0 this happens before the first one.
    if (done == count) return false;
    const TPlace& p = places[std::size_t(uniform(0, int(places.size()) - 1))];
    // Flats most, then houses, villas and plots of land.
    const int roll = uniform(1, 100);
    // Gives shares of 50, 25, 15 and 10 percent: a roll of 50 is still a flat, 51 a house, 76 a
    // villa and 91 a plot.
    const int obtp = roll <= 50 ? 1 : roll <= 75 ? 2 : roll <= 90 ? 3 : 4;
    const bool land = obtp == 4;
    // Land is only sold; about a fifth of the rest is for rent.
    const bool rent = !land && chance(0.2);
    int rooms = 0, bldht = 0, bldflr = 0;
    double sqtl = 0;
    if (obtp == 1) {
      rooms = uniform(1, 4);
      bldht = uniform(2, 12);
      // Drawn up to the building's height, so a flat never lies above the top floor.
      bldflr = uniform(1, bldht);
      // Area grows with the rooms: three rooms at 20 square metres each give 25 + 60 = 85.
      sqtl = 25 + rooms * real(15, 30);
    } else if (obtp == 2) {
      rooms = uniform(2, 6);
      bldht = uniform(1, 3);
      sqtl = 60 + rooms * real(20, 35);
    } else if (obtp == 3) {
      rooms = uniform(3, 8);
      bldht = uniform(1, 3);
      sqtl = 120 + rooms * real(25, 45);
    } else {
      sqtl = real(300, 5000);  // the plot itself
    }
    // Keeps one decimal: 85.37 becomes 853.7, then 854, then 85.4.
    sqtl = std::round(sqtl * 10) / 10;
    // Land costs 8 percent of the region's price per metre and a villa 140 percent, each varied by
    // a factor from 0.8 to 1.25.
    const double perMetre = p.R->PricePerMetre * (land ? 0.08 : obtp == 3 ? 1.4 : 1.0) * real(0.8, 1.25);
    // A month's rent is about half a percent of the price.
    double price = sqtl * perMetre * (rent ? 0.005 : 1.0);
    int unit = kUnitEur;
    if (chance(0.15)) {
      unit = kUnitUsd;
      price *= kUsdPerEur;
    }
    // Rents go to the nearest 50, sale prices to the nearest 1000, after the currency is chosen.
    // For 88 square metres at 1000 euros, a sale is 88000 euros or, in dollars, about 96471,
    // rounded to 96000; the rent of 440 euros becomes 450.
    price = rent ? std::round(price / 50) * 50 : std::round(price / 1000) * 1000;
    const std::int32_t crdt = now - uniform(0, 180) * kDay - uniform(0, kDay - 1);
    // An advert is never updated before it was created: if it is 10 days old and the draw gives 30
    // days ago, the creation time is used.
    const std::int32_t updt = std::max(crdt, now - uniform(0, 50) * kDay - uniform(0, kDay - 1));
    // Each chance applies only to what the one before left over, so the values 1, 4, 3 and 2 come
    // out at about 90, 5, 3 and 2 percent.
    const int act = chance(0.9) ? 1 : chance(0.5) ? 4 : chance(0.6) ? 3 : 2;
    const bool owner = chance(0.2);
    const QString phones = QStringLiteral("%1 %2 %3 %4")
                               .arg(p.C->PhoneCode)
                               .arg(uniform(100, 999))
                               .arg(uniform(100, 999))
                               .arg(uniform(100, 999));
    QStringList note;
    for (int k = uniform(1, 3); k > 0; --k) note << kNotes[uniform(0, int(kNotes.size()) - 1)];
    // The same phrase can be drawn twice, so a note may end up shorter than the number drawn.
    note.removeDuplicates();
    const bool built = !land;
    // The first eleven values and the last two match the fields named in FornFields(); those
    // between belong to AdvertStateFields(). An empty QVariant marks what does not apply: rooms
    // and height for land, the floor for anything but a flat, the agency when the owner
    // advertises.
    const QVariantList row = {p.Country,
                              p.Region,
                              p.R->Towns[uniform(0, int(p.R->Towns.size()) - 1)],
                              obtp,
                              rent ? 1 : 2,
                              int(price),
                              unit,
                              built ? QVariant(rooms) : QVariant(),
                              sqtl,
                              obtp == 1 ? QVariant(bldflr) : QVariant(),
                              built ? QVariant(bldht) : QVariant(),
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
                              0,
                              !rent && chance(0.3) ? 1 : 0,
                              built && chance(0.2) ? 1 : 0};
    PutRow(v, row);
    // The counter drives both the progress and the end test at the top, so it must grow exactly
    // once for each row.
    meter.Tell(++done);
    return true;
  });
  return meter.Finish(written);
}

}  // namespace

// Count and seed affect only the adverts; the dictionaries are the same on each call.
void GenerateFornSampleData(const QString& data, int count, quint32 seed,
                            const std::function<void(int, int)>& progress) {
  GenerateFornDictionaries(data);
  GenerateFornAdverts(data + kFornRe, count, seed, progress);
}

// One absent file is enough for false; the contents are not looked at.
bool FornSampleDataPresent(const QString& data) {
  for (const QString& f : {kFornRe, kFornCountry, kFornRgn, kFornObtp})
    if (!QFile::exists(data + f)) return false;
  return true;
}
