/*
 * Connects the web engine's page callbacks to the owning TWebBrowser, which makes the decisions.
 * Links with internal schemes are stopped inside the document by an injected script, which reports
 * them as console messages; other navigations are put to Decide.
 */
#include "UBrowserPage.h"

#include "UWebBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

QString JsString(const QString& text) {
  // A JSON document needs an array or object at its root, so the text travels in a one-element
  // array and the brackets are cut off: a"b gives ["a\"b"], then "a\"b".
  QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
  json = json.mid(1, json.size() - 2);
  // JSON leaves "/" and the line separators as they are; in a page they can end a script or a line.
  json.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
  json.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
  return json;
}

namespace {
QString GuardScript() {
  QStringList schemes;
  // The colon is added because URL.protocol includes it: tolvar becomes "tolvar:". The script
  // lowercases the protocol, so a scheme listed with capitals would not match.
  for (const QString& s : TWebBrowser::InternalSchemes()) schemes << JsString(s + u':');
  // The prefix vym-internal-link: must stay equal to the one ConsoleMessage looks for. Without the
  // Navigation API only clicks on links are caught.
  return QStringLiteral(
             "(function(){var schemes=[%1];"
             "function internal(u){try{return schemes.indexOf(new "
             "URL(u,document.baseURI).protocol.toLowerCase())>=0;}"
             "catch(e){return false;}}"
             "if(window.navigation){navigation.addEventListener('navigate',function(e){"
             "if(internal(e.destination.url)&&e.cancelable){e.preventDefault();"
             "console.info('vym-internal-link:'+e.destination.url);}});}"
             "else{document.addEventListener('click',function(e){"
             "var a=e.target&&e.target.closest?e.target.closest('a[href]'):null;"
             "if(a&&internal(a.href)){e.preventDefault();console.info('vym-internal-link:'+a.href);}},true);}"
             "})();")
      .arg(schemes.join(u','));
}
}  // namespace

TBrowserPage::TBrowserPage(TWebBrowser* browser, QObject* parent) : QWebEnginePage(parent), Browser(browser) {
  settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
  settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  // The script is complete before insert, which stores a copy. The scheme list is read here, so
  // later SetInternalSchemes calls do not reach this page.
  QWebEngineScript guard;
  guard.setName(QStringLiteral("vym-guard"));
  guard.setInjectionPoint(QWebEngineScript::DocumentCreation);
  guard.setWorldId(QWebEngineScript::MainWorld);
  guard.setRunsOnSubFrames(true);
  guard.setSourceCode(GuardScript());
  scripts().insert(guard);
}

// Decide answers true to cancel, hence the negation. It also counts refused main-frame requests,
// so call it once per request.
bool TBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // Decide at once: waiting, a dialog or an exception here would hang or abort the page.
  return !Browser->Decide(url, isMainFrame);
}

void TBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                            int line, const QString& source) {
  Browser->ConsoleMessage(level, message, line, source);
}

// A null from OnNewWindow refuses the window. The fallback page is a child of the browser and is
// destroyed with it.
QWebEnginePage* TBrowserPage::createWindow(WebWindowType) {
  if (Browser->OnNewWindow) {
    TWebBrowser* target = Browser->OnNewWindow();
    return target ? target->EnsureView()->page() : nullptr;
  }
  // A document's new window lands in a hidden page whose navigations pass the same decision.
  return new TBrowserPage(Browser, Browser);
}
