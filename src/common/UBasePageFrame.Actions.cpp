// The page's actions, its own menu (merged into the host's), the grid's popup menu and the print menu.
#include "UBasePageFrame.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "ui/UMessages.h"
#include "ui/USpeedButton.h"
#include "vantrel/USettingsStorage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// Runs once the buttons exist, since it links them at the end, and before BuildMenus, which copies
// the actions' texts and builds its items over them.
void TBasePageFrame::BuildActions() {
  ActionList = new TActionList(this);
  auto add = [this](TAction*& action, const char* name, const QString& caption) {
    action = ActionList->Add(QString::fromLatin1(name), caption);
  };
  add(ActionPrint, "ActionPrint", QStringLiteral("Печать"));
  add(ActionMarkAll, "ActionMarkAll", QStringLiteral("Отметить все"));
  add(ActionToggleMarkAll, "ActionToggleMarkAll", QStringLiteral("Поставить/снять все метки"));
  add(ActionClearAllMarks, "ActionClearAllMarks", QStringLiteral("Снять все метки"));
  add(ActionMarkRec, "ActionMarkRec", QStringLiteral("Поставить/снять отметку"));
  add(ActionInverseMarks, "ActionInverseMarks", QStringLiteral("Отметить наоборот"));
  add(ActionToggleShowOnlyMarked, "ActionToggleShowOnlyMarked", QStringLiteral("Только отмеченные"));
  add(ActionShowMap, "ActionShowMap", QStringLiteral("Показать на карте"));
  add(ActionToggleShowUserMemo, "ActionToggleShowUserMemo",
      QStringLiteral("Показать/скрыть окно собственной информации"));
  add(ActionSetup, "ActionSetup", QStringLiteral("Настройки"));
  add(ActionCopyToClipboard, "ActionCopyToClipboard",
      QStringLiteral("Скопировать содержимое в буфер обмена"));
  ActionToggleShowOnlyMarked->setCheckable(true);

  // A page that is not activated runs nothing: every action counts as handled.
  ActionList->OnExecute = [this](TAction&) { return !IsActivated(); };
  ActionList->OnUpdate = [this] { ActionListUpdate(); };

  // Builds the handler for a change that needs the records but not the cursor. The returned lambda
  // outlives this call, so it holds its own copy of the change. The content is asked for at run
  // time: the grid may have let go of its layer, and then nothing is marked or reported.
  auto marks = [this](std::function<void(TDataLayerWrap&)> change) {
    return [this, change] {
      if (!Grid->GetContent()) return;
      change(*Grid->GetContent());
      MarksChanged(false);
    };
  };
  // The record under the cursor is known to the grid, while the marks helper hands over just the
  // content, so this handler repeats the helper's steps itself.
  ActionMarkRec->OnExecute = [this] {
    if (!Grid->GetContent()) return;
    Grid->ToggleCurrentMark();
    MarksChanged(false);
  };
  ActionMarkAll->OnExecute = marks([](TDataLayerWrap& w) { w.MarkAll(); });
  ActionClearAllMarks->OnExecute = marks([](TDataLayerWrap& w) { w.ClearAllMarks(); });
  ActionInverseMarks->OnExecute = marks([](TDataLayerWrap& w) { w.InverseMarks(); });
  // A single mark is enough to decide for clearing: with 2 of 10 records marked the first run
  // leaves none, and the next marks all.
  ActionToggleMarkAll->OnExecute = marks([](TDataLayerWrap& w) {
    if (w.MarkedCount() > 0)
      w.ClearAllMarks();
    else
      w.MarkAll();
  });
  ActionToggleShowOnlyMarked->OnExecute = [this] {
    SetShowOnlyMarked(ActionToggleShowOnlyMarked->isChecked());
    SetFocusOnGrid();
  };
  ActionToggleShowUserMemo->OnExecute = [this] { ActionToggleShowUserMemoExecute(); };
  ActionCopyToClipboard->OnExecute = [this] { ActionCopyToClipboardExecute(); };
  LinkButtonToAction(btnPrint, ActionPrint);
  LinkButtonToAction(ShowMapButton, ActionShowMap);
  LinkButtonToAction(FilteredCheckBox, ActionToggleShowOnlyMarked);
}

