/*
 * Wraps Qt's file calls so that failures become EVymError, and holds two process-wide values, the
 * program folder and the command line. Text writing and copying both go through BytesToFile, which
 * replaces the target only through CommitWhole. Name lookup is separate: ResolveFileName makes a
 * path absolute where it has a base and NormalizeFileName then matches it to the disk.
 */
#include "UFileUtils.h"

#include "UProcessState.h"
#include "UVymError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
// Guards the three variables below. It is not recursive, so nothing called while it is held may
// call ExePath or another function that locks it.
QMutex gMutex;
QString gExePath;
QStringList gArguments;
// Tells an empty list that was set from no list at all.
bool gArgumentsSet = false;

// The constant exists for its initializer, which runs at program start. The outer function copies
// the state, the one it returns puts that copy back; each takes the lock for itself because they
// run at different times.
[[maybe_unused]] const bool kKept = KeepProcessState([] {
  QMutexLocker lock(&gMutex);
  return TPutBack([exePath = gExePath, arguments = gArguments, set = gArgumentsSet] {
    QMutexLocker lock(&gMutex);
    gExePath = exePath;
    gArguments = arguments;
    gArgumentsSet = set;
  });
});

QString Native(const QString& file) {
  return QDir::toNativeSeparators(file);
}
}  // namespace

QString ExePath() {
  QMutexLocker lock(&gMutex);
  // Worked out once: a later change of VYM_HOME has no effect.
  if (gExePath.isEmpty()) {
    QString dir = qEnvironmentVariable("VYM_HOME");
    if (dir.isEmpty())
      dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vym");
    QDir().mkpath(dir);
    // Made absolute, so that a change of the current folder does not move it.
    gExePath = NormalDir(QFileInfo(dir).absoluteFilePath());
  }
  return gExePath;
}

void SetExePathForProcess(const QString& folder) {
  QDir().mkpath(folder);
  QMutexLocker lock(&gMutex);
  gExePath = NormalDir(QFileInfo(folder).absoluteFilePath());
}

QString NormalDir(const QString& dir) {
  QString d = QDir::fromNativeSeparators(dir);
  // Outside Windows fromNativeSeparators leaves backslashes alone, so they are replaced here:
  // "a\b//" becomes "a/b/".
  d.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (d.endsWith(QLatin1Char('/')) && d.size() > 1) d.chop(1);
  return d + QLatin1Char('/');
}

QString GetTempDir() {
  return NormalDir(QDir::tempPath());
}

// On a case-sensitive disk holding data/forms.xml, "Data\Forms.XML" is matched part by part:
// "Data" gives "data/", then "Forms.XML" gives "data/forms.xml".
QString NormalizeFileName(const QString& name) {
  QString path = name;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.isEmpty() || QFileInfo::exists(path)) return path;
  // Walk the path and match each part without regard to case.
  const bool absolute = path.startsWith(QLatin1Char('/'));
  QString done = absolute ? QStringLiteral("/") : QString();
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    const QString candidate = done + part;
    // An exact name wins over one that differs in case. "." and ".." are passed through because
    // the listing below leaves them out.
    if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(candidate)) {
      done = candidate + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
      continue;
    }
    QDir dir(done.isEmpty() ? QStringLiteral(".") : done);
    QString found;
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      if (entry.compare(part, Qt::CaseInsensitive) == 0) {
        found = entry;
        break;
      }
    if (found.isEmpty()) return path;  // nothing matches: the caller reports the name it was given
    done += found + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
  }
  return done;
}

// The base is used only for relative names, and ".." is folded before the lookup: "..\c.xml" with
// base "/a/b" becomes "/a/c.xml".
QString ResolveFileName(const QString& name, const QString& baseDir) {
  QString path = name;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!QDir::isAbsolutePath(path) && !baseDir.isEmpty()) path = NormalDir(baseDir) + path;
  return NormalizeFileName(QDir::cleanPath(path));
}

void CheckFileExists(const QString& file) {
  if (!QFileInfo(file).isFile()) throw EVymError(QStringLiteral("Файл не найден: %1").arg(Native(file)));
}

// Copies the bytes only, through memory. A source that cannot be read raises before the target is
// touched.
void CheckCopyFile(const QString& from, const QString& to) {
  BytesToFile(FileToBytes(from), to);
}

// A file that is already absent counts as deleted.
void CheckDeleteFile(const QString& file) {
  if (QFileInfo::exists(file) && !QFile::remove(file))
    throw EVymError(QStringLiteral("Не удалось удалить файл %1").arg(Native(file)));
}

void CheckMoveFile(const QString& from, const QString& to) {
  // Checked before the target is deleted, so a missing source does not cost the target. The
  // deletion is needed because QFile::rename refuses an existing name.
  CheckFileExists(from);
  if (QFileInfo::exists(to)) CheckDeleteFile(to);
  if (!QFile::rename(from, to))
    throw EVymError(QStringLiteral("Не удалось переместить файл %1 в %2").arg(Native(from), Native(to)));
}

// Tries a real file, which QTemporaryFile removes again on return. A missing folder is created and
// stays.
void CheckDirWriteAccess(const QString& dir) {
  ForceDirectories(dir);
  QTemporaryFile probe(NormalDir(dir) + QStringLiteral("probe-XXXXXX"));
  if (!probe.open()) throw EVymError(QStringLiteral("Нет доступа на запись в папку %1").arg(Native(dir)));
}

void ForceDirectories(const QString& dir) {
  if (!QDir().mkpath(dir)) throw EVymError(QStringLiteral("Не удалось создать папку %1").arg(Native(dir)));
}

void ClearDir(const QString& dir) {
  QDir d(dir);
  if (!d.exists()) return;
  for (const QFileInfo& info :
       d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    // A link to a folder is removed as a link; recursing would empty the folder it points to.
    const bool ok = info.isDir() && !info.isSymLink() ? QDir(info.absoluteFilePath()).removeRecursively()
                                                      : QFile::remove(info.absoluteFilePath());
    if (!ok) throw EVymError(QStringLiteral("Не удалось очистить папку %1").arg(Native(dir)));
  }
}

QByteArray FileToBytes(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    throw EVymError(QStringLiteral("Не удалось прочитать файл %1: %2").arg(Native(file), f.errorString()));
  return f.readAll();
}

void BytesToFile(const QByteArray& bytes, const QString& file) {
  const QString dir = QFileInfo(file).absolutePath();
  QDir().mkpath(dir);
  QSaveFile f(file);
  // The steps run in this order and stop at the first failure; a QSaveFile destroyed without a
  // commit drops its temporary file.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitWhole(f))
    throw EVymError(QStringLiteral("Не удалось записать файл %1: %2").arg(Native(file), f.errorString()));
}

bool CommitWhole(QSaveFile& file) {
  // Flushed first: QSaveFile::commit does not see a write that fails while it closes (a full disk),
  // and would put a cut file in place of the old one.
  if (!file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

QString FileToStr(const QString& file) {
  return QString::fromUtf8(FileToBytes(file));
}

void StrToFile(const QString& text, const QString& file) {
  BytesToFile(text.toUtf8(), file);
}

bool GetCmdLineOption(const QString& option) {
  QStringList args;
  {
    QMutexLocker lock(&gMutex);
    args = gArgumentsSet ? gArguments : QCoreApplication::arguments();
  }
  for (int i = 1; i < args.size(); ++i)
    if (args[i].compare(option, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The list must start with the program name, as the real one does: the option search skips index
// 0.
void SetCmdLineForProcess(const QStringList& arguments) {
  QMutexLocker lock(&gMutex);
  gArguments = arguments;
  gArgumentsSet = true;
}
