/*
 * Makes a table of Moscow residential complexes and a table of the apartments on sale in them. The
 * complexes are first built in memory, because their shared values go both into their own records
 * and, copied, into those of their apartments. Apartments are assigned to complexes before either
 * table is filled, so that a complex can be written with its final count. Both field lists begin
 * with the same shared fields, and rows are matched to them by position.
 */
#include "UNovaSample.h"

#include "USampleTables.h"

#include "USampleLists.h"
#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <random>

namespace {

using T = TFieldType;

// What a complex and its apartments share.
std::vector<TFieldDef> SharedFields() {
  // TComplex::Shared follows this order, and GenerateMoscowNova also reaches into it by number: 1
  // is "rgn_id", 20 "crdt", 21 "updt" and 22 "act_id". A field put in before one of these moves
  // it, and the numbers there must follow.
  return {SampleField("area_id", T::Int, 1),
          SampleField("rgn_id", T::Int),
          SampleField("metro_id", T::Int),
          SampleField("metro_dist", T::Int),
          SampleField("metro_dist_type", T::Int),
          SampleField("street_id", T::Int),
          SampleField("bldaddr", T::Text),
          SampleField("estate_name", T::Text),
          SampleField("bldht", T::Int),
          SampleField("bldtp_id", T::Int),
          SampleField("project_id", T::Int),
          SampleField("project", T::Text),
          SampleField("readiness_id", T::Int),
          SampleField("readiness", T::Text),
          SampleField("parking", T::Int, 0),
          SampleField("parking_name", T::Text),
          SampleField("mortgage", T::Int, 0),
          SampleField("is_developer", T::Int, 0),
          SampleField("agency", T::Text),
          SampleField("phones", T::Text),
          SampleField("crdt", T::Int),
          SampleField("updt", T::Int),
          SampleField("act_id", T::Int, 1),
          SampleField("is_spec_tariff", T::Int, 0),
          SampleField("photos", T::Text),
          SampleField("dead", T::Int, 0)};
}

// Held in memory until the apartments are written, since they draw on it.
struct TComplex {
  QVariantList Shared;  // in the order of SharedFields
  // Upper limit for the floors of the complex's apartments.
  int Height = 0;
  // Street and house as text, written to the complex table; the apartments carry the street's id
  // and the house number from Shared.
  QString Address;
};

}  // namespace

// The complex's own fields come after the shared ones, in the order in which its row appends them:
// address, comment, apartment count, sections.
std::vector<TFieldDef> MoscowNovaFields() {
  std::vector<TFieldDef> fields = SharedFields();
  for (const TFieldDef& f : {SampleField("address", T::Text), SampleField("bld_cm_fmt", T::Text),
                             SampleField("apart_count", T::Int, 0), SampleField("sections", T::Int)})
    fields.push_back(f);
  return fields;
}

// The apartment's own fields come after the shared ones, in the order of the second insertion
// below, beginning with the complex's number.
std::vector<TFieldDef> MoscowNovaApartFields() {
  std::vector<TFieldDef> fields = SharedFields();
  for (const TFieldDef& f :
       {SampleField("msk_nova_bld_id", T::Int), SampleField("prc", T::Int),
        SampleField("prcunit_id", T::Int, 1), SampleField("rooms", T::Int), SampleField("sqtl", T::Float),
        SampleField("sqlf", T::Float), SampleField("sqkt", T::Float), SampleField("bldflr", T::Int),
        SampleField("balcony", T::Int, 0), SampleField("san_id", T::Int), SampleField("decor_id", T::Int),
        SampleField("decor_name", T::Text)})
    fields.push_back(f);
  return fields;
}

