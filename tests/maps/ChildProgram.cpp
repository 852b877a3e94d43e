// A program that the tests start: named "ReplaceSelfExe.bin" it writes its arguments and ends; under
// any other name it answers under its instance name and writes what it gets. Both write JSON lines
// into "<name>.log" beside themselves.
#include "utils/UInstanceLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
void Record(const QJsonObject& entry) {
  QFile log(QCoreApplication::applicationFilePath() + QStringLiteral(".log"));
  if (log.open(QIODevice::Append)) log.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Record({{QStringLiteral("via"), QStringLiteral("args")},
          {QStringLiteral("pid"), QCoreApplication::applicationPid()},
          {QStringLiteral("args"), QJsonArray::fromStringList(app.arguments().mid(1))}});
  if (QFileInfo(app.applicationFilePath()).fileName() == QLatin1String("ReplaceSelfExe.bin")) return 0;
  TInstanceServer server;
  if (!server.Listen(InstanceNameOf(app.applicationFilePath()))) return 2;
  QObject::connect(&server, &TInstanceServer::Received, &app, [](const TInstanceMessage& m) {
    Record({{QStringLiteral("via"), QStringLiteral("socket")},
            {QStringLiteral("kind"), int(m.Kind)},
            {QStringLiteral("number"), m.Number},
            {QStringLiteral("wparam"), m.WParam},
            {QStringLiteral("lparam"), m.LParam}});
    if (m.Kind == TInstanceMessage::Post && m.Number == 0x12) QCoreApplication::quit();  // WM_QUIT
  });
  QTimer::singleShot(60000, &app, &QCoreApplication::quit);
  return app.exec();
}
