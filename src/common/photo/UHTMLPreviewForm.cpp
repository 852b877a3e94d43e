/*
 * Runs one browser inside a modal window and follows a single load from start to end. ShowUrl
 * keeps the address and enters the modal loop; the first show event starts a short timer, and that
 * timer calls Navigate. The load then ends in WBDocumentComplete or in the time-out, and a failure
 * of either kind goes through ShowFailure, which loads the local error page into the same browser.
 * Loaded, ErrorShown and ErrorPageUrl are the shared state that tells the wanted page from the
 * error page. A descendant joins in through the virtual Navigate, DocumentLoaded, WBProgressChange
 * and LayoutButtons.
 */
#include "UHTMLPreviewForm.h"

#include "UPhotoUtils.h"

#include "browser/UWebBrowser.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "utils/UFileUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

THTMLPreviewForm::THTMLPreviewForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("HTMLPreviewForm"));
  setWindowTitle(QStringLiteral("Предварительный просмотр"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  resize(593, 595);
  setMinimumSize(200, 100);
  SetPosition(TPosition::MainFormCenter);

  MainLayout = new QVBoxLayout(this);
  MainLayout->setContentsMargins(0, 0, 0, 0);
  MainLayout->setSpacing(0);
  WB = new TWebBrowser(this);
  WB->setObjectName(QStringLiteral("WB"));
  MainLayout->addWidget(WB, 1);

  BottonPanel = new QWidget(this);
  BottonPanel->setObjectName(QStringLiteral("BottonPanel"));
  BottonPanel->setFixedHeight(37);
  // The buttons stand in no layout, so the panel's resize events are watched and LayoutButtons
  // places them by hand.
  BottonPanel->installEventFilter(this);
  MainLayout->addWidget(BottonPanel);
  CloseButton = new QPushButton(QStringLiteral("Закрыть"), BottonPanel);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setDefault(true);
  CloseButton->move(0, 6);
  RepeatButton = new QPushButton(QStringLiteral("Повторить"), BottonPanel);
  RepeatButton->setObjectName(QStringLiteral("RepeatButton"));
  RepeatButton->setVisible(false);
  RepeatButton->move(0, 6);

  PreviewTimer = new QTimer(this);
  PreviewTimer->setObjectName(QStringLiteral("PreviewTimer"));
  ShowTime = new QTimer(this);
  ShowTime->setObjectName(QStringLiteral("ShowTime"));
  ShowTime->setInterval(1);
  ShowTime->setSingleShot(true);

  connect(CloseButton, &QPushButton::clicked, this, Guarded([this] { CloseButtonClick(); }));
  connect(RepeatButton, &QPushButton::clicked, this, Guarded([this] { RepeatButtonClick(); }));
  // No answer within the interval.
  connect(PreviewTimer, &QTimer::timeout, this, Guarded([this] { ShowFailure(); }));
  connect(ShowTime, &QTimer::timeout, this, Guarded([this] { ShowTimeTimer(); }));
  connect(WB, &TWebBrowser::ProgressChange, this,
          Guarded([this](int progress, int max) { WBProgressChange(progress, max); }));
  connect(WB, &TWebBrowser::DocumentComplete, this,
          Guarded([this](const QUrl& url, bool ok) { WBDocumentComplete(url, ok); }));
}

THTMLPreviewForm::~THTMLPreviewForm() {
  // A page that goes while it loads reports its end: nobody is left to hear it.
  WB->disconnect(this);
}

void THTMLPreviewForm::ShowUrl(const QString& url) {
  // The timer repeats by default, so whatever ends the wait has to stop it, or the failure would
  // be reported again.
  PreviewTimer->setInterval(kPreviewTimeoutMs);
  Url = url;
  exec();
}

void THTMLPreviewForm::showEvent(QShowEvent* event) {
  TBaseModalForm::showEvent(event);
  // A window restored from its minimised state gets a show event too; the flag keeps that from
  // loading the page again.
  if (!Shown) {
    Shown = true;
    FormShow();
  }
}

void THTMLPreviewForm::FormShow() {
  LayoutButtons();
  // Navigation starts right after the window is on screen.
  ShowTime->start();
}

void THTMLPreviewForm::CloseButtonClick() {
  WB->Stop();
  reject();
}

void THTMLPreviewForm::RepeatButtonClick() {
  // Disabled, not hidden, so that a second click cannot start another load. The outcome then hides
  // it (StopWaiting) or enables it again (ShowFailure).
  RepeatButton->setEnabled(false);
  WB->Stop();
  Navigate(Url);
}

void THTMLPreviewForm::ShowTimeTimer() {
  ShowTime->stop();
  Navigate(Url);
}

void THTMLPreviewForm::Navigate(const QString& url) {
  Loaded = false;
  // The wait starts before the address is checked; on a bad address ShowFailure stops it again.
  PreviewTimer->start();
  const QUrl target = QUrl::fromUserInput(url);
  if (!target.isValid()) {
    ShowFailure();
    return;
  }
  WB->Navigate(target);
}

void THTMLPreviewForm::WBProgressChange(int progress, int) {
  // Progress ends the time-out: the page answers. The engine reports 0 as a load starts, before any
  // answer, so that does not count.
  if (progress > 0) PreviewTimer->stop();
}

bool THTMLPreviewForm::IsErrorPage(const QUrl& url) const {
  // Before the first failure ErrorPageUrl is empty and would equal an empty address, hence the
  // first test. The fragment is dropped so that a jump inside the error page still counts as that
  // page.
  return !ErrorPageUrl.isEmpty() && url.adjusted(QUrl::RemoveFragment) == ErrorPageUrl;
}

void THTMLPreviewForm::WBDocumentComplete(const QUrl& url, bool ok) {
  if (ErrorShown) {
    // Only the error page ends the wait for it; the end of the page it replaced means nothing.
    if (IsErrorPage(url)) ErrorShown = false;
    return;
  }
  // The error page may complete again after ErrorShown was cleared; that must not set Loaded.
  if (IsErrorPage(url)) return;
  PreviewTimer->stop();
  if (!ok) {
    ShowFailure();
    return;
  }
  DocumentLoaded();
  // A page that the descendant refused is not loaded.
  Loaded = !ErrorShown;
}

void THTMLPreviewForm::DocumentLoaded() {
  StopWaiting();
}

void THTMLPreviewForm::StopWaiting() {
  PreviewTimer->stop();
  SetRepeatVisible(false);
}

void THTMLPreviewForm::ShowFailure() {
  PreviewTimer->stop();
  WB->Stop();
  Loaded = false;
  // Raised before the error page is requested, so that a late completion of the replaced page is
  // ignored.
  ErrorShown = true;
  SetRepeatVisible(true);
  const QString page = PhotoSetup().GetDownloadHtml();
  CheckFileExists(page);
  ErrorPageUrl = QUrl::fromLocalFile(page);
  WB->Navigate(ErrorPageUrl);
  if (RepeatButton->isVisible() && RepeatButton->isEnabled()) RepeatButton->setFocus();
}

void THTMLPreviewForm::SetRepeatVisible(bool value) {
  // isVisibleTo gives the button's own state even while the window is hidden. Both states are
  // compared, because a clicked button is visible but disabled.
  if (RepeatButton->isVisibleTo(this) == value && RepeatButton->isEnabled() == value) return;
  RepeatButton->setVisible(value);
  RepeatButton->setEnabled(value);
  LayoutButtons();
}

void THTMLPreviewForm::LayoutButtons() {
  int width = WB->width();
  // The width of a scroll bar is left out, so that the buttons are centred under the page's
  // content; for the error page the full width counts.
  if (!ErrorShown) width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (RepeatButton->isVisibleTo(this)) {
    // With a width of 576 and two buttons of 75, the first stands at (576 - 75 - 75 - 10) / 2 =
    // 208 and the second at 208 + 75 + 10 = 293.
    CloseButton->move((width - CloseButton->width() - RepeatButton->width() - 10) / 2, CloseButton->y());
    RepeatButton->move(CloseButton->x() + CloseButton->width() + 10, RepeatButton->y());
  } else {
    CloseButton->move((width - CloseButton->width()) / 2, CloseButton->y());
  }
}

bool THTMLPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BottonPanel && event->type() == QEvent::Resize) GuardedCall([this] { LayoutButtons(); });
  return TBaseModalForm::eventFilter(watched, event);
}

