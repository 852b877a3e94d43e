// What the page hands on: links, photos, the map, the view-setup form, and the wiring of its
// controls to their handlers.
#include "UBasePageFrame.h"

#include "main/UTolvarUrl.h"
#include "photo/UPhotoUtils.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "ui/UMessages.h"
#include "ui/UUserDialogs.h"
#include "utils/UVymError.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

void TBasePageFrame::WireControls() {
  GridInfoCaption = new QLabel(QStringLiteral("Получение данных..."), PanelGridInfo);
  GridInfoCaption->setObjectName(QStringLiteral("PanelGridInfoCaption"));
  GridInfoCaption->setAlignment(Qt::AlignCenter);
  auto* info = new QVBoxLayout(PanelGridInfo);
  info->addWidget(GridInfoCaption);
  info->addWidget(PanelFetchError, 0, Qt::AlignCenter);

  Grid->OnDrawCellText = [this](int col, int row, TCellPaint& paint) { GridDrawCellText(col, row, paint); };
  Grid->OnGetCellHint = [this](int col, int row) { return GridGetCellHint(col, row); };
  Grid->OnSetCursor = [this](int col, int row) { return GridSetCursor(col, row); };
  connect(Grid, &TDataLayerGrid::RecordChanged, this, PageGuarded([this] { GridRecordChanged(); }));
  connect(Grid, &TDataLayerGrid::RecordChangedImmediate, this,
          // Letting go of the layer moves the grid off its record too: there is nothing to show then.
          PageGuarded([this] {
            if (GridHasContent()) GridRecordChangedImmediate();
          }));
  // A cell that could not be read while painting was drawn empty; the failure comes here after the
  // paint, where a failure of the data server can go to its panel.
  connect(Grid, &TDataLayerGrid::ReadFailed, this, PageGuarded([](const QString& text, int helpContext) {
            if (text.contains(QStringLiteral("getdata.fpsp"))) throw EVymError(text, helpContext);
          }));
  // The counts follow every change of the rows and marks, not only a move of the cursor.
  connect(Grid, &TDataLayerGrid::ContentUpdated, this, PageGuarded([this] { ShowRecordCounts(); }));
  connect(Grid, &TDataLayerGrid::ToggleMark, this, [this](int) { MarksChanged(true); });
  connect(Grid, &TDataLayerGrid::AllMark, this, [this] { MarksChanged(true); });
  connect(Grid, &TDataLayerGrid::GridMouseUp, this,
          PageGuarded([this](int col, int row, Qt::MouseButton button) { GridMouseUp(col, row, button); }));
  connect(Grid, &TDataLayerGrid::GridMouseDown, this, [this](int, int, Qt::MouseButton) { HidePaidNote(); });
  Grid->installEventFilter(this);
  // The floating panels over the grid are placed by hand: they follow every change of its room.
  PanelTabGrid->installEventFilter(this);
  BottomPanel->installEventFilter(this);
  PageTabBar = PageControl->findChild<QTabBar*>();
  if (PageTabBar) PageTabBar->installEventFilter(this);
  mmUserMemo->installEventFilter(this);
  cbPhones->installEventFilter(this);
  eHistory->installEventFilter(this);
  connect(mmUserMemo, &QPlainTextEdit::textChanged, this, PageGuarded([this] { MemoChanged(); }));
  // A single-shot timer has stopped when it fires: it saves what is pending itself.
  connect(UserMemoSaveTimer, &QTimer::timeout, this, PageGuarded([this] {
            WithErrorContext(ClassName() + QStringLiteral(".UserMemoSaveTimerTimer"),
                             [&] { SavePendingUserMemo(); });
          }));
  connect(cbSaleMark, &QComboBox::activated, this, PageGuarded([this] { cbSaleMarkChange(); }));
  cbSaleMark->installEventFilter(this);
  connect(ButtonReplyGetData, &QPushButton::clicked, this, PageGuarded([this] { RetryGetData(); }));
  connect(ButtonReplyFetch, &QPushButton::clicked, this, PageGuarded([this] { RetryFetch(); }));
  connect(ButtonReplyAction, &QPushButton::clicked, this, PageGuarded([this] { RetryAction(); }));
  connect(LabelHabitText, &TLinkLabel::LinkClicked, this,
          PageGuarded([this](int, const QString& link) { OpenLink(link + QStringLiteral("&inplace=1")); }));
  connect(mmComment, &TLinkLabel::LinkClicked, this,
          PageGuarded([this](int, const QString& link) { mmCommentLinkClick(link); }));
  connect(LabelIpotekaPageLink, &TLinkLabel::LinkClicked, this,
          PageGuarded([this] { LabelIpotekaPageLinkLinkClick(); }));
  WireMapAndSetup();
}

