#include "USampleOwnAdverts.h"

#include "USampleTables.h"

#include <random>

std::vector<TFieldDef> OwnAdvertFields() {
  using T = TFieldType;
  std::vector<TFieldDef> fields;
  for (const char* name :
       {"aptp_id",   "area_id",  "tlrmqt",     "slrmqt",     "rgn_id",   "farval",   "fartp_id",
        "street_id", "bldflr",   "bldht",      "bldtp_id",   "bldel_id", "bldtr_id", "sqtl",
        "sqlf",      "sqkt",     "fltbl_id",   "fltph_id",   "fltlv_id", "fltfr_id", "fltov_id",
        "fltin_id",  "fltst_id", "ipoteka_id", "prcunit_id", "act_id"})
    fields.push_back(SampleField(name, T::Int));
  fields.push_back(SampleField("prc", T::Float));
  for (const char* name : {"bldaddr", "sqdl", "cm", "phones", "broker_ruid", "agency", "photos", "user_memo"})
    fields.push_back(SampleField(name, T::Text));
  fields.push_back(SampleField("archive", T::Int, 0));
  fields.push_back(SampleField("mark_for_publication", T::Int, 0));
  fields.push_back(SampleField("for_publication", T::Int));
  fields.push_back(SampleField("dead", T::Int, 0));
  return fields;
}

void GenerateOwnAdverts(const QString& file, int count, quint32 seed) {
  const std::vector<TFieldDef> fields = OwnAdvertFields();
  std::mt19937 random(seed);
  const auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const QStringList notes = {QStringLiteral("Свободная продажа"), QStringLiteral("Альтернатива"),
                             QStringLiteral("Хороший ремонт"), QStringLiteral("Окна во двор"),
                             QStringLiteral("Рядом метро")};
  std::vector<QVariantList> rows;
  for (int i = 0; i < count; ++i) {
    const bool room = in(0, 4) == 0;
    const bool region = in(0, 5) == 0;
    const int rooms = in(1, 4);
    const int floors = in(5, 25);
    QMap<QString, QVariant> v;
    v[QStringLiteral("aptp_id")] = room ? 2 : 1;
    v[QStringLiteral("area_id")] = region ? 2 : 1;
    v[QStringLiteral("tlrmqt")] = room ? rooms + 1 : rooms;
    if (room) v[QStringLiteral("slrmqt")] = 1;
    v[QStringLiteral("rgn_id")] = in(1, 40);
    v[QStringLiteral("street_id")] = in(1, 200);
    v[QStringLiteral("bldflr")] = in(1, floors);
    v[QStringLiteral("bldht")] = floors;
    v[QStringLiteral("sqtl")] = rooms * 180 + in(0, 200);
    v[QStringLiteral("sqlf")] = room ? 120 + in(0, 80) : rooms * 120 + in(0, 100);
    v[QStringLiteral("sqkt")] = 60 + in(0, 60);
    v[QStringLiteral("prcunit_id")] = 1;
    v[QStringLiteral("act_id")] = in(0, 9) == 0 ? 3 : 1;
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
    for (const TFieldDef& f : fields) row << v.value(f.Name);
    rows.push_back(row);
  }
  FillTable(*FreshTable(file, fields), rows);
}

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
    const int town = in(0, int(towns.size()) - 1);
    QMap<QString, QVariant> v;
    // For sale: the host's country-house pages are pages of sales.
    v[QStringLiteral("optp_id")] = 2;
    v[QStringLiteral("obtp_id")] = in(1, 6);
    if (!spb) {
      v[QStringLiteral("road_id")] = in(1, 23);
      v[QStringLiteral("to_mkad")] = in(5, 90);
    }
    v[QStringLiteral("rgn_id")] = town + 1;
    v[QStringLiteral("rgn_name")] = towns[town];
    v[QStringLiteral("pl")] = in(80, 400);
    v[QStringLiteral("pl_s")] = double(in(6, 40));
    for (const char* name : {"electro", "gas", "water", "heat", "sewer", "guard", "pmg"})
      v[QString::fromLatin1(name)] = in(1, 2);
    v[QStringLiteral("prcunit_id")] = 1;
    v[QStringLiteral("act_id")] = 1;
    v[QStringLiteral("prc")] = in(4000, 90000) * 1000 + in(0, 999);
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
    const bool sale = i % 2 == 0;
    const bool region = i % 4 >= 2;
    QMap<QString, QVariant> v;
    v[QStringLiteral("optp_id")] = sale ? 1 : 2;
    v[QStringLiteral("obtp_id")] = in(1, 8);
    v[QStringLiteral("area_id")] = areaBase + (region ? 1 : 0);
    if (region) {
      v[QStringLiteral("str_text")] = QStringLiteral("Заводская");
    } else {
      v[QStringLiteral("rgn_id")] = in(1, 30);
      v[QStringLiteral("str_id")] = in(1, 80);
    }
    const int sq = in(30, 900);
    v[QStringLiteral("min_sq")] = sq * 10;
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
