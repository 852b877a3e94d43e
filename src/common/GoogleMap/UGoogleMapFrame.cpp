/*
 * Shows the map page of one property in an embedded browser and falls back to a local failure page
 * with a repeat button. ShowMap blanks the browser and posts a message to itself; its handler
 * starts the timer and the real load. The end of the load, or the timer, then leads to MapLoaded
 * or ShowMapError. MapShown, ErrorShown and BlankLoading tell the browser's callbacks which of the
 * overlapping loads they are hearing from, so they must be set before the navigation they
 * describe.
 */
#include "UGoogleMapFrame.h"

#include "UMapSetup.h"

#include "common/photo/UPhotoUtils.h"

#include "VymFrameLib/VymMessages.h"

#include "browser/UWebBrowser.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTopHeight = 41;
constexpr int kBottomHeight = 49;
constexpr int kGap = 10;
// A navigation to an address with this start is not a page: the rest of it is the map type to be
// stored.
const QString kMapTypeUrl = QStringLiteral("tolvar5://usermaptype/");
// A page with this text is a valid answer of the map server, so it is shown and not treated as a
// failure.
const QString kNoMap = QStringLiteral("Для данного объекта карта не найдена");
}  // namespace

TGoogleMapFrame::TGoogleMapFrame(QWidget* owner) : TVantrelFrame(owner) {
  setObjectName(QStringLiteral("GoogleMapFrame"));
  resize(443, 277);
  TopPanel = new QFrame(this);
  TopPanel->setObjectName(QStringLiteral("TopPanel"));
  TopPanel->setFixedHeight(kTopHeight);
  LabelObject = new QLabel(QStringLiteral("Объект недвижимости: "), TopPanel);
  LabelHabitText = new TLinkLabel(QStringLiteral("Квартира"), TopPanel);
  LabelHabitText->setObjectName(QStringLiteral("LabelHabitText"));
  auto* top = new QHBoxLayout(TopPanel);
  top->addWidget(LabelObject);
  top->addWidget(LabelHabitText, 1);

  WB = new TWebBrowser(this);
  WB->setObjectName(QStringLiteral("WB"));

  // The bottom panel places its controls itself: the buttons are centred over the browser's width.
  BottonPanel = new QFrame(this);
  BottonPanel->setObjectName(QStringLiteral("BottonPanel"));
  ProgressLabel = new QLabel(QStringLiteral("Загрузка карты... (Esc - Отмена)"), BottonPanel);
  ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  ProgressLabel->setAlignment(Qt::AlignCenter);
  RepeatButton = new QPushButton(QStringLiteral("Повторить"), BottonPanel);
  RepeatButton->setObjectName(QStringLiteral("RepeatButton"));
  RepeatButton->hide();
  CloseButton = new QPushButton(QStringLiteral("Закрыть"), BottonPanel);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));
  CloseButton->setDefault(true);
  CloseButton->hide();
  // Measures the label and both buttons, so it has to follow their creation.
  SetBottomHeight(kBottomHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TopPanel);
  layout->addWidget(WB, 1);
  layout->addWidget(BottonPanel);

  // The map server has ten seconds to answer.
  PreviewTimer = new QTimer(this);
  PreviewTimer->setObjectName(QStringLiteral("PreviewTimer"));
  PreviewTimer->setInterval(10000);
  PreviewTimer->setSingleShot(true);
  connect(PreviewTimer, &QTimer::timeout, this, Guarded([this] { PreviewTimerTimer(); }));
  connect(RepeatButton, &QPushButton::clicked, this, Guarded([this] { RepeatButtonClick(); }));
  connect(WB, &TWebBrowser::DocumentComplete, this,
          Guarded([this](const QUrl& url, bool) { WBDocumentComplete(url); }));
  WB->OnBeforeNavigate = [this](const QUrl& url, bool) { return WBBeforeNavigate2(url); };
  WB->OnKey = [this](int key, Qt::KeyboardModifiers modifiers) { return BrowserWndProc(key, modifiers); };
}

// The values are percent-encoded, so an "&" in an address becomes "%26" and does not split the
// query. All three go into one arg call, because chained calls could take a "%20" in an inserted
// value for a placeholder.
QString TGoogleMapFrame::MapPageUrl(const QString& strId, const QString& bldAddr) {
  const auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
  return MapSetting(QStringLiteral("map-url")) +
         QStringLiteral("/index.php?str_id=%1&bldaddr=%2&user_map_type=%3")
             .arg(enc(strId), enc(bldAddr), enc(UserMapType()));
}

