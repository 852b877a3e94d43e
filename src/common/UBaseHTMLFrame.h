#pragma once
// Base of the pages that show an HTML document instead of a grid (the user's base, the cabinets). It
// shows a local file or a URL, decides every navigation of its browser, routes internal URLs, sends
// outside links to the system browser, runs script lines for its subclasses and gives the page's
// title to the host. Script errors of the page become exceptions shown by the guard.

#include "VymFrameLib/VymInterfaces.h"

#include "browser/UWebBrowser.h"
#include "ui/UVantrelFrame.h"
#include "xml/UXmlDom.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <functional>

// The URL that WM_WEBCABINETLINK, WM_DOCUMENTLOADED and WM_BEFORENAVIGATE carry in WParam. The sender
// owns it; receivers read it during the call only.
struct TStringHolder {
  QString Value;
};

// "file:///..." of a local file, for page scripts; "\" in the name is a folder separator.
QString FileNameToUrl(const QString& path);
// Runs InitCalcFrame(host, path, debug) of the page when "CalcFrame.ini" is in the program folder;
// a failure is only logged.
void InitCalcFrame(TWebBrowser* wb);
// Runs a script line in the browser's document; nothing on the "NeedUpdate.html" page. Raises with
// the location and the line.
QVariant ExecScriptImpl(TWebBrowser* wb, const QString& scriptLine);
bool WaitReadyState(TWebBrowser* wb, TReadyState state, bool stopWhenNotBusy, int timeoutMs);

class TBaseHTMLFrame : public TVantrelFrame, public IPageRefresh, public IPageFrame, public IXMLDefinable {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IPageRefresh, IPageFrame, IXMLDefinable)

 public:
  Q_INVOKABLE explicit TBaseHTMLFrame(QWidget* owner);
  ~TBaseHTMLFrame() override;

  // IXMLDefinable
  HRESULT Init(IUnknown* xmlDef) override;
  // IPageFrame
  void Activate(TPageDesc* pageDesc) override;
  void SetHost(IUnknown* host) override;
  void UpdateMenu(QMenuBar* mainMenu, bool active) override;
  void GetPageControl(IPageFrameControl** control) override;
  // IPageRefresh
  bool Refresh() override { return RefreshPage(); }

  TWebBrowser* Browser() const { return WB; }
  TWebBrowser* PopupBrowser() const { return PopupWB; }
  const QString& HtmlFileName() const { return HtmlFile; }
  const QString& PageUrl() const { return Url; }
  bool IsWebBuild() const { return WebBuild; }
  bool IsActive() const { return Active; }

  // Runs a line of the page's script once the document is there; raises naming the page.
  QVariant ExecScript(const QString& scriptLine);
  void WndProc(TMessage& message) override;

 protected:
  virtual void Navigate();
  virtual QString GetUrl();
  // True when the internal URL was handled.
  virtual bool NavigateTolvarURLImpl(const QString& url);
  virtual void WaitReady();
  virtual bool RefreshPage();
  virtual bool NeedsCalcFrame() { return false; }
  // A key pressed in the document; true when it was handled here or by the host.
  virtual bool BrowserWndProc(int key, Qt::KeyboardModifiers modifiers);

  void LoadPage();
  void CallInitCalcFrame() { InitCalcFrame(WB); }
  bool WaitComplete();
  QString PageName() const { return HtmlFile.isEmpty() ? Url : HtmlFile; }
  QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }

  bool DebugMode = false;
  bool WebBuild = false;
  TXmlNode XmlDef;
  bool Loaded = false;
  bool Completed = false;
  TComPtr<IVymMainForm> Host;
  QString HtmlFile;
  QString LocalHtmlFile;
  QString Url;
  TPageDesc* PageDesc = nullptr;
  bool Active = false;
  TWebBrowser* WB;
  QPointer<TWebBrowser> PopupWB;

 private:
  // The decisions run inside the browser's callbacks: they answer at once and act through a queued call.
  bool BeforeNavigate(const QUrl& url, bool mainFrame);
  bool DecideWebBuild(const QUrl& url);
  bool DecideNormal(const QUrl& url, bool mainFrame);
  bool IsOfflineSite(const QUrl& url) const;
  void Later(std::function<void()> action);
  void RouteLater(const QUrl& url, bool raiseWhenUnhandled);
  void Broadcast(std::uint32_t message, const QString& url);
  void OwnNavigate(const QUrl& url);
  TWebBrowser* NewWindowBrowser();

  void WBTitleChange(const QString& text);
  void WBDocumentComplete(const QUrl& url, bool ok);
  void WBScriptError(int line, int character, const QString& code, const QString& message);

 private:
  QUrl OwnUrl;  // the navigation this frame started itself: never redirected
  bool Destroying = false;
};
