// Where the frame's browser may go, and the browser's events.
#include "UBaseHTMLFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "log/ULog.h"
#include "main/UTolvarUrl.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "utils/UUrlUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelXml.h"

#include <QFileInfo>

#include <optional>

namespace {
bool IsClickPage(const QUrl& url) {
  return QFileInfo(url.path()).fileName().compare(QLatin1String("click.htm"), Qt::CaseInsensitive) == 0;
}
bool IsWebScheme(const QString& scheme) {
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
// What the browser shows itself. Any other scheme it would hand to the desktop: such links go through
// RunURL, which opens mail links and refuses the rest.
bool IsShownScheme(const QString& scheme) {
  static const QStringList shown{QStringLiteral("http"),      QStringLiteral("https"), QStringLiteral("file"),
                                 QStringLiteral("about"),     QStringLiteral("data"),  QStringLiteral("blob"),
                                 QStringLiteral("javascript")};
  return shown.contains(scheme);
}
}  // namespace

bool TBaseHTMLFrame::IsOfflineSite(const QUrl& url) const {
  // The maker's offline copy of the site: its host is a setting, its path is fixed.
  const QString host = NodeAsStr(XMLDefRootNode(), QStringLiteral("//offline-site-host")).trimmed();
  if (host.isEmpty() || url.host().compare(host, Qt::CaseInsensitive) != 0) return false;
  const QString path = url.path();
  static const QString kPath = QStringLiteral("/offline/tolvar5");
  return path.compare(kPath, Qt::CaseInsensitive) == 0 || path.startsWith(kPath + u'/', Qt::CaseInsensitive);
}

void TBaseHTMLFrame::Later(std::function<void()> action) {
  QMetaObject::invokeMethod(
      this, [action = std::move(action)] { GuardedCall(action); }, Qt::QueuedConnection);
}

void TBaseHTMLFrame::RouteLater(const QUrl& url, bool raiseWhenUnhandled) {
  Later([this, text = url.toString(), raiseWhenUnhandled] {
    if (NavigateTolvarURLImpl(text) || !raiseWhenUnhandled) return;
    const TUrlParts parts = ParseUrl(text);
    throw EVymError(ClassName() + QStringLiteral(".WBBeforeNavigate2: Обработка пути \"%1%2\" не реализована")
                                      .arg(parts.Host, parts.Path));
  });
}

bool TBaseHTMLFrame::BeforeNavigate(const QUrl& url, bool mainFrame) {
  if (Destroying) return false;
  const QString text = url.toString();
  if (DebugMode)
    LogMsg(lmtInfo, QStringLiteral("TBaseHTMLFrame.WBBeforeNavigate2: Url=") + MaskUrlPassword(text));
  // What the frame opens itself is followed wherever it leads.
  if (mainFrame && !OwnUrl.isEmpty() && !IsTolvarURL(text) &&
      url.matches(OwnUrl, QUrl::StripTrailingSlash | QUrl::NormalizePathSegments)) {
    OwnUrl.clear();
    return false;
  }
  if (HasUrlParam(url.query(), QStringLiteral("from"), QStringLiteral("webcabinet"))) {
    Later([this, text] { Broadcast(WM_WEBCABINETLINK, text); });
    return true;
  }
  return WebBuild ? DecideWebBuild(url) : DecideNormal(url, mainFrame);
}

// As the web version: internal links are routed, outside web links open in the system browser
// without their port and parameters.
bool TBaseHTMLFrame::DecideWebBuild(const QUrl& url) {
  const TUrlParts parts = ParseUrl(url.toString());
  if (parts.Scheme == QLatin1String("tolvar")) {
    RouteLater(url, true);
    return true;
  }
  if (!IsShownScheme(parts.Scheme)) {
    Later([link = url.toString()] { RunURL(link); });
    return true;
  }
  if (!IsWebScheme(parts.Scheme) || IsOfflineSite(url) || IsClickPage(url)) return false;
  QUrl outside;
  outside.setScheme(parts.Scheme);
  outside.setHost(parts.Host);
  outside.setPath(parts.Path);
  Later([link = outside.toString()] { RunURL(link); });
  return true;
}

bool TBaseHTMLFrame::DecideNormal(const QUrl& url, bool mainFrame) {
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("about") || scheme == QLatin1String("javascript") || IsOfflineSite(url) ||
      IsClickPage(url))
    return false;
  if (IsTolvarURL(url.toString())) {
    RouteLater(url, false);
    return true;
  }
  if (!IsShownScheme(scheme)) {
    Later([link = url.toString()] { RunURL(link); });
    return true;
  }
  // Frames inside a page load what the page asks for; only the page itself leaves for another site.
  if (!mainFrame) return false;
  const QUrl location = WB->LocationURL();
  if (location.isEmpty() || location.host().compare(url.host(), Qt::CaseInsensitive) == 0) return false;
  if (HasUrlParam(url.query(), QStringLiteral("_target"), QStringLiteral("self"))) return false;
  Later([link = url.toString()] { RunURL(link); });
  return true;
}

bool TBaseHTMLFrame::NavigateTolvarURLImpl(const QString& url) {
  std::optional<TLogJob> job;
  if (DebugMode)
    job.emplace(14237834, ClassName() + QStringLiteral(".NavigateTolvarURLImpl: Url=") + MaskUrlPassword(url),
                100);
  const bool handled = NavigateTolvarURL(url, Host.Get(), QString(), DebugMode);
  if (job) job->Finish(lmtSuccess, ClassName() + QStringLiteral(".NavigateTolvarURLImpl"));
  return handled;
}

TWebBrowser* TBaseHTMLFrame::NewWindowBrowser() {
  // Pages the document opens in new windows land in one hidden browser; its navigations pass the
  // same decisions, and the windows it would open itself are refused.
  if (!PopupWB) {
    PopupWB = new TWebBrowser(this);
    PopupWB->setObjectName(QStringLiteral("PopupWB"));
    PopupWB->setVisible(false);
    PopupWB->OnBeforeNavigate = [this](const QUrl& url, bool mainFrame) {
      return BeforeNavigate(url, mainFrame);
    };
    PopupWB->OnNewWindow = [] { return nullptr; };
  }
  return PopupWB;
}

void TBaseHTMLFrame::WBTitleChange(const QString& text) {
  if (!Host || text.isEmpty()) return;
  // A document without a title of its own is named by its file or address: that is no title.
  const QFileInfo file(HtmlFile);
  const QUrl location = WB->LocationURL();
  for (const QString& name : {HtmlFile, file.fileName(), file.completeBaseName(), location.toString(),
                              location.toString(QUrl::RemoveScheme).mid(2), location.toLocalFile()})
    if (!name.isEmpty() && text.compare(name, Qt::CaseInsensitive) == 0) return;
  Host->SetPageTitle(HtmlFile, text);
}

void TBaseHTMLFrame::WBDocumentComplete(const QUrl&, bool) {
  if (NeedsCalcFrame() && !Completed) CallInitCalcFrame();
  Completed = true;
  if (!Url.isEmpty()) Broadcast(WM_DOCUMENTLOADED, Url);
}

void TBaseHTMLFrame::WBScriptError(int line, int character, const QString& code, const QString& message) {
  // The browser shows no script error itself: it is the page's failure and goes to the error dialog.
  throw EVymError(ClassName() + QStringLiteral(".WBScriptError: ") +
                  QStringLiteral("\r\nUrl: %1\r\nLine: %2\r\nCharacter: %3\r\nErrorCode: %4\r\nError: %5")
                      .arg(MaskUrlPassword(PageName()), QString::number(line), QString::number(character),
                           code, message));
}
