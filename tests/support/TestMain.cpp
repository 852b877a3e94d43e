// Every test binary: an offscreen application, and each test as if it ran alone in its process, so that
// a binary run whole, in any order, finds what a run of one test finds.
#include "TestSupport.h"

#include "ui/UScriptedDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UProcessState.h"

#include <QApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

// Under every test: a dialog that the test did not answer fails it, where the real one would wait for
// a click that never comes.
class TNobodyAtTheScreen : public TScriptedDialogs {
 public:
  TNobodyAtTheScreen() {
    OnUnexpected = [](const QString& what) { ADD_FAILURE() << "unexpected dialog: " << what.toStdString(); };
  }
  void Inform(QWidget*, TMessageKind, const QString& caption, const QString& text) override {
    ADD_FAILURE() << "unexpected message \"" << caption.toStdString() << "\": " << text.toStdString();
  }
  void ShowException(QWidget*, const QString& text, const QString& details) override {
    ADD_FAILURE() << "unexpected error dialog: " << text.toStdString() << " " << details.toStdString();
  }
  bool OpenUrl(const QUrl& url) override {
    ADD_FAILURE() << "unexpected link opened: " << url.toString().toStdString();
    return false;
  }
  bool OpenFolder(const QString& folder) override {
    ADD_FAILURE() << "unexpected folder shown: " << folder.toStdString();
    return false;
  }
};

void PutEnvironmentBack(const QProcessEnvironment& was) {
  const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
  for (const QString& name : now.keys())
    if (!was.contains(name)) qunsetenv(name.toLocal8Bit().constData());
  for (const QString& name : was.keys())
    if (now.value(name) != was.value(name))
      qputenv(name.toLocal8Bit().constData(), was.value(name).toLocal8Bit());
}

// A program folder of its own for each test; the registries, singletons, settings, the environment
// and the working folder put back as they were when it began.
class TEachTestAlone : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    PutBack = TakeProcessState();
    Environment = QProcessEnvironment::systemEnvironment();
    WorkingDir = QDir::currentPath();
    // A second program on the folder of the first keeps that folder.
    if (!qEnvironmentVariableIsEmpty("VYM_TEST_HOME")) return;
    Home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vymtest-XXXXXX"));
    SetExePathForProcess(Home->path());
  }
  void OnTestEnd(const testing::TestInfo&) override {
    // What the test left to be deleted goes while its folder and registrations are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PutBack();
    PutEnvironmentBack(Environment);
    QDir::setCurrent(WorkingDir);
    Home.reset();
  }

 private:
  TPutBack PutBack;
  QProcessEnvironment Environment;
  QString WorkingDir;
  std::unique_ptr<QTemporaryDir> Home;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // The environments' own program folder, set up before the first test.
  QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vymtest-XXXXXX"));
  // A second program on the folder of the first is started with that folder.
  const QString shared = QString::fromLocal8Bit(qgetenv("VYM_TEST_HOME"));
  SetExePathForProcess(shared.isEmpty() ? home.path() : shared);
  SetCmdLineForProcess({QStringLiteral("test")});
  TNobodyAtTheScreen nobody;
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new TEachTestAlone);
  return RUN_ALL_TESTS();
}
