#pragma once
// The log: single lines and numbered jobs for long operations. Message types: 0 or 1 success,
// 2 a failure handled while the work went on, 3 failure.

#include <QObject>
#include <QString>

#include <functional>

enum TLogMsgType { lmtInfo = 0, lmtSuccess = 1, lmtWarning = 2, lmtError = 3 };

// Process-wide sink. Lines go to the log file in the program folder and to every listener.
class TLogger : public QObject {
  Q_OBJECT
 public:
  static TLogger& Instance();

  void Msg(int type, const QString& text);
  void BeginJob(int job, const QString& text, int max);
  void ProgressJob(int job, int position, const QString& info);
  void EndJob(int job, int type, const QString& text);
  template <class... Args>
  void BeginJobFmt(int job, const QString& format, int max, const Args&... args) {
    BeginJob(job, format.arg(args...), max);
  }

  void SetLogFile(const QString& file);  // empty: no file
  QString LogFile() const;

 Q_SIGNALS:
  void MessageLogged(int type, const QString& text);
  void JobBegun(int job, const QString& text, int max);
  void JobProgressed(int job, int position, const QString& info);
  void JobEnded(int job, int type, const QString& text);

 private:
  TLogger();
  void Write(const QString& line);
  QString File;
  bool FileChosen = false;
};

void LogMsg(int type, const QString& text);
template <class... Args>
void LogMsgFmt(int type, const QString& format, const Args&... args) {
  LogMsg(type, format.arg(args...));
}
void LogException(const std::exception& e, const QString& where = QString());
void BeginJob(int job, const QString& text, int max = 0);
void ProgressJob(int job, int position, const QString& info = QString());
void EndJob(int job, int type, const QString& text);
template <class... Args>
void BeginJobFmt(int job, const QString& format, int max, const Args&... args) {
  BeginJob(job, format.arg(args...), max);
}
template <class... Args>
void EndJobFmt(int job, int type, const QString& format, const Args&... args) {
  EndJob(job, type, format.arg(args...));
}

// A job that ends when it goes out of scope: with a failure unless Finish was called.
class TLogJob {
 public:
  TLogJob(int job, const QString& text, int max = 0);
  ~TLogJob();
  TLogJob(const TLogJob&) = delete;
  TLogJob& operator=(const TLogJob&) = delete;
  void Progress(int position, const QString& info = QString()) { ProgressJob(Job, position, info); }
  void Finish(int type, const QString& text);

 private:
  int Job;
  bool Ended = false;
};

// The component log of a page: forwards the process-wide events while active.
class TLogComponent : public QObject {
  Q_OBJECT
 public:
  explicit TLogComponent(QObject* parent = nullptr);
  void SetActive(bool active);
  bool Active() const { return IsActive; }

 Q_SIGNALS:
  void BeginJob(int job, const QString& text, int max);
  void ProgressJob(int job, int position, const QString& info);
  void Message(int type, const QString& text);

 private:
  bool IsActive = false;
  QList<QMetaObject::Connection> Connections;
};
