// vym_geo_bench [--data DIR] [NAME...]: figures of the geography dictionary over a country-sized
// geography (85 regions, 2,550 areas, 51,000 places, 612,000 streets) in the shipped definition's
// table files; one line per figure, "name value target ok|short", then plain SQLite's time on the
// same files and ours, both measured here. geo_preload: the dictionary read whole into its trees,
// against SQLite reading the same columns of every level; geo_listing: the streets of one place
// listed on demand, each place after the first, against SQLite's query of the same streets.
#include "BenchSupport.h"
#include "USampleTables.h"

#include "common/IGeoDic.h"
#include "main/UComServer.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/USettingsFiles.h"
#include "vantrel/UVantrelFactory.h"
#include "xml/UXmlDom.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>

namespace {

constexpr int kOkrugs = 8, kRegions = 85, kAreasPerRegion = 30, kPlacesPerArea = 20, kStreetsPerPlace = 12;
const char* const kCounts[] = {"count_habit_apart", "count_habit_room",       "count_cottage",
                               "count_commre",      "count_forn_habit_apart", "count_forn_habit_room"};
const char* const kAncestors[] = {"okrug_id", "region_id", "area_id", "place_id"};
const char* const kFiles[] = {"geo_okrug.zeb", "geo_region.zeb", "geo_area.zeb", "geo_place.zeb",
                              "geo_street.zeb"};

void Line(const char* name, double value, const char* unit, double target, const QString& raw) {
  std::printf("%s %.2f%s <=%.1f%s %s %s\n", name, value, unit, target, unit, value <= target ? "ok" : "short",
              raw.toUtf8().constData());
  std::fflush(stdout);
}

// The fields of a level as the dictionary's tables have them: depth 1 the okrugs, 5 the streets.
std::vector<TFieldDef> LevelFields(int depth) {
  std::vector<TFieldDef> fields{SampleField("name", TFieldType::Text),
                                SampleField("country_id", TFieldType::Int),
                                SampleField("child_exists", TFieldType::Int)};
  for (int d = 1; d < depth; ++d) fields.push_back(SampleField(kAncestors[d - 1], TFieldType::Int));
  if (depth >= 3) fields.push_back(SampleField("aorder", TFieldType::Int));
  if (depth >= 4) fields.push_back(SampleField("old_id", TFieldType::Int));
  for (const char* count : kCounts) fields.push_back(SampleField(count, TFieldType::Int));
  return fields;
}

// Ids run from 1 in each level; a child's ancestors follow from its own id.
struct TItem {
  int Ancestors[4] = {0, 0, 0, 0};
};
TItem ItemOf(int depth, int id) {
  TItem item;
  int place = 0, area = 0, region = 0;
  if (depth == 5) place = (id - 1) / kStreetsPerPlace + 1;
  if (depth == 4) place = id;
  if (depth >= 4) area = (place - 1) / kPlacesPerArea + 1;
  if (depth == 3) area = id;
  if (depth >= 3) region = (area - 1) / kAreasPerRegion + 1;
  if (depth == 2) region = id;
  const int okrug = (region - 1) % kOkrugs + 1;
  const int all[] = {okrug, region, area, place};
  for (int d = 1; d < depth; ++d) item.Ancestors[d - 1] = all[d - 1];
  return item;
}

int LevelSize(int depth) {
  const int sizes[] = {kOkrugs, kRegions, kRegions * kAreasPerRegion,
                       kRegions * kAreasPerRegion * kPlacesPerArea,
                       kRegions * kAreasPerRegion * kPlacesPerArea * kStreetsPerPlace};
  return sizes[depth - 1];
}

void WriteLevel(const QString& file, int depth) {
  const auto table = FreshTable(file, LevelFields(depth));
  std::vector<int> fields;
  for (const TFieldDef& f : table->Fields())
    if (!f.System) fields.push_back(*table->FieldIndex(f.Name));
  const int count = LevelSize(depth);
  const QString names[] = {QStringLiteral("Округ"), QStringLiteral("Регион"), QStringLiteral("Район"),
                           QStringLiteral("Посёлок"), QStringLiteral("улица")};
  int id = 0;
  table->InsertMany(fields, [&](TRecordValues& v) {
    if (id == count) return false;
    ++id;
    const TItem item = ItemOf(depth, id);
    std::size_t k = 0;
    v[k++] = names[depth - 1] + QStringLiteral(" %1").arg(id);
    v[k++] = 140;
    v[k++] = depth < 5 ? 1 : 0;
    for (int d = 1; d < depth; ++d) v[k++] = item.Ancestors[d - 1];
    if (depth >= 3) v[k++] = id % 17 == 0 ? 1 : 0;
    if (depth >= 4) v[k++] = id % 5 == 0 ? std::optional<QVariant>() : QVariant(id + 100000);
    for (int c = 0; c < 6; ++c) v[k++] = (id * (c + 3)) % 11;
    return true;
  });
}

// Plain SQLite on one table file, the connection opened once.
struct TPeer : TSqlitePeer {
  using TSqlitePeer::TSqlitePeer;
  // The rows are stepped here, not through a call per row: the peer pays for nothing the read does not.
  // Every row's columns read as numbers; with Rows, the second column is the name, kept with the id.
  int Read(const QString& sql, std::vector<std::pair<int, QString>>* rows = nullptr) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      throw EVymError(QStringLiteral("peer: ") + QString::fromUtf8(sqlite3_errmsg(Db)) + u' ' + sql);
    int count = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = rows ? 2 : 0; c < sqlite3_column_count(st); ++c) Sum += sqlite3_column_int(st, c);
      if (rows)
        rows->emplace_back(sqlite3_column_int(st, 0),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
      ++count;
    }
    sqlite3_finalize(st);
    return count;
  }
  mutable qint64 Sum = 0;
};

