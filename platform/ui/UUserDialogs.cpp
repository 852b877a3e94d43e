/*
 * Routes dialog and link requests through one replaceable IUserDialogs. The free functions for
 * dialogs choose a parent with DialogParent, the message functions also fill in a missing caption,
 * and all call UserDialogs(), which gives the installed object or, when gDialogs is null, the Qt
 * one. TQtUserDialogs builds modal boxes with Russian labels and returns once the person has
 * answered. RunURL filters links before they reach either implementation, so callers should use it
 * rather than OpenUrl directly.
 */
#include "UUserDialogs.h"

#include "UApplication.h"
#include "UExceptionDialogForm.h"
#include "log/ULog.h"
#include "utils/UProcessState.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

IUserDialogs::~IUserDialogs() = default;

namespace {

QString DefaultCaption(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Information:
      return QStringLiteral("Информация");
    case TMessageKind::Warning:
      return QStringLiteral("Внимание!");
    case TMessageKind::Error:
      return QStringLiteral("Ошибка");
  }
  return QString();
}

// Qt's own dialogs carry English captions unless a translation is loaded; ours are set by hand.
void SetRussianLabels(QFileDialog& dialog, bool save) {
  dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
}

class TQtUserDialogs final : public IUserDialogs {
 public:
  void Inform(QWidget* parent, TMessageKind kind, const QString& caption, const QString& text) override {
    const QMessageBox::Icon icon = kind == TMessageKind::Information ? QMessageBox::Information
                                   : kind == TMessageKind::Warning   ? QMessageBox::Warning
                                                                     : QMessageBox::Critical;
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
  }

  TDialogAnswer Ask(QWidget* parent, const QString& caption, const QString& text, bool withCancel,
                    TDialogAnswer defaultAnswer) override {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton* cancel =
        withCancel ? box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole) : nullptr;
    // A default of Cancel on a question without a Cancel button falls to No, because cancel is
    // null then.
    box.setDefaultButton(defaultAnswer == TDialogAnswer::Yes                ? yes
                         : defaultAnswer == TDialogAnswer::Cancel && cancel ? cancel
                                                                            : no);
    // Esc and the window's close button act as this button, so closing the box gives Cancel when
    // it is offered and No otherwise.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes) return TDialogAnswer::Yes;
    // Without the test for a null cancel, a box that ended with no clicked button would compare
    // equal and give Cancel to a yes/no question.
    if (cancel && box.clickedButton() == cancel) return TDialogAnswer::Cancel;
    return TDialogAnswer::No;
  }

  std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogOptions& options) override {
    return RunFileDialog(parent, options, false);
  }
  std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogOptions& options) override {
    return RunFileDialog(parent, options, true);
  }

  std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption, const QString& dir) override {
    QFileDialog dialog(parent, caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A native dialog may ignore the labels set below, so Qt's own is used.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetRussianLabels(dialog, false);
    // Must follow SetRussianLabels, which has just given the same button the word for opening a
    // file.
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Выбрать"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
  }

  void ShowException(QWidget* parent, const QString& text, const QString& details) override {
    TExceptionDialogForm::Run(parent, text, details);
  }

  bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  bool OpenFolder(const QString& folder) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  }

 private:
  std::optional<QString> RunFileDialog(QWidget* parent, const TFileDialogOptions& options, bool save) {
    QFileDialog dialog(parent, options.Caption, options.Dir, options.Filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's overwrite question is turned off only for saving, where the loop below asks its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, save);
    // Qt adds the suffix to a name typed without one: with "txt", "report" comes back as
    // "report.txt", and that full name is what the exists test checks.
    if (!options.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(options.DefaultSuffix);
    if (!options.FileName.isEmpty()) dialog.selectFile(options.FileName);
    SetRussianLabels(dialog, save);
    // A No to the replacement question runs the same dialog again, so the person can choose
    // another name. With an existing a.txt, No reopens the dialog, and a new b.txt is then
    // returned without a question. Cancelling leaves the loop with nullopt.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      const QString file = dialog.selectedFiles().constFirst();
      if (!save || !QFileInfo::exists(file)) return file;
      // Asked here rather than by Qt so that the question is in Russian.
      if (Ask(&dialog, options.Caption, QStringLiteral("Файл \"%1\" уже существует. Заменить его?").arg(file),
              false, TDialogAnswer::No) == TDialogAnswer::Yes)
        return file;
    }
    return std::nullopt;
  }
};

