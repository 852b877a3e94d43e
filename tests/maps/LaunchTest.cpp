// Shortcuts start a program or wake its running instance; the restart program gets the host's
// arguments. Real child programs record what they got.
#include "MapsTestSupport.h"
#include "TestSupport.h"

#include "VymFrameLib/VymMessages.h"

#include "utils/UAppInteraction.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Turns the JSON array into a string list so that a test can compare all arguments and their order
// at once. A line without "args", such as one from the socket, gives an empty list.
QStringList Args(const QJsonObject& line) {
  QStringList list;
  for (const QJsonValue& v : line.value(QStringLiteral("args")).toArray()) list << v.toString();
  return list;
}

// The parsed document goes into the caller's variable, so it outlives this call while the node is
// in use. A further call with the same variable replaces the earlier document.
TXmlNode Shortcut(TXmlDocument& doc, const QString& xml) {
  doc = TXmlDocument::Parse(xml);
  return doc.DocumentElement();
}

TEST(Launch, StartsHiddenThenOnlyActivatesAndNotifiesTheRunningInstance) {
  TMapsFolder folder;
  const QString program = ExePath() + QStringLiteral("tools/quicklaunch");
  InstallProgram(QStringLiteral(CHILD_EXE), program);
  const QString log = program + QStringLiteral(".log");
  TXmlDocument doc;
  // The &quot; entities become real quotes in the value, and they keep the two words of the page
  // name together as one argument. The name in exe-file differs on purpose from the one in
  // quick-launch: the lookup below must answer "quicklaunch".
  const TXmlNode node =
      Shortcut(doc, QStringLiteral("<shortcut file=\"%1\" params=\"-page &quot;Мои объявления&quot;\" "
                                   "exe-file=\"other\" wparam=\"7\" lparam=\"-3\">"
                                   "<quick-launch file=\"quicklaunch\"/></shortcut>")
                        .arg(program));
  QString wnd;
  EXPECT_FALSE(LaunchShortcut(node, wnd, true, true));  // find only: nothing runs yet

  // Not running: started, and without activation its parameters say so.
  EXPECT_FALSE(LaunchShortcutAndNotify(node, false));
  std::vector<QJsonObject> lines = ReadLog(log, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Args(lines[0]), (QStringList{QStringLiteral("-page"), QStringLiteral("Мои объявления"),
                                         QStringLiteral("-no-activate"), QStringLiteral("-no-splash")}));
  // The child logs its arguments before it starts to listen, so the log line alone does not mean
  // it can be found. The lookup is repeated until it succeeds.
  ASSERT_TRUE(WaitFor([&] { return LaunchShortcut(node, wnd, true, true); }, 5000));
  EXPECT_EQ(wnd, QStringLiteral("quicklaunch"));

  // Running: activated and told the node's numbers; nothing new starts.
  EXPECT_TRUE(LaunchShortcutAndNotify(node, true));
  // One line from the start and two from the socket make three; a second start would add another
  // "args" line.
  lines = ReadLog(log, 3);
  ASSERT_EQ(lines.size(), 3u);
  // The child writes the kind as a bare integer, so 2 and 3 here follow the enumerator values of
  // TInstanceMessage. The order counts as well: activation arrives before the notification.
  EXPECT_EQ(lines[1].value(QStringLiteral("kind")).toInt(), 2);
  EXPECT_EQ(lines[1].value(QStringLiteral("number")).toInteger(), 1);
  EXPECT_EQ(lines[2].value(QStringLiteral("kind")).toInt(), 3);
  EXPECT_EQ(lines[2].value(QStringLiteral("number")).toInteger(), WM_SHORTCUTACTIVATED);
  EXPECT_EQ(lines[2].value(QStringLiteral("wparam")).toInteger(), 7);
  // The negative value shows that the sign survives the way from the attribute through the socket
  // into the log.
  EXPECT_EQ(lines[2].value(QStringLiteral("lparam")).toInteger(), -3);
  // Without this the child would stay until its own 60 second timer ends it.
  QuitInstance(QStringLiteral("quicklaunch"));
}

TEST(Launch, BadShortcutsRaise) {
  TMapsFolder folder;
  TXmlDocument doc;
  QString wnd;
  // The first two nodes lack one of the two attributes each, and the error quotes the node. The
  // third is complete but names a file that does not exist, so its error quotes the command line,
  // including the switches added for a start without activation.
  const struct {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<shortcut exe-file=\"x\"/>", "LaunchShortcut: empty params (<shortcut exe-file=\"x\"/>)"},
      {"<shortcut file=\"x\"/>", "LaunchShortcut: empty params (<shortcut file=\"x\"/>)"},
      {"<shortcut file=\"/nonexistent/prog\" exe-file=\"prog\" no-activate-app-window=\"true\"/>",
       "Не удалось запустить \"/nonexistent/prog -no-activate -no-splash\""},
  };
  for (const auto& c : cases) {
    try {
      LaunchShortcut(Shortcut(doc, QString::fromUtf8(c.xml)), wnd, false, true);
      // Reached only when nothing was thrown. It does not end the test, so the remaining cases
      // still run.
      ADD_FAILURE() << c.xml;
    } catch (const EVymError& e) {
      EXPECT_EQ(e.text(), QString::fromUtf8(c.error));
    }
  }
}

TEST(Launch, TheRestartProgramGetsTheHostsArgumentsAndTheHostEnds) {
  TMapsFolder folder;
  InstallProgram(QStringLiteral(CHILD_EXE), ExePath() + QStringLiteral("ReplaceSelfExe.bin"));
  QProcess host;
  // The first argument becomes the host's program folder, which is how it finds the program
  // installed above.
  host.start(QStringLiteral(RESTART_HOST_EXE), {ExePath(), QStringLiteral("-debug")});
  ASSERT_TRUE(host.waitForStarted(5000));
  // Read while the host runs, because QProcess answers 0 for a process that has ended.
  const qint64 pid = host.processId();
  ASSERT_TRUE(host.waitForFinished(10000));
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 0);
  // The started program is independent of the host and may write its line after the host has gone,
  // so the log is waited for.
  const std::vector<QJsonObject> lines = ReadLog(ExePath() + QStringLiteral("ReplaceSelfExe.bin.log"), 1);
  ASSERT_EQ(lines.size(), 1u);
  // After the "--?exeparams" mark come the host's own arguments, then the two it added for the
  // restart. "a b" must still be one argument.
  EXPECT_EQ(
      Args(lines[0]),
      (QStringList{QStringLiteral(RESTART_HOST_EXE), QString::number(pid), QStringLiteral("обновление"),
                   QStringLiteral("3000"), QStringLiteral("1"), QStringLiteral("--?exeparams"), ExePath(),
                   QStringLiteral("-debug"), QStringLiteral("-after-update"), QStringLiteral("a b")}));
}

TEST(Launch, WithoutTheRestartProgramTheHostKeepsRunning) {
  TMapsFolder folder;
  QProcess host;
  host.start(QStringLiteral(RESTART_HOST_EXE), {ExePath()});
  ASSERT_TRUE(host.waitForFinished(10000));
  // The host returns 3 only from its catch block, so this code shows that the restart threw and
  // that control came back to the host.
  EXPECT_EQ(host.exitCode(), 3);
  EXPECT_TRUE(QString::fromUtf8(host.readAllStandardError()).contains(QStringLiteral("ReplaceSelfExe.bin")));
}
}  // namespace
