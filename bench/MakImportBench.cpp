// vym_mak_bench [--data DIR]: "mak_import", advert files of 10,000 and 100,000 records imported into a
// fresh table against dictionaries of 300 stations and districts and 4,000 streets. Two lines "name
// value target ok|short": the records a second of the large file, and how many times longer it takes
// than the small one (ten times the records).
#include "BenchSupport.h"

#include "AdvEd/MskHabitEd/UMakImport.h"

#include "ui/UScriptedDialogs.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelFactory.h"
#include "xml/UXmlDom.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <cstdio>
#include <iostream>

namespace {

// Generates advert files of two sizes, imports each into a new table and judges the speed of the
// import and how it grows with size. Name supplies the names both for the dictionaries and for the
// adverts. main builds the page with the dictionaries once, and ImportMs uses it for both sizes,
// throwing unless each record arrives, so figures are printed only for complete imports. The
// advert files are kept between runs; the table is replaced each time.
constexpr int kStations = 300;
constexpr int kStreets = 4000;

const char16_t* const kWords[] = {u"Лесная",   u"Садовая",  u"Полевая",   u"Речная",   u"Парковая",
                                  u"Луговая",  u"Озёрная",  u"Горная",    u"Светлая",  u"Тихая",
                                  u"Новая",    u"Старая",   u"Широкая",   u"Зелёная",  u"Солнечная",
                                  u"Школьная", u"Вишнёвая", u"Берёзовая", u"Кленовая", u"Липовая"};

// Distinct names from word pairs and a number, so that some contain others, as real ones do.
QString Name(int i, const char* kind) {
  // The index is split into two words and a number, so different indexes give different names. For
  // 423 the words are 423 % 20 = 3 and 21 % 20 = 1, and the number is 423 / 400 + 1 = 2. All 300
  // stations get number 1; the streets run up to 10.
  const int words = int(std::size(kWords));
  return QString::fromUtf16(kWords[i % words]) + u' ' + QString::fromUtf16(kWords[(i / words) % words]) +
         QStringLiteral(" %1 %2").arg(i / (words * words) + 1).arg(QLatin1String(kind));
}

QString DictionaryXml(const QString& element, int count, const char* kind) {
  QString records;
  for (int i = 0; i < count; ++i) records += QStringLiteral("<record name=\"%1\"/>").arg(Name(i, kind));
  // %1 stands in both the opening and the closing tag, so the one argument fills the two.
  return QStringLiteral(
             "<%1 class=\"DL.DataLayer\"><table class=\"DL.XMLTable\"><fields><field name=\"name\" "
             "type=\"text\"/></fields><records>%2</records></table></%1>")
      .arg(element, records);
}

// The same seed and count give the same file. The values come from one random sequence, so adding
// or moving a draw changes everything after it.
void WriteMakFile(const QString& file, int count, quint32 seed) {
  QRandomGenerator rng(seed);
  QString text;
  text.reserve(qsizetype(count) * 400);
  for (int r = 0; r < count; ++r) {
    QString f[44];
    f[3] = rng.bounded(4) == 0 ? QStringLiteral("комн") : QStringLiteral("кв");
    // One street in twenty is none of the dictionary's.
    const int street = int(rng.bounded(kStreets + kStreets / 20));
    // The upper bound of bounded is exclusive: house numbers run from 1 to 199. Street draws run
    // from 0 to 4199, and those from 4000 up take the name outside the dictionary.
    f[6] = (street < kStreets ? Name(street, "ул.") : QStringLiteral("Безымянная %1").arg(street)) +
           QStringLiteral(" д.%1").arg(rng.bounded(1, 200));
    f[7] = Name(int(rng.bounded(kStations)), "ст.");
    f[8] = QStringLiteral("%1 п").arg(rng.bounded(1, 30));
    f[10] = QString::number(rng.bounded(1, 6));
    f[11] = QStringLiteral("%1,%2").arg(rng.bounded(25, 150)).arg(rng.bounded(10));
    f[12] = QString::number(rng.bounded(15, 90));
    f[13] = QString::number(rng.bounded(5, 20));
    f[16] = QString::number(rng.bounded(50, 900) * 1000);
    f[20] = QString::number(rng.bounded(1, 25));
    f[21] = QString::number(rng.bounded(5, 25));
    f[22] = QStringLiteral("п");
    f[24] = QStringLiteral("Б");
    f[25] = QStringLiteral("Р");
    f[37] = QStringLiteral("+");
    f[38] = QStringLiteral("тел. 8-495-%1-%2-%3, свободная продажа")
                .arg(rng.bounded(100, 999))
                .arg(rng.bounded(10, 99))
                .arg(rng.bounded(10, 99));
    text += QStringLiteral("##\r\n");
    // Unset slots are written as blank lines. Leaving them out would shift the later values, since
    // a value is known only by its position; each record is 43 lines.
    for (int n = 2; n <= 43; ++n) text += f[n] + QStringLiteral("\r\n");
  }
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) throw EVymError(QStringLiteral("cannot write %1").arg(file));
  // The file is opened without text mode, so the CRLF ends written above stay as they are on every
  // platform.
  out.write(QStringEncoder("windows-1251")(text));
}

