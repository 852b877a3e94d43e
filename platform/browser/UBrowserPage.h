#pragma once
// The page behind TWebBrowser: every navigation is decided by the browser at once, internal links are
// stopped by an injected script, and pages opened in new windows land in hidden pages of their own.

#include <QWebEnginePage>

class TWebBrowser;

class TBrowserPage : public QWebEnginePage {
  Q_OBJECT
 public:
  TBrowserPage(TWebBrowser* browser, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  TWebBrowser* Browser;
};

// A text as a script string literal: quotes, backslashes, line ends and "</script>" cannot break out.
QString JsString(const QString& text);
