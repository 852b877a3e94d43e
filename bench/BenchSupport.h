#pragma once
// What the figures' programs share: their start, their arguments, their timing and their SQLite peer.

#include "utils/UVymError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

// Before the application is made: the figures are taken offscreen unless a platform is named.
inline void BenchPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The program's arguments: "--data DIR" first names the data folder (bench-data in the working folder
// when it is not given); the rest name the figures wanted, all of All when none is named.
struct TBenchArgs {
  QString Folder;
  QStringList Wanted;
};
inline TBenchArgs BenchArgs(const QStringList& all = {}) {
  QStringList args = QCoreApplication::arguments().mid(1);
  TBenchArgs result{QDir::currentPath() + QStringLiteral("/bench-data"), {}};
  if (args.size() >= 2 && args[0] == u"--data") {
    result.Folder = QDir(args[1]).absolutePath();
    args = args.mid(2);
  }
  result.Wanted = args.isEmpty() ? all : args;
  return result;
}

// The program's figures; a failure is printed and ends the program with 1.
inline int RunBench(const std::function<void()>& figures) {
  try {
    figures();
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
  return 0;
}

// Milliseconds that F takes.
inline double Ms(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return double(t.nsecsElapsed()) / 1e6;
}

// The middle one of some timings.
inline double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Plain SQLite on one table file, read only, the connection opened once as our table is loaded once.
class TSqlitePeer {
 public:
  explicit TSqlitePeer(const QString& file) {
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &Db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw EVymError(QStringLiteral("peer: cannot open ") + file);
  }
  ~TSqlitePeer() { sqlite3_close(Db); }
  TSqlitePeer(const TSqlitePeer&) = delete;
  TSqlitePeer& operator=(const TSqlitePeer&) = delete;
  // Row runs for every row of Sql.
  void Exec(const QString& sql, const std::function<void(sqlite3_stmt*)>& row) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      throw EVymError(QStringLiteral("peer: ") + QString::fromUtf8(sqlite3_errmsg(Db)) + u' ' + sql);
    while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
  }

  sqlite3* Db = nullptr;
};
