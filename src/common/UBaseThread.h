#pragma once
// A reusable worker: one job per request, completion or failure reported on the user-interface
// thread while the worker waits. Requests that arrive during a job fold into exactly one more run,
// and the completion comes once, after the last run. Stopping (or destroying) the worker ends it
// after the current job without calling back.

#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TBaseThread : public QObject {
  Q_OBJECT
 public:
  using TCallback = std::function<void(TBaseThread*)>;

  // Lives on the thread that creates it: the callbacks run there.
  explicit TBaseThread(QObject* parent = nullptr);
  ~TBaseThread() override;

  TCallback OnExecute;  // the job, on the worker
  TCallback OnDone;     // after a job that raised nothing
  TCallback OnError;    // after a job that raised; none: the error dialog shows ErrorText

  // Starts a job, or, while one runs, asks for one more run. No request is lost.
  void Resume();
  bool IsIdle() const;
  bool JobDone() const;
  QString ErrorText() const;
  // Ends the worker after its current job; no callback runs from then on. Waits for it.
  void Stop();
  // Waits until no job body runs and none is about to start, or the worker waits to report on this
  // thread (a run asked for then starts only after this thread has gone back to its events). The
  // caller makes the job end soon first; a job that runs on cannot be waited for from its report.
  void WaitJobDone();

 private:
  Q_INVOKABLE void RunPendingReport();
  void Run();
  // Runs f on the owner's thread and waits for it, unless the worker is being stopped.
  void Synchronize(const std::function<void()>& f);
  void DoExecute();
  void DoDone();
  void DoError();

  mutable std::mutex Mutex;
  std::condition_variable Wake;
  std::thread Worker;
  bool Requested = false;  // a run is asked for
  bool Running = false;    // a job runs, or its report is pending
  bool Stopping = false;
  bool Reporting = false;  // waits for the owner's thread to take its report
  std::function<void()> PendingReport;
  bool ReportTaken = false;
  bool Done = true;
  QString Error;
};
