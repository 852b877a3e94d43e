/*
 * Hosts an advert editor in a modal dialog with buttons to save, to step to the neighbouring
 * record or to add another advert, and opens the map in a second dialog. The first show loads the
 * record; after that Navigate saves what changed, swaps the editor if the next record needs
 * another kind, and loads again. Loaded tells whether the controls hold a record, and saving is
 * refused while it is false. StoredAction remembers the step to repeat, and the error panel offers
 * a retry only when it is set. Closing without saving passes through done, which asks before typed
 * changes are dropped.
 */
#include "UAdvEditForm.h"

#include "AdvEd/common/UBaseEditFrame.h"
#include "common/GoogleMap/UGoogleMapFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/IDataLayer.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/UUserDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

IAdvEditPage::~IAdvEditPage() = default;

// With the same kind for every record, UseEditorFor finds no difference and keeps the current
// editor. A page with several editors overrides this together with CreateEditorFor.
int IAdvEditPage::EditorKindOf(int recId) {
  (void)recId;
  return 0;
}

// Null tells UseEditorFor to keep the current editor. An editor returned by an override belongs to
// the caller, which deletes it.
TBaseEditFrame* IAdvEditPage::CreateEditorFor(int recId) {
  (void)recId;
  return nullptr;
}

namespace {

// UpdateHeight adds up the same heights that the panels are fixed to. An editor 400 high gives a
// dialog of 439, or 480 with the error panel shown.
constexpr int kPanelErrorHeight = 41;
constexpr int kPanelButtonsHeight = 39;

QPushButton* MakeButton(QWidget* parent, const QString& name, QAction* action) {
  auto* button = new QPushButton(action->text(), parent);
  button->setObjectName(name);
  button->setFixedSize(120, 25);
  // Enter belongs to the fields; Ctrl+Enter saves.
  button->setAutoDefault(false);
  // The button follows its action through the changed signal, which reports later changes only.
  // The first state is therefore set by hand at the end of the form's constructor.
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  QObject::connect(action, &QAction::changed, button, [button, action] {
    button->setEnabled(action->isEnabled());
    button->setVisible(action->isVisible());
  });
  return button;
}

// The dialog is owned by the page, which must be an own-adverts page.
QWidget* PageOwner(IAdvEditPage* page) {
  // Tested here because the base class needs the owner before the constructor body, with its other
  // checks, begins to run.
  VYM_ASSERT(page && page->PageWidget());
  return page->PageWidget();
}

}  // namespace