// Also deletes the table left by an earlier import, so the new one starts empty. Nothing may still
// hold that file open; ImportMs releases its table on return.
QString AdvertTableXml(const QString& file) {
  QFile::remove(file);
  QString fields;
  for (const char* f :
       {"act_id",   "aptp_id",  "area_id",  "rgn_id",   "street_id", "fltst_id", "fltbl_id",  "tlrmqt",
        "farval",   "fartp_id", "sqtl",     "sqlf",     "sqkt",      "bldflr",   "bldht",     "bldtp_id",
        "fltph_id", "fltlv_id", "fltfr_id", "bldtr_id", "bldel_id",  "prc",      "prcunit_id"})
    fields += QStringLiteral("<field name=\"%1\" type=\"int\"/>").arg(QLatin1String(f));
  for (const char* f : {"street", "bldaddr", "phones", "cm", "sqdl"})
    fields += QStringLiteral("<field name=\"%1\" type=\"text\"/>").arg(QLatin1String(f));
  return QStringLiteral(
             "<data-layer class=\"DL.DataLayer\"><table class=\"DL.ZEBFile\" create=\"1\"><file>%1</file>"
             "<fields>%2</fields></table></data-layer>")
      .arg(file, fields);
}

// Milliseconds of one import of a fresh file of Count records into a fresh table.
double ImportMs(const QString& folder, const TXmlDocument& page, int count) {
  const QString file = folder + QStringLiteral("adverts-%1.mak").arg(count);
  // An existing file is reused by its count alone. After changing WriteMakFile or the seed, delete
  // the old files or the bench goes on reading them.
  if (!QFile::exists(file)) WriteMakFile(file, count, 20261229);
  const TXmlDocument tableDef = TXmlDocument::Parse(AdvertTableXml(folder + QStringLiteral("mak-bench.zeb")));
  const TComPtr<IDataLayer> table =
      VantrelFactory()->CreateObjectFromXMLNode(tableDef.DocumentElement()).As<IDataLayer>();
  TMakImportTarget target;
  // Only a plain pointer is handed over, so table has to live until the import is done.
  target.MainLayer = table.Get();
  target.Definition = page.DocumentElement();
  QElapsedTimer t;
  // The clock starts here, leaving out the writing of the advert file and the creation of the
  // table.
  t.start();
  const TMakImportResult result = RunMakImport(target, file);
  const double ms = double(t.nsecsElapsed()) / 1e6;
  // The files hold streets the dictionary lacks, so an import passes only if such a street is not
  // counted as an error.
  if (result.Count != count || result.Errors != 0 || table->RecordCount() != count)
    throw EVymError(QStringLiteral("%1 of %2 records imported, %3 refused")
                        .arg(table->RecordCount())
                        .arg(count)
                        .arg(result.Errors));
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  BenchPlatform();
  QApplication app(argc, argv);
  // The closing slash is needed: ImportMs appends file names directly. Only the folder is used, so
  // figure names on the command line have no effect.
  const QString folder = BenchArgs().Folder + QStringLiteral("/mak/");
  QDir().mkpath(folder);
  TScriptedDialogs person;  // a refused record would ask nobody
  return RunBench([&] {
    const TXmlDocument page =
        TXmlDocument::Parse(QStringLiteral("<page><mak-import>%1%2</mak-import></page>")
                                .arg(DictionaryXml(QStringLiteral("area-data-layer"), kStations, "ст."),
                                     DictionaryXml(QStringLiteral("street-data-layer"), kStreets, "ул.")));
    const double small = ImportMs(folder, page, 10000);
    const double large = ImportMs(folder, page, 100000);
    // Milliseconds become seconds first: 25,000 ms is 25 s, which makes 4,000 records a second.
    const double rate = 100000 / (large / 1000);
    std::printf("mak_import %.0frec/s >=2000rec/s %s 100,000 records in %.0fms\n", rate,
                rate >= 2000 ? "ok" : "short", large);
    // An even cost per record gives about 10, and 12 leaves some room. 3,000 ms and 33,000 ms give
    // 11.00x, ok; the unrounded ratio is compared, so 12.004 prints as 12.00x but is short.
    const double ratio = large / small;
    std::printf("mak_import_scaling %.2fx <=12.0x %s 10,000 records in %.0fms, 100,000 in %.0fms\n", ratio,
                ratio <= 12 ? "ok" : "short", small, large);
  });
}
