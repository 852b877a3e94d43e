/*
 * Stands in for the person while an object of this class lives: the constructor puts it in force
 * and the destructor puts back its predecessor. Dialog calls add a record to Log first; questions
 * and file dialogs then read the front of the one Queue they share, so answers must be queued in
 * the order the dialogs will come.
 */
#include "UScriptedDialogs.h"

TScriptedDialogs::TScriptedDialogs() : Previous(SetUserDialogs(this)) {}

// Nested objects must go in reverse order of creation, or a Previous that is already gone would be
// put back in force.
TScriptedDialogs::~TScriptedDialogs() {
  SetUserDialogs(Previous);
}

QStringList DialogTexts(const std::vector<TDialogRecord>& records, TDialogKind kind) {
  QStringList texts;
  for (const TDialogRecord& record : records)
    if (record.Kind == kind) texts << record.Text;
  return texts;
}

QStringList TScriptedDialogs::Texts(TDialogKind kind) const {
  return DialogTexts(Log, kind);
}

void TScriptedDialogs::Unexpected(const QString& what) {
  if (OnUnexpected) OnUnexpected(what);
}

void TScriptedDialogs::Inform(QWidget*, TMessageKind kind, const QString& caption, const QString& text) {
  const TDialogKind recorded = kind == TMessageKind::Information ? TDialogKind::Information
                               : kind == TMessageKind::Warning   ? TDialogKind::Warning
                                                                 : TDialogKind::Error;
  Log.push_back({recorded, caption, text, {}});
}

TDialogAnswer TScriptedDialogs::Ask(QWidget*, const QString& caption, const QString& text, bool withCancel,
                                    TDialogAnswer) {
  Log.push_back({TDialogKind::Question, caption, text, {}});
  const TDialogAnswer refused = withCancel ? TDialogAnswer::Cancel : TDialogAnswer::No;
  // An entry of the other kind stays at the front: with a file name queued first, questions are
  // refused until a file dialog takes it.
  if (Queue.empty() || !std::holds_alternative<TDialogAnswer>(Queue.front())) {
    Unexpected(QStringLiteral("вопрос без ответа: %1").arg(text));
    return refused;
  }
  const TDialogAnswer answer = std::get<TDialogAnswer>(Queue.front());
  Queue.pop_front();
  // The answer has already left the queue here, so the next question reads the one after it.
  if (answer == TDialogAnswer::Cancel && !withCancel) {
    Unexpected(QStringLiteral("ответ \"Отмена\" на вопрос без отмены: %1").arg(text));
    return refused;
  }
  return answer;
}

std::optional<QString> TScriptedDialogs::TakeFile(TDialogKind kind, const QString& caption) {
  // File dialogs have no message, so the caption is also the text and Texts(kind) can list them.
  Log.push_back({kind, caption, caption, {}});
  if (Queue.empty() || !std::holds_alternative<TFileAnswer>(Queue.front())) {
    Unexpected(QStringLiteral("выбор файла без ответа: %1").arg(caption));
    return std::nullopt;
  }
  const TFileAnswer answer = std::get<TFileAnswer>(Queue.front());
  Queue.pop_front();
  // A cancel from the script and a missing answer both give nullopt, but only the missing one
  // calls Unexpected.
  if (answer.Cancelled) return std::nullopt;
  return answer.File;
}

std::optional<QString> TScriptedDialogs::OpenFileName(QWidget*, const TFileDialogOptions& options) {
  return TakeFile(TDialogKind::OpenFile, options.Caption);
}
std::optional<QString> TScriptedDialogs::SaveFileName(QWidget*, const TFileDialogOptions& options) {
  return TakeFile(TDialogKind::SaveFile, options.Caption);
}
std::optional<QString> TScriptedDialogs::ChooseFolder(QWidget*, const QString& caption, const QString&) {
  return TakeFile(TDialogKind::Folder, caption);
}

void TScriptedDialogs::ShowException(QWidget*, const QString& text, const QString& details) {
  Log.push_back({TDialogKind::Exception, QStringLiteral("Ошибка"), text, details});
}

bool TScriptedDialogs::OpenFolder(const QString& folder) {
  Log.push_back({TDialogKind::FolderView, {}, folder, {}});
  return true;
}

bool TScriptedDialogs::OpenUrl(const QUrl& url) {
  Log.push_back({TDialogKind::Link, {}, url.toString(), {}});
  return true;
}
