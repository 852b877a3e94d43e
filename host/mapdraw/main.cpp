// The map program's stand-in: it answers under "mapdraw" while it runs, and writes every object it
// gets, by its arguments at start or over the socket later, as one JSON line into "mapdraw.log"
// beside itself. It ends after two idle minutes.
#include "utils/UInstanceLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
void Record(const QJsonObject& entry) {
  QFile log(QCoreApplication::applicationDirPath() + QStringLiteral("/mapdraw.log"));
  if (!log.open(QIODevice::Append)) return;
  log.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TInstanceServer server;
  if (!server.Listen(QStringLiteral("mapdraw"))) return 2;
  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(120000);
  QObject::connect(&idle, &QTimer::timeout, &app, &QCoreApplication::quit);
  QObject::connect(&server, &TInstanceServer::Received, &app, [&idle](const TInstanceMessage& m) {
    idle.start();
    Record({{QStringLiteral("via"), QStringLiteral("socket")},
            {QStringLiteral("kind"), int(m.Kind)},
            {QStringLiteral("sender"), m.Sender},
            {QStringLiteral("number"), m.Number},
            {QStringLiteral("text"), m.Text}});
    if (m.Kind == TInstanceMessage::Post && m.Number == 0x12) QCoreApplication::quit();  // WM_QUIT
  });
  Record({{QStringLiteral("via"), QStringLiteral("args")},
          {QStringLiteral("pid"), QCoreApplication::applicationPid()},
          {QStringLiteral("args"), QJsonArray::fromStringList(app.arguments().mid(1))}});
  idle.start();
  return app.exec();
}
