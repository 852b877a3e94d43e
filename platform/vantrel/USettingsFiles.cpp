/*
 * Picks between a user's settings file and the vendor file beside it, and refreshes one directory
 * tree from another. Reading and writing resolve apart: the name to read may fall back to the
 * vendor file, the name to write drops the suffix. Both go through the same normalisation and
 * suffix test.
 */
#include "USettingsFiles.h"

#include "log/ULog.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {
bool EndsWithSuffix(const QString& file, const QString& suffix) {
  // A name that is nothing but the suffix does not count, since chopping it would leave an empty
  // name.
  return !suffix.isEmpty() && file.endsWith(suffix, Qt::CaseInsensitive) && file.size() > suffix.size();
}
}  // namespace

QString GetRealSettingsFileName(const QString& file, const QString& vendorSuffix) {
  const QString name = NormalizeFileName(file);
  if (EndsWithSuffix(name, vendorSuffix)) {
    const QString user = GetUserSettingsFileName(name, vendorSuffix);
    return QFileInfo(user).isFile() ? user : name;
  }
  // With neither file present the plain name comes back, so an answer does not prove that a file
  // exists.
  if (QFileInfo(name).isFile()) return name;
  const QString vendor = NormalizeFileName(name + vendorSuffix);
  return QFileInfo(vendor).isFile() ? vendor : name;
}

QString GetUserSettingsFileName(const QString& file, const QString& vendorSuffix) {
  const QString name = NormalizeFileName(file);
  return EndsWithSuffix(name, vendorSuffix) ? NormalizeFileName(name.chopped(vendorSuffix.size())) : name;
}

QStringList UpdateVendorFiles(const QString& sourceDir, const QString& targetDir) {
  const QString source = NormalDir(sourceDir);
  const QString target = NormalDir(targetDir);
  QStringList written;
  QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = target + from.mid(source.size());
    const QByteArray bytes = FileToBytes(from);
    // Equal bytes are skipped, so an unchanged file is neither rewritten nor listed in the answer.
    if (QFileInfo(to).isFile() && FileToBytes(to) == bytes) continue;
    BytesToFile(bytes, to);
    written << to;
  }
  if (!written.isEmpty())
    LogMsgFmt(lmtInfo, QStringLiteral("UpdateVendorFiles: %1 files updated in %2"),
              QString::number(written.size()), target);
  return written;
}
