/*
 * Fills two tables with random rows: mortgage offers of the sample banks, and requests from people
 * who want to rent or buy. Each generator seeds its own random engine and hands a row-making
 * function to a common writer, which creates a fresh table and pulls rows until that function
 * returns false. A row is a plain list of values matched to the columns by position alone, so the
 * field list and the row built in the generator must keep the same order. Ids in the rows are
 * positions in the text lists counted from 1. Dates are counted back from the current time, so
 * they differ between runs even with an equal seed.
 */
#include "UIpotekaSample.h"

#include "USampleTables.h"

#include "datalayer/UDataTypes.h"
#include "datalayer/UTableFile.h"
#include "utils/UFileUtils.h"

#include <QDateTime>
#include <QFile>
#include <QVariantList>

#include <cmath>
#include <random>

namespace {

// Rows of values in the order of Defs; an invalid value is no value.
int Write(const QString& file, const std::vector<TFieldDef>& defs,
          const std::function<bool(QVariantList& row)>& next) {
  auto table = FreshTable(file, defs);
  // The indexes follow the order of defs, which ties position k of a row to column k of the field
  // list.
  const std::vector<int> fields = FieldIndexes(*table, defs);
  QVariantList row;
  // One row list is reused for all records, so it is emptied before each call. Returning false
  // before PutRow ends the insertion without a further record.
  return table->InsertMany(fields, [&](TRecordValues& v) {
    row.clear();
    if (!next(row)) return false;
    PutRow(v, row);
    return true;
  });
}

// The row in GenerateIpotekaSample has to match this order value for value. Rates are kept in
// hundredths of a percent, so 1250 means 12.5%, with credit_rate_fmt holding the readable form.
std::vector<TFieldDef> IpotekaFields() {
  using T = TFieldType;
  return {SampleField("name", T::Text),
          SampleField("bank_id", T::Int),
          SampleField("bank_name", T::Text),
          SampleField("bank_address", T::Text),
          SampleField("bank_url", T::Text),
          SampleField("bank_email", T::Text),
          SampleField("bank_calc_url", T::Text),
          SampleField("bank_doc_urls", T::Text),
          SampleField("has_calc", T::Int, 0),
          SampleField("credit_id", T::Int),
          SampleField("credit_name", T::Text),
          SampleField("credit_currency_id", T::Int),
          SampleField("currency_name", T::Text),
          SampleField("credit_rate_low", T::Int),
          SampleField("credit_rate_high", T::Int),
          SampleField("credit_rate_fmt", T::Text),
          SampleField("min_inst_percent", T::Int),
          SampleField("credit_term", T::Int),
          SampleField("min_credit_sum", T::Int),
          SampleField("max_credit_sum", T::Int),
          SampleField("payment_id", T::Int),
          SampleField("payment_name", T::Text),
          SampleField("inc_conf_id", T::Int),
          SampleField("inc_conf_name", T::Text),
          SampleField("bldtp_id", T::Int),
          SampleField("crdt", T::Int),
          SampleField("updt", T::Int),
          SampleField("act_id", T::Int, 1),
          SampleField("is_spec_tariff", T::Int, 0),
          SampleField("cm_fmt", T::Bin)};
}

// The row in GenerateDemandSample follows this order. prc and prcunit_id hold the price in the
// currency it was named in, and the same number stands again in the one matching column of
// prc_rur, prc_usd and prc_eur.
std::vector<TFieldDef> DemandFields() {
  using T = TFieldType;
  return {SampleField("optp_id", T::Int),
          SampleField("obtp_id", T::Int),
          SampleField("obtp_name", T::Text),
          SampleField("rooms", T::Int),
          SampleField("prc", T::Int),
          SampleField("prcunit_id", T::Int),
          SampleField("prc_rur", T::Int),
          SampleField("prc_usd", T::Int),
          SampleField("prc_eur", T::Int),
          SampleField("phones", T::Text),
          SampleField("wish", T::Text),
          SampleField("crdt", T::Int),
          SampleField("updt", T::Int),
          SampleField("act_id", T::Int, 1),
          SampleField("is_spec_tariff", T::Int, 0),
          SampleField("is_owner", T::Int, 1),
          SampleField("cm_fmt", T::Bin)};
}

// Shows only the decimals that are needed: 1200 gives 12, 1250 gives 12.5 and 1225 gives 12.25.
QString Percent(int hundredths) {
  return QString::number(hundredths / 100.0, 'f', hundredths % 100 == 0 ? 0 : hundredths % 10 == 0 ? 1 : 2);
}

}  // namespace

