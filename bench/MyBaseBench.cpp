// vym_mybase_bench [--data DIR]: "publish", the user's base publishing 10,000 adverts and stamping each
// with the upload time the host reports, over the shipped definition; one line "name value target
// ok|short", then the time plain SQLite takes for the same two updates on a copy of the same file.
#include "UGeoSample.h"
#include "USampleData.h"

#include "AdvEd/MyBase/UMyBase.h"

#include "datalayer/UDataTypes.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelXml.h"
#include "xml/UXmlDom.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <iostream>

namespace {

constexpr int kAdverts = 10000;

double Ms(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

void Exec(sqlite3* db, const QString& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    const QString text = QString::fromUtf8(error ? error : "?");
    sqlite3_free(error);
    throw EVymError(QStringLiteral("SQLite: %1: %2").arg(sql, text));
  }
}

class TDb {
 public:
  explicit TDb(const QString& file) {
    if (sqlite3_open(QFile::encodeName(file).constData(), &Db) != SQLITE_OK)
      throw EVymError(QStringLiteral("SQLite cannot open %1").arg(file));
  }
  ~TDb() { sqlite3_close(Db); }
  sqlite3* Db = nullptr;
};

int Count(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString folder = QDir::currentPath() + QStringLiteral("/bench-data");
  if (args.size() >= 2 && args[0] == u"--data") folder = QDir(args[1]).absolutePath();
  try {
    const QString home = folder + QStringLiteral("/mybase-10k/");
    const QString data = home + QStringLiteral("data/");
    SetExePathForProcess(home);
    SetCmdLineForProcess({app.arguments().front()});
    UpdateVendorFiles(QStringLiteral(VYM_BUILT_DEFINITION_DIR), home);
    if (!SampleGeographyPresent(data)) WriteSampleGeography(data);
    // A fresh base each run: every advert in a category that is published, none marked.
    const QString table = data + QStringLiteral("my_msk_habit.zeb");
    QFile::remove(table);
    QFile::remove(home + QStringLiteral("MyBaseCountResult.xml"));
    GenerateMoscowFlats(table, kAdverts, 20240601);
    {
      TDb db(table);
      Exec(db.Db, QStringLiteral(
                      "UPDATE records SET archive = 0, mark_for_publication = 0, for_publication = NULL"));
    }
    const QString peerFile = data + QStringLiteral("peer.zeb");
    QFile::remove(peerFile);
    QFile::copy(table, peerFile);

    const TXmlDocument root = TXmlDocument::Load(home + QStringLiteral("vym.xml"));
    SetXMLDefRootNode(root.DocumentElement());
    InitMyBase(MountableNodeOrDie(root.DocumentElement(), QStringLiteral("//my-base")));
    const QString counts = home + QStringLiteral("MyBaseCountResult.xml");
    RecountToFile(counts);
    TXmlDocument ticked = TXmlDocument::Load(counts);
    for (const char* path : {"sale/msk/flats", "sale/msk/rooms", "sale/msk/region"})
      ticked.DocumentElement()
          .SelectSingleNode(QLatin1String(path))
          .SetAttr(QStringLiteral("checked-for-publication"), QStringLiteral("1"));
    ticked.Save(counts);
    const std::int32_t uploaded = DateTimeToZEBTime(QDateTime::currentDateTimeUtc());

    const double ours = Ms([&] {
      MyBasePublish(counts);
      QSettings ini(ResolveFileName(QStringLiteral("MyBaseUploaded.ini"), home), QSettings::IniFormat);
      ini.setValue(QStringLiteral("msk_habit"), uploaded);
      ini.sync();
      GetMyBase()->ApplyUploaded(QStringLiteral("msk_habit"));
    });
    const QString expected = QString::number(std::int32_t(std::uint32_t(uploaded) << 4));
    {
      TDb db(table);
      const int stamped =
          Count(db.Db, QStringLiteral("SELECT count(*) FROM records WHERE mark_for_publication = %1 AND "
                                      "for_publication = 1")
                           .arg(expected)
                           .toUtf8()
                           .constData());
      if (stamped != kAdverts)
        throw EVymError(QStringLiteral("%1 of %2 adverts published and stamped").arg(stamped).arg(kAdverts));
    }

    // The same two updates in plain SQLite, one transaction each.
    double peer = 0;
    {
      TDb db(peerFile);
      peer = Ms([&] {
        Exec(db.Db, QStringLiteral(
                        "BEGIN; UPDATE records SET for_publication = (ifnull(for_publication, 0) & 1) + 1, "
                        "mark_for_publication = 2 WHERE ifnull(archive, 0) = 0; COMMIT;"));
        Exec(db.Db, QStringLiteral(
                        "BEGIN; UPDATE records SET mark_for_publication = %1 + (mark_for_publication & 9) "
                        "WHERE mark_for_publication & 2; COMMIT;")
                        .arg(expected));
      });
    }
    const double target = 2000;
    std::printf("publish %.2fms <=%.1fms %s sqlite %.2fms, ours %.2fms, %d adverts\n", ours, target,
                ours <= target ? "ok" : "short", peer, ours, kAdverts);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  return 0;
}
