// Every test binary: an offscreen application and a program folder of its own.
#include "TestSupport.h"

#include "utils/UFileUtils.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vymtest-XXXXXX"));
  // A second program on the folder of the first is started with that folder.
  const QString shared = QString::fromLocal8Bit(qgetenv("VYM_TEST_HOME"));
  SetExePathForProcess(shared.isEmpty() ? home.path() : shared);
  SetCmdLineForProcess({QStringLiteral("test")});
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