QLabel* TBasePageFrame::PanelGridInfoCaption() const {
  return GridInfoCaption;
}

bool TBasePageFrame::eventFilter(QObject* watched, QEvent* event) {
  bool handled = false;
  PageCall([&] {
    if ((watched == PanelTabGrid || watched == BottomPanel) && event->type() == QEvent::Resize) {
      PostMessage(this, WM_RELAYOUT);
    } else if (watched == Grid && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      handled = GridKeyDown(key) || GridKeyPress(key);
    } else if (watched == mmUserMemo) {
      if (event->type() == QEvent::FocusIn) MemoEntered();
      if (event->type() == QEvent::KeyPress) handled = MemoKeyDown(static_cast<QKeyEvent*>(event));
      if (event->type() == QEvent::KeyRelease) handled = MemoKeyUp(static_cast<QKeyEvent*>(event));
    } else if ((watched == cbPhones || watched == eHistory) && event->type() == QEvent::KeyPress) {
      handled = cbPhonesKeyDown(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    } else if (watched == cbSaleMark && event->type() == QEvent::KeyPress) {
      handled = cbSaleMarkKeyDown(static_cast<QKeyEvent*>(event));
    } else if (watched == PageTabBar && event->type() == QEvent::MouseButtonPress) {
      // A click changes the tab through the same steps as a command, the leaving step first.
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const int index = PageTabBar->tabAt(mouse->position().toPoint());
      if (mouse->button() == Qt::LeftButton && index >= 0 && PageTabBar->isTabEnabled(index)) {
        handled = true;
        SwitchToTab(index);
      }
    }
  });
  return handled || TVantrelFrame::eventFilter(watched, event);
}

bool TBasePageFrame::GridKeyDown(QKeyEvent* event) {
  if (!event->matches(QKeySequence::Copy)) return false;
  QString text;
  GetRecordText(true, true, QStringLiteral("\r\n"), text);
  QApplication::clipboard()->setText(text);
  return true;
}

void TBasePageFrame::OpenLink(const QString& url) {
  if (OpenPageLink(url)) return;
  if (IsTolvarURL(url)) {
    VYM_ASSERT(Host);
    NavigateTolvarURL(url, Host.Get(), QString(), DebugMode);
    return;
  }
  // Link text from an advert opens only as a web or mail link; a bare address gets its scheme.
  QString target = url.trimmed();
  // A text with a scheme of its own keeps it, and RunURL refuses all but the three; "host:8080" has none.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  if (!scheme.match(target).hasMatch())
    target = target.contains(u'@') ? QStringLiteral("mailto:") + target : QStringLiteral("http://") + target;
  RunURL(target);
}

void TBasePageFrame::CreatePhotoSetup(const TXmlNode& definition) {
  PhotoSetup(definition);
}

bool TBasePageFrame::GetSearchParams(QString&, QString&) {
  return false;
}
bool TBasePageFrame::GetResultSearchParams(QString&) {
  return false;
}

void TBasePageFrame::cbSaleMarkChange() {
  if (DLW->RecordCount() == 0) return;
  if (const std::optional<int> recId = Grid->GetCurRecId()) SetSaleMark(*recId, cbSaleMark->currentIndex());
}

bool TBasePageFrame::cbSaleMarkKeyDown(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  Grid->setFocus();
  return true;
}

bool TBasePageFrame::cbPhonesKeyDown(QWidget* control, QKeyEvent* event) {
  // Read-only boxes: Ctrl+C copies their text and every key ends here, but Tab and Shift+Tab, which
  // move the focus on.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  if (event->matches(QKeySequence::Copy)) CopyControlText(control);
  return true;
}

void TBasePageFrame::LabelIpotekaPageLinkLinkClick() {
  if (DLW->RecordCount() > 0) OpenLink(GetIpotekaPageUrl());
}
