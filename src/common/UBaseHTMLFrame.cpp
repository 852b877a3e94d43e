/*
 * Shows one HTML document in an embedded browser: a local file when the page definition names one,
 * otherwise a URL. The first activation loads the document; loading settles the file and the URL,
 * and navigation hands one of them to the browser. Browser callbacks and signals return to the
 * frame through handlers wired in the constructor, which the destructor unhooks before deleting
 * the browsers. Script lines go through a frame method that waits for the document and then a free
 * function that runs them, each adding its own context to an error.
 */
#include "UBaseHTMLFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "browser/UBrowserPage.h"
#include "com/UDomObject.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// The page that tells the user to update the program has no script of ours.
bool IsNeedUpdatePage(const QUrl& location) {
  // Looks at the last path segment only, so "/app/needupdate.html?x=1" matches: QUrl keeps the
  // query out of path().
  return QFileInfo(location.path())
             .fileName()
             .compare(QLatin1String("NeedUpdate.html"), Qt::CaseInsensitive) == 0;
}
}  // namespace

QString FileNameToUrl(const QString& path) {
  QString name = path;
  name.replace(u'\\', u'/');
  return QUrl::fromLocalFile(name).toString(QUrl::FullyEncoded);
}

void InitCalcFrame(TWebBrowser* wb) {
  // The file is only a switch here: the arguments come from the XML definition.
  if (!QFileInfo::exists(ExePath() + QStringLiteral("CalcFrame.ini"))) return;
  try {
    const TXmlNode root = XMLDefRootNode();
    const QString line =
        QStringLiteral("InitCalcFrame(%1, %2, %3)")
            .arg(JsString(NodeAsStr(root, QStringLiteral("//calc-frame/host"))),
                 JsString(NodeAsStr(root, QStringLiteral("//calc-frame/path"))),
                 NodeAsBoolean(root, QStringLiteral("//calc-frame/debug")) ? QStringLiteral("true")
                                                                           : QStringLiteral("false"));
    ExecScriptImpl(wb, line);
  } catch (const std::exception& e) {
    LogMsg(lmtError, QStringLiteral("InitCalcFrame: ") + ExceptionText(e));
  }
}

QVariant ExecScriptImpl(TWebBrowser* wb, const QString& scriptLine) {
  VYM_ASSERT(wb);
  const QUrl location = wb->LocationURL();
  if (IsNeedUpdatePage(location)) return {};
  try {
    const bool hasDocument = wb->HasView() && !location.isEmpty();
    VYM_ASSERT(hasDocument);
    return wb->ExecScript(scriptLine);
  } catch (const std::exception& e) {
    // All values go in through one arg call, so a "%3" inside the script line stays plain text;
    // chained calls would take it for a place marker.
    throw EVymError(QStringLiteral("ExecScriptImpl: LocationUrl=\"%1\", ScriptLine=\"%2\": %3")
                        .arg(MaskUrlPassword(location.toString()), scriptLine, ExceptionText(e)),
                    ExceptionHelpContext(e));
  }
}

bool WaitReadyState(TWebBrowser* wb, TReadyState state, bool stopWhenNotBusy, int timeoutMs) {
  VYM_ASSERT(wb);
  return wb->WaitReadyState(state, stopWhenNotBusy, timeoutMs);
}