// The columns the preload reads of a level into its trees: the id, the ancestors' ids and the old id.
// Names and counts are read when a node is asked for them.
QString TreeColumns(int depth) {
  QStringList columns{QStringLiteral("id")};
  for (int d = 1; d < depth; ++d) columns << QLatin1String(kAncestors[d - 1]);
  if (depth >= 4) columns << QStringLiteral("old_id");
  return columns.join(u',');
}

// What a listing shows of a street.
QString ListedColumns() {
  QStringList columns{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("child_exists"),
                      QStringLiteral("aorder")};
  for (const char* count : kCounts) columns << QLatin1String(count);
  return columns.join(u',');
}

class TGeoBench {
 public:
  explicit TGeoBench(const QString& home) : Home(home) {
    UpdateVendorFiles(QStringLiteral(VYM_BUILT_DEFINITION_DIR), Home);
    const QString data = Home + QStringLiteral("data/");
    if (!QFile::exists(data + QStringLiteral("geo-bench.done"))) {
      std::cerr << "generating the geography into " << data.toStdString() << std::endl;
      ForceDirectories(data);
      for (int depth = 1; depth <= 5; ++depth) WriteLevel(data + QLatin1String(kFiles[depth - 1]), depth);
      BytesToFile("done", data + QStringLiteral("geo-bench.done"));
    }
    Def = TXmlDocument::Load(Home + QStringLiteral("geo/geo-dic.xml"));
  }