// The panels and actions are created before the editor is placed, since PlaceFrame needs the
// layout of PanelEditFrame. The record is not loaded here but on the first show. The editor must
// already carry its RecId, because the title and the choice of buttons depend on it.
TAdvEditForm::TAdvEditForm(IAdvEditPage* pageFrame, TBaseEditFrame* editFrame, TPageDesc* pageDesc,
                           TDataLayerGrid* grid)
    : TBaseModalForm(PageOwner(pageFrame)), Page(pageFrame), Frame(editFrame), Grid(grid) {
  VYM_ASSERT(editFrame);
  VYM_ASSERT(pageDesc);
  VYM_ASSERT(grid);
  setObjectName(QStringLiteral("AdvEditForm"));
  SetPosition(TPosition::ScreenCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PanelError = new QFrame(this);
  PanelError->setObjectName(QStringLiteral("PanelError"));
  PanelError->setFixedHeight(kPanelErrorHeight);
  PanelError->setAutoFillBackground(true);
  PanelError->setStyleSheet(QStringLiteral("#PanelError { background: #ffffe1; }"));
  auto* errorRow = new QHBoxLayout(PanelError);
  ButtonClosePanelProgramUpdateAvailable = new QPushButton(QStringLiteral("×"), PanelError);
  ButtonClosePanelProgramUpdateAvailable->setObjectName(
      QStringLiteral("ButtonClosePanelProgramUpdateAvailable"));
  ButtonClosePanelProgramUpdateAvailable->setToolTip(QStringLiteral("Закрыть"));
  ButtonClosePanelProgramUpdateAvailable->setAutoDefault(false);
  auto* image = new QLabel(PanelError);
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  ErrorLabel = new QLabel(QStringLiteral("Возникла ошибка"), PanelError);
  ErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
  ErrorLabel->setStyleSheet(QStringLiteral("color: maroon"));
  RestartButton = new QPushButton(QStringLiteral("Повторить запрос"), PanelError);
  RestartButton->setObjectName(QStringLiteral("RestartButton"));
  RestartButton->setAutoDefault(false);
  errorRow->addWidget(ButtonClosePanelProgramUpdateAvailable);
  errorRow->addWidget(image);
  errorRow->addWidget(ErrorLabel, 1);
  errorRow->addWidget(RestartButton);
  PanelError->hide();
  connect(ButtonClosePanelProgramUpdateAvailable, &QPushButton::clicked, this,
          Guarded([this] { ButtonClosePanelProgramUpdateAvailableClick(); }));
  connect(RestartButton, &QPushButton::clicked, this, Guarded([this] { RestartButtonClick(); }));
  layout->addWidget(PanelError);

  PanelEditFrame = new QWidget(this);
  PanelEditFrame->setObjectName(QStringLiteral("PanelEditFrame"));
  layout->addWidget(PanelEditFrame, 1);

  const auto action = [this](const QString& name, const QString& text, void (TAdvEditForm::*run)()) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, Guarded([this, run] { (this->*run)(); }));
    addAction(a);
    return a;
  };
  PreviousAction = action(QStringLiteral("PreviousAction"), QStringLiteral("<< Предыдущее"),
                          &TAdvEditForm::PreviousActionExecute);
  NextAction =
      action(QStringLiteral("NextAction"), QStringLiteral("Следующее >>"), &TAdvEditForm::NextActionExecute);
  AddAction =
      action(QStringLiteral("AddAction"), QStringLiteral("Добавить ещё"), &TAdvEditForm::AddActionExecute);
  OkAction = action(QStringLiteral("OkAction"), QStringLiteral("Сохранить"), &TAdvEditForm::OkActionExecute);
  // This action has no button. Navigate stores it as the step to repeat when loading the next
  // record fails.
  InitAction =
      action(QStringLiteral("InitAction"), QStringLiteral("Инициализация"), &TAdvEditForm::InitActionExecute);

  PanelButtons = new QFrame(this);
  PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
  PanelButtons->setFixedHeight(kPanelButtonsHeight);
  auto* buttons = new QHBoxLayout(PanelButtons);
  buttons->addStretch();
  prevButton = MakeButton(PanelButtons, QStringLiteral("prevButton"), PreviousAction);
  nextButton = MakeButton(PanelButtons, QStringLiteral("nextButton"), NextAction);
  addButton = MakeButton(PanelButtons, QStringLiteral("addButton"), AddAction);
  OKButton = new QPushButton(QStringLiteral("Сохранить"), PanelButtons);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setFixedSize(120, 25);
  OKButton->setAutoDefault(false);
  connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKButtonClick(); }));
  Button1 = new QPushButton(QStringLiteral("Отмена"), PanelButtons);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setFixedSize(120, 25);
  Button1->setAutoDefault(false);
  // Cancel goes through reject and so reaches done, where unsaved changes are asked about.
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  for (QPushButton* b : {prevButton, nextButton, addButton, OKButton, Button1}) buttons->addWidget(b);
  layout->addWidget(PanelButtons);

  auto* frameLayout = new QVBoxLayout(PanelEditFrame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  PlaceFrame(editFrame);
  FrameKind = Page->EditorKindOf(Frame->RecId);

  setWindowTitle(pageDesc->Title + QStringLiteral(" - ") +
                 (Frame->RecId == -2 ? QStringLiteral("добавление") : QStringLiteral("редактирование")));
  // A RecId of -2 marks an advert not stored yet. It has no neighbours, so the dialog offers
  // adding another one in place of the previous and next buttons.
  const bool adding = Frame->RecId == -2;
  AddAction->setVisible(adding);
  PreviousAction->setVisible(!adding);
  NextAction->setVisible(!adding);
  prevButton->setVisible(!adding);
  nextButton->setVisible(!adding);
  addButton->setVisible(adding);
  PreviousActionUpdate();
  NextActionUpdate();
  UpdateHeight();
}

// The editor is detached before the dialog's children are destroyed. Left as a child it would be
// deleted by Qt and then a second time by its owner, the page or OwnFrame. OwnFrame is emptied
// last, after the links to this dialog are cut.
TAdvEditForm::~TAdvEditForm() {
  Grid = nullptr;
  if (Frame) {
    Frame->SetErrorControl(nullptr);
    Frame->removeEventFilter(this);
    // The page frees the frame it made after the dialog; the dialog frees its own.
    Frame->setParent(nullptr);
  }
  OwnFrame.reset();
}

