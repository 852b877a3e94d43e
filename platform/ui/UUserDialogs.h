#pragma once
// The one seam to the person: message boxes, file and folder dialogs, the error dialog and links that
// open in the system browser. The application uses the Qt implementation; tests and the gallery put
// a scripted one in its place, so no code path opens a window that nobody answers.

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

enum class TMessageKind { Information, Warning, Error };
enum class TDialogAnswer { Yes, No, Cancel };

struct TFileDialogOptions {
  QString Caption;
  QString Dir;
  QString FileName;
  QString Filter;  // Qt form: "Текст (*.txt);;Все файлы (*)"
  QString DefaultSuffix;
};

class IUserDialogs {
 public:
  virtual ~IUserDialogs();
  virtual void Inform(QWidget* parent, TMessageKind kind, const QString& caption, const QString& text) = 0;
  virtual TDialogAnswer Ask(QWidget* parent, const QString& caption, const QString& text, bool withCancel,
                            TDialogAnswer defaultAnswer) = 0;
  virtual std::optional<QString> OpenFileName(QWidget* parent, const TFileDialogOptions& options) = 0;
  virtual std::optional<QString> SaveFileName(QWidget* parent, const TFileDialogOptions& options) = 0;
  virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& caption,
                                              const QString& dir) = 0;
  virtual void ShowException(QWidget* parent, const QString& text, const QString& details) = 0;
  // Only http, https and mailto links arrive here.
  virtual bool OpenUrl(const QUrl& url) = 0;
  // Shows a local folder in the system's file manager.
  virtual bool OpenFolder(const QString& folder) = 0;
};

// The implementation in force. SetUserDialogs(nullptr) brings back the Qt one; the caller keeps
// ownership of what it installs and must restore before it goes.
IUserDialogs& UserDialogs();
IUserDialogs* SetUserDialogs(IUserDialogs* dialogs);

// The window a dialog belongs to when the caller gives none: the active one, else the main form.
QWidget* DialogParent(QWidget* parent = nullptr);

void ShowInfo(const QString& text, const QString& caption = QString(), QWidget* parent = nullptr);
void ShowWarning(const QString& text, const QString& caption = QString(), QWidget* parent = nullptr);
void ShowError(const QString& text, const QString& caption = QString(), QWidget* parent = nullptr);
bool AskYesNo(const QString& text, const QString& caption = QString(), QWidget* parent = nullptr);
TDialogAnswer AskYesNoCancel(const QString& text, const QString& caption = QString(),
                             QWidget* parent = nullptr);
std::optional<QString> GetOpenFileName(const TFileDialogOptions& options, QWidget* parent = nullptr);
std::optional<QString> GetSaveFileName(const TFileDialogOptions& options, QWidget* parent = nullptr);
std::optional<QString> SelectFolder(const QString& caption, const QString& dir, QWidget* parent = nullptr);
void ShowExceptionDialog(const QString& text, const QString& details = QString(), QWidget* parent = nullptr);

// Opens a link in the system browser. Anything but http, https and mailto is refused and logged:
// texts from adverts and pages reach here, and must not start programs or open local files.
bool RunURL(const QString& url);
bool IsBrowserUrl(const QUrl& url);
bool OpenFolder(const QString& folder);