  void Preload() {
    std::vector<double> ours, theirs;
    int streets = 0;
    for (int run = 0; run < 5; ++run) {
      const QString name = QStringLiteral("GeoDicBench%1").arg(run);
      ours.push_back(Ms([&] { GetOrCreateGeoDic(Def.DocumentElement(), name, false)->LoadAll(); }));
      // The place of the last street is in the trees with all its streets.
      TGeoItemList list;
      const TItem last = ItemOf(5, LevelSize(5));
      GetOrCreateGeoDic(Def.DocumentElement(), name, false)
          ->FillGeoItemList(list, true, last.Ancestors[0], last.Ancestors[1], last.Ancestors[2],
                            last.Ancestors[3], false, gdtHabitApart, -1, QString());
      if (list.Count() != kStreetsPerPlace)
        throw EVymError(QStringLiteral("geo_preload: a place lacks streets"));
      // Each run reads the files again, as a new process would.
      VantrelFactory()->RegisterObject(name, TComPtr<IUnknown>());
      theirs.push_back(Ms([&] {
        streets = 0;
        for (int depth = 1; depth <= 5; ++depth) {
          const TPeer peer(Home + QStringLiteral("data/") + QLatin1String(kFiles[depth - 1]));
          streets = peer.Read(QStringLiteral("SELECT %1 FROM records").arg(TreeColumns(depth)));
        }
      }));
    }
    if (streets != LevelSize(5)) throw EVymError(QStringLiteral("geo_preload: SQLite read another count"));
    const double ourMs = Median(ours), peerMs = Median(theirs);
    Line("geo_preload", ourMs / peerMs, "x", 3,
         QStringLiteral("peer=%1ms project=%2ms project_first=%3ms runs=%4 streets=%5")
             .arg(peerMs, 0, 'f', 1)
             .arg(ourMs, 0, 'f', 1)
             .arg(ours.front(), 0, 'f', 1)
             .arg(ours.size())
             .arg(streets));
  }

  void Listing() {
    const TComPtr<IGeoDic> dic = GetOrCreateGeoDic(Def.DocumentElement(), QStringLiteral("GeoDic"), true);
    const TPeer peer(Home + QStringLiteral("data/geo_street.zeb"));
    std::vector<double> ours, theirs;
    double first = 0;
    // Places spread over the country, each listed once: no listing repeats the one before.
    const int places = LevelSize(4);
    for (int i = 0; i <= 20; ++i) {
      const int place = 1 + int((std::int64_t(i) * 7919 * 13) % places);
      const TItem item = ItemOf(4, place);
      TGeoItemList list;
      const double ms = Ms([&] {
        dic->FillGeoItemList(list, true, item.Ancestors[0], item.Ancestors[1], item.Ancestors[2], place,
                             false, gdtHabitApart, -1, QString());
      });
      std::vector<std::pair<int, QString>> rows;
      const double peerMs = Ms([&] {
        peer.Read(QStringLiteral("SELECT %1 FROM records WHERE okrug_id=%2 AND region_id=%3 AND "
                                 "area_id=%4 AND place_id=%5")
                      .arg(ListedColumns())
                      .arg(item.Ancestors[0])
                      .arg(item.Ancestors[1])
                      .arg(item.Ancestors[2])
                      .arg(place),
                  &rows);
      });
      bool same = list.Count() == int(rows.size()) && list.Count() == kStreetsPerPlace;
      for (int k = 0; same && k < list.Count(); ++k)
        same = list.GetItem(k).Id == rows[std::size_t(k)].first &&
               list.GetItem(k).Name == rows[std::size_t(k)].second;
      if (!same)
        throw EVymError(
            QStringLiteral("geo_listing: our streets of place %1 differ from SQLite's").arg(place));
      if (i == 0) {
        first = ms;
        continue;
      }
      ours.push_back(ms);
      theirs.push_back(peerMs);
    }
    Line("geo_listing", *std::max_element(ours.begin(), ours.end()), "ms", 10,
         QStringLiteral("peer=%1ms project_median=%2ms first=%3ms places=%4 streets=%5")
             .arg(Median(theirs), 0, 'f', 2)
             .arg(Median(ours), 0, 'f', 2)
             .arg(first, 0, 'f', 1)
             .arg(ours.size())
             .arg(LevelSize(5)));
  }

 private:
  QString Home;
  TXmlDocument Def;
};

}  // namespace

int main(int argc, char** argv) {
  BenchPlatform();
  QApplication app(argc, argv);
  const auto [folder, wanted] = BenchArgs({QStringLiteral("geo_preload"), QStringLiteral("geo_listing")});
  return RunBench([&] {
    const QString home = folder + QStringLiteral("/geo/");
    SetExePathForProcess(home);
    SetCmdLineForProcess({app.arguments().front()});
    RegisterLibraryClassesInProcess();
    TGeoBench bench(home);
    if (wanted.contains(u"geo_preload")) bench.Preload();
    if (wanted.contains(u"geo_listing")) bench.Listing();
  });
}
