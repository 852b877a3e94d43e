#include "TestSupport.h"

#include "utils/UFileUtils.h"

QString SourceDir() {
  const QString fromEnv = qEnvironmentVariable("VYM_SOURCE_DIR");
  return NormalDir(fromEnv.isEmpty() ? QStringLiteral(VYM_SOURCE_ROOT) : fromEnv);
}

TTempFolder::TTempFolder() : Dir(QDir::tempPath() + QStringLiteral("/vymcase-XXXXXX")) {}

QString TTempFolder::Write(const QString& name, const QByteArray& content) const {
  const QString file = File(name);
  BytesToFile(content, file);
  return file;
}
