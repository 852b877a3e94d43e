/*
 * Writes log lines to a file and passes them on as signals, all through one process-wide logger
 * where the free functions and TLogJob end up. A line goes to the file before its signal is sent;
 * progress steps are only signalled. The mutex covers the file name and the writing and is
 * released before the signal, so a listener may log in turn.
 */
#include "ULog.h"

#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex gLogMutex;
}

TLogger& TLogger::Instance() {
  static TLogger* logger = new TLogger;  // lives as long as the process: workers log during shutdown
  return *logger;
}

TLogger::TLogger() = default;

void TLogger::SetLogFile(const QString& file) {
  QMutexLocker lock(&gLogMutex);
  File = file;
  FileChosen = true;
}

QString TLogger::LogFile() const {
  QMutexLocker lock(&gLogMutex);
  // FileChosen tells an empty name set on purpose, which turns the file off, from no choice at
  // all, which gives the default path.
  return FileChosen ? File : ExePath() + QStringLiteral("log/vym.log");
}

void TLogger::Write(const QString& line) {
  // Must come before the lock: LogFile takes the same mutex, which is not recursive, and would
  // deadlock under it.
  const QString file = LogFile();
  if (file.isEmpty()) return;
  QMutexLocker lock(&gLogMutex);
  QFile f(file);
  if (!f.exists()) ForceDirectories(QFileInfo(file).absolutePath());
  // If the file cannot be opened, the line is dropped and the caller still sends its signal.
  if (f.open(QIODevice::Append | QIODevice::Text))
    f.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) + line + u'\n')
                .toUtf8());
}

void TLogger::Msg(int type, const QString& text) {
  // The text is filled in last, so a "%1" inside it stays as written.
  Write(QStringLiteral("[%1] %2").arg(type).arg(text));
  Q_EMIT MessageLogged(type, text);
}

void TLogger::BeginJob(int job, const QString& text, int max) {
  Write(QStringLiteral("job %1 begin: %2").arg(job).arg(text));
  Q_EMIT JobBegun(job, text, max);
}

void TLogger::ProgressJob(int job, int position, const QString& info) {
  Q_EMIT JobProgressed(job, position, info);
}

void TLogger::EndJob(int job, int type, const QString& text) {
  Write(QStringLiteral("job %1 end [%2]: %3").arg(job).arg(type).arg(text));
  Q_EMIT JobEnded(job, type, text);
}

void LogMsg(int type, const QString& text) {
  TLogger::Instance().Msg(type, text);
}

void LogException(const std::exception& e, const QString& where) {
  LogMsg(lmtError, where.isEmpty() ? ExceptionText(e) : where + QStringLiteral(": ") + ExceptionText(e));
}

void BeginJob(int job, const QString& text, int max) {
  TLogger::Instance().BeginJob(job, text, max);
}
void ProgressJob(int job, int position, const QString& info) {
  TLogger::Instance().ProgressJob(job, position, info);
}
void EndJob(int job, int type, const QString& text) {
  TLogger::Instance().EndJob(job, type, text);
}

TLogJob::TLogJob(int job, const QString& text, int max) : Job(job) {
  BeginJob(job, text, max);
}

TLogJob::~TLogJob() {
  if (!Ended) EndJob(Job, lmtError, QStringLiteral("прервано"));
}

void TLogJob::Finish(int type, const QString& text) {
  if (Ended) return;
  // Set so that neither a second Finish nor the destructor ends the job again.
  Ended = true;
  EndJob(Job, type, text);
}

TLogComponent::TLogComponent(QObject* parent) : QObject(parent) {}

void TLogComponent::SetActive(bool active) {
  // Connecting a second time would deliver each event twice.
  if (active == IsActive) return;
  IsActive = active;
  if (!active) {
    for (const auto& c : Connections) disconnect(c);
    Connections.clear();
    return;
  }
  TLogger& logger = TLogger::Instance();
  Connections << connect(&logger, &TLogger::JobBegun, this, &TLogComponent::BeginJob)
              << connect(&logger, &TLogger::JobProgressed, this, &TLogComponent::ProgressJob)
              << connect(&logger, &TLogger::MessageLogged, this, &TLogComponent::Message);
}
