/*
 * Shows archived adverts in a bare grid and restores or deletes them by changing one field of each
 * record. Both commands, whether from button, menu or key, end in RunOnRecords, which gathers the
 * ids, asks before a deletion and calls DeleteRec for each inside one batch. Afterwards the layer
 * is refreshed and the other pages are told that the base changed. Failures of opening and of a
 * command are shown on the page, each with its own retry handler set in the constructor.
 */
#include "UMyBaseRecycleFrame.h"

#include "UMyBase.h"
#include "common/UBaseDataModule.h"
#include "main/UComServer.h"

#include "VymFrameLib/VymMessages.h"

#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/UMessages.h"
#include "ui/UUserDialogs.h"
#include "ui/UWaitCursor.h"
#include "utils/UVymError.h"
#include "vantrel/UVantrelXml.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

VYM_COCLASS(TMyBaseRecycleFrameClass, "MyBaseRecycleFrameClass", TMyBaseRecycleFrame)

TMyBaseRecycleFrame::TMyBaseRecycleFrame(QWidget* owner) : TBasePageFrame(owner) {
  ActionRestoreFromRecycle =
      ActionList->Add(QStringLiteral("ActionRestoreFromRecycle"), QStringLiteral("Восстановить"));
  ActionRestoreFromRecycle->SetHint(QStringLiteral("Перенести из архива в базу"));
  ActionRestoreFromRecycle->SetShortCut(QStringLiteral("Ctrl+Del"));
  ActionDelete = ActionList->Add(QStringLiteral("ActionDelete"), QStringLiteral("Удалить"));
  ActionDelete->SetHint(QStringLiteral("Удалить совсем"));
  ActionDelete->SetShortCut(QStringLiteral("Del"));
  ActionRestoreFromRecycle->OnExecute = [this] { ActionRestoreFromRecycleExecute(); };
  ActionDelete->OnExecute = [this] { ActionDeleteExecute(); };

  // The panel has to become the first item of the command bar, and insertWidget with a position
  // exists only on a box layout, hence the cast and the assertion.
  auto* commands = qobject_cast<QBoxLayout*>(CommandPanel->layout());
  VYM_ASSERT(commands);
  Panel2 = new QFrame(CommandPanel);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameShape(QFrame::Panel);
  Panel2->setFrameShadow(QFrame::Sunken);
  auto* buttons = new QHBoxLayout(Panel2);
  buttons->setContentsMargins(2, 2, 2, 2);
  ButtonRestoreMarkedFromArchive = new QPushButton(Panel2);
  ButtonRestoreMarkedFromArchive->setObjectName(QStringLiteral("ButtonRestoreMarkedFromArchive"));
  ButtonDelete = new QPushButton(Panel2);
  ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
  buttons->addWidget(ButtonRestoreMarkedFromArchive);
  buttons->addWidget(ButtonDelete);
  LinkButtonToAction(ButtonRestoreMarkedFromArchive, ActionRestoreFromRecycle);
  LinkButtonToAction(ButtonDelete, ActionDelete);
  commands->insertWidget(0, Panel2);

  // The grid's menu: no map and no order; restoring at the end.
  const QList<QAction*> items = pmGrid->actions();
  // The separators directly before and after the map item are hidden with it, so that no stray
  // lines stay in the menu. The index tests cover a map item that stands first or last.
  for (int i = 0; i < items.size(); ++i) {
    if (items[i] == miShowMap) {
      if (i > 0 && items[i - 1]->isSeparator()) items[i - 1]->setVisible(false);
      if (i + 1 < items.size() && items[i + 1]->isSeparator()) items[i + 1]->setVisible(false);
    }
    if (items[i] == OrderMenuItem) items[i]->setVisible(false);
  }
  pmGrid->addSeparator();
  pmGrid->addAction(ActionRestoreFromRecycle);
  HideMakExportItem();
  ActionShowMap->setEnabled(false);
  ActionShowMap->setVisible(false);
  ActionToggleShowUserMemo->setVisible(false);
  for (QWidget* w : {static_cast<QWidget*>(SalePanel), static_cast<QWidget*>(DetailPanel),
                     static_cast<QWidget*>(UserMemoAndBannerPanel)})
    w->hide();
  ViewMainMenuItem->setEnabled(false);
  miViews->setEnabled(false);

  // The base frame's handler is kept and called first; replacing it outright would stop its
  // updates, and calling it last could undo the states set here.
  const auto baseUpdate = ActionList->OnUpdate;
  ActionList->OnUpdate = [this, baseUpdate] {
    if (baseUpdate) baseUpdate();
    OwnActionListUpdate();
  };
  OnRetryGetData = [this] { SetGridActive(true, true); };
  OnRetryAction = [this] {
    // The pointer is emptied before Execute because RunOnRecords stores the action anew during
    // that call; clearing it afterwards would wipe the new value.
    if (TAction* action = std::exchange(FailedAction, nullptr)) action->Execute();
  };
}

