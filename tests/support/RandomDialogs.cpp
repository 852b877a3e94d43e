/*
 * Answers each dialog from one seeded generator and passes what was asked and answered through
 * Record to a log. The object takes the place of the current dialogs when built and gives it back
 * when destroyed, so nested ones must go in reverse order. The save and the open dialog share
 * state: a name the one hands out becomes a candidate of the other. The same seed repeats a run
 * only if the dialogs come in the same order, for each draw moves the generator on.
 */
#include "RandomDialogs.h"

#include <QFileInfo>

// Previous is declared last and so set last: when the object becomes reachable through
// SetUserDialogs, its generator, folder and log are ready.
TRandomDialogs::TRandomDialogs(quint32 seed, const QString& folder)
    : Random(seed), Folder(folder), Previous(SetUserDialogs(this)) {}

TRandomDialogs::~TRandomDialogs() {
  SetUserDialogs(Previous);
}

QStringList TRandomDialogs::Texts(TDialogKind kind) const {
  return DialogTexts(Log, kind);
}

// The remainder runs from 0 to 99, so 0 percent never holds and 100 always does; a draw is used
// either way.
bool TRandomDialogs::Chance(int percent) {
  return int(Random() % 100) < percent;
}

void TRandomDialogs::Record(TDialogKind kind, const QString& caption, const QString& text,
                            const QString& answer, const QString& details) {
  Log.push_back({kind, caption, text, details});
  if (OnDialog) OnDialog(QStringLiteral("%1 \"%2\" -> %3").arg(caption, text.left(80), answer));
}

void TRandomDialogs::Inform(QWidget*, TMessageKind kind, const QString& caption, const QString& text) {
  const TDialogKind recorded = kind == TMessageKind::Information ? TDialogKind::Information
                               : kind == TMessageKind::Warning   ? TDialogKind::Warning
                                                                 : TDialogKind::Error;
  Record(recorded, caption, text, QStringLiteral("OK"));
}

TDialogAnswer TRandomDialogs::Ask(QWidget*, const QString& caption, const QString& text, bool withCancel,
                                  TDialogAnswer) {
  // The default answer plays no part. Without a cancel button the remainder is 0 or 1, so Cancel
  // cannot come out.
  const int pick = int(Random() % (withCancel ? 3 : 2));
  const TDialogAnswer answer = pick == 0   ? TDialogAnswer::Yes
                               : pick == 1 ? TDialogAnswer::No
                                           : TDialogAnswer::Cancel;
  Record(TDialogKind::Question, caption, text,
         answer == TDialogAnswer::Yes  ? QStringLiteral("да")
         : answer == TDialogAnswer::No ? QStringLiteral("нет")
                                       : QStringLiteral("отмена"));
  return answer;
}

std::optional<QString> TRandomDialogs::OpenFileName(QWidget*, const TFileDialogOptions& options) {
  const QStringList candidates = Saved + OpenCandidates;
  std::optional<QString> file;
  // With no candidates the chance is not drawn at all and the answer is a cancel.
  if (!candidates.isEmpty() && Chance(50)) file = candidates.at(int(Random() % candidates.size()));
  Record(TDialogKind::OpenFile, options.Caption, options.Caption, file.value_or(QStringLiteral("отмена")));
  return file;
}

std::optional<QString> TRandomDialogs::SaveFileName(QWidget*, const TFileDialogOptions& options) {
  std::optional<QString> file;
  if (Chance(50)) {
    // Now and then over a file saved before, as a person keeps one name.
    if (!Saved.isEmpty() && Chance(30)) {
      file = Saved.at(int(Random() % Saved.size()));
    } else {
      // The counter goes up before use: the first new name without a default suffix is saved-1.txt
      // in the folder. It is remembered when handed out, whether or not the caller writes the
      // file.
      const QString suffix = options.DefaultSuffix.isEmpty() ? QStringLiteral("txt") : options.DefaultSuffix;
      file = QStringLiteral("%1/saved-%2.%3").arg(Folder).arg(++Names).arg(suffix);
      Saved << *file;
    }
  }
  Record(TDialogKind::SaveFile, options.Caption, options.Caption, file.value_or(QStringLiteral("отмена")));
  return file;
}

std::optional<QString> TRandomDialogs::ChooseFolder(QWidget*, const QString& caption, const QString&) {
  std::optional<QString> folder;
  if (Chance(50)) folder = Folder;
  Record(TDialogKind::Folder, caption, caption, folder.value_or(QStringLiteral("отмена")));
  return folder;
}

void TRandomDialogs::ShowException(QWidget*, const QString& text, const QString& details) {
  Record(TDialogKind::Exception, QStringLiteral("Ошибка"), text, QStringLiteral("OK"), details);
}

bool TRandomDialogs::OpenUrl(const QUrl& url) {
  Record(TDialogKind::Link, QString(), url.toString(), QStringLiteral("открыта"));
  return true;
}

bool TRandomDialogs::OpenFolder(const QString& folder) {
  Record(TDialogKind::FolderView, QString(), folder, QStringLiteral("открыта"));
  return true;
}
