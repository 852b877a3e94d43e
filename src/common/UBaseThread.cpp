#include "UBaseThread.h"

#include "log/ULog.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

TBaseThread::TBaseThread(QObject* parent) : QObject(parent) {}

TBaseThread::~TBaseThread() {
  Stop();
}

void TBaseThread::Resume() {
  std::lock_guard lock(Mutex);
  if (Stopping) return;
  Requested = true;
  if (!Worker.joinable()) Worker = std::thread([this] { Run(); });
  Wake.notify_all();
}

bool TBaseThread::IsIdle() const {
  std::lock_guard lock(Mutex);
  return !Running && !Requested;
}

bool TBaseThread::JobDone() const {
  std::lock_guard lock(Mutex);
  return Done;
}

QString TBaseThread::ErrorText() const {
  std::lock_guard lock(Mutex);
  return Error;
}

void TBaseThread::Stop() {
  {
    std::lock_guard lock(Mutex);
    Stopping = true;
    Wake.notify_all();
  }
  if (Worker.joinable() && Worker.get_id() != std::this_thread::get_id()) Worker.join();
}

void TBaseThread::WaitJobDone() {
  std::unique_lock lock(Mutex);
  Wake.wait(lock, [this] { return Stopping || Reporting || (Done && !Requested) || !Worker.joinable(); });
}

void TBaseThread::Run() {
  std::unique_lock lock(Mutex);
  for (;;) {
    Wake.wait(lock, [this] { return Requested || Stopping; });
    if (Stopping) return;
    // Requests that come while the job runs set Requested again: the loop runs once more.
    Requested = false;
    Running = true;
    Done = false;
    Error.clear();
    lock.unlock();
    QString error;
    try {
      DoExecute();
    } catch (const std::exception& e) {
      error = ExceptionText(e);
    } catch (...) {
      error = QStringLiteral("Неизвестная ошибка");
    }
    lock.lock();
    Done = true;
    Error = error;
    Wake.notify_all();
    const bool again = Requested;
    if (!error.isEmpty() || !again) {
      Reporting = true;
      Wake.notify_all();
      lock.unlock();
      if (!error.isEmpty())
        Synchronize([this] { DoError(); });
      else
        Synchronize([this] {
          // A request that came while the report waited gets the completion of its own run.
          {
            std::lock_guard relock(Mutex);
            if (Requested) return;
          }
          DoDone();
        });
      lock.lock();
      Reporting = false;
    }
    Running = Requested;
  }
}

void TBaseThread::Synchronize(const std::function<void()>& f) {
  // The report travels as this object's queued call and the task as a member under the lock: all
  // that crosses threads is guarded by our own mutex.
  {
    std::lock_guard lock(Mutex);
    PendingReport = f;
    ReportTaken = false;
  }
  // This object is the receiver: when it is gone, the queued call is dropped with it.
  QMetaObject::invokeMethod(this, "RunPendingReport", Qt::QueuedConnection);
  std::unique_lock lock(Mutex);
  Wake.wait(lock, [&] { return ReportTaken || Stopping; });
  PendingReport = nullptr;
}

void TBaseThread::RunPendingReport() {
  std::function<void()> report;
  {
    std::lock_guard lock(Mutex);
    if (Stopping || !PendingReport) {
      ReportTaken = true;
      Wake.notify_all();
      return;
    }
    report = PendingReport;
  }
  try {
    report();
  } catch (const std::exception& e) {
    LogException(e, QStringLiteral("TBaseThread.Synchronize"));
  }
  std::lock_guard lock(Mutex);
  ReportTaken = true;
  Wake.notify_all();
}

void TBaseThread::DoExecute() {
  if (OnExecute) OnExecute(this);
}

void TBaseThread::DoDone() {
  if (OnDone) OnDone(this);
}

void TBaseThread::DoError() {
  if (OnError)
    OnError(this);
  else
    ShowExceptionDialog(ErrorText());
}
