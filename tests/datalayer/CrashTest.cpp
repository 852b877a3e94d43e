// A writer killed in the middle of its posts leaves a sound file that holds every post it had
// acknowledged, each whole.
#include "DataLayerFixtures.h"

#include "utils/UFileUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <iostream>

namespace {

// The values of twice and note follow from n, so a record that was written only in part gives
// itself away.
const QString kFields = QStringLiteral(
    "<field name=\"n\" type=\"int\"/><field name=\"twice\" type=\"int\"/><field name=\"note\" "
    "type=\"text\"/>");

// Repeated twenty times to make each record long; the parent rebuilds the same text to compare.
QString NoteOf(int n) {
  return QStringLiteral("запись %1 ").arg(n).repeated(20);
}

// Runs only as the child of the test below.
TEST(CrashChild, PostsUntilKilled) {
  // In an ordinary run the variable is unset and the test skips itself. Otherwise it would post
  // without end.
  const QString file = qEnvironmentVariable("VYM_CRASH_FILE");
  if (file.isEmpty()) GTEST_SKIP() << "only as a child process";
  auto layer = LayerFromXml(TableFileDef(file, kFields));
  // Numbers go on where the last child stopped: with records 0 to 56 in the file, the count is 57
  // and so is the next n.
  const int start = layer->RecordCount();
  for (int n = start;; ++n) {
    const int id =
        AddRecord(layer.Get(), {QStringLiteral("n"), QStringLiteral("twice"), QStringLiteral("note")},
                  {n, 2 * n, NoteOf(n)});
    // Printed only after the post has returned, and std::endl flushes it at once. An
    // acknowledgement the parent reads therefore stands for a finished post.
    std::cout << "ack " << n << ' ' << id << std::endl;
  }
}

TEST(Crash, KilledWriterLeavesEveryAcknowledgedPostWhole) {
  const QString file = ExePath() + QStringLiteral("/crash.zeb");
  // A fixed seed gives the same kill counts on each run.
  QRandomGenerator rng(77);
  // Kept across the rounds, so posts from earlier rounds are checked again after each later kill.
  std::map<int, int> acked;  // n -> record id
  for (int round = 0; round < 4; ++round) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VYM_CRASH_FILE"), file);
    child.setProcessEnvironment(env);
    // Starts this same test program, filtered down to the child test; the file name travels in the
    // environment.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CrashChild.PostsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    // Between 20 and 119 acknowledgements before the kill.
    const int wanted = int(rng.bounded(20, 120));
    int seen = 0;
    QByteArray pending;
    while (seen < wanted && child.waitForReadyRead(10000)) {
      pending += child.readAllStandardOutput();
      qsizetype nl;
      // Takes whole lines only; a line cut by the pipe stays in pending until its rest arrives.
      // googletest's own output fails the "ack" test and is dropped.
      while ((nl = pending.indexOf('\n')) >= 0) {
        const QList<QByteArray> parts = pending.left(nl).split(' ');
        pending.remove(0, nl + 1);
        if (parts.size() == 3 && parts[0] == "ack") {
          acked[parts[1].toInt()] = parts[2].toInt();
          ++seen;
        }
      }
    }
    ASSERT_GE(seen, wanted) << "the child stopped posting";
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    // Acknowledgements still in the pipe count too.
    pending += child.readAllStandardOutput();
    for (const QByteArray& line : pending.split('\n')) {
      const QList<QByteArray> parts = line.split(' ');
      if (parts.size() == 3 && parts[0] == "ack") acked[parts[1].toInt()] = parts[2].toInt();
    }

    // Looks at the file through SQLite itself before the layer opens it. A sound database answers
    // integrity_check with the single row "ok".
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);

    // The bare name has to lead to the same file under ExePath() that the child wrote.
    auto layer = LayerFromXml(TableFileDef(QStringLiteral("crash.zeb"), kFields));
    for (const auto& [n, id] : acked) {
      ASSERT_EQ(Text(layer.Get(), id, QStringLiteral("n")), QString::number(n)) << "round " << round;
      EXPECT_EQ(Text(layer.Get(), id, QStringLiteral("twice")), QString::number(2 * n));
      EXPECT_EQ(Text(layer.Get(), id, QStringLiteral("note")), NoteOf(n));
    }
    // Whatever else is there is whole too.
    for (int id : RecIds(layer.Get())) {
      // A post can be complete although the kill came before its acknowledgement, so such records
      // are checked by their own n.
      const int n = Text(layer.Get(), id, QStringLiteral("n")).toInt();
      EXPECT_EQ(Text(layer.Get(), id, QStringLiteral("twice")), QString::number(2 * n));
    }
  }
}

}  // namespace