TMyBaseRecycleFrame::~TMyBaseRecycleFrame() {
  // The list panel was moved onto the page, after the layers: the grid lets go of them first.
  Grid->SetContent(nullptr);
}

QString TMyBaseRecycleFrame::CreateDataModule() {
  // The base has to exist before the data modules over its tables are opened, and the user may
  // come here without having visited the my-base page.
  EnsureMyBase();
  OpenDataModules(this, NodeOrDie(XmlDef, QStringLiteral("data-module")), true);
  return QStringLiteral("MyBaseRecycleDataModule");
}

void TMyBaseRecycleFrame::AfterOpenDL() {
  TBasePageFrame::AfterOpenDL();
  ShowGetDataError(false, this);
  NotifyBaseChanged();
}

// The person sees only the error's numeric code; the exception's text is not shown here.
// AfterOpenDL hides the panel again once opening succeeds.
void TMyBaseRecycleFrame::OpenDLError(const std::exception& e) {
  LabelGetDataError->setText(QStringLiteral("При получении данных возникла ошибка:\r\n") +
                             QStringLiteral("Ошибка с кодом %1").arg(ExceptionHelpContext(e)));
  ShowGetDataError(true, this);
}

void TMyBaseRecycleFrame::Activate(TPageDesc* pageDesc) {
  TBasePageFrame::Activate(pageDesc);
  BottomPanel->setFixedHeight(CommandPanel->height());
  // Adding the list panel to the page's layout takes it out of the tab control, which is then
  // hidden. Qt hides a widget that changes its parent, so it is shown explicitly.
  layout()->addWidget(PanelTabGrid);
  PanelTabGrid->show();
  PageControl->hide();
  SetGridActive(true, true);
  // Follows the layout changes, since the column width is computed from the grid's viewport.
  ApplyView();
}

void TMyBaseRecycleFrame::UpdateMenu(QMenuBar* mainMenu, bool active) {
  // Read before the base call, which may change MenuMerged. The layer is refreshed only on the
  // step from unmerged to merged, not at each repeated call with active set.
  const bool activating = active && !MenuMerged;
  TBasePageFrame::UpdateMenu(mainMenu, active);
  if (activating && DLW->GetActive()) DLW->Refresh();
}

void TMyBaseRecycleFrame::NotifyBaseChanged() {
  TopParentBroadcast(this, WM_BASECHANGED, reinterpret_cast<std::intptr_t>(DLW));
}

// Nothing is physically removed: restoring writes archive = 0 and deleting writes dead = 1. Either
// value takes the record out of the archived and not deleted set shown here.
void TMyBaseRecycleFrame::DeleteRec(int recId, bool restore, bool markModified) {
  try {
    DLW->EditRec(recId);
    DLW->SetFieldValue(restore ? QStringLiteral("archive") : QStringLiteral("dead"), restore ? 0 : 1);
    DLW->PostChanges();
    // Done after the post has succeeded, so a failed change does not mark the base as out of step
    // with the host.
    if (markModified) MyBaseResetSynchronized();
    // A mark left on a record that has gone from the list would make the next command pick it up
    // again.
    if (DLW->IsMarked(recId)) DLW->SetMarked(recId, false);
  } catch (const std::exception& e) {
    try {
      // An edit left open would get in the way of the next record, so it is cancelled before the
      // error goes on.
      if (DLW->GetActive() && DLW->DataLayer()->Editing()) DLW->CancelChanges();
    } catch (const std::exception&) {
      // the first failure is the one worth telling
    }
    // Keeps the original help context, because RunOnRecords shows that number as the error code.
    throw EVymError(ClassName() + QStringLiteral(".DeleteRec: ") + ExceptionText(e), ExceptionHelpContext(e));
  }
}

void TMyBaseRecycleFrame::ActionRestoreFromRecycleExecute() {
  RunOnRecords(true, ActionRestoreFromRecycle);
}

void TMyBaseRecycleFrame::ActionDeleteExecute() {
  RunOnRecords(false, ActionDelete);
}