void TGoogleMapFrame::ShowMap(const QString& strId, const QString& bldAddr, const QString& caption,
                              int objectId, bool hideClose) {
  LabelHabitText->SetCaption(caption);
  const QString url = MapPageUrl(strId, bldAddr);
  // The same object at another address (it was edited) is loaded again.
  if (objectId == ObjectId && url == MapUrl) return;
  ObjectId = objectId;
  // Cleared before the browser is sent anywhere, since WBBeforeNavigate2 answers by this flag.
  MapShown = false;
  MapUrl = url;
  // While loading, the strip is just as high as the progress label; it gets its full height below
  // if the close button is shown.
  SetBottomHeight(ProgressLabel->sizeHint().height());
  BottonPanel->show();
  // Until the blank page reports, completions of other web addresses are ignored, so a late one
  // from the previous object is not taken for the new map.
  BlankLoading = true;
  WB->Navigate(QUrl(QStringLiteral("about:blank")));
  WB->WaitReadyState(rsComplete, false, 5000);
  CloseButton->setVisible(!hideClose);
  if (!hideClose) SetBottomHeight(kBottomHeight);
  // Posted, so the load starts from the message loop after this call has returned. The handler
  // reads MapUrl at that moment, so after two quick calls the newer address is loaded.
  PostMessage(this, WM_MAPNAVIGATE);
}

void TGoogleMapFrame::WndProc(TMessage& message) {
  if (message.Msg == WM_MAPNAVIGATE) {
    StartNavigate(MapUrl);
    return;
  }
  TVantrelFrame::WndProc(message);
}

void TGoogleMapFrame::StartNavigate(const QString& url) {
  try {
    // Started before the navigation, so a load that never reports still ends in the failure page.
    PreviewTimer->start();
    ProgressLabel->show();
    NavigateTo(url);
  } catch (const std::exception& e) {
    LogException(e, QStringLiteral("TGoogleMapFrame.StartNavigate"));
    ShowMapError();
  }
}

void TGoogleMapFrame::NavigateTo(const QString& url) {
  LogMsg(0, QStringLiteral("Вызов \"%1\"...").arg(url));
  WB->Navigate(QUrl::fromUserInput(url));
}

void TGoogleMapFrame::PreviewTimerTimer() {
  ShowMapError();
}

// Sorts completions by address: the local failure page and the blank page each clear their own
// flag, and another address is checked as the map page when neither flag is set.
void TGoogleMapFrame::WBDocumentComplete(const QUrl& url) {
  try {
    WB->ExecScript(QStringLiteral("if (document.body) document.body.style.overflowY = 'hidden';"));
  } catch (const std::exception&) {
    // A page without a body keeps its scroll bar.
  }
  if (url.isLocalFile()) {
    ErrorShown = false;  // the failure page
  } else if (url.toString() == QLatin1String("about:blank")) {
    BlankLoading = false;
  } else if (!ErrorShown && !BlankLoading) {
    // A load stopped for the failure page or a new object reports too; only the map page counts.
    PreviewTimer->stop();
    CheckLoadedPage();
  }
}

// Decides whether the loaded page is an answer of the map server. If its text cannot be read,
// source stays empty and the page fails unless the map was already shown.
void TGoogleMapFrame::CheckLoadedPage() {
  QString source;
  try {
    source = WB->ExecScript(QStringLiteral("document.documentElement.outerHTML")).toString();
  } catch (const std::exception&) {
    // No document text: not a map page.
  }
  const QString serviceHost = MapSetting(QStringLiteral("map-service-host"));
  // An empty host setting is excluded because every string contains the empty string. The text is
  // also tried with its bytes read again as UTF-8: a "Д" that arrived as the two Latin-1
  // characters D0 and 94 becomes one letter again. MapShown accepts later completions of a map
  // already on screen.
  const bool accepted = (!serviceHost.isEmpty() && source.contains(serviceHost)) || source.contains(kNoMap) ||
                        QString::fromUtf8(source.toLatin1()).contains(kNoMap) || MapShown;
  if (accepted)
    MapLoaded();
  else
    ShowMapError();
}

void TGoogleMapFrame::MapLoaded() {
  PreviewTimer->stop();
  SetRepeatVisible(false);
  ProgressLabel->hide();
  MapShown = true;
  QApplication::processEvents();
}

// Reached from the timer, from a failed start and from a page that was not accepted. It stops the
// load, offers the repeat button and opens the local failure page.
void TGoogleMapFrame::ShowMapError() {
  SetBottomHeight(kBottomHeight);
  PreviewTimer->stop();
  WB->Stop();
  // Set before the failure page is opened, so that a completion of the stopped load is ignored
  // until that page has arrived.
  ErrorShown = true;
  SetRepeatVisible(true);
  // isHidden looks at the button's own state; isVisible would also be false while the whole frame
  // is not on screen.
  if (!CloseButton->isHidden())
    ArrangeButtons();
  else
    RepeatButton->move((BottonPanel->width() - RepeatButton->width()) / 2, RepeatButton->y());
  const QString page = PhotoSetup().GetDownloadHtml();
  CheckFileExists(page);
  NavigateTo(QUrl::fromLocalFile(page).toString());
  if (!RepeatButton->isHidden() && RepeatButton->isEnabled()) RepeatButton->setFocus();
}