void THTMLPreviewForm::closeEvent(QCloseEvent* event) {
  // The window's own close button does what "Закрыть" does.
  WB->Stop();
  TBaseModalForm::closeEvent(event);
}

bool THTMLPreviewForm::event(QEvent* event) {
  // A deactivation counts only after the window has been active once, so one that comes while it
  // is still opening does not close it.
  if (event->type() == QEvent::WindowActivate) {
    WasActive = true;
  } else if (event->type() == QEvent::WindowDeactivate && WasActive) {
    // Decided once the other window is active: a dialog of our own is not turning away.
    QTimer::singleShot(0, this, [this] { GuardedCall([this] { FormDeactivate(); }); });
  }
  return TBaseModalForm::event(event);
}

bool THTMLPreviewForm::OwnsActiveWindow() const {
  // A dialog's parentWidget leads to the window that owns it, so a dialog opened over this form is
  // found to belong to it.
  for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
    if (w == this) return true;
  return false;
}

void THTMLPreviewForm::FormDeactivate() {
  // The call was queued, so the form may have been closed in the meantime.
  if (!isVisible() || OwnDialogs > 0 || OwnsActiveWindow()) return;
  // No active window while the program stays in front is the window system between two windows.
  if (!QApplication::activeWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive) return;
  reject();
}
