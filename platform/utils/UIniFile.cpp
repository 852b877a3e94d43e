#include "UIniFile.h"

#include "UFileUtils.h"
#include "UVymError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// An ini file reads every value back as text: a number or a flag set compares by its text.
bool SameValue(const QVariant& wanted, const QVariant& read) {
  if (wanted.userType() == read.userType()) return wanted == read;
  return read.userType() == QMetaType::QString && wanted.toString() == read.toString();
}

}  // namespace

// QSettings commits its file even when the write made while the file closes fails, as on a full
// disk: the old file would give way to a cut one and sync() would report no error. So the change
// goes into a copy, the copy is read back under a name no QSettings has cached, and only a copy
// that reads back as written replaces the file.
void EditIniFile(const QString& file, const std::function<void(QSettings&)>& change) {
  const QString target = QFileInfo(file).absoluteFilePath();
  const auto fail = [&](const QString& why) {
    throw EVymError(
        QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(target), why));
  };
  const QFileInfo info(target);
  ForceDirectories(info.absolutePath());
  // Copies left by a save that was killed are no settings of anybody's.
  const QString prefix = info.fileName() + QStringLiteral(".saving-");
  QDir dir(info.absolutePath());
  for (const QString& stale : dir.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) dir.remove(stale);
  const QString written =
      info.absolutePath() + u'/' + prefix +
      QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  const QString checked = written + QStringLiteral(".read");
  struct TCleanup {
    QString A, B;
    ~TCleanup() {
      QFile::remove(A);
      QFile::remove(B);
    }
  } cleanup{written, checked};

  if (QFileInfo::exists(target)) {
    const QByteArray old = FileToBytes(target);
    QFile copy(written);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(old) != old.size() || !copy.flush())
      fail(copy.errorString());
    copy.close();
    if (QFileInfo(written).size() != old.size()) fail(QStringLiteral("файл записан не полностью"));
  }
  QVariantMap expected;
  {
    QSettings ini(written, QSettings::IniFormat);
    change(ini);
    ini.sync();
    if (ini.status() != QSettings::NoError) fail(QStringLiteral("ошибка записи"));
    for (const QString& key : ini.allKeys()) expected.insert(key, ini.value(key));
  }
  if (!QFile::rename(written, checked)) fail(QStringLiteral("ошибка записи"));
  {
    const QSettings back(checked, QSettings::IniFormat);
    bool whole = back.status() == QSettings::NoError && back.allKeys().size() == expected.size();
    for (auto it = expected.cbegin(); whole && it != expected.cend(); ++it)
      whole = SameValue(it.value(), back.value(it.key()));
    if (!whole) fail(QStringLiteral("файл записан не полностью"));
  }
  // QSettings takes a file of the same size and time for the one it has read: the new one is
  // always younger.
  if (const QFileInfo before(target); before.exists()) {
    const QDateTime was = before.lastModified();
    QFile done(checked);
    if (QFileInfo(checked).lastModified() <= was && done.open(QIODevice::ReadWrite))
      done.setFileTime(was.addMSecs(1), QFileDevice::FileModificationTime);
  }
  if (std::rename(QFile::encodeName(checked).constData(), QFile::encodeName(target).constData()) != 0)
    fail(QString::fromLocal8Bit(std::strerror(errno)));
}
