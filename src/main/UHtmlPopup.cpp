/*
 * A page owns this popup, and the popup drives a balloon widget that hosts an embedded browser.
 * Show is the entry point: it builds the balloon on first use, arms the timer if asked, places the
 * widgets, then loads the file. Two browser events come back in: a navigation request, which may
 * be turned into an internal action, and the end of loading, which may set up a calculator inside
 * the note. Guarded wraps the signal handlers, and GuardedCall the queued action.
 */
#include "UHtmlPopup.h"

#include "UTolvarUrl.h"
#include "UVymGlobals.h"

#include "browser/UWebBrowser.h"
#include "common/UBaseHTMLFrame.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kBalloonColor(0xFF, 0xFF, 0xE7);
}

TBalloonWidget::TBalloonWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Balloon"));
  setAttribute(Qt::WA_TranslucentBackground);
}

void TBalloonWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Integer division gives 20, so the painted body starts 20 pixels down while the browser starts
  // at 40; the yellow band between them belongs to the balloon.
  const qreal body = kBeakHeight / 2;
  QPainterPath path;
  path.addRoundedRect(QRectF(0.5, body, width() - 1.0, height() - body - 0.5), 8, 8);
  QPainterPath beak;
  beak.moveTo(kBeakX, 0.5);
  beak.lineTo(kBeakX - 8, body + 1);
  beak.lineTo(kBeakX + 16, body + 1);
  beak.closeSubpath();
  // The beak's base reaches one pixel into the body, so the union is one outline without a seam.
  path = path.united(beak);
  // Body and edge in one colour: the balloon is flat, with no drawn rim.
  painter.setPen(QPen(kBalloonColor, 1));
  painter.setBrush(kBalloonColor);
  painter.drawPath(path);
}

THtmlPopup::THtmlPopup(QWidget* owner) : QObject(owner), Owner(owner) {}

THtmlPopup::~THtmlPopup() {
  StopTimer();
  // The page may have destroyed the balloon already; the QPointer is then null and the delete does
  // nothing.
  delete BalloonWidget.data();  // the popup owns it though the page is its parent
}

void THtmlPopup::Create() {
  VYM_ASSERT(Owner);
  BalloonWidget = new TBalloonWidget(Owner);
  BalloonWidget->hide();
  WB = new TWebBrowser(BalloonWidget);
  WB->setObjectName(QStringLiteral("WB"));
  WB->SetScrollBarsShown(false);
  WB->OnBeforeNavigate = [this](const QUrl& url, bool) { return BeforeNavigate(url); };
  WB->OnNewWindow = [] { return nullptr; };
  connect(WB, &TWebBrowser::DocumentComplete, this, Guarded([this] { DocumentComplete(); }));
}

void THtmlPopup::Show(int x, int y, int width, int height, const QString& htmlFile, int timeoutMs) {
  HtmlFile = htmlFile;
  if (!BalloonWidget) Create();
  // Zero or less leaves a timer from an earlier call as it was.
  if (timeoutMs > 0) {
    if (!AutoHide) {
      AutoHide = new QTimer(this);
      connect(AutoHide, &QTimer::timeout, this, Guarded([this] {
                if (OnTimer) OnTimer();
              }));
    }
    AutoHide->setInterval(timeoutMs);
    RestartTimer();
  }
  BalloonWidget->resize(width, height + TBalloonWidget::kBeakHeight);
  WB->setGeometry(0, TBalloonWidget::kBeakHeight, width, height);
  // The beak hangs from the upper left corner and points at (x, y).
  BalloonWidget->move(x - TBalloonWidget::kBeakX, y);
  CheckFileExists(htmlFile);
  WB->NavigateFile(htmlFile);
  BalloonWidget->show();
  BalloonWidget->raise();
  WB->show();
}

void THtmlPopup::Hide() {
  if (!IsVisible()) return;
  StopTimer();
  BalloonWidget->hide();
}

bool THtmlPopup::IsVisible() const {
  return BalloonWidget && BalloonWidget->isVisible();
}

bool THtmlPopup::ContainsScreenPoint(const QPoint& point) const {
  if (!IsVisible()) return false;
  return QRect(BalloonWidget->mapToGlobal(QPoint(0, 0)), BalloonWidget->size()).contains(point);
}

void THtmlPopup::RestartTimer() {
  if (!AutoHide) return;
  AutoHide->stop();
  AutoHide->start();
}

void THtmlPopup::StopTimer() {
  if (AutoHide) AutoHide->stop();
}

bool THtmlPopup::BeforeNavigate(const QUrl& url) {
  // Decided at once; the routing runs after the browser's callback has returned.
  if (!IsTolvarURL(url.toString())) return false;
  // The link is copied because the reference does not outlive this call. With this object as
  // context, Qt drops the queued call if the popup is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [link = url.toString()] {
        GuardedCall([&] {
          TComPtr<IVymMainForm> form = GetVymMainForm();
          VYM_ASSERT(form);
          NavigateTolvarURL(link, form.Get(), QString(), false);
        });
      },
      Qt::QueuedConnection);
  return true;
}

void THtmlPopup::DocumentComplete() {
  if (QFileInfo(HtmlFile).fileName().contains(QLatin1String("PaidNote1"), Qt::CaseInsensitive))
    InitCalcFrame(WB);
}
