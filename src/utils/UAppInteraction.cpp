/*
 * A shortcut node is turned into either a message to a program that is already running or a new
 * process. The name derived from the executable identifies the instance, and that name is also
 * what callers receive as the window handle. Activation is tried first, and a launch follows only
 * when no instance took the message.
 */
#include "UAppInteraction.h"

#include "VymFrameLib/VymMessages.h"

#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UInstanceLink.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

std::optional<QString> GetFirstInstanceHandle(const QString& exe) {
  const QString name = InstanceNameOf(exe);
  if (!InstanceRunning(name)) return std::nullopt;
  return name;
}

bool ActivateFirstInstance(QString& wnd, const QString& exe, bool activate) {
  TInstanceMessage message;
  message.Kind = TInstanceMessage::Activate;
  message.Number = activate ? 1 : 0;
  const QString name = InstanceNameOf(exe);
  // An undelivered message counts as no running instance, and wnd then keeps its old value.
  if (!SendInstanceMessage(name, message)) return false;
  wnd = name;
  return true;
}

bool RunProcessHidden(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // The detached process outlives the local QProcess, and its exit code is not available here.
  return process.startDetached();
}

bool LaunchShortcut(const TXmlNode& node, QString& wnd, bool findOnly, bool activate) {
  VYM_ASSERT(!node.IsNull());
  const QString file = node.Attr(QStringLiteral("file")).trimmed();
  QStringList params = QProcess::splitCommand(node.Attr(QStringLiteral("params")));
  // The node can only switch activation off; it cannot turn it on against the caller's argument.
  if (NodeAsBoolean(node, QStringLiteral("@no-activate-app-window"), false)) activate = false;
  // These flags reach a newly started program; a running one learns the same from the activation
  // message.
  if (!activate) params << QStringLiteral("-no-activate") << QStringLiteral("-no-splash");
  QString exe = NodeAsStr(node, QStringLiteral("quick-launch/@file")).trimmed();
  if (exe.isEmpty()) exe = node.Attr(QStringLiteral("exe-file")).trimmed();
  if (file.isEmpty() || exe.isEmpty())
    throw EVymError(QStringLiteral("LaunchShortcut: empty params (%1)").arg(node.Xml()));
  // A search ends here, before the loader is copied or anything is activated or started.
  if (findOnly) {
    const std::optional<QString> found = GetFirstInstanceHandle(exe);
    if (found) wnd = *found;
    return found.has_value();
  }
  const QString program = ResolveDefinitionFile(node, file);
  // Only the loader is supplied on demand, and only when absent. Write access to its folder is
  // checked before the copy, so an unwritable folder is reported as such.
  if (QFileInfo(program).fileName().compare(QLatin1String("loader.exe"), Qt::CaseInsensitive) == 0 &&
      !QFileInfo::exists(program)) {
    CheckDirWriteAccess(QFileInfo(program).absolutePath());
    CheckCopyFile(ExePath() + QStringLiteral("loader.exe"), program);
  }
  LogMsg(0, QStringLiteral("Активация \"%1\" . . .").arg(exe));
  if (ActivateFirstInstance(wnd, exe, activate)) {
    LogMsg(0, QStringLiteral("\"%1\" активирован").arg(exe));
    return true;
  }
  const QString shown = params.join(u' ');
  LogMsg(0, QStringLiteral("\"%1\" не активен, запуск \"%2 %3\" . . .").arg(exe, program, shown));
  if (!RunProcessHidden(program, params))
    throw EVymError(QStringLiteral("Не удалось запустить \"%1 %2\"").arg(program, shown));
  LogMsg(0, QStringLiteral("\"%1\" запущен").arg(exe));
  return false;
}

bool LaunchShortcutAndNotify(const TXmlNode& node, bool activate) {
  QString wnd;
  const bool activated = LaunchShortcut(node, wnd, false, activate);
  // A program that was just started gets no message; wnd names the receiver only when an instance
  // answered.
  if (activated) {
    TInstanceMessage message;
    message.Kind = TInstanceMessage::Post;
    message.Number = WM_SHORTCUTACTIVATED;
    message.WParam = NodeAsInt(node, QStringLiteral("@wparam"), 0);
    message.LParam = NodeAsInt(node, QStringLiteral("@lparam"), 0);
    SendInstanceMessage(wnd, message);
  }
  return activated;
}