TQtUserDialogs& QtDialogs() {
  static TQtUserDialogs dialogs;
  return dialogs;
}

// Not owned; null stands for the Qt implementation.
IUserDialogs* gDialogs = nullptr;
// The outer lambda copies the pointer when it runs and the inner one writes that copy back, so an
// implementation installed in between does not stay in force.
[[maybe_unused]] const bool kKept =
    KeepProcessState([] { return TPutBack([dialogs = gDialogs] { gDialogs = dialogs; }); });

}  // namespace

IUserDialogs& UserDialogs() {
  return gDialogs ? *gDialogs : QtDialogs();
}

// Returns what was installed before, null for the Qt one, so passing the result back later
// restores the earlier state either way.
IUserDialogs* SetUserDialogs(IUserDialogs* dialogs) {
  return std::exchange(gDialogs, dialogs);
}

// A modal window comes before the active one because it blocks input to the windows beneath; a
// dialog parented to one of those could end up behind it. A given parent is replaced by its
// top-level window.
QWidget* DialogParent(QWidget* parent) {
  if (parent) return parent->window();
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return ApplicationMainForm();
}

void ShowInfo(const QString& text, const QString& caption, QWidget* parent) {
  UserDialogs().Inform(DialogParent(parent), TMessageKind::Information,
                       caption.isEmpty() ? DefaultCaption(TMessageKind::Information) : caption, text);
}
void ShowWarning(const QString& text, const QString& caption, QWidget* parent) {
  UserDialogs().Inform(DialogParent(parent), TMessageKind::Warning,
                       caption.isEmpty() ? DefaultCaption(TMessageKind::Warning) : caption, text);
}
void ShowError(const QString& text, const QString& caption, QWidget* parent) {
  UserDialogs().Inform(DialogParent(parent), TMessageKind::Error,
                       caption.isEmpty() ? DefaultCaption(TMessageKind::Error) : caption, text);
}

// Yes is the default button, so Enter agrees; No and a closed box both give false.
bool AskYesNo(const QString& text, const QString& caption, QWidget* parent) {
  return UserDialogs().Ask(DialogParent(parent),
                           caption.isEmpty() ? QStringLiteral("Подтверждение") : caption, text, false,
                           TDialogAnswer::Yes) == TDialogAnswer::Yes;
}
TDialogAnswer AskYesNoCancel(const QString& text, const QString& caption, QWidget* parent) {
  return UserDialogs().Ask(DialogParent(parent),
                           caption.isEmpty() ? QStringLiteral("Подтверждение") : caption, text, true,
                           TDialogAnswer::Yes);
}

std::optional<QString> GetOpenFileName(const TFileDialogOptions& options, QWidget* parent) {
  return UserDialogs().OpenFileName(DialogParent(parent), options);
}
std::optional<QString> GetSaveFileName(const TFileDialogOptions& options, QWidget* parent) {
  return UserDialogs().SaveFileName(DialogParent(parent), options);
}
std::optional<QString> SelectFolder(const QString& caption, const QString& dir, QWidget* parent) {
  return UserDialogs().ChooseFolder(DialogParent(parent), caption, dir);
}

void ShowExceptionDialog(const QString& text, const QString& details, QWidget* parent) {
  UserDialogs().ShowException(DialogParent(parent), text, details);
}

// The scheme alone is not enough: mailto needs a path, which holds the recipient, and http or
// https needs a host. A relative link or a file link gives false.
bool IsBrowserUrl(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool RunURL(const QString& url) {
  // Strict mode makes a malformed link invalid instead of letting Qt repair it. Spaces around the
  // link are dropped first, so they do not count as an error.
  const QUrl parsed(url.trimmed(), QUrl::StrictMode);
  if (!IsBrowserUrl(parsed)) {
    LogMsg(lmtWarning, QStringLiteral("RunURL: ссылка не открыта: %1").arg(url));
    return false;
  }
  return UserDialogs().OpenUrl(parsed);
}

bool OpenFolder(const QString& folder) {
  return UserDialogs().OpenFolder(folder);
}