// Adding the editor to the layout also makes it a child of the panel. The buttons are treated
// after that, because a new editor brings its own push buttons into the dialog.
void TAdvEditForm::PlaceFrame(TBaseEditFrame* frame) {
  frame->SetErrorControl(this);
  PanelEditFrame->layout()->addWidget(frame);
  frame->installEventFilter(this);
  frame->show();
  Frame = frame;
  KeepEnterInFields();
}

// Replaces the editor when the record needs another kind, say a room after a flat. When the kind
// is the same or the page makes no editor, the current one stays, and the caller has to set its
// RecId. Any unsaved input must be dealt with before the call, since the old editor is taken out
// of the dialog.
void TAdvEditForm::UseEditorFor(int recId) {
  const int kind = Page->EditorKindOf(recId);
  if (kind == FrameKind) return;
  std::unique_ptr<TBaseEditFrame> made(Page->CreateEditorFor(recId));
  if (!made) return;
  TBaseEditFrame* old = Frame;
  old->SetErrorControl(nullptr);
  old->removeEventFilter(this);
  old->hide();
  PanelEditFrame->layout()->removeWidget(old);
  old->setParent(nullptr);
  made->RecId = recId;
  PlaceFrame(made.get());
  FrameKind = kind;
  // The first editor is the page's to free; one the dialog made before goes now.
  OwnFrame = std::move(made);
}

HRESULT TAdvEditForm::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IErrorControl::IID) {
    *out = static_cast<IErrorControl*>(this);
    return S_OK;
  }
  return TBaseModalForm::QueryInterface(iid, out);
}

int TAdvEditForm::WantedWidth() const {
  const QSize frameSize = Frame->sizeHint().expandedTo(Frame->minimumSizeHint());
  int width = std::max(frameSize.width(), 553);
  // Wide enough for the longest list item, as far as the screen allows.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen)
    width =
        std::min(width, screen->availableGeometry().width() - (frameGeometry().width() - geometry().width()));
  // The dialog's own minimum is applied last and so wins over the screen limit. With 1366
  // available and 16 taken by the window border, an editor asking for 1500 gets 1350, and one
  // asking for 400 gets at least 553.
  return std::max(width, minimumSizeHint().width());
}

