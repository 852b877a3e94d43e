/*
 * Hosts a script-driven HTML page and carries calls between it and the program. Navigate only
 * posts a message; DeferredLoad then unpacks the page, lets the derived frame load its base and
 * starts the browser, and DocumentCompleted hands the script its files and asks for the first
 * refresh. From then on activation, keys and messages become script calls. The URL helpers at the
 * end serve derived frames and report through a shared handled flag.
 */
#include "UMyBaseScriptFrame.h"

#include "UMyBase.h"

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymMessages.h"

#include "browser/UBrowserPage.h"
#include "common/UParamUtils.h"
#include "main/UTolvarUrl.h"
#include "ui/UGuard.h"
#include "ui/UWaitCursor.h"
#include "utils/UFileUtils.h"
#include "utils/UFlagScope.h"
#include "utils/UUrlUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UHtmlPackage.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

TMyBaseScriptFrame::TMyBaseScriptFrame(QWidget* owner) : TBaseHTMLFrame(owner) {
  // After the base frame's own handler, which was connected first.
  connect(WB, &TWebBrowser::DocumentComplete, this,
          Guarded([this](const QUrl&, bool) { DocumentCompleted(); }));
  WB->OnNewWindow = [this] { return WBNewWindow2(); };
}

TMyBaseScriptFrame::~TMyBaseScriptFrame() {
  // The folder name is set only after a package was extracted, so a page that never unpacked one
  // deletes nothing.
  if (!UnpackFolder.isEmpty()) QDir(UnpackFolder).removeRecursively();
}

HRESULT TMyBaseScriptFrame::Init(IUnknown* xmlDef) {
  // The base Init goes first, because the lookup below reads XmlDef.
  const HRESULT result = TBaseHTMLFrame::Init(xmlDef);
  if (Failed(result)) return result;
  return ComGuard(
      [&] { CountsFile = GetNodeAsFileName(XmlDef, QStringLiteral("my-base-count-result-file")); });
}

// A linked page's level wins over the page's own; before the first activation the result is empty.
QString TMyBaseScriptFrame::Level() const {
  if (!PageDesc) return {};
  return PageDesc->Linked ? PageDesc->Linked->EndLevel : PageDesc->EndLevel;
}

void TMyBaseScriptFrame::Script(const QString& function, const QStringList& strings) {
  QStringList args;
  // Each argument passes through JsString and becomes a string literal, so quotes in a file name
  // cannot end it early. Booleans and numbers therefore go through ExecScript directly, as in
  // Refresh.
  for (const QString& s : strings) args << JsString(s);
  ExecScript(function + u'(' + args.join(QStringLiteral(", ")) + QStringLiteral(");"));
}

// An empty level stands for the page's current one. PageDesc must be set, so no call may come
// before activation.
void TMyBaseScriptFrame::Refresh(bool force, const QString& level) {
  VYM_ASSERT(PageDesc);
  ExecScript(
      QStringLiteral("Refresh(%1, %2);").arg(Bool(force), JsString(level.isEmpty() ? Level() : level)));
}

void TMyBaseScriptFrame::Navigate() {
  // The load runs from the message loop, after the caller has returned, and its errors are caught
  // in WndProc.
  PostMessage(this, WM_DEFERREDLOAD);
}

void TMyBaseScriptFrame::DeferredLoad() {
  TWaitCursor wait;
  const QString package = GetNodeAsFileName(XmlDef, QStringLiteral("html-file/@dic"));
  // Assumes failure when a package is named: the flag is cleared only after the package and its
  // linked ones are unpacked. With no package named it is false at once, and HtmlFile is used as
  // it stands.
  UseDefaultFile = !package.isEmpty();
  if (!package.isEmpty() && ExtractHTMLPackageList(package)) {
    // Recorded before the linked packages are tried, so that the folder can be removed if they
    // fail. Only the file name of HtmlFile is kept and joined directly to the folder, which must
    // end with a separator.
    UnpackFolder = DicPath(package);
    HtmlFile = UnpackFolder + QFileInfo(HtmlFile).fileName();
    UseDefaultFile = !UnpackLinkedDics(QFileInfo(package).absolutePath(), HtmlFile);
  }
  if (UseDefaultFile) {
    if (!UnpackFolder.isEmpty()) QDir(UnpackFolder).removeRecursively();
    HtmlFile = GetNodeAsFileName(XmlDef, QStringLiteral("html-default-file"));
  }
  // A base that fails to load must not leave the browser blank: the error is held, the page is
  // navigated to, and only then is it thrown. The default page is shown without loading the base.
  std::optional<EVymError> failure;
  if (!UseDefaultFile) try {
      LoadBase();
    } catch (const std::exception& e) {
      failure.emplace(ExceptionText(e), ExceptionHelpContext(e));
    }
  TBaseHTMLFrame::Navigate();
  if (failure) throw *failure;
}

void TMyBaseScriptFrame::DocumentCompleted() {
  // DocumentComplete can be raised more than once, for frames or later navigation, but the script
  // is set up once. The flag is set last, so a setup that threw is tried again at the next
  // completion.
  if (InitDone) return;
  Script(QStringLiteral("InitFileSpec"),
         {FileNameToUrl(CountsFile), FileNameToUrl(FileSpecByAlias(FileSpecAlias())),
          GetHelpUrl() + QStringLiteral("/ch05s02.html")});
  Refresh(true, QString());
  InitDone = true;
}

