#pragma once
// A person who answers from a script: for tests and for runs without anybody at the screen. Every
// dialog is recorded; questions take their answers from a queue in order, and a question that finds
// no answer of its kind is reported to OnUnexpected and answered "no" or "cancel".

#include "UUserDialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <variant>
#include <vector>

enum class TDialogKind {
  Information,
  Warning,
  Error,
  Question,
  OpenFile,
  SaveFile,
  Folder,
  Exception,
  Link,
  FolderView
};

struct TDialogRecord {
  TDialogKind Kind;
  QString Caption;
  QString Text;     // the message, the question, the exception text, the link or the folder
  QString Details;  // the exception's details
};

// The texts of the records of one kind, in order.
QStringList DialogTexts(const std::vector<TDialogRecord>& records, TDialogKind kind);

class TScriptedDialogs : public IUserDialogs {
 public:
  TScriptedDialogs();  // installs itself
  ~TScriptedDialogs() override;
  TScriptedDialogs(const TScriptedDialogs&) = delete;
  TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

  // Answers, taken in order: a question takes a TDialogAnswer, a file or folder dialog a file
  // name (nullopt: the person cancels).
  void Answer(TDialogAnswer answer) { Queue.emplace_back(answer); }
  void AnswerFile(const std::optional<QString>& file) {
    Queue.emplace_back(TFileAnswer{!file, file.value_or(QString())});
  }
  int PendingAnswers() const { return int(Queue.size()); }

  const std::vector<TDialogRecord>& Records() const { return Log; }
  QStringList Texts(TDialogKind kind) const;
  void ClearRecords() { Log.clear(); }

  std::function<void(const QString& what)> OnUnexpected;

  void Inform(QWidget* parent, TMessageKind kind, const QString& caption, const QString& text) override;
  TDialogAnswer Ask(QWidget* parent, const QString& caption, const QString& text, bool withCancel,
                    TDialogAnswer defaultAnswer) override;
  std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogOptions& options) override;
  std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogOptions& options) override;
  std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;
  void ShowException(QWidget* parent, const QString& text, const QString& details) override;
  bool OpenUrl(const QUrl& url) override;
  bool OpenFolder(const QString& folder) override;

 private:
  struct TFileAnswer {
    bool Cancelled;
    QString File;
  };
  using TEntry = std::variant<TDialogAnswer, TFileAnswer>;
  std::optional<QString> TakeFile(TDialogKind kind, const QString& caption);
  void Unexpected(const QString& what);

  std::deque<TEntry> Queue;
  std::vector<TDialogRecord> Log;
  IUserDialogs* Previous = nullptr;
};
