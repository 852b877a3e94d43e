/*
 * Passes an object to a separate map process, as an instance message when one is listening,
 * otherwise as arguments of a newly started one. A send that fails falls through to the start, and
 * each way out of ShowInMap ends the log job it began.
 */
#include "UShowInMap.h"

#include "UMapAbsentForm.h"

#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "utils/UInstanceLink.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
const QString kMapInstance = QStringLiteral("mapdraw");
constexpr int kJob = 1;
}  // namespace

QString MapProgramFile() {
  return QDir::cleanPath(ExePath() + QStringLiteral("../map/map"));
}

bool FindMapWindow() {
  return InstanceRunning(kMapInstance);
}

void ShowInMap(const QString& text, int number) {
  const QString mapExe = MapProgramFile();
  BeginJob(kJob, QStringLiteral("Запуск карты (%1) . . .").arg(mapExe), 100);
  const QString sent = text.left(50);
  if (FindMapWindow()) {
    TInstanceMessage message;
    message.Kind = TInstanceMessage::CopyData;
    message.Number = number;
    message.Text = sent;
    if (SendInstanceMessage(kMapInstance, message)) {
      // The map program brings its own window to the front on receipt.
      EndJob(kJob, 1, QStringLiteral("Карта запущена (%1 %2)").arg(mapExe, sent));
      return;
    }
  }
  QStringList arguments;
  // A number of zero or less is left out, so the text comes first: 12 and "A" give two arguments,
  // 0 and "A" just one.
  if (number > 0) arguments << QString::number(number);
  arguments << sent;
  // For the log and the error message only; the quotes never reach the program.
  const QString shown = (number > 0 ? QString::number(number) + u' ' : QString()) + u'"' + sent + u'"';
  QProcess process;
  process.setProgram(mapExe);
  process.setArguments(arguments);
  process.setWorkingDirectory(QFileInfo(mapExe).absolutePath());
  QString reason;
  if (!QFileInfo(mapExe).isExecutable())
    reason = QStringLiteral("файл не найден");
  else if (!process.startDetached())
    reason = process.errorString();
  // An empty reason means the program was started.
  if (!reason.isEmpty()) {
    const QString message =
        QStringLiteral("Не удалось запустить карту (%1 %2): %3").arg(mapExe, shown, reason);
    EndJob(kJob, 3, message);
    TMapAbsentForm::Execute(message);
    return;
  }
  EndJob(kJob, 1, QStringLiteral("Карта запущена (%1 %2)").arg(mapExe, shown));
}