void TMyBaseScriptFrame::Activate(TPageDesc* pageDesc) {
  if (InActivate) return;
  // Stops a nested activation while the base call is running; the scope object resets the flag on
  // return or exception.
  TFlagScope busy(InActivate);
  // Taken before the base call, which may start the first load. A page activated for the first
  // time gets its state from DocumentCompleted, so only one loaded earlier is told here.
  const bool wasLoaded = Loaded;
  TBaseHTMLFrame::Activate(pageDesc);
  if (wasLoaded && WB->ReadyState() == rsComplete) {
    const QString level = Level();
    if (!level.isEmpty())
      ExecScript(QStringLiteral("ActivateEndLevel(%1, null, true);").arg(JsString(level)));
    else
      ExecScript(QStringLiteral("MyBaseActiveChanged(true);"));
  }
  WB->raise();
}

void TMyBaseScriptFrame::UpdateMenu(QMenuBar* mainMenu, bool active) {
  TBaseHTMLFrame::UpdateMenu(mainMenu, active);
  // Only leaving the page is reported here; its return is reported by Activate.
  if (!active && WB->ReadyState() == rsComplete) ExecScript(QStringLiteral("MyBaseActiveChanged(false);"));
}

bool TMyBaseScriptFrame::BrowserWndProc(int key, Qt::KeyboardModifiers modifiers) {
  const bool handled = TBaseHTMLFrame::BrowserWndProc(key, modifiers);
  // F2 counts as handled whatever the base answered, though the base sees the key first.
  if (key == Qt::Key_F2) {
    GuardedCall([&] { ExecScript(QStringLiteral("ActivateTablePublication();")); });
    return true;
  }
  return handled;
}

void TMyBaseScriptFrame::NolSessionFinished(bool success) {
  ExecScript(QStringLiteral("SetNolSessionFinished(%1)").arg(Bool(success)));
}

void TMyBaseScriptFrame::WndProc(TMessage& message) {
  // Dereferences WParam, so each use tests it for null first.
  const auto holderUrl = [&] { return reinterpret_cast<const TStringHolder*>(message.WParam)->Value; };
  switch (message.Msg) {
    case WM_DEFERREDLOAD:
      GuardedCall([&] { DeferredLoad(); });
      return;
    case WM_NOLSESSIONFINISHED:
      // A page that has not shown its document yet has no script to tell.
      if (Loaded && WB->ReadyState() == rsComplete)
        GuardedCall([&] { NolSessionFinished(message.WParam == 1); });
      return;
    case WM_DOCUMENTLOADED:
      if (message.WParam && holderUrl().contains(QLatin1String("index1.php")))
        GuardedCall([&] { ExecScript(QStringLiteral("HideLoading()")); });
      return;
    // Pairs with WM_DOCUMENTLOADED above: the loading sign goes up before an index1.php address is
    // opened and comes down when it has loaded.
    case WM_BEFORENAVIGATE:
      if (message.WParam && holderUrl().contains(QLatin1String("index1.php")))
        GuardedCall([&] { ExecScript(QStringLiteral("ShowLoading(null, null, gActiveTab)")); });
      return;
    default:
      TBaseHTMLFrame::WndProc(message);
  }
}

bool TMyBaseScriptFrame::IsCommandUrl(const QString& url) {
  return ParseUrl(url).Scheme.compare(QLatin1String("tolvar"), Qt::CaseInsensitive) == 0;
}

bool TMyBaseScriptFrame::HidePages(const QString& url, bool& handled) {
  if (!url.contains(QLatin1String("vym5/hide-pages"))) return false;
  // Undoes the setFixedHeight of HtmlHeight, which pins both minimum and maximum; releasing just
  // one would leave the browser limited.
  WB->setMinimumHeight(0);
  WB->setMaximumHeight(QWIDGETSIZE_MAX);
  // The pages opened in place below the browser give way to it.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child != WB && child != PopupWB) child->hide();
  handled = true;
  return true;
}

bool TMyBaseScriptFrame::NeedUpdate(const QString& url, bool& handled) {
  if (!url.contains(QLatin1String("get-need-update-my-base"))) return false;
  // The meaning is turned round: a base that is not synchronized sends true, that is, an update is
  // needed.
  ExecScript(QStringLiteral("SetNeedUpdateMyBase(%1)").arg(Bool(!MyBaseGetSynchronized())));
  handled = true;
  return true;
}

void TMyBaseScriptFrame::RouteOwn(const QString& url, bool& handled) {
  // A notification is not a place to go to, so it is not routed and handled keeps its value.
  if (url.contains(QLatin1String("vym5/notify"))) return;
  // The added parameters ask for the target to be opened inside this frame, named by Identity.
  handled =
      NavigateTolvarURL(url, Host.Get(), QStringLiteral("inplace=1&inplace-parent=") + Identity(), false);
}

// Counterpart of HidePages: "html-height=300" pins the browser to 300 pixels and shows the pages
// below it. Without the parameter nothing changes; "abc" or "-5" throws before any widget is
// touched, while 0 is accepted.
void TMyBaseScriptFrame::HtmlHeight(const QString& url, bool& handled) {
  const QString height = UrlParamValue(ParseUrl(url).Params, QStringLiteral("html-height"));
  if (height.isEmpty()) return;
  bool ok = false;
  const int value = height.toInt(&ok);
  if (!ok || value < 0) throw EVymError(QStringLiteral("Неверная высота страницы: %1").arg(height));
  WB->setFixedHeight(value);
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child != WB && child != PopupWB) child->show();
  handled = true;
}
