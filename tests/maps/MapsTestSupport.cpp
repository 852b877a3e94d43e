/*
 * Gives each test a program folder of its own and handles the child programs run from it. A
 * TMapsFolder has to exist first, since it sets the process-wide ExePath() that the definition and
 * "Vym.ini" are written to. Programs are then copied in, started by the code under test, observed
 * through their log files and ended by a message to their instance name.
 */
#include "MapsTestSupport.h"

#include "TestSupport.h"

#include "utils/UFileUtils.h"
#include "utils/UInstanceLink.h"
#include "vantrel/USettingsFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QThread>

TMapsFolder::TMapsFolder() : Dir(QDir::tempPath() + QStringLiteral("/vymmaps-XXXXXX")) {
  QDir(Root()).mkpath(QStringLiteral("vym"));
  SetExePathForProcess(Root() + QStringLiteral("vym"));
  // Local sockets live in the temporary folder: this one is ours, and the children inherit it.
  qputenv("TMPDIR", Dir.path().toLocal8Bit());
}

void TMapsFolder::InstallDefinition(const QString& baseUrl) {
  UpdateVendorFiles(SourceDir() + QStringLiteral("host/definition"), ExePath());
  SetIni(QStringLiteral("loopback/map-url"), baseUrl + QStringLiteral("/map"));
  SetIni(QStringLiteral("loopback/map-download-url"), baseUrl + QStringLiteral("/map/download"));
}

// Opens the file afresh under the current ExePath() and syncs before returning, so that later
// readers of the file find the value on disk.
void TMapsFolder::SetIni(const QString& key, const QString& value) {
  QSettings ini(ExePath() + QStringLiteral("Vym.ini"), QSettings::IniFormat);
  ini.setValue(key, value);
  ini.sync();
}

void InstallProgram(const QString& from, const QString& file) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  // QFile::copy does not overwrite, so an older copy has to go first.
  QFile::remove(file);
  QFile::copy(from, file);
  QFile::setPermissions(file, QFile::permissions(from));
  // Our programs find our libraries beside themselves: links to them go along with the copy.
  const QDir source = QFileInfo(from).absoluteDir();
  // The "?" stands for exactly one character: "libVymA.so.6" matches, "libVymA.so.6.1" does not.
  for (const QString& library : source.entryList({QStringLiteral("libVym*.so.?")}, QDir::Files)) {
    const QString target = QFileInfo(file).absolutePath() + u'/' + library;
    if (!QFileInfo::exists(target)) QFile::link(source.filePath(library), target);
  }
}

std::vector<QJsonObject> ReadLog(const QString& file, std::size_t count, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  std::vector<QJsonObject> lines;
  do {
    // Each round reads the whole file again, so the lines of the round before are dropped. A file
    // that does not exist yet counts as empty; when time runs out, fewer lines than asked for are
    // returned and the caller checks the size.
    lines.clear();
    QFile log(file);
    if (log.open(QIODevice::ReadOnly))
      for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.isEmpty()) lines.push_back(QJsonDocument::fromJson(line).object());
    if (lines.size() >= count) break;
    QCoreApplication::processEvents();
    QThread::msleep(20);
  } while (t.elapsed() < timeoutMs);
  return lines;
}

// Does not wait for the program to end; a test that needs it gone waits for that itself.
void QuitInstance(const QString& name) {
  TInstanceMessage quit;
  quit.Kind = TInstanceMessage::Post;
  quit.Number = 0x12;
  SendInstanceMessage(name, quit);
}