// Needs the menu items, so it comes after BuildMenus. The mark keys sit on the items, which
// BuildMenus also adds to the grid, and not on the actions: with the narrower context set below,
// Space marks a record while the grid has the focus and still types a blank in the memo.
void TBasePageFrame::ActionSetShortcuts() {
  miMarkRec->setShortcut(QKeySequence(Qt::Key_Space));
  miToggleMarkAll->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Space));
  miMarkAll->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  miClearAllMarks->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  miInverseMarks->setShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Space));
  for (QAction* item : {miMarkRec, miToggleMarkAll, miMarkAll, miClearAllMarks, miInverseMarks})
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  ActionToggleShowOnlyMarked->SetShortCut(QStringLiteral("Ctrl+O"));
  ActionShowMap->SetShortCut(QStringLiteral("Ctrl+M"));
  ActionPrint->SetShortCut(QStringLiteral("Ctrl+P"));
}

void TBasePageFrame::ActionListUpdate() {
  const bool activated = IsActivated();
  ActionToggleShowOnlyMarked->setEnabled(activated && DLW->GetActive() && GridHasContent());
  ActionToggleShowUserMemo->setEnabled(activated);
  // Content is tested before its count because the grid can be without a layer. An empty result, 0
  // records, disables printing, the map and the mark commands alike; their menu items follow
  // through the actions' changed signals.
  const bool records = activated && Grid->GetContent() && Grid->GetContent()->RecordCount() > 0;
  ActionShowMap->setEnabled(records);
  for (TAction* a : {ActionPrint, ActionMarkRec, ActionToggleMarkAll, ActionMarkAll, ActionClearAllMarks,
                     ActionInverseMarks})
    a->setEnabled(records);
  ShowMapButton->setEnabled(records);
}

void TBasePageFrame::BuildMenus() {
  FrameMenu = new QMenu(this);
  FrameMenu->setObjectName(QStringLiteral("FrameMenu"));
  // A top-level item of its own: one click on it opens the settings.
  MenuItem7 = new QAction(ActionSetup->text(), FrameMenu);
  MenuItem7->setObjectName(QStringLiteral("MenuItem7"));
  connect(MenuItem7, &QAction::triggered, ActionSetup, [this] { ActionSetup->Execute(); });
  connect(ActionSetup, &QAction::changed, MenuItem7,
          [this] { MenuItem7->setEnabled(ActionSetup->isEnabled()); });
  ViewMainMenuItem = new QMenu(QStringLiteral("Вид"), FrameMenu);
  ViewMainMenuItem->setObjectName(QStringLiteral("ViewMainMenuItem"));
  FrameMenu->addAction(MenuItem7);
  FrameMenu->addMenu(ViewMainMenuItem);

  pmGrid = new QMenu(this);
  pmGrid->setObjectName(QStringLiteral("pmGrid"));
  // Makes an item that stands for an action, so that it can have a shortcut context of its own. A
  // click triggers the action, and each change of the action is copied back. Setting the check
  // mark emits no triggered signal, so the copy does not run the action again.
  auto item = [this](QAction*& field, const char* name, TAction* action) {
    field = pmGrid->addAction(action->text());
    field->setObjectName(QString::fromLatin1(name));
    connect(field, &QAction::triggered, action, &QAction::trigger);
    connect(action, &QAction::changed, field, [field, action] {
      field->setEnabled(action->isEnabled());
      field->setCheckable(action->isCheckable());
      field->setChecked(action->isChecked());
    });
  };
  item(miMarkRec, "miMarkRec", ActionMarkRec);
  item(miToggleMarkAll, "miToggleMarkAll", ActionToggleMarkAll);
  item(miMarkAll, "miMarkAll", ActionMarkAll);
  item(miClearAllMarks, "miClearAllMarks", ActionClearAllMarks);
  item(miInverseMarks, "miInverseMarks", ActionInverseMarks);
  item(miShowOnlyMarked, "miShowOnlyMarked", ActionToggleShowOnlyMarked);
  pmGrid->addSeparator();
  item(miShowMap, "miShowMap", ActionShowMap);
  pmGrid->addSeparator();
  OrderMenuItem = pmGrid->addAction(QStringLiteral("Заказ"));
  pmGrid->addSeparator();
  pmGrid->addAction(ActionPrint);
  pmGrid->addSeparator();
  pmGrid->addAction(ActionToggleShowUserMemo);
  pmGrid->addSeparator();
  miViews = pmGrid->addMenu(QStringLiteral("Вид"));
  miViews->setObjectName(QStringLiteral("miViews"));
  Separator1Clipboard = pmGrid->addSeparator();
  CopyIdToClipboard = pmGrid->addAction(QStringLiteral("Копировать значение ID в буфер обмена"));
  CopyIdToClipboard->setObjectName(QStringLiteral("CopyIdToClipboard"));
  connect(CopyIdToClipboard, &QAction::triggered, this, Guarded([this] { CopyIdToClipboardClick(); }));
  Separator2Clipboard = pmGrid->addSeparator();
  // The ID command starts hidden together with the separator before it, and showing it means
  // showing both. The separator after it can stay: QMenu does not draw one that ends the menu.
  Separator1Clipboard->setVisible(false);
  CopyIdToClipboard->setVisible(false);
  // Grid keys work where the grid has the focus.
  Grid->addActions({miMarkRec, miToggleMarkAll, miMarkAll, miClearAllMarks, miInverseMarks});
  // A scroll area reports the position in its viewport's coordinates, so the viewport, not the
  // grid, maps it to the screen.
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmGrid->popup(Grid->viewport()->mapToGlobal(pos)); });

  pmPrint = new QMenu(this);
  pmPrint->setObjectName(QStringLiteral("pmPrint"));
  const QString print[] = {QStringLiteral("Печать"),
                           QStringLiteral("Экспорт в MSWord"),
                           QStringLiteral("Экспорт в MSExcel"),
                           QStringLiteral("Экспорт в HTML формат"),
                           QStringLiteral("Экспорт в TXT формат"),
                           QStringLiteral("Экспорт в МАК формат")};
  // The tag is the text's position in the array, 0 to 5, and PrintItem finds the item by it: tag 2
  // is the Excel export. Reordering the texts changes what a tag means.
  for (int tag = 0; tag < 6; ++tag) pmPrint->addAction(print[tag])->setData(tag);
  PrintSpeedButton->SetDropDownMenu(pmPrint, true);

  pmCopyToClipboard = new QMenu(this);
  pmCopyToClipboard->setObjectName(QStringLiteral("pmCopyToClipboard"));
  pmCopyToClipboard->addAction(ActionCopyToClipboard);
  for (QWidget* w :
       {static_cast<QWidget*>(eAddr), static_cast<QWidget*>(cbPhones), static_cast<QWidget*>(eHistory),
        static_cast<QWidget*>(mmComment), static_cast<QWidget*>(LabelHabitText)}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& pos) {
      // One menu serves all five boxes, so the box is remembered before the menu opens;
      // ActionCopyToClipboardExecute has no other way to know which one was clicked.
      CopyTarget = w;
      pmCopyToClipboard->popup(w->mapToGlobal(pos));
    });
  }
}

