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
};

TCaught DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    const int help = ExceptionHelpContext(e);
    return {ExceptionText(e), help ? QStringLiteral("Код ошибки: %1").arg(help) : QString()};
  } catch (...) {
    return {QStringLiteral("Неизвестная ошибка"), QString()};
  }
}

}  // namespace

void ShowCurrentException(QWidget* parent) noexcept {
  try {
    const TCaught caught = DescribeCurrentException();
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
