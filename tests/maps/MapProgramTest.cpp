// The outside map program: started with the object when it does not run, fed over its socket when it
// does, and a program that cannot start is reported.
#include "MapsTestSupport.h"
#include "TestSupport.h"

#include "common/GoogleMap/UMapAbsentForm.h"
#include "common/GoogleMap/UShowInMap.h"

#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QStringList Args(const QJsonObject& line) {
  QStringList list;
  for (const QJsonValue& v : line.value(QStringLiteral("args")).toArray()) list << v.toString();
  return list;
}

TEST(MapProgram, StartsWithTheObjectThenFeedsTheRunningProgram) {
  TMapsFolder folder;
  const QString map = MapProgramFile();
  InstallProgram(QStringLiteral(MAPDRAW_EXE), map);
  const QString log = QFileInfo(map).absolutePath() + QStringLiteral("/mapdraw.log");
  const QString longText = QStringLiteral("Москва, Тверская ул., д. 12, корп. 2, кв. 145; \"кирпичный\" дом");
  ASSERT_GT(longText.size(), 50);

  // Not running: number 0 starts it with the text alone, as one argument.
  EXPECT_FALSE(FindMapWindow());
  ShowInMap(QStringLiteral("Тверская, 12"), 0);
  std::vector<QJsonObject> lines = ReadLog(log, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Args(lines[0]), QStringList{QStringLiteral("Тверская, 12")});
  ASSERT_TRUE(WaitFor([] { return FindMapWindow(); }, 5000));

  // Running: the object arrives over the socket, the text cut to 50 characters; nothing new starts.
  ShowInMap(longText, 77);
  lines = ReadLog(log, 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].value(QStringLiteral("via")).toString(), QStringLiteral("socket"));
  EXPECT_EQ(lines[1].value(QStringLiteral("number")).toInteger(), 77);
  EXPECT_EQ(lines[1].value(QStringLiteral("text")).toString(), longText.left(50));
  EXPECT_EQ(lines[1].value(QStringLiteral("sender")).toInteger(), QCoreApplication::applicationPid());

  QuitInstance(QStringLiteral("mapdraw"));
  ASSERT_TRUE(WaitFor([] { return !FindMapWindow(); }, 5000));
  // A number above 0 comes first; quotes and blanks in the text stay inside its one argument.
  ShowInMap(longText, 77);
  lines = ReadLog(log, 4);  // the third line is the quit
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Args(lines[3]), (QStringList{QStringLiteral("77"), longText.left(50)}));
  ASSERT_TRUE(WaitFor([] { return FindMapWindow(); }, 5000));
  QuitInstance(QStringLiteral("mapdraw"));
}

TEST(MapProgram, AMissingProgramIsReportedWithTheReason) {
  TMapsFolder folder;
  folder.InstallDefinition(QStringLiteral("http://127.0.0.1:1"));
  const TXmlDocument root = TXmlDocument::Load(ExePath() + QStringLiteral("vym.xml"));
  SetXMLDefRootNode(root.DocumentElement());
  QString shown;
  QString caption;
  QTimer::singleShot(0, [&] {
    WaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
    if (auto* form = qobject_cast<TMapAbsentForm*>(QApplication::activeModalWidget())) {
      shown = form->MsgLabel->text();
      caption = form->windowTitle();
      form->reject();
    }
  });
  ShowInMap(QStringLiteral("Тверская, 12"), 5);
  EXPECT_EQ(caption, QStringLiteral("  Внимание"));
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Не удалось запустить карту (") + MapProgramFile() +
                               QStringLiteral(" 5 \"Тверская, 12\"): ")))
      << shown.toStdString();
}
}  // namespace
