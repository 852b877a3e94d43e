/*
 * Locates the source tree and the built definition, writes fixture files and zip archives, and
 * waits for a condition while events are handled.
 */
#include "TestSupport.h"

#include "utils/UFileUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zip.h>

// The environment variable wins over the path compiled in.
QString SourceDir() {
  const QString fromEnv = qEnvironmentVariable("VYM_SOURCE_DIR");
  return NormalDir(fromEnv.isEmpty() ? QStringLiteral(VYM_SOURCE_ROOT) : fromEnv);
}

QString BuiltDefinitionDir() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/definition/");
}

TTempFolder::TTempFolder() : Dir(QDir::tempPath() + QStringLiteral("/vymcase-XXXXXX")) {}

QString TTempFolder::Write(const QString& name, const QByteArray& content) const {
  const QString file = File(name);
  BytesToFile(content, file);
  return file;
}

// A failed ASSERT leaves only this function; the calling test goes on with its failure recorded.
void WriteZip(const QString& file, const TEntries& entries) {
  ForceDirectories(QFileInfo(file).absolutePath());
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, content] : entries) {
    if (name.endsWith('/')) {
      ASSERT_GE(zip_dir_add(archive, name.constData(), ZIP_FL_ENC_GUESS), 0);
      continue;
    }
    // The archive refers to the bytes without copying or freeing them, and they are read when it
    // is closed, so the entries must live until zip_close.
    zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
    ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_GUESS), 0) << name.constData();
  }
  ASSERT_EQ(zip_close(archive), 0);
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Asked once more after the loop, so a condition met by the last round of events counts even
  // when the time is up.
  return done();
}
