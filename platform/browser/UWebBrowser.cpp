#include "UWebBrowser.h"

#include "UBrowserPage.h"

#include "utils/UVymError.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMutex>
#include <QQuickWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace {
QStringList& Schemes() {
  static QStringList schemes{QStringLiteral("tolvar"), QStringLiteral("tolvar5")};
  return schemes;
}
}  // namespace

void TWebBrowser::SetInternalSchemes(const QStringList& schemes) {
  Schemes() = schemes;
}
QStringList TWebBrowser::InternalSchemes() {
  return Schemes();
}

TWebBrowser::TWebBrowser(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The view draws the page through a quick widget, that is through textures where the platform
  // can. A window that gets its first such child while it is on screen is made anew by the toolkit:
  // a real X server then takes its focus (a viewer closes as if the person turned away) and the
  // application forgets that it is modal. A hidden quick widget, there before the window is made,
  // has it made for that drawing from the start; where the platform cannot, it decides as the view
  // does, and nothing changes.
  (new QQuickWidget(this))->hide();
}

TWebBrowser::~TWebBrowser() {
  // The page goes before the view that shows it.
  delete Page;
  Page = nullptr;
}

void TWebBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!ViewWidget && !Pending.isEmpty()) Create();
}

QWebEngineView* TWebBrowser::EnsureView() {
  if (!ViewWidget) Create();
  return ViewWidget;
}

void TWebBrowser::Create() {
  ViewWidget = new QWebEngineView(this);
  ViewWidget->setContextMenuPolicy(Qt::NoContextMenu);
  Page = new TBrowserPage(this, ViewWidget);
  ViewWidget->setPage(Page);
  Page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, ScrollBars);
  layout()->addWidget(ViewWidget);
  ViewWidget->installEventFilter(this);
  WatchFocusProxy();
  connect(Page, &QWebEnginePage::loadStarted, this, [this] { State = rsLoading; });
  connect(Page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (!ok && StaleFailures > 0) {
      --StaleFailures;
      if (State == rsLoading) State = rsComplete;
      return;
    }
    State = rsComplete;
    Q_EMIT DocumentComplete(Page->url(), ok);
  });
  connect(Page, &QWebEnginePage::titleChanged, this, &TWebBrowser::TitleChanged);
  connect(Page, &QWebEnginePage::loadProgress, this,
          [this](int percent) { Q_EMIT ProgressChange(percent, 100); });
  if (!Pending.isEmpty()) {
    const QUrl url = std::exchange(Pending, QUrl());
    Page->load(url);
  }
}

void TWebBrowser::SetScrollBarsShown(bool shown) {
  ScrollBars = shown;
  if (Page) Page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shown);
}

void TWebBrowser::WatchFocusProxy() {
  if (ViewWidget && ViewWidget->focusProxy()) ViewWidget->focusProxy()->installEventFilter(this);
}

bool TWebBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ViewWidget && event->type() == QEvent::ChildAdded) {
    // The view replaces its focus proxy on navigation; keys go to the new one.
    QTimer::singleShot(0, this, &TWebBrowser::WatchFocusProxy);
  } else if (event->type() == QEvent::KeyPress && OnKey) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (OnKey(key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TWebBrowser::Navigate(const QUrl& url) {
  if (!ViewWidget && !isVisible()) {
    Pending = url;  // the view comes when the widget is shown
    return;
  }
  EnsureView();
  // A new document is on its way: waiting for "complete" now waits for that one.
  State = rsLoading;
  Page->load(url);
}

void TWebBrowser::NavigatePost(const QUrl& url, const QByteArray& body,
                               const QList<std::pair<QByteArray, QByteArray>>& headers) {
  EnsureView();
  QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
  request.setPostData(body);
  for (const auto& [name, value] : headers) request.setHeader(name, value);
  State = rsLoading;
  Page->load(request);
}

void TWebBrowser::NavigateFile(const QString& file) {
  Navigate(QUrl::fromLocalFile(file));
}

void TWebBrowser::Stop() {
  if (Page) Page->triggerAction(QWebEnginePage::Stop);
}

QUrl TWebBrowser::LocationURL() const {
  return Page ? Page->url() : Pending;
}

QString TWebBrowser::Title() const {
  return Page ? Page->title() : QString();
}

bool TWebBrowser::Decide(const QUrl& url, bool mainFrame) {
  const bool cancel = OnBeforeNavigate && OnBeforeNavigate(url, mainFrame);
  if (cancel && mainFrame) ++StaleFailures;
  return cancel;
}

void TWebBrowser::ConsoleMessage(int level, const QString& message, int line, const QString& source) {
  static const QString kInternal = QStringLiteral("vym-internal-link:");
  if (message.startsWith(kInternal)) {
    const QUrl url(message.mid(kInternal.size()));
    // Stopped by the page already; the owner acts after this callback returns.
    QMetaObject::invokeMethod(
        this,
        [this, url] {
          if (OnBeforeNavigate) OnBeforeNavigate(url, true);
        },
        Qt::QueuedConnection);
    return;
  }
  if (level == QWebEnginePage::ErrorMessageLevel) {
    QMetaObject::invokeMethod(
        this,
        [this, line, message, source] { Q_EMIT ScriptError(line, 0, QString(), message, QUrl(source)); },
        Qt::QueuedConnection);
  }
}

QVariant TWebBrowser::ExecScript(const QString& line, int timeoutMs) {
  EnsureView();
  const QString wrapped =
      QStringLiteral(
          "(function(){try{var r=eval(%1);return {ok:true,value:(r===undefined?null:r)};}"
          "catch(e){return {ok:false,message:String(e&&e.message||e),line:(e&&e.lineNumber)||0};}})()")
          .arg(JsString(line));
  auto result = std::make_shared<std::optional<QVariant>>();
  auto loop = std::make_shared<QEventLoop>();
  Page->runJavaScript(wrapped, [result, weak = std::weak_ptr<QEventLoop>(loop)](const QVariant& value) {
    *result = value;
    if (auto l = weak.lock()) l->quit();
  });
  if (!result->has_value()) {
    QTimer::singleShot(timeoutMs, loop.get(), &QEventLoop::quit);
    QAbstractEventDispatcher::instance()->wakeUp();
    loop->exec();
  }
  if (!result->has_value())
    throw EVymError(QStringLiteral("Сценарий страницы не ответил за %1 мс").arg(timeoutMs));
  const QVariantMap answer = result->value().toMap();
  if (!answer.value(QStringLiteral("ok")).toBool())
    throw EVymError(
        QStringLiteral("Ошибка сценария: %1").arg(answer.value(QStringLiteral("message")).toString()));
  return answer.value(QStringLiteral("value"));
}

bool TWebBrowser::WaitReadyState(TReadyState state, bool stopWhenNotBusy, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    if (State == state) return true;
    if (stopWhenNotBusy && !Busy()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
    if (timer.elapsed() > timeoutMs) return false;
  }
}