void TAdvEditForm::UpdateHeight() {
  const QSize frameSize = Frame->sizeHint().expandedTo(Frame->minimumSizeHint());
  const int height =
      frameSize.height() + kPanelButtonsHeight + (PanelError->isVisible() ? kPanelErrorHeight : 0);
  resize(WantedWidth(), height);
  const QScreen* screen = this->screen();
  if (!isVisible() || !screen) return;
  // Grown after the lists were filled: kept on the screen.
  const QRect room = screen->availableGeometry();
  QRect frame = frameGeometry();
  // The right edge is corrected first and the left edge second, so a window wider than the screen
  // keeps its left side visible. On a screen spanning 0 to 1919, a window 600 wide at 1500 moves
  // to 1320.
  if (frame.right() > room.right()) frame.moveRight(room.right());
  if (frame.left() < room.left()) frame.moveLeft(room.left());
  if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

bool TAdvEditForm::eventFilter(QObject* watched, QEvent* event) {
  // The lists are filled as the record loads; the dialog grows with the longest item.
  if (watched == Frame && event->type() == QEvent::LayoutRequest && Loaded && WantedWidth() > width())
    UpdateHeight();
  // The event is passed on in every case. The width test above ends the growth: once the dialog
  // has the wanted width, further layout requests cause no resize.
  return TBaseModalForm::eventFilter(watched, event);
}

// A dialog presses its first auto-default button on Enter: in a field that would be the phones'
// "..." button, which opens the agents and replaces the typed phones. Enter belongs to the fields.
void TAdvEditForm::KeepEnterInFields() {
  // The search is recursive and so reaches the buttons inside the editor too. Both flags are
  // cleared, because a button that is already the default stays so when only auto-default is
  // turned off.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
}

void TAdvEditForm::showEvent(QShowEvent* event) {
  TBaseModalForm::showEvent(event);
  KeepEnterInFields();
  // Once: a window shown again after being minimised keeps what was typed.
  if (ShownOnce) return;
  ShownOnce = true;
  FormShow();
}

void TAdvEditForm::FormShow() {
  try {
    Frame->LoadRecord();
    Loaded = true;
    UpdateHeight();  // the lists are filled now
  } catch (const std::exception& e) {
    // Keeps OKButtonClick and Navigate from writing controls that were filled partly or not at
    // all.
    Loaded = false;
    ShowFailure(e);
  }
  Frame->SetFocus();
}

void TAdvEditForm::InitActionExecute() {
  FormShow();
}

// The full text goes to the log, while the person sees only the code. StoredAction is left as it
// is, so the panel can offer to repeat the failed step.
void TAdvEditForm::ShowFailure(const std::exception& e) {
  LogMsg(3, ExceptionText(e));
  ShowErrorPanel(true, QStringLiteral("Ошибка с кодом ") + QString::number(ExceptionHelpContext(e)));
}

void TAdvEditForm::ShowError(const QString& text) {
  // Cleared before the panel is shown, because ShowErrorPanel decides from it whether the retry
  // button appears. An error reported this way has no step to repeat.
  StoredAction = nullptr;
  ShowErrorPanel(true, text);
}

void TAdvEditForm::ShowErrorPanel(bool show, const QString& text) {
  ErrorLabel->setText(text);
  PanelError->setVisible(show);
  RestartButton->setVisible(StoredAction != nullptr);
  // Comes after the panel is shown or hidden, since the height is computed from its visibility.
  UpdateHeight();
}

void TAdvEditForm::ButtonClosePanelProgramUpdateAvailableClick() {
  PanelError->hide(), UpdateHeight();
}

void TAdvEditForm::RestartButtonClick() {
  // The panel is hidden before the action runs. In the reverse order, a new error shown by the
  // repeated action would be hidden at once.
  ShowErrorPanel(false, QStringLiteral("Возникла ошибка"));
  if (StoredAction) StoredAction->trigger();
}

void TAdvEditForm::OKButtonClick() {
  // Set before the attempt, so that a failure thrown by the save can be repeated from the panel. A
  // save that returns false leaves the dialog open with the typed text.
  StoredAction = OkAction;
  // The controls hold no record after a failed load: saving them would overwrite it.
  if (!Loaded) return;
  try {
    const bool saved = Frame->ApplyEdit();
    if (!saved) return;
    Saved = true;
    accept();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

// Gives -1 when the record has no place in the list: no grid or data layer, a new advert with
// RecId -2, or an id the layer does not hold. Both update methods then disable their buttons.
int TAdvEditForm::FramePosition() const {
  IDataLayer* layer = Grid ? Frame->GetDataLayer() : nullptr;
  if (!layer || Frame->RecId < 0) return -1;
  return layer->IndexOfRecId(Frame->RecId).value_or(-1);
}

// Delta is 1 for the next record, -1 for the previous one and 0 for adding another advert. A
// failed check leaves everything where it is.
void TAdvEditForm::Navigate(int delta) {
  StoredAction = delta > 0 ? NextAction : delta < 0 ? PreviousAction : AddAction;
  if (!Loaded) return;
  try {
    // An untouched record is not written: saving it would stamp it and give it what loading added.
    // A new advert is saved to be added.
    if (delta == 0 || Frame->Changed()) {
      if (!Frame->ApplyEdit()) return;
      Saved = true;
    }
    IDataLayer* layer = Frame->GetDataLayer();
    if (delta != 0) {
      // The position is looked up after the save and not remembered from before, because it must
      // fit the layer as it is now. At position 4 of 5 records a step of 1 gives 5, which is out
      // of range.
      const auto position = layer->IndexOfRecId(Frame->RecId);
      VYM_ASSERT(position);
      const int next = *position + delta;
      VYM_ASSERT(next >= 0 && next < layer->RecordCount());
      const auto recId = layer->RecIdByIdx(next);
      VYM_ASSERT(recId);
      Grid->SetCurRecId(*recId);
      UseEditorFor(*recId);
      // Needed when UseEditorFor kept the current editor, which still carries the id of the record
      // just left.
      Frame->RecId = *recId;
    } else {
      Frame->RecId = -2;
      Page->NotifyBaseChanged();
      layer->Refresh();
      // A new advert may call for another kind of editor than the one just saved, so the choice is
      // made again for -2.
      UseEditorFor(-2);
      Frame->RecId = -2;
      Frame->SetFocus();
    }
    // From here the move is done and only the loading can fail. Repeating the original step would
    // save or move a second time, so a retry now just loads the record. Loaded stays false until
    // that succeeds.
    StoredAction = InitAction;
    Loaded = false;
    Frame->LoadRecord();
    Loaded = true;
    PreviousActionUpdate();
    NextActionUpdate();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TAdvEditForm::PreviousActionUpdate() {
  const int position = FramePosition();
  // Greater than 0 leaves out both the first record and the -1 of a record without a position.
  PreviousAction->setEnabled(position > 0);
  prevButton->setEnabled(position > 0);
}

void TAdvEditForm::NextActionUpdate() {
  const int position = FramePosition();
  IDataLayer* layer = Grid ? Frame->GetDataLayer() : nullptr;
  // With 5 records, position 3 still has a next one and position 4 does not. The test for 0 or
  // more is needed because -1 would otherwise pass as being before the end.
  const bool enabled = layer && position >= 0 && position < layer->RecordCount() - 1;
  NextAction->setEnabled(enabled);
  nextButton->setEnabled(enabled);
}

void TAdvEditForm::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ControlModifier)) {
    // The same as "Сохранить": a check that fails keeps the dialog.
    GuardedCall([this] { OKButtonClick(); });
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TBaseModalForm::keyPressEvent(event);
}

// True lets the dialog close. Unchanged input closes without a question, and the preset answer is
// No, so a hasty Enter keeps the typed text. Pending edits in the data layer are cancelled only if
// it is in the editing state.
bool TAdvEditForm::FormCloseQuery() {
  if (!Frame->Changed()) return true;
  const TDialogAnswer answer =
      UserDialogs().Ask(this, QStringLiteral("Предупреждение"), QStringLiteral("Отменить изменения?"), false,
                        TDialogAnswer::No);
  if (answer != TDialogAnswer::Yes) return false;
  if (IDataLayer* layer = Frame->GetDataLayer(); layer && layer->Editing()) layer->CancelChanges();
  return true;
}

void TAdvEditForm::done(int result) {
  // An accepted result comes after a successful save, so it is not questioned. Any other result is
  // dropped when the person chooses to stay.
  if (result != QDialog::Accepted && !FormCloseQuery()) return;
  TBaseModalForm::done(result);
}

void TAdvEditForm::WndProc(TMessage& message) {
  // The base class handles the message first; for the two forwarded messages the editor's answer
  // then replaces its result.
  TBaseModalForm::WndProc(message);
  // The frame follows its controls, and the agents list that the selection dialog changed.
  if ((message.Msg == WM_DEPOTCHANGED || message.Msg == WM_BROKERCHANGEDATA) && Frame)
    message.Result = SendMessage(Frame, message.Msg, message.WParam, message.LParam);
}

// --- The map window

TGoogleMapForm::TGoogleMapForm(QWidget* owner) : TBaseModalForm(owner) {
  setObjectName(QStringLiteral("GoogleMapForm"));
  setWindowTitle(QStringLiteral("Карта"));
  resize(700, 600);
  setMinimumSize(700, 600);
  FormStorage().SetIniFile(ExePath() + QStringLiteral("VymGUI.ini"));
  FormStorage().SetSection(QStringLiteral("GoogleMapForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MapFrame = new TGoogleMapFrame(this);
  layout->addWidget(MapFrame);
  // The frame's own close handling is the dialog's: its button ends the dialog.
  MapFrame->OnEscape = nullptr;
  // Removes all the button's existing connections, so that the click runs the dialog's reject and
  // nothing of the frame's own closing.
  disconnect(MapFrame->CloseButton, nullptr, nullptr, nullptr);
  connect(MapFrame->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TGoogleMapForm::showEvent(QShowEvent* event) {
  TBaseModalForm::showEvent(event);
  // The map waits for its page, running events: from the dialog's own loop, a close meanwhile
  // ends the dialog; from here, before that loop runs, it would be lost and the loop never end.
  QTimer::singleShot(0, this, Guarded([this] { MapFrame->ShowMap(StrId, BldAddr, Text, -1, false); }));
}

void ShowGoogleMapForm(const QString& strId, const QString& bldAddr, const QString& text) {
  TGoogleMapForm form(DialogParent());
  // The fields must be set before exec, because the map is shown from them once the dialog's loop
  // is running. The call returns when the dialog is closed.
  form.StrId = strId;
  form.BldAddr = bldAddr;
  form.Text = text;
  form.exec();
}

// The editor can be replaced by Navigate, so a pointer taken here should not be kept across a move
// to another record.
TBaseEditFrame* TAdvEditForm::EditFrame() const {
  return Frame;
}