void TMyBaseRecycleFrame::RunOnRecords(bool restore, TAction* action) {
  if (!DLW->GetActive() || DLW->RecordCount() == 0) {
    UserDialogs().Inform(DialogParent(this), TMessageKind::Warning, QApplication::applicationDisplayName(),
                         QStringLiteral("Нет данных"));
    return;
  }
  // The ids first, from the last index to the first: changed records leave the list.
  std::vector<int> ids;
  // With five rows and marks on indexes 1 and 3, the id of row 3 is taken first, then that of row
  // 1. An index that yields no id is passed over.
  for (int i = DLW->RecordCount() - 1; i >= 0; --i)
    if (const std::optional<int> id = DLW->RecIdByIdx(i); id && DLW->IsMarked(*id)) ids.push_back(*id);
  if (!restore) {
    const QString text =
        ids.empty() ? QStringLiteral("Удалить запись? Удаленную запись будет невозможно восстановить.")
                    : QStringLiteral(
                          "Удалить отмеченные записи? Удаленные записи будет "
                          "невозможно восстановить.");
    // Restoring can be undone by archiving again, so only deletion asks; No is the preselected
    // answer.
    if (UserDialogs().Ask(DialogParent(this), QStringLiteral("Подтверждение"), text, false,
                          TDialogAnswer::No) != TDialogAnswer::Yes)
      return;
  }
  TWaitCursor wait;
  FailedAction = action;
  ShowErrorAction(false, QStringLiteral("Возникла ошибка"));
  // Marks take precedence over the current row. This fallback comes after the question because its
  // wording depends on whether anything was marked. Without a current row the list stays empty and
  // no record is changed.
  if (ids.empty())
    if (const std::optional<int> current = Grid->GetCurRecId()) ids.push_back(*current);
  {
    // One transaction; a failure keeps the records done before it, as the person saw them go.
    TDisabledControls batch(*DLW);
    try {
      // The first failure ends the loop. With ids 9, 8, 5 and a failure at 8, record 9 is done and
      // unmarked, while 8 and 5 keep their marks, so a retry takes just these two.
      for (int id : ids) DeleteRec(id, restore, true);
    } catch (const std::exception& e) {
      LogException(e);
      ShowErrorAction(true, QStringLiteral("Ошибка с кодом %1").arg(ExceptionHelpContext(e)));
    }
    batch.Commit();
  }
  // Stands outside the block, so the batch object is already destroyed when the layer is read
  // again.
  DLW->Refresh();
  SetFocusOnGrid();
  NotifyBaseChanged();
}

void TMyBaseRecycleFrame::OwnActionListUpdate() {
  const bool enabled = IsActivated() && DLW->GetActive() && DLW->RecordCount() > 0;
  ActionDelete->setEnabled(enabled);
  ActionRestoreFromRecycle->setEnabled(ActionDelete->isEnabled());
}

// Qt sends ShortcutOverride before it looks for a shortcut; accepting it makes the key arrive as
// an ordinary KeyPress, and only that second event runs the command. Without this the Del shortcut
// of ActionDelete could fire as well.
bool TMyBaseRecycleFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain Del deletes, through the key handler alone, so that it asks once; with Ctrl it
    // is the restore command's shortcut.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      event->accept();
      if (event->type() == QEvent::KeyPress) GuardedCall([&] { GridKeyDown(key); });
      return true;
    }
  }
  return TBasePageFrame::eventFilter(watched, event);
}

bool TMyBaseRecycleFrame::GridKeyDown(QKeyEvent*) {
  // The enabled state may be out of date when the key arrives, so it is computed again before it
  // is tested.
  ActionList->UpdateActions();
  if (ActionDelete->isEnabled()) ActionDelete->Execute();
  return true;
}

void TMyBaseRecycleFrame::resizeEvent(QResizeEvent* event) {
  TBasePageFrame::resizeEvent(event);
  FormResize();
}

void TMyBaseRecycleFrame::FormResize() {
  // Posted instead of called, so the view is built after the resize event has been dealt with and
  // the grid has its new width.
  PostMessage(this, WM_APPLYVIEW);
}

void TMyBaseRecycleFrame::WndProc(TMessage& message) {
  if (message.Msg == WM_APPLYVIEW) {
    ApplyView();
    return;
  }
  TBasePageFrame::WndProc(message);
}

void TMyBaseRecycleFrame::ApplyView() {
  // A resize can come before the view definitions are there; the call in Activate makes up for it.
  if (ViewsDef.IsNull()) return;
  // The advert column gets what is left: a viewport of 800 and a first column of 30 give 800 - 30
  // - 120 = 650.
  const int width = Grid->viewport()->width() - Grid->columnWidth(0) - 120;
  const QString text = QStringLiteral(
                           "<view><options/><columns><group> <column name=\"iwant\" caption=\"Раздел\" "
                           "width-grid=\"100\"></column> <column name=\"fields-text\" caption=\"Объявление\" "
                           "width-grid=\"%1\"></column></group></columns></view>")
                           .arg(width);
  const TXmlDocument view = TXmlDocument::Parse(text);
  Grid->SetViewXML(MakeGridViewXml(view.DocumentElement()));
}