void TGoogleMapFrame::RepeatButtonClick() {
  // Disabled against a second click during the reload; SetRepeatVisible enables it again after
  // another failure.
  RepeatButton->setEnabled(false);
  WB->Stop();
  ErrorShown = false;
  // The same detour over the blank page as in ShowMap, so that leftovers of the failed load are
  // not judged as the new one.
  BlankLoading = true;
  WB->Navigate(QUrl(QStringLiteral("about:blank")));
  WB->WaitReadyState(rsComplete, false, 5000);
  StartNavigate(MapUrl);
}

// The frame's own loads run while MapShown is false and get false here; once the map is shown,
// navigations get true, and map type addresses are stored as well.
bool TGoogleMapFrame::WBBeforeNavigate2(const QUrl& url) {
  if (!MapShown) return false;
  const QString text = url.toString();
  if (text.startsWith(kMapTypeUrl, Qt::CaseInsensitive)) {
    // Decided at once, stored after the browser's call.
    const QString type = text.mid(kMapTypeUrl.size());
    QTimer::singleShot(0, this, Guarded([type] { StoreUserMapType(type); }));
  }
  return true;
}

// Escape is passed on to OnEscape after the browser's call has ended; the key itself is reported
// as not handled, like any other.
bool TGoogleMapFrame::BrowserWndProc(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Escape && OnEscape)
    QTimer::singleShot(0, this, Guarded([this] {
                         // Tested again, because the handler may have been removed before the
                         // timer fires.
                         if (OnEscape) OnEscape(this);
                       }));
  return false;
}

void TGoogleMapFrame::StopLoading() {
  try {
    WB->Stop();
  } catch (const std::exception&) {
    // Leaving the tab must not fail.
  }
}

void TGoogleMapFrame::SetFocus() {
  setFocus();
  WB->setFocus();
}

void TGoogleMapFrame::SetRepeatVisible(bool value) {
  // The enabled state is compared too: after a failed repeat the button is visible but disabled,
  // and it still has to be enabled.
  if (RepeatButton->isHidden() == value || RepeatButton->isEnabled() != value) {
    RepeatButton->setVisible(value);
    RepeatButton->setEnabled(value);
  }
}

// Centres the visible buttons over the browser, less a scroll bar's width unless the failure page
// is being opened. With 426 pixels left and two buttons of 75, Close goes to (426 - 75 - 75 - 10)
// / 2 = 133 and Repeat to 218.
void TGoogleMapFrame::ArrangeButtons() {
  int w = WB->width();
  if (!ErrorShown) w -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int y = (kBottomHeight - ProgressLabel->sizeHint().height() - CloseButton->height()) / 2;
  if (!RepeatButton->isHidden()) {
    CloseButton->move((w - CloseButton->width() - RepeatButton->width() - kGap) / 2, y);
    RepeatButton->move(CloseButton->x() + CloseButton->width() + kGap, y);
  } else {
    CloseButton->move((w - CloseButton->width()) / 2, y);
  }
}

// Puts the label at the lower edge and centres the buttons in the space above it; their horizontal
// places are left alone.
void TGoogleMapFrame::SetBottomHeight(int height) {
  BottonPanel->setFixedHeight(height);
  const int label = ProgressLabel->sizeHint().height();
  ProgressLabel->setGeometry(0, height - label, width(), label);
  // With height 49, a label of 13 and a button of 23, y is 6. In the low strip used while loading,
  // the difference is negative and y becomes 0.
  const int y = qMax(0, (height - label - RepeatButton->sizeHint().height()) / 2);
  RepeatButton->resize(RepeatButton->sizeHint());
  CloseButton->resize(CloseButton->sizeHint());
  RepeatButton->move(RepeatButton->x(), y);
  CloseButton->move(CloseButton->x(), y);
}

void TGoogleMapFrame::resizeEvent(QResizeEvent* event) {
  TVantrelFrame::resizeEvent(event);
  // The height stays the same; the call stretches the label to the new width.
  SetBottomHeight(BottonPanel->height());
  if (RepeatButton->isHidden() || !CloseButton->isHidden())
    ArrangeButtons();
  else
    RepeatButton->move((BottonPanel->width() - RepeatButton->width()) / 2, RepeatButton->y());
}