// A bank's id is its position here plus one, so inserting a bank in the middle renumbers those
// after it.
const std::vector<TSampleBank>& SampleBanks() {
  // Made-up banks; their sites lie under the reserved "example" domain.
  static const std::vector<TSampleBank> banks = {
      {QStringLiteral("Северный кредитный банк"), QStringLiteral("Москва, ул. Тверская, д. 12"),
       QStringLiteral("severny-bank.example"), true},
      {QStringLiteral("Банк «Городской»"), QStringLiteral("Москва, Садовая-Кудринская ул., д. 3"),
       QStringLiteral("gorodskoy.example"), true},
      {QStringLiteral("Ипотечный дом"), QStringLiteral("Москва, Ленинградский пр-т, д. 47"),
       QStringLiteral("ipoteka-dom.example"), true},
      {QStringLiteral("Банк «Родной край»"), QStringLiteral("Москва, ул. Большая Ордынка, д. 40"),
       QStringLiteral("rodnoy-kray.example"), false},
      {QStringLiteral("Столичный сберегательный"), QStringLiteral("Москва, Никольская ул., д. 8"),
       QStringLiteral("stolichny-sber.example"), true},
      {QStringLiteral("Жилищный кредит"), QStringLiteral("Москва, пр-т Мира, д. 101"),
       QStringLiteral("zhilkredit.example"), true},
      {QStringLiteral("Банк «Пятый угол»"), QStringLiteral("Москва, ул. Покровка, д. 17"), QString(), false},
      {QStringLiteral("Волжский ипотечный"), QStringLiteral("Москва, Краснопресненская наб., д. 6"),
       QStringLiteral("volga-ipoteka.example"), false},
      {QStringLiteral("Банк «Новый дом»"), QStringLiteral("Москва, Кутузовский пр-т, д. 22"),
       QStringLiteral("novy-dom-bank.example"), true},
      {QStringLiteral("Уральский народный"), QStringLiteral("Москва, ул. Мясницкая, д. 35"),
       QStringLiteral("uralnarod.example"), true},
      {QStringLiteral("Банк «Опора»"), QStringLiteral("Москва, Варшавское ш., д. 9"),
       QStringLiteral("opora-bank.example"), false},
      {QStringLiteral("Финансовый альянс"), QStringLiteral("Москва, ул. Новый Арбат, д. 15"),
       QStringLiteral("finalliance.example"), true},
  };
  return banks;
}

// The credit id is the position plus one, and the generator relies on it: 1 and 2 may get a
// building type, 3 and 4 pay a higher rate. Reordering the list would move these rules to other
// kinds.
const QStringList& SampleCreditKinds() {
  static const QStringList kinds = {QStringLiteral("Вторичный рынок"),
                                    QStringLiteral("Новостройка"),
                                    QStringLiteral("Загородный дом"),
                                    QStringLiteral("Загородный участок"),
                                    QStringLiteral("Коммерческая недвижимость"),
                                    QStringLiteral("Комната")};
  return kinds;
}