TBaseHTMLFrame::TBaseHTMLFrame(QWidget* owner) : TVantrelFrame(owner), WB(new TWebBrowser(this)) {
  DebugMode = GetCmdLineOption(QStringLiteral("-debug"));
  WebBuild = GetCmdLineOption(QStringLiteral("-wb"));
  WB->setObjectName(QStringLiteral("WB"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(WB);
  // Requests that need an answer are function members; plain notifications are signals.
  WB->OnBeforeNavigate = [this](const QUrl& url, bool mainFrame) { return BeforeNavigate(url, mainFrame); };
  WB->OnNewWindow = [this] { return NewWindowBrowser(); };
  WB->OnKey = [this](int key, Qt::KeyboardModifiers modifiers) { return BrowserWndProc(key, modifiers); };
  connect(WB, &TWebBrowser::TitleChanged, this,
          Guarded([this](const QString& text) { WBTitleChange(text); }));
  connect(WB, &TWebBrowser::DocumentComplete, this,
          Guarded([this](const QUrl& url, bool ok) { WBDocumentComplete(url, ok); }));
  connect(WB, &TWebBrowser::ScriptError, this,
          Guarded([this](int line, int character, const QString& code, const QString& message, const QUrl&) {
            WBScriptError(line, character, code, message);
          }));
}

TBaseHTMLFrame::~TBaseHTMLFrame() {
  // The browsers go first, while the fields their callbacks read still exist.
  Destroying = true;
  for (TWebBrowser* browser : {PopupWB.data(), WB}) {
    if (!browser) continue;
    browser->OnBeforeNavigate = nullptr;
    // Unlike the other two, this one stays callable: a window request during teardown gets null.
    browser->OnNewWindow = [] { return nullptr; };
    browser->OnKey = nullptr;
    disconnect(browser, nullptr, this, nullptr);
  }
  delete PopupWB.data();
  delete WB;
}

// Must come before the first Activate, since LoadPage reads XmlDef.
HRESULT TBaseHTMLFrame::Init(IUnknown* xmlDef) {
  return ComGuard([&] {
    const TXmlNode node = DomNodeOf(xmlDef);
    VYM_ASSERT(!node.IsNull());
    XmlDef = node;
    if (WebBuild) LocalHtmlFile = GetNodeAsFileName(XmlDef, QStringLiteral("local-html-file"));
  });
}

void TBaseHTMLFrame::SetHost(IUnknown* host) {
  VYM_ASSERT(host);
  TComPtr<IVymMainForm> form = ComQuery<IVymMainForm>(host);
  VYM_ASSERT(form);
  Host = form;
}

void TBaseHTMLFrame::Activate(TPageDesc* pageDesc) {
  Active = true;
  PageDesc = pageDesc;
  PostMessage(this, WM_FOCUSCONTENT);
  if (!Loaded) {
    LoadPage();
    return;
  }
  // A loaded page is loaded again only for a URL with "refresh=1" in the page parameters. Without
  // it, a changed "url" parameter has no effect here, because only LoadPage rereads it.
  if (!Url.isEmpty() && PageDesc && UrlParamValue(PageDesc->UrlParams, QStringLiteral("refresh")) == u'1') {
    OwnNavigate(QUrl(QStringLiteral("about:blank")));
    // Lets pending events run between the two navigations; other queued work of the program can
    // run here too.
    QCoreApplication::processEvents();
    LoadPage();
  }
}

void TBaseHTMLFrame::UpdateMenu(QMenuBar*, bool active) {
  Active = active;
}

void TBaseHTMLFrame::GetPageControl(IPageFrameControl** control) {
  if (control) *control = nullptr;  // an HTML page has no grid to drive
}

bool TBaseHTMLFrame::RefreshPage() {
  // Repeats the file or URL settled by the last LoadPage, without rereading the definition.
  Navigate();
  return true;
}

void TBaseHTMLFrame::LoadPage() {
  // Means that a load was begun, not that the document has arrived.
  Loaded = true;
  HtmlFile =
      !LocalHtmlFile.isEmpty() ? LocalHtmlFile : GetNodeAsFileName(XmlDef, QStringLiteral("html-file"));
  Url = GetUrl();
  Navigate();
}

QString TBaseHTMLFrame::GetUrl() {
  const QString fromPage =
      PageDesc ? UrlParamValue(PageDesc->UrlParams, QStringLiteral("url"), Qt::CaseSensitive) : QString();
  return fromPage.isEmpty() ? NodeAsStr(XmlDef, QStringLiteral("url")) : fromPage;
}

void TBaseHTMLFrame::Navigate() {
  // The file wins when both are set, and only the URL branch is announced to the other frames.
  // With both empty nothing happens.
  if (!HtmlFile.isEmpty()) {
    CheckFileExists(HtmlFile);
    OwnNavigate(QUrl::fromLocalFile(HtmlFile));
  } else if (!Url.isEmpty()) {
    Broadcast(WM_BEFORENAVIGATE, Url);
    OwnNavigate(QUrl(Url));
  }
}

void TBaseHTMLFrame::OwnNavigate(const QUrl& url) {
  // Recorded before the browser starts, so it is in place when BeforeNavigate is asked about this
  // URL.
  OwnUrl = url;
  WB->Navigate(url);
}

void TBaseHTMLFrame::Broadcast(std::uint32_t message, const QString& url) {
  // Lives on the stack and travels as a raw pointer, so the message must be delivered within the
  // call, never posted.
  TStringHolder holder{url};
  TopParentBroadcast(this, message, reinterpret_cast<std::intptr_t>(&holder), 0);
}

bool TBaseHTMLFrame::WaitComplete() {
  return WaitReadyState(WB, rsComplete, false, 3000);
}

void TBaseHTMLFrame::WaitReady() {
  WaitComplete();
}

QVariant TBaseHTMLFrame::ExecScript(const QString& scriptLine) {
  // Tested before the wait, so this page does not cost up to three seconds.
  if (IsNeedUpdatePage(WB->LocationURL())) return {};
  if (!Completed) {
    WaitComplete();
    // Set even when the wait timed out, so later script lines do not wait again while it holds.
    Completed = true;
  }
  if (DebugMode) LogMsg(lmtInfo, ClassName() + QStringLiteral(".ExecScript: ScriptLine = ") + scriptLine);
  try {
    return ExecScriptImpl(WB, scriptLine);
  } catch (const std::exception& e) {
    // PageName is the file or URL the frame was given; the inner text has the browser's actual
    // location, which can differ after a link was followed.
    throw EVymError(QStringLiteral("%1.ExecScript: Url=\"%2\": %3")
                        .arg(ClassName(), MaskUrlPassword(PageName()), ExceptionText(e)),
                    ExceptionHelpContext(e));
  }
}

void TBaseHTMLFrame::WndProc(TMessage& message) {
  if (message.Msg == WM_FOCUSCONTENT) {
    // Checked on delivery, as the browser may have been hidden or disabled since Activate posted
    // the message.
    if (WB->isVisible() && WB->isEnabled()) WB->setFocus();
    return;
  }
  TVantrelFrame::WndProc(message);
}

bool TBaseHTMLFrame::BrowserWndProc(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_F5) {
    // The page's F5 is the frame's, and through it the host's: the browser does not reload by itself.
    QKeyEvent copy(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers at once and takes no ownership, which the local event needs. The key
    // counts as handled whatever the frame did with it.
    QCoreApplication::sendEvent(this, &copy);
    return true;
  }
  if (!Host) return false;
  bool handled = false;
  GuardedCall([&] {
    // The host receives the Qt key code and modifier flags, not Windows virtual-key codes.
    TMessage message{WM_KEYDOWN, key, std::intptr_t(modifiers.toInt()), 0, false};
    handled = Host->HandleBrowserMessage(message);
  });
  return handled;
}
