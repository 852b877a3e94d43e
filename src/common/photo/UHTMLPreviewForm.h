#pragma once
// A modal window that loads one URL in a browser. A page that does not answer in time, fails to load
// or is not what was asked for gives way to the local error page with a retry button. The window
// closes when the person turns to another window.

#include "ui/UBaseModalForm.h"

#include <QUrl>

class QPushButton;
class QTimer;
class QVBoxLayout;
class TWebBrowser;

class THTMLPreviewForm : public TBaseModalForm {
  Q_OBJECT
 public:
  explicit THTMLPreviewForm(QWidget* owner = nullptr);
  ~THTMLPreviewForm() override;

  // Shows the form modally and loads Url once it is on screen.
  void ShowUrl(const QString& url);

  bool IsLoaded() const { return Loaded; }
  bool IsErrorShown() const { return ErrorShown; }
  const QString& CurrentUrl() const { return Url; }

  TWebBrowser* WB;
  QWidget* BottonPanel;
  QPushButton* CloseButton;
  QPushButton* RepeatButton;
  QTimer* PreviewTimer;
  QTimer* ShowTime;

  static constexpr int kPreviewTimeoutMs = 10000;

 protected:
  // While one lives, a window the form opens for itself does not count as turning away from it.
  class TOwnDialog {
   public:
    explicit TOwnDialog(THTMLPreviewForm* form) : Form(form) { ++Form->OwnDialogs; }
    ~TOwnDialog() { --Form->OwnDialogs; }
    TOwnDialog(const TOwnDialog&) = delete;
    TOwnDialog& operator=(const TOwnDialog&) = delete;

   private:
    THTMLPreviewForm* Form;
  };

  virtual void Navigate(const QString& url);
  virtual void DocumentLoaded();
  virtual void WBProgressChange(int progress, int progressMax);
  // The bottom panel changed its size: the buttons are placed again.
  virtual void LayoutButtons();

  void StopWaiting();
  void ShowFailure();
  void SetRepeatVisible(bool value);

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // WB's place: the descendant may put it into a splitter.
  QVBoxLayout* MainLayout;
  bool Loaded = false;      // a document other than the error page completed
  bool ErrorShown = false;  // the error page is on its way

 private:
  void FormShow();
  void ShowTimeTimer();
  void CloseButtonClick();
  void RepeatButtonClick();
  void WBDocumentComplete(const QUrl& url, bool ok);
  void FormDeactivate();
  bool OwnsActiveWindow() const;
  bool IsErrorPage(const QUrl& url) const;

  QString Url;
  QUrl ErrorPageUrl;
  int OwnDialogs = 0;
  bool WasActive = false;
  bool Shown = false;
};