// Returns what the insertion reports. The count must not be negative, because the rows stop when
// the number done equals it; zero gives an empty table.
int GenerateIpotekaSample(const QString& data, int count, quint32 seed) {
  // All draws of a run come from this one engine in order, so adding, removing or moving a draw
  // changes the values of everything after it.
  std::mt19937 rng(seed);
  // Both ends are included, which is why indexes into lists are drawn up to size - 1 and ids from
  // 1 to size.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  static const QStringList currencies = {QStringLiteral("рубли"), QStringLiteral("доллары"),
                                         QStringLiteral("евро")};
  static const QStringList payments = {QStringLiteral("Аннуитетный"), QStringLiteral("Дифференцированный")};
  static const QStringList incomes = {QStringLiteral("Справка 2-НДФЛ"),
                                      QStringLiteral("Справка по форме банка"),
                                      QStringLiteral("Без подтверждения")};
  static const QStringList names = {QStringLiteral("Стандарт"),  QStringLiteral("Молодая семья"),
                                    QStringLiteral("Свой дом"),  QStringLiteral("Лёгкий старт"),
                                    QStringLiteral("Под залог"), QStringLiteral("Военная"),
                                    QStringLiteral("Простая"),   QStringLiteral("Премиум")};
  static const QStringList notes = {
      QStringLiteral("Досрочное погашение без комиссии"), QStringLiteral("Страхование обязательно"),
      QStringLiteral("Решение за 3 дня"), QStringLiteral("Созаёмщики до 4 человек"),
      QStringLiteral("Скидка зарплатным клиентам")};
  const auto& banks = SampleBanks();
  // Taken once before the first row, so all dates in the table are measured from the same moment.
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;
  int done = 0;
  return Write(data + kIpotekaFile, IpotekaFields(), [&](QVariantList& row) {
    if (done == count) return false;
    const int bankId = uniform(1, int(banks.size()));
    const TSampleBank& b = banks[std::size_t(bankId - 1)];
    const int credit = uniform(1, int(SampleCreditKinds().size()));
    // The second chance applies only to the 30% that are not in roubles: about 70% roubles, 22.5%
    // dollars and 7.5% euro.
    const int currency = chance(0.7) ? 1 : chance(0.75) ? 2 : 3;
    // Roubles cost more than dollars or euro; a country house or land a little more again.
    int low =
        (currency == 1 ? uniform(850, 1300) : uniform(600, 1000)) + (credit == 3 || credit == 4 ? 100 : 0);
    // Integer division cuts the rate down to a tenth of a percent: 1234 becomes 1230, shown as
    // 12.3%.
    low = low / 10 * 10;
    // The upper rate lies up to three points above the lower one in half-point steps. A draw of 0
    // makes them equal, and the text then shows a single rate instead of a range.
    const int high = low + uniform(0, 6) * 50;
    static const int initials[] = {0, 10, 15, 20, 25, 30, 40};
    const int initial = initials[uniform(0, 6)];
    const int term = uniform(1, 6) * 5;
    // The lower limit is at most 100 and the upper limit below is at least 100, so the two never
    // cross. Either may be missing, independently of the other.
    const QVariant minSum = chance(0.2) ? QVariant() : QVariant(uniform(1, 20) * 5);
    const QVariant maxSum = chance(0.15) ? QVariant() : QVariant(uniform(2, 60) * 50);
    const int payment = chance(0.75) ? 1 : 2;
    const int income = uniform(1, 3);
    // Only the first two credit kinds can have a building type. For the others the chance is not
    // even drawn, so the number of draws per row varies.
    const QVariant bldtp = credit <= 2 && chance(0.3) ? QVariant(uniform(1, 4)) : QVariant();
    const QString site = b.Site.isEmpty() ? QString() : QStringLiteral("http://www.") + b.Site + u'/';
    // The calculator address is built from the site, so a bank without a site has none whatever
    // its flag says. has_calc and bank_calc_url both follow this value and cannot disagree.
    const bool calc = b.Calculator && !site.isEmpty();
    const std::int32_t crdt = now - uniform(0, 90) * kDay - uniform(0, kDay - 1);
    // A change cannot come before the creation. If the offer was created 10 days ago and the draw
    // for the change says 25, both dates become the creation date.
    const std::int32_t updt = std::max(crdt, now - uniform(0, 30) * kDay - uniform(0, kDay - 1));
    QStringList note;
    for (int k = uniform(0, 2); k > 0; --k) note << notes[uniform(0, int(notes.size()) - 1)];
    // The same note can be drawn twice, in which case one remains.
    note.removeDuplicates();
    // Values go in the order of IpotekaFields; invalid variants leave their column without a
    // value. The text beside each id is taken from the same list at id - 1, so the pairs always
    // agree.
    row = {names[uniform(0, int(names.size()) - 1)],
           bankId,
           b.Name,
           b.Address,
           site,
           site.isEmpty() ? QVariant() : QVariant(QStringLiteral("ipoteka@") + b.Site),
           calc ? QVariant(QStringLiteral("https://www.") + b.Site + QStringLiteral("/calc/")) : QVariant(),
           site.isEmpty() ? QVariant() : QVariant(site + QStringLiteral("docs/ipoteka.pdf")),
           calc ? 1 : 0,
           credit,
           SampleCreditKinds()[credit - 1],
           currency,
           currencies[currency - 1],
           low,
           high,
           low == high ? Percent(low) + u'%' : Percent(low) + QStringLiteral(" – ") + Percent(high) + u'%',
           initial,
           term,
           minSum,
           maxSum,
           payment,
           payments[payment - 1],
           income,
           incomes[income - 1],
           bldtp,
           crdt,
           updt,
           1,
           0,
           note.join(QStringLiteral(". ")).toUtf8()};
    ++done;
    return true;
  });
}

