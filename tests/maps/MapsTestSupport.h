#pragma once
// A program folder below a private root, so that the map program ("../map/map") and the local
// sockets of the child programs belong to this test alone; and the JSON lines the children write.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

class TMapsFolder {
 public:
  TMapsFolder();
  QString Root() const { return Dir.path() + u'/'; }
  // The shipped definition in the program folder, with the loopback addresses in "Vym.ini".
  void InstallDefinition(const QString& baseUrl);
  void SetIni(const QString& key, const QString& value);

 private:
  QTemporaryDir Dir;
};

// Copies a built program to File (made executable).
void InstallProgram(const QString& from, const QString& file);
// The JSON lines of a child's log, waiting up to TimeoutMs for at least Count of them.
std::vector<QJsonObject> ReadLog(const QString& file, std::size_t count, int timeoutMs = 10000);
// Ends a child program through its socket.
void QuitInstance(const QString& name);
// Processes events until Done or the time is up; answers Done().
template <class F>
bool WaitFor(F done, int timeoutMs = 15000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  return done();
}