// One engine feeds both tables, so another number of complexes changes the apartments too. UsdRate
// is a divisor and must not be 0. If Apartments is above 0, Complexes must be at least 1, because
// an apartment is assigned to complex 0 or higher. Data has to end with a separator.
void GenerateMoscowNova(const QString& data, int complexes, int apartments, quint32 seed, int usdRate) {
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

  // Dictionary ids as GenerateSampleData numbers them: okrugs first, metro and streets in list order.
  const auto& okrugs = MoscowOkrugs();
  std::vector<std::pair<int, int>> firsts;
  int metroId = 0, streetId = 0;
  for (const TSampleOkrug& o : okrugs) {
    // Stored before the okrug's own sizes are added. If the first okrug has 5 stations and 4
    // streets, it gets (1, 1) and the second (6, 5).
    firsts.emplace_back(metroId + 1, streetId + 1);
    metroId += int(o.Metro.size());
    streetId += int(o.Streets.size());
  }
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;
  // New buildings are checked often: most were updated within the last two days.
  auto updated = [&](std::int32_t created) {
    const int days = chance(0.7) ? uniform(0, 1) : uniform(2, 12);
    // The drawn time may lie before the advert was created; the creation time is used then.
    return std::max(created, now - days * kDay - uniform(0, kDay - 1));
  };

  static const QStringList names = {
      QStringLiteral("Солнечный"),       QStringLiteral("Северный парк"), QStringLiteral("Липовая роща"),
      QStringLiteral("Зелёный квартал"), QStringLiteral("Речной"),        QStringLiteral("Символ"),
      QStringLiteral("Лесной"),          QStringLiteral("Прайм"),         QStringLiteral("Авангард"),
      QStringLiteral("Седьмое небо"),    QStringLiteral("Город на реке"), QStringLiteral("Матрёшка")};
  static const QStringList projects = {QStringLiteral("Индивидуальный"), QStringLiteral("П-44Т"),
                                       QStringLiteral("П-3М"), QStringLiteral("КОПЭ"),
                                       QStringLiteral("И-155")};
  static const QStringList terms = {QStringLiteral("Дом сдан"), QStringLiteral("IV кв. 2026"),
                                    QStringLiteral("II кв. 2027"), QStringLiteral("2028 и позже")};
  // Indexed by the drawn value itself, with 0 for no parking, unlike projects, terms and decors,
  // whose ids are the index plus 1.
  static const QStringList parkings = {QStringLiteral("нет"), QStringLiteral("Подземная"),
                                       QStringLiteral("Наземная")};
  static const QStringList decors = {QStringLiteral("Без отделки"), QStringLiteral("Черновая"),
                                     QStringLiteral("Чистовая")};
  static const QStringList comments = {
      QStringLiteral("Закрытая охраняемая территория, детский сад и школа в квартале."),
      QStringLiteral("Монолитный каркас, окна в пол, видовые квартиры на верхних этажах."),
      QStringLiteral("Рассрочка от застройщика, ипотека от 6%."),
      QStringLiteral("Рядом парк и набережная; до центра 20 минут."), QString()};

  const std::vector<TFieldDef> complexFields = MoscowNovaFields();
  auto complexTable = FreshTable(data + kMoscowNovaFile, complexFields);
  std::vector<TComplex> made;
  made.reserve(std::size_t(complexes));
  std::vector<int> apartCount(static_cast<std::size_t>(complexes), 0);
  // Apartments first drawn to complexes, so that each complex knows its count.
  std::vector<int> owner(static_cast<std::size_t>(apartments));
  // With 30 complexes, 30 / 15 = 2 are held back: the draw runs from 0 to 27 and the last two stay
  // without apartments. Below 15 complexes the division gives 0 and none is held back.
  for (int k = 0; k < apartments; ++k) {
    // A few complexes sell nothing yet.
    const int complex = uniform(0, std::max(0, complexes - 1 - complexes / 15));
    owner[std::size_t(k)] = complex;
    ++apartCount[std::size_t(complex)];
  }
  for (int c = 0; c < complexes; ++c) {
    const int okrug = uniform(0, int(okrugs.size()) - 1);
    const TSampleOkrug& o = okrugs[std::size_t(okrug)];
    const int walk = uniform(3, 30);
    static const int heights[] = {9, 12, 14, 17, 22, 25, 33};
    // 6 is the last index of the seven heights and has to change with the array.
    const int height = heights[uniform(0, 6)];
    const int projectId = uniform(1, int(projects.size()));
    const int readinessId = uniform(1, int(terms.size()));
    const int parking = uniform(0, 2);
    const bool developer = chance(0.6);
    const std::int32_t crdt = now - uniform(0, 90) * kDay - uniform(0, kDay - 1);
    const int streetIndex = uniform(0, int(o.Streets.size()) - 1);
    // The same index gives the id here and the street's name in Address, so the two agree: first
    // id 5 and index 2 give street 7. The okrug needs at least one street and one station for
    // these draws.
    const int street = firsts[std::size_t(okrug)].second + streetIndex;
    const QString house = QString::number(uniform(1, 80));
    // Names can repeat, with or without the number, so a complex is told apart by its id and not
    // by its name.
    const QString name = names[uniform(0, int(names.size()) - 1)] +
                         (chance(0.5) ? QStringLiteral(" ") + QString::number(uniform(2, 9)) : QString());
    TComplex complex;
    complex.Height = height;
    complex.Address = QStringLiteral("%1, %2").arg(o.Streets[streetIndex], house);
    // Some values depend on others. The distance type can be 2 only when the distance is above 15.
    // Buildings of 17 storeys and more get type 3, lower ones 2 or 4. The agency is null when the
    // developer sells.
    complex.Shared = {
        1,
        okrug + 1,
        firsts[std::size_t(okrug)].first + uniform(0, int(o.Metro.size()) - 1),
        walk,
        walk > 15 && chance(0.6) ? 2 : 1,
        street,
        house,
        name,
        height,
        height >= 17  ? 3
        : chance(0.7) ? 2
                      : 4,
        projectId,
        projects[projectId - 1],
        readinessId,
        terms[readinessId - 1],
        parking > 0 ? 1 : 0,
        parkings[parking],
        chance(0.7) ? 1 : 0,
        developer ? 1 : 0,
        developer ? QVariant() : QVariant(QStringLiteral("АН «Новострой»")),
        QStringLiteral("+7 (495) %1-%2-%3").arg(uniform(100, 999)).arg(uniform(10, 99)).arg(uniform(10, 99)),
        crdt,
        updated(crdt),
        chance(0.95) ? 1 : 3,
        chance(0.08) ? 1 : 0,
        QVariant(),
        0};
    // The position in made is the complex's number for owner and apartCount as well, so the order
    // must not change after this.
    made.push_back(complex);
  }
  {
    std::vector<int> indices;
    // FieldIndex is dereferenced unchecked, which relies on the table having been created from
    // this same list.
    for (const TFieldDef& f : complexFields) indices.push_back(*complexTable->FieldIndex(f.Name));
    int c = 0;
    // Apartments refer to complex c as c + 1, so the records must be numbered from 1 in the order
    // they are inserted here.
    complexTable->InsertMany(indices, [&](TRecordValues& v) {
      if (c == complexes) return false;
      const TComplex& complex = made[std::size_t(c)];
      // A copy, because the apartments still need Shared without the fields added below.
      QVariantList row = complex.Shared;
      row << complex.Address << comments[uniform(0, int(comments.size()) - 1)] << apartCount[std::size_t(c)]
          << uniform(1, 8);
      PutRow(v, row);
      ++c;
      return true;
    });
  }

  const std::vector<TFieldDef> apartFields = MoscowNovaApartFields();
  auto apartTable = FreshTable(data + kMoscowNovaApartFile, apartFields);
  std::vector<int> indices;
  for (const TFieldDef& f : apartFields) indices.push_back(*apartTable->FieldIndex(f.Name));
  int done = 0;
  apartTable->InsertMany(indices, [&](TRecordValues& v) {
    if (done == apartments) return false;
    const int c = owner[std::size_t(done)];
    const TComplex& complex = made[std::size_t(c)];
    // Shared holds the okrug's id, counted from 1; taking 1 off gives back its index.
    const int okrug = complex.Shared[1].toInt() - 1;
    const int perMetre = okrugs[std::size_t(okrug)].PricePerMetre;
    // The fraction is cut off and the result capped at 5: a draw of 0.4 gives 1 room, 1.7 gives 2,
    // and 6.2 would give 7 but becomes 5.
    const int rooms = std::min(5, 1 + int(std::abs(std::normal_distribution<double>(0.5, 1.0)(rng))));
    const double sqtl = std::round((18.0 + rooms * real(14, 19)) * 10) / 10;
    const double sqkt = std::round(real(8, rooms > 2 ? 16 : 12) * 10) / 10;
    const double sqlf = std::round(sqtl * real(0.5, 0.65) * 10) / 10;
    const int decorId = uniform(1, int(decors.size()));
    // A new flat costs a little less than the okrug's typical one, less without a finish.
    double price = sqtl * perMetre * real(0.8, 1.1) * (decorId == 1 ? 0.92 : 1.0);
    // 50 metres at 300,000 without a finish, with a factor of 1.0, come to 13,800,000 roubles,
    // already a whole ten thousand.
    price = std::round(price / 10000) * 10000;
    const bool dollars = chance(0.1);
    QVariantList row = complex.Shared;
    // An apartment is not offered before its complex: if the complex is 10 days old and 25 days
    // are drawn, the apartment gets the complex's own time.
    const std::int32_t crdt = std::max(complex.Shared[20].toInt(), now - uniform(0, 40) * kDay);
    // These three replace the complex's dates and state; the other shared values, such as phones
    // and agency, stay the complex's.
    row[20] = crdt;
    row[21] = updated(crdt);
    row[22] = chance(0.92) ? 1 : 3;
    // The rate is roubles times 10000, hence the factor: 13,800,000 roubles at a rate of 923456
    // are about 149,438 dollars, rounded to 149,000. Price is a double, so the product does not
    // overflow an int. One-room flats get "san_id" 2 without a draw.
    row << c + 1 << int(dollars ? std::round(price * 10000 / usdRate / 1000) * 1000 : price)
        << (dollars ? 2 : 1) << rooms << sqtl << sqlf << sqkt << uniform(1, complex.Height)
        << (chance(0.6) ? 1 : 0) << (rooms > 1 && chance(0.6) ? 1 : 2) << decorId << decors[decorId - 1];
    PutRow(v, row);
    ++done;
    return true;
  });
}

// Both files must exist, as the apartments refer to the complexes by number.
bool MoscowNovaPresent(const QString& data) {
  return QFile::exists(data + kMoscowNovaFile) && QFile::exists(data + kMoscowNovaApartFile);
}