// The rates are roubles per unit of currency times 10000 and must not be zero, since prices are
// divided by them. The count works as in GenerateIpotekaSample: not negative, with zero giving an
// empty table.
int GenerateDemandSample(const QString& data, int count, quint32 seed, int usdRate, int eurRate) {
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  static const QStringList kinds = {QStringLiteral("Квартира"), QStringLiteral("Комната"),
                                    QStringLiteral("Дом, дача"), QStringLiteral("Офис")};
  static const QStringList wishes = {QStringLiteral("рядом с метро"),     QStringLiteral("не первый этаж"),
                                     QStringLiteral("с балконом"),        QStringLiteral("кирпичный дом"),
                                     QStringLiteral("без посредников"),   QStringLiteral("с ремонтом"),
                                     QStringLiteral("рядом школа"),       QStringLiteral("тихий двор"),
                                     QStringLiteral("с мебелью"),         QStringLiteral("срочно"),
                                     QStringLiteral("у парка"),           QStringLiteral("с парковкой"),
                                     QStringLiteral("можно с животными"), QStringLiteral("ипотека")};
  const std::int32_t now = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());
  constexpr int kDay = 86400;
  int done = 0;
  return Write(data + kDemandFile, DemandFields(), [&](QVariantList& row) {
    if (done == count) return false;
    const int roll = uniform(1, 100);
    // Cuts the 1 to 100 roll into 60% flats, 15% rooms, 15% houses and 10% offices.
    const int obtp = roll <= 60 ? 1 : roll <= 75 ? 2 : roll <= 90 ? 3 : 4;
    const bool rent = chance(0.4);
    const QVariant rooms = obtp == 1 ? QVariant(uniform(1, 4)) : QVariant();
    // Roubles: a month's rent or a price, roughly by size.
    const int size = obtp == 1 ? rooms.toInt() : obtp == 2 ? 1 : 3;
    // A two-room flat drawn at 30 rents for 2 * 30 * 1000 = 60000 a month; drawn at 60 it sells
    // for 2 * 60 * 100000 = 12 million.
    double rub = rent ? size * uniform(20, 45) * 1000.0 : size * uniform(40, 90) * 100000.0;
    if (obtp == 4) rub *= 1.5;
    int unit = 1;
    // The rouble price is the starting case, rounded to a thousand. The branches below clear it
    // when they set dollars or euro, so at most one of the three holds a value.
    QVariant rur = int(std::round(rub / 1000) * 1000), usd, eur;
    if (chance(0.15)) {
      unit = 2;
      // With a rate of 300000, that is 30 roubles, a rent of 20000 roubles gives 666.67 and is
      // rounded to 700. The factor 10000 undoes the scale of the rate.
      usd = int(std::round(rub * 10000 / usdRate / 100) * 100);
      rur = QVariant();
    } else if (chance(0.03)) {
      unit = 3;
      eur = int(std::round(rub * 10000 / eurRate / 100) * 100);
      rur = QVariant();
    }
    // One request in ten names no price. The three currency columns are then cleared too, and the
    // unit is left out of the row, so no trace of the drawn price remains.
    const QVariant price = chance(0.1) ? QVariant() : unit == 1 ? rur : unit == 2 ? usd : eur;
    if (!price.isValid()) rur = usd = eur = QVariant();
    // Objects in the grammatical form that follows the verb, indexed by type id - 1. The first
    // entry is never read, because a flat gets its phrase with the number of rooms.
    static const QStringList wanted = {QString(), QStringLiteral("комнату"), QStringLiteral("дом или дачу"),
                                       QStringLiteral("офис")};
    QStringList wish{(rent ? QStringLiteral("Сниму ") : QStringLiteral("Куплю ")) +
                     (obtp == 1 ? QStringLiteral("%1-комн. квартиру").arg(rooms.toInt()) : wanted[obtp - 1])};
    for (int k = uniform(1, 3); k > 0; --k) wish << wishes[uniform(0, int(wishes.size()) - 1)];
    // Wishes are drawn with repetition, so doubles are dropped. The opening phrase matches none of
    // the wishes and stays first, followed by one to three of them.
    wish.removeDuplicates();
    // The ranges start at 100 and 10, so each group has its full number of digits without padding.
    const QString phones = QStringLiteral("+7 (%1) %2-%3-%4")
                               .arg(chance(0.5) ? 495 : 916)
                               .arg(uniform(100, 999))
                               .arg(uniform(10, 99))
                               .arg(uniform(10, 99));
    const std::int32_t crdt = now - uniform(0, 40) * kDay - uniform(0, kDay - 1);
    // Kept from falling before the creation date, as for the mortgage offers, but within a shorter
    // span: creation goes back up to 41 days and changes up to 16.
    const std::int32_t updt = std::max(crdt, now - uniform(0, 15) * kDay - uniform(0, kDay - 1));
    // Follows DemandFields. The first value is 1 for renting and 2 for buying. A braced list is
    // evaluated from left to right, so the two chances near its end are drawn in a fixed order.
    row = {rent ? 1 : 2,
           obtp,
           kinds[obtp - 1],
           rooms,
           price,
           price.isValid() ? QVariant(unit) : QVariant(),
           rur,
           usd,
           eur,
           phones,
           wish.join(QStringLiteral(", ")),
           crdt,
           updt,
           1,
           chance(0.05) ? 1 : 0,
           chance(0.8) ? 1 : 0,
           QVariant()};
    ++done;
    return true;
  });
}

// Each generator writes just one of the two files, so the sample counts as present only after both
// have run. The contents are not looked at.
bool IpotekaSamplePresent(const QString& data) {
  return QFile::exists(data + kIpotekaFile) && QFile::exists(data + kDemandFile);
}
