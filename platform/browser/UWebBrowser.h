#pragma once
// The embedded browser. Its view, and with it the browser process, is made when the widget is first
// shown or a script must run: a page that never shows a document starts no browser.
//
// Navigation is decided at once and never throws: OnBeforeNavigate answers whether to cancel. What a
// cancelled navigation should do (route an internal URL, open the system browser) the owner does in
// its handler through a queued call; Navigated reports each internal link the page's own script
// stopped before the browser saw it.

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>

#include <QWebEngineView>
class QWebEnginePage;
class TBrowserPage;

enum TReadyState { rsUninitialized = 0, rsLoading = 1, rsLoaded = 2, rsInteractive = 3, rsComplete = 4 };

class TWebBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit TWebBrowser(QWidget* parent = nullptr);
  ~TWebBrowser() override;

  // Schemes whose links the page's script stops and reports instead of following.
  static void SetInternalSchemes(const QStringList& schemes);
  static QStringList InternalSchemes();

  void Navigate(const QUrl& url);
  void NavigateFile(const QString& file);
  // Posts Body to Url with the headers given (name, value) and shows the answer.
  void NavigatePost(const QUrl& url, const QByteArray& body,
                    const QList<std::pair<QByteArray, QByteArray>>& headers);
  void Stop();
  QUrl LocationURL() const;  // empty before the first document
  TReadyState ReadyState() const { return State; }
  bool Busy() const { return State == rsLoading; }
  QString Title() const;

  // Runs a line of script in the document and waits for it; raises EVymError with the script's error.
  QVariant ExecScript(const QString& line, int timeoutMs = 5000);
  // Waits, processing events, until the ready state is State; false on time-out, or at once when
  // StopWhenNotBusy and nothing loads. A negative time-out ends after the first wait.
  bool WaitReadyState(TReadyState state, bool stopWhenNotBusy, int timeoutMs);

  // True cancels. Called for every navigation of this browser and of pages it opened in new windows.
  std::function<bool(const QUrl& url, bool mainFrame)> OnBeforeNavigate;
  // Keys pressed in the document; true means the owner handled the key.
  std::function<bool(int key, Qt::KeyboardModifiers modifiers)> OnKey;
  // The browser that receives a page the document opens in a new window; null refuses the window.
  // Unset, such a page lands in a hidden page of this browser's own.
  std::function<TWebBrowser*()> OnNewWindow;

  // Scroll bars of the document; shown unless a small fixed window (a balloon) turns them off.
  void SetScrollBarsShown(bool shown);

  QWebEngineView* View() const { return ViewWidget; }
  QWebEngineView* EnsureView();  // makes the view now
  bool HasView() const { return ViewWidget != nullptr; }

 Q_SIGNALS:
  void TitleChanged(const QString& title);
  // Loading progress of the main document, Progress of Max.
  void ProgressChange(int progress, int max);
  void DocumentComplete(const QUrl& url, bool ok);
  void ScriptError(int line, int character, const QString& code, const QString& message, const QUrl& url);
  // An internal link that the page's script stopped; handled after the current event.
  void InternalLinkClicked(const QUrl& url);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TBrowserPage;
  void Create();
  void WatchFocusProxy();
  bool Decide(const QUrl& url, bool mainFrame);
  void ConsoleMessage(int level, const QString& message, int line, const QString& source);

  QPointer<QWebEngineView> ViewWidget;
  TBrowserPage* Page = nullptr;
  QUrl Pending;
  TReadyState State = rsUninitialized;
  int StaleFailures = 0;
  bool ScrollBars = true;  // a refused main-frame navigation reports a load failure that means nothing
};