QAction* TBasePageFrame::PrintItem(int tag) const {
  for (QAction* item : pmPrint->actions())
    if (item->data().toInt() == tag) return item;
  return nullptr;
}

// Serves both the popup menu and Ctrl+C in the read-only boxes. The link label is asked first, for
// its plain text; the QLabel branch takes text() as it stands, markup included.
void TBasePageFrame::CopyControlText(QWidget* control) {
  QString text;
  if (auto* link = qobject_cast<TLinkLabel*>(control))
    text = link->PlainText();
  else if (auto* label = qobject_cast<QLabel*>(control))
    text = label->text();
  else if (auto* edit = qobject_cast<QLineEdit*>(control))
    text = edit->text();
  else if (auto* combo = qobject_cast<QComboBox*>(control))
    text = combo->currentText();
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
    text = memo->toPlainText();
  // A control of another type leaves the text empty, and the clipboard is still overwritten with
  // it.
  QApplication::clipboard()->setText(text);
}

void TBasePageFrame::ActionCopyToClipboardExecute() {
  if (CopyTarget) CopyControlText(CopyTarget);
}

void TBasePageFrame::ActionToggleShowUserMemoExecute() {
  // isHidden tells whether the memo itself was hidden. isVisible would also be false while the
  // page lies on a background tab, and the toggle would then try to show a memo that is already
  // on.
  SetShowUserMemo(mmUserMemo->isHidden());
}

void TBasePageFrame::SetShowUserMemo(bool value) {
  if (value == !mmUserMemo->isHidden()) return;
  // Stored before the broadcast below, or the pages would read the old value again.
  UpdateValueInStorage(CommonSetup, QStringLiteral("show-user-memo"),
                       value ? QStringLiteral("true") : QStringLiteral("false"));
  mmUserMemo->setVisible(value);
  // The panel is shared with the banner: hiding the memo leaves it up while WebPanel is shown, and
  // it goes once both are hidden or the page does not allow it.
  UserMemoAndBannerPanel->setVisible(UserMemoPanelAllowed() &&
                                     (!WebPanel->isHidden() || !mmUserMemo->isHidden()));
  // Every page of the window reads the setting again, this one too.
  if (!Destroying) TopParentBroadcast(this, WM_SETUPCHANGED);
  SaveSetup();
  UpdateLayout();
}
