/*
 * Turns the exception being handled into a log entry and a dialog. The text is copied out first,
 * so that it outlives the exception, and then shown either at once or from the event loop.
 */
#include "UGuard.h"

#include "UUserDialogs.h"
#include "log/ULog.h"
#include "utils/UVymError.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

struct TCaught {
  QString Text;
  QString Details;
  bool RecordChanged = false;  // a refused post: the person's news, not a fault of the program
};

// Rethrows to learn the type, so it may be called only inside a catch block; with no current
// exception, the bare throw ends the program.
TCaught DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    const int help = ExceptionHelpContext(e);
    if (help == hcRecordChanged) return {ExceptionText(e), QString(), true};
    return {ExceptionText(e), help ? QStringLiteral("Код ошибки: %1").arg(help) : QString()};
  } catch (...) {
    return {QStringLiteral("Неизвестная ошибка"), QString()};
  }
}

}  // namespace

void ShowCurrentException(QWidget* parent) noexcept {
  try {
    const TCaught caught = DescribeCurrentException();
    // This case is logged as a warning, and the dialog shows a general text instead of the
    // exception's own.
    if (caught.RecordChanged) {
      LogMsg(lmtWarning, caught.Text);
      UserDialogs().Inform(DialogParent(parent), TMessageKind::Warning, QStringLiteral("Запись изменена"),
                           RecordChangedText());
      return;
    }
    LogMsg(lmtError, caught.Text);
    ShowExceptionDialog(caught.Text, caught.Details, parent);
  } catch (...) {
    // The error dialog itself failed: nothing is left to tell the person with.
  }
}

void ShowCurrentExceptionLater() noexcept {
  try {
    const TCaught caught = DescribeCurrentException();
    LogMsg(lmtError, caught.Text);
    // The queued call runs after the handler has ended, so it carries its own copy of the text.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [caught] {
          try {
            ShowExceptionDialog(caught.Text, caught.Details);
          } catch (...) {
          }
        },
        Qt::QueuedConnection);
  } catch (...) {
  }
}
