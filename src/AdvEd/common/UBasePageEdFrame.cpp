/*
 * Builds the page for the user's own adverts, wires its commands and answers the messages that
 * other pages send it. The constructor makes the panels, then the actions, then the grid's
 * handlers; Activate fits them to the page's definition, and AfterOpenDL prepares the broker
 * layer, the list's limit and the marks once the data are open. Commands that can be retried leave
 * themselves in FailedAction and run through RunOrShowError, from where the error panel can start
 * them again by RunPendingAction. Changes travel as WM_BASECHANGED: NotifyBaseChanged sends it,
 * WMBaseChanged only notes a pending refresh, and UpdateMenu carries it out when the page becomes
 * active. Sending and Editing are the shared flags that keep the page from answering its own news
 * and from changing records under the edit dialog.
 */
#include "UBasePageEdFrame.h"

#include "AdvEd/MyBase/UMyBase.h"
#include "UAdvSetupForm.h"
#include "UAdvUtils.h"

#include "VymFrameLib/VymMessages.h"

#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/UMessages.h"
#include "ui/USpeedButton.h"
#include "ui/UXMLDepot.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/USettingsStorage.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"
#include "vantrel/UVantrelXsl.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {
// The command panel is never narrower than its floor, nor than its buttons' captions: a fixed
// minimum would hide a button shown later (a page's import) behind a cut caption.
class TCommandFrame : public QFrame {
 public:
  using QFrame::QFrame;
  // The least width in pixels. It is not a constant of the panel: Activate lowers it when the
  // import button goes.
  int Floor = 0;
  // expandedTo takes the larger value per dimension: with a floor of 349 a layout that asks for
  // 300 gets 349, one that asks for 420 keeps 420. The height is compared with 0, so the layout's
  // own height stands.
  QSize minimumSizeHint() const override { return QFrame::minimumSizeHint().expandedTo(QSize(Floor, 0)); }
};
}  // namespace

// BuildOwnForm must come before BuildOwnActions, which links the buttons it makes. Both rely on
// the base constructor having made the command panel, the action list and the grid's menu.
TBasePageEdFrame::TBasePageEdFrame(QWidget* owner) : TBasePageFrame(owner) {
  BuildOwnForm();
  BuildOwnActions();
  OnRetryAction = [this] { RunPendingAction(); };
  UserMemoLimit = 250;
  // ClassName() is asked for when a cell is drawn, not here: during this constructor the object is
  // not yet of the market page's class.
  Grid->OnDrawCellText = [this](int col, int row, TCellPaint& paint) {
    WithErrorContext(ClassName() + QStringLiteral(".GridDrawCellText"),
                     [&] { GridDrawCellText(col, row, paint); });
  };
  // Connections that already lead from these two signals to this page go first, or one toggle
  // would be handled twice. The calls must stay above the connects below, since they would drop
  // those as well.
  disconnect(Grid, &TDataLayerGrid::ToggleMark, this, nullptr);
  disconnect(Grid, &TDataLayerGrid::AllMark, this, nullptr);
  connect(Grid, &TDataLayerGrid::ToggleMark, this, Guarded([this](int recId) { GridToggleMark(recId); }));
  connect(Grid, &TDataLayerGrid::AllMark, this, Guarded([this] { GridAllMark(); }));
  // The model counts its rows from 0, GridDblClick counts from 1 and takes 0 as no record: a
  // double click on the first record, model row 0, arrives as y = 1.
  connect(Grid, &QAbstractItemView::doubleClicked, this, Guarded([this](const QModelIndex& index) {
            if (index.isValid()) GridDblClick(QPoint(index.column(), index.row() + 1));
          }));
  // The handler set before is copied and runs first, so the states that OwnActionListUpdate sets
  // have the last word. Without the copy the assignment below would lose it.
  const auto baseUpdate = ActionList->OnUpdate;
  ActionList->OnUpdate = [this, baseUpdate] {
    if (baseUpdate) baseUpdate();
    OwnActionListUpdate();
  };
}

TBasePageEdFrame::~TBasePageEdFrame() {
  FlushUserMemoOnDestroy();
  try {
    // MarksDoc is null until AfterFormCreate has run, so a page destroyed earlier saves nothing.
    // The try around it is needed because an exception that leaves a destructor ends the program.
    if (PageDesc && PageDesc->RestoreMarks && !MarksDoc.IsNull()) {
      WithErrorContext(OwnClassName + QStringLiteral(".FormDestroy"), [&] {
        SaveMarks();
        // The factory holds the document under the class's name, so it outlives this instance and
        // each page class keeps marks of its own.
        VantrelFactory()->RegisterObject(OwnClassName + QStringLiteral("_SavedMarks"),
                                         MakeDomObject(MarksDoc));
      });
    }
  } catch (const std::exception& e) {
    LogException(e);
  }
  // The list panel was moved onto the page, after the layers: the grid lets go of them first.
  Grid->SetContent(nullptr);
}

void TBasePageEdFrame::BuildOwnForm() {
  // The cast gives null for any other kind of layout, and insertWidget at the end needs a box
  // layout, hence the assertion.
  auto* commands = qobject_cast<QBoxLayout*>(CommandPanel->layout());
  VYM_ASSERT(commands);
  auto* modifyFrame = new TCommandFrame(CommandPanel);
  modifyFrame->Floor = 349;
  // The field's type is plain QFrame, but Activate casts it back to TCommandFrame without a check:
  // whatever is stored here must be a TCommandFrame.
  PanelModify = modifyFrame;
  PanelModify->setObjectName(QStringLiteral("PanelModify"));
  auto* modify = new QHBoxLayout(PanelModify);
  modify->setContentsMargins(0, 0, 0, 0);
  modify->setSpacing(4);
  auto button = [this](QPushButton*& field, const char* name) {
    field = new QPushButton(PanelModify);
    field->setObjectName(QString::fromLatin1(name));
  };
  button(ButtonAdd, "ButtonAdd");
  button(Button1, "Button1");
  button(ButtonDelete, "ButtonDelete");
  ButtonImport = new TSpeedButton(PanelModify);
  ButtonImport->setObjectName(QStringLiteral("ButtonImport"));
  for (QWidget* w : {static_cast<QWidget*>(ButtonAdd), static_cast<QWidget*>(Button1),
                     static_cast<QWidget*>(ButtonDelete), static_cast<QWidget*>(ButtonImport)})
    modify->addWidget(w);
  modify->addStretch(1);
  Panel3 = new QFrame(CommandPanel);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* publication = new QHBoxLayout(Panel3);
  publication->setContentsMargins(0, 0, 0, 0);
  ButtonPublicate = new TSpeedButton(Panel3);
  ButtonPublicate->setObjectName(QStringLiteral("ButtonPublicate"));
  ButtonPublicate->setText(QStringLiteral("Публикация"));
  ButtonPublicate->setToolTip(
      QStringLiteral("Подача бесплатных объявлений (F2)\r\nПодача платных объявлений"));
  publication->addWidget(ButtonPublicate);
  // Positions 0 and 1 put both panels ahead of what the base page has laid out; the label below is
  // appended at the end instead.
  commands->insertWidget(0, PanelModify);
  commands->insertWidget(1, Panel3);

  SynchronizedLabel = new QLabel(CommandPanel);
  SynchronizedLabel->setObjectName(QStringLiteral("SynchronizedLabel"));
  SynchronizedLabel->hide();
  commands->addWidget(SynchronizedLabel);
  // Created stopped. Activate starts it only when the definition asks for the status, and the
  // label's text is then polled twice a second.
  SynchronizedTimer = new QTimer(this);
  SynchronizedTimer->setObjectName(QStringLiteral("SynchronizedTimer"));
  SynchronizedTimer->setInterval(500);
  connect(SynchronizedTimer, &QTimer::timeout, this, Guarded([this] {
            SynchronizedLabel->setText(QStringLiteral("Synchronized: ") + (MyBaseGetSynchronized()
                                                                               ? QStringLiteral("True")
                                                                               : QStringLiteral("False")));
          }));
  // Gets its class and base description here; AfterOpenDL gives it the definition's own node and
  // activates it.
  dlwBroker = new TDataLayerWrap(this, QStringLiteral("dlwBroker"));
  dlwBroker->SetInitXml(
      QStringLiteral("<data-layer class=\"DL.DataLayer\" based-on=\"BaseEdDataModule.dlwBroker\"/>"));
}

void TBasePageEdFrame::BuildOwnActions() {
  auto add = [this](TAction*& action, const char* name, const QString& caption, const QString& keys) {
    action = ActionList->Add(QString::fromLatin1(name), caption);
    if (!keys.isEmpty()) action->SetShortCut(keys);
  };
  add(ActionAdd, "ActionAdd", QStringLiteral("Добавить"), QStringLiteral("Ins"));
  add(ActionEdit, "ActionEdit", QStringLiteral("Изменить"), QStringLiteral("F4"));
  add(ActionDelete, "ActionDelete", QStringLiteral("Перенести в архив"), QStringLiteral("Del"));
  add(ActionDeleteAllSold, "ActionDeleteAllSold",
      QStringLiteral("Перенести в архив все объявления с отметкой \"продана\""), QStringLiteral("Ctrl+Del"));
  add(ActionAct1, "ActionAct1", QStringLiteral("Поставить отметку \"продается\""), QStringLiteral("Ctrl+1"));
  add(ActionAct2, "ActionAct2", QStringLiteral("Поставить отметку \"аванс/задаток\""),
      QStringLiteral("Ctrl+2"));
  add(ActionAct3, "ActionAct3", QStringLiteral("Поставить отметку \"продана\""), QStringLiteral("Ctrl+3"));
  add(ActionImportMak, "ActionImportMak", QStringLiteral("Импорт из формата \"МАКЛЕР\""),
      QStringLiteral("Ctrl+Alt+M"));
  add(ActionImportRealto, "ActionImportRealto", QStringLiteral("Импорт из формата \"REALTO\""),
      QStringLiteral("Ctrl+Alt+R"));
  add(ActionImport, "ActionImport", QStringLiteral("Импорт"), QString());
  add(ActionFreePublicationPage, "ActionFreePublicationPage", QStringLiteral("Подача бесплатных объявлений"),
      QStringLiteral("F2"));
  add(ActionPaidPublicationPage, "ActionPaidPublicationPage", QStringLiteral("Подача платных объявлений"),
      QString());
  add(DevActionAddTestRecord, "DevActionAddTestRecord", QStringLiteral("Добавить тестовую запись"),
      QStringLiteral("Ctrl+Ins"));
  // Imports are off unless a market page shows its action before Activate runs.
  // OwnActionListUpdate enables only visible ones, so showing the action is all that such a page
  // has to do.
  for (TAction* a : {ActionImportMak, ActionImportRealto}) {
    a->setVisible(false);
    a->setEnabled(false);
  }
  DevActionAddTestRecord->setVisible(false);

  ActionAdd->OnExecute = [this] {
    // Stored before the run, because the error panel may appear during it and its retry reads this
    // field.
    FailedAction = ActionAdd;
    RunOrShowError([this] { EditRec(-2, false); });
  };
  ActionEdit->OnExecute = [this] {
    FailedAction = ActionEdit;
    RunOrShowError([this] {
      // With no current record the command ends quietly.
      if (const std::optional<int> recId = Grid->GetCurRecId()) EditRec(*recId, false);
    });
  };
  // FailedAction is not set here because ActionDeleteExecute does it itself.
  ActionDelete->OnExecute = [this] { RunOrShowError([this] { ActionDeleteExecute(); }); };
  ActionDeleteAllSold->OnExecute = [this] { ActionDeleteAllSoldExecute(); };
  // The value stored in "act_id" is not the digit of the shortcut: Ctrl+1 stores 1, Ctrl+2 stores
  // 3 and Ctrl+3 stores 4. ActionDeleteAllSoldExecute collects the records with 4, and
  // IsGraySaleMark answers true above 1, so a change of these numbers must be made there too.
  ActionAct1->OnExecute = [this] { SetAct(1); };
  ActionAct2->OnExecute = [this] { SetAct(3); };
  ActionAct3->OnExecute = [this] { SetAct(4); };
  ActionImportMak->OnExecute = [this] {
    WithErrorContext(ClassName() + QStringLiteral(".ActionImportMakExecute"),
                     [&] { ActionImportMakExecute(); });
  };
  ActionImportRealto->OnExecute = [this] {
    WithErrorContext(ClassName() + QStringLiteral(".ActionImportRealtoExecute"),
                     [&] { ActionImportRealtoExecute(); });
  };
  ActionImport->OnExecute = [this] { ActionImportExecute(); };
  // The number is the message's parameter: 0 asks for the free publication page, 1 for the paid
  // one.
  ActionFreePublicationPage->OnExecute = [this] { BroadcastPublicationPage(0); };
  ActionPaidPublicationPage->OnExecute = [this] { BroadcastPublicationPage(1); };
  DevActionAddTestRecord->OnExecute = [this] { ActionAddTestRecordExecute(); };
  ActionSetup->OnExecute = [this] { ActionSetupExecute(); };

  LinkButtonToAction(ButtonAdd, ActionAdd);
  LinkButtonToAction(Button1, ActionEdit);
  LinkButtonToAction(ButtonDelete, ActionDelete);
  LinkButtonToAction(ButtonImport, ActionImport);
  pmImport = new QMenu(this);
  pmImport->setObjectName(QStringLiteral("pmImport"));
  pmImport->addAction(ActionImportMak);
  pmImport->addAction(ActionImportRealto);
  ButtonImport->SetDropDownMenu(pmImport, true);
  pmPublication = new QMenu(this);
  pmPublication->setObjectName(QStringLiteral("pmPublication"));
  pmPublication->addAction(ActionFreePublicationPage);
  pmPublication->addAction(ActionPaidPublicationPage);
  ButtonPublicate->SetDropDownMenu(pmPublication, true);

  // The grid's menu: the page's commands after the base items; no order and no print here.
  const QList<QAction*> items = pmGrid->actions();
  // Starts at 1 because the body looks at the item before. The list is a copy of the menu's
  // actions, so removing one from the menu does not shift the indexes.
  for (int i = 1; i < items.size(); ++i)
    if (items[i] == OrderMenuItem || items[i] == ActionPrint) {
      // Out of the menu only: the print command itself stays, with its button and Ctrl+P.
      if (items[i] == ActionPrint)
        pmGrid->removeAction(items[i]);
      else
        items[i]->setVisible(false);
      // The separator above a vanished item goes too, or it would be left dividing nothing.
      if (items[i - 1]->isSeparator()) items[i - 1]->setVisible(false);
    }
  // The menu shares the action objects with the buttons, so one setEnabled or setVisible call
  // reaches both.
  for (TAction* a : {ActionAdd, ActionEdit, ActionDeleteAllSold, ActionDelete, ActionFreePublicationPage,
                     DevActionAddTestRecord, ActionAct1, ActionAct2, ActionAct3})
    pmGrid->addAction(a);
  pmGrid->addSeparator();
  pmGrid->addAction(ActionImportMak);
  pmGrid->addAction(ActionImportRealto);
}

bool TBasePageEdFrame::HasRecords() const {
  return DLW->GetActive() && DLW->RecordCount() > 0;
}

// Works out every state anew from the current flags, so nothing has to undo an earlier state when
// the dialog closes or the list empties.
void TBasePageEdFrame::OwnActionListUpdate() {
  // While the edit dialog is open the records are its own: the page changes none of them.
  const bool activated = IsActivated() && !Editing;
  const bool open = DLW->GetActive();
  // Adding needs only an open list; the commands below also need at least one record in it.
  ActionAdd->setEnabled(activated && open);
  const bool records = activated && HasRecords();
  for (TAction* a : {ActionEdit, ActionDelete, ActionDeleteAllSold, ActionAct1, ActionAct2, ActionAct3})
    a->setEnabled(records);
  for (TAction* a : {ActionImportMak, ActionImportRealto}) a->setEnabled(a->isVisible() && activated && open);
  // Follows the two imports, so it has to be worked out after them.
  ActionImport->setEnabled(ActionImportMak->isEnabled() || ActionImportRealto->isEnabled());
  ActionFreePublicationPage->setEnabled(true);
  ActionPaidPublicationPage->setEnabled(true);
  const bool dev = activated && VantrelFactory()->DeveloperMode();
  DevActionAddTestRecord->setVisible(dev);
  DevActionAddTestRecord->setEnabled(dev);
}

// Over an offline layer the exception goes on to the caller; over an online one it is logged and
// becomes the error panel with the exception's help context as the code. Callers set FailedAction
// first: to their action if it may be repeated, to null if not, as SetSaleMark and SaveUserMemo
// do.
void TBasePageEdFrame::RunOrShowError(const std::function<void()>& command) {
  if (!IsOnlineDataLayer()) {
    command();
    return;
  }
  try {
    command();
  } catch (const std::exception& e) {
    LogException(e);
    ShowErrorAction(true, QStringLiteral("Ошибка с кодом %1").arg(ExceptionHelpContext(e)));
  }
}

void TBasePageEdFrame::RunPendingAction() {
  // The field is emptied before the action runs, not after: the action stores itself again on its
  // way, and clearing later would lose the next retry. With nothing pending the call does nothing.
  if (TAction* action = std::exchange(FailedAction, nullptr)) action->Execute();
}

void TBasePageEdFrame::Activate(TPageDesc* pageDesc) {
  // Taken while the object is still whole, for the destructor's use.
  OwnClassName = ClassName();
  if (!ExportsMak()) HideMakExportItem();
  // A market page that offers an import has shown its action by now.
  if (!ActionImportMak->isVisible() && !ActionImportRealto->isVisible() && !ButtonImport->isHidden()) {
    // isHidden tells an explicit hide, whereas isVisible would also be false for a page not yet on
    // screen. After this call the condition fails, so a second Activate does not lower the floor
    // twice.
    ButtonImport->hide();
    // With a button 80 wide the floor drops from 349 to 261.
    static_cast<TCommandFrame*>(PanelModify)->Floor -= ButtonImport->sizeHint().width() + 8;
  }
  TBasePageFrame::Activate(pageDesc);
  WithErrorContext(ClassName() + QStringLiteral(".FormCreate"), [&] {
    GetAdvSetup(XmlDef);
    // An own-adverts page shows only its list.
    layout()->addWidget(PanelTabGrid);
    PanelTabGrid->show();
    // The list panel has been moved into the page's own layout by now, so it does not disappear
    // together with the tab control.
    PageControl->hide();
    // A missing node counts as true and keeps the menu with both publication pages. Only an
    // explicit false turns the button into a direct command, with a caption that no longer speaks
    // of free adverts.
    if (!NodeAsBoolean(XMLDefRootNode(), QStringLiteral("//webcabinet-visible"), true)) {
      ButtonPublicate->SetDropDownMenu(nullptr);
      ActionFreePublicationPage->SetCaption(QStringLiteral("Публикация"));
      ActionFreePublicationPage->SetHint(QStringLiteral("Подача объявлений"));
      LinkButtonToAction(ButtonPublicate, ActionFreePublicationPage);
    }
    const bool synchronized =
        NodeAsBoolean(XMLDefRootNode(), QStringLiteral("//show-synchronized-status"), false);
    if (synchronized)
      SynchronizedTimer->start();
    else
      SynchronizedTimer->stop();
    SynchronizedLabel->setVisible(synchronized);
  });
  SetGridActive(true, true);
}

void TBasePageEdFrame::UpdateMenu(QMenuBar* mainMenu, bool active) {
  TBasePageFrame::UpdateMenu(mainMenu, active);
  // However many changes arrived while the page was in the background, they cost one refresh here.
  if (active && RefreshPending) {
    if (DLW->GetActive()) DLW->Refresh();
    // Cleared after the refresh: if that throws, the flag stays and the next activation tries
    // again. With a closed layer there is nothing to reread and the flag is simply dropped.
    RefreshPending = false;
  }
}

void TBasePageEdFrame::AfterFormCreate() {
  WithErrorContext(ClassName() + QStringLiteral(".AfterFormCreate"), [&] {
    // Starts with an empty element for each of the two lists. From here on the destructor has a
    // document to save.
    MarksDoc = TXmlDocument::Parse(
        QStringLiteral("<marks><%1/><%2/></marks>").arg(QStringLiteral("Main"), QStringLiteral("Archive")));
    Editing = false;
  });
}

QString TBasePageEdFrame::CreateDataModule() {
  // The base is made ready before the module's name is handed back; AfterOpenDL later asserts that
  // it exists.
  EnsureMyBase();
  return QStringLiteral("MyBaseDataModule");
}

void TBasePageEdFrame::AfterOpenDL() {
  TBasePageFrame::AfterOpenDL();
  // Closed before its definition is replaced, as this method can run again on a page whose broker
  // layer is already open.
  dlwBroker->SetActive(false);
  dlwBroker->SetInitNode(NodeOrDie(XmlDef, QStringLiteral("//broker-data-layer")));
  dlwBroker->SetActive(true);
  SetListLimit();
  InitFieldIds();
  RestoreMark();
  // A table without this field gives 0 here and no error; the methods that write the mark look the
  // field up themselves through CheckFieldId.
  MarkForPublicationFieldId = DLW->GetFieldIdByName(QStringLiteral("mark_for_publication")).value_or(0);
  const TComPtr<IMyBase> base = GetMyBase();
  VYM_ASSERT(base);
  // Uploaded data are applied before the news goes out, so pages that recount on it see the
  // result.
  base->ApplyUploaded(NodeAsStrOrDie(XmlDef, QStringLiteral("data/data-layer-name")));
  NotifyBaseChanged();
  // Takes away the message that OpenDLError shows after a failed opening.
  ShowGetDataError(false, this);
}

void TBasePageEdFrame::OpenDLError(const std::exception&) {
  ShowGetDataError(true, this);
}

bool TBasePageEdFrame::WMLiteRefresh() {
  // The broker layer is closed ahead of the base page's refresh; AfterOpenDL activates it again.
  WithErrorContext(ClassName() + QStringLiteral(".WMLiteRefresh, dlwBroker.Active := False"),
                   [&] { dlwBroker->SetActive(false); });
  return TBasePageFrame::WMLiteRefresh();
}

TXslProcessorPtr TBasePageEdFrame::GetParams2LimProcessor() {
  // Built on first use and then kept. If loading or compiling throws, the pointer stays null and
  // the next call starts over.
  if (!Params2LimProcessor) {
    const QString file = FileSpecByAlias(NodeAsStrOrDie(XmlDef, QStringLiteral("//data/params2lim-xsl")));
    TXmlDocument doc = TXmlDocument::Load(file);
    ExpandMountableNodes(doc.DocumentElement());
    Params2LimProcessor = CreateXSLProcessorFromXMLStr(doc.Xml(), file);
  }
  return Params2LimProcessor;
}

void TBasePageEdFrame::SetListLimit() {
  // Keeps records with "dead" equal to 0 whose "archive" is either without a value or 0. The
  // NotLimit branch is there for records never given a value, which the comparison with 0 does not
  // cover. DeleteRecToArchive stores 1, which fits neither branch, so the record drops out of the
  // list.
  DLW->SetLimXML(QStringLiteral(
      "<lim>  <limit class=\"DL.BooleanLimit\" op=\"and\">    <limit class=\"DL.IntLimit\" field=\"dead\" "
      "eq=\"0\"/>    <limit class=\"DL.BooleanLimit\" op=\"or\">      <limit class=\"DL.NotLimit\"><limit "
      "class=\"DL.HasValueLimit\" field=\"archive\"/></limit>      <limit class=\"DL.IntLimit\" "
      "field=\"archive\" eq=\"0\"/>    </limit>  </limit></lim>"));
  ApplyMarks();
}

void TBasePageEdFrame::NotifyBaseChanged() {
  // The previous value is put back instead of a plain false, so a nested call leaves the outer
  // one's flag standing. It is restored on an exception too: a flag left true would make the page
  // ignore the news of all others.
  const bool was = std::exchange(Sending, true);
  try {
    TopParentBroadcast(this, WM_BASECHANGED, reinterpret_cast<std::intptr_t>(DLW));
  } catch (...) {
    Sending = was;
    throw;
  }
  Sending = was;
}

void TBasePageEdFrame::MarkBaseModified() {
  // Drops the state that the synchronized label shows. The writing methods call it inside their
  // error handling, just before PostChanges.
  MyBaseResetSynchronized();
}

void TBasePageEdFrame::BroadcastPublicationPage(int kind) {
  TopParentBroadcast(this, WM_PUBLICATIONPAGE, kind);
}

void TBasePageEdFrame::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ADDRECORD:
      WMAddRecord();
      return;
    case WM_EDITRECORD:
      WMEditRecord(int(message.WParam));
      return;
    case WM_BASECHANGED:
      WMBaseChanged();
      return;
    case WM_CLEARMARKS:
      WMClearMarks();
      return;
    case WM_OPENRECORD:
      WMOpenRecord();
      return;
    default:
      TBasePageFrame::WndProc(message);
  }
  // This message goes to the base page first and only then here, so the sale mark is read after
  // the base has dealt with the change.
  if (message.Msg == WM_DEPOTCHANGED) WMDepotChanged();
}

void TBasePageEdFrame::WMAddRecord() {
  // Goes through the action, not EditRec, so a failure is handled and can be retried as if the
  // user had given the command.
  if (DLW->GetActive()) ActionAdd->Execute();
}

void TBasePageEdFrame::WMEditRecord(int recId) {
  // The sender names the record, which need not be the grid's current one, so ActionEdit would not
  // do.
  EditRec(recId, false);
}

void TBasePageEdFrame::WMBaseChanged() {
  // The page's own news comes back to it through the top parent: it owes itself no refresh.
  if (!Sending) RefreshPending = true;
}

void TBasePageEdFrame::WMClearMarks() {
  // The grid can be without content, as it is after SetContent(nullptr) in the destructor.
  if (Grid->GetContent()) Grid->GetContent()->ClearAllMarks();
  Grid->viewport()->update();
}

void TBasePageEdFrame::WMDepotChanged() {
  if (!HasRecords()) return;
  const TXmlDocument params =
      TransformWithHelper(DetailDepot->Document().DocumentElement(), QStringLiteral("AdvDetailDep2Par.xsl"));
  // A missing element reads as "0", and toInt also gives 0 for text that is no number. A value of
  // 3 in the depot thus ends as "act_id" 3 in the current record.
  const int mark = NodeAsStr(params.AsNode(), QStringLiteral("//sale-mark"), QStringLiteral("0")).toInt();
  if (const std::optional<int> recId = Grid->GetCurRecId()) SetSaleMark(*recId, mark);
}

void TBasePageEdFrame::WMOpenRecord() {
  try {
    SetGridActive(true, true);
    SetFocusOnGrid();
    if (!PageDesc || PageDesc->AddPhotoRecordId.isEmpty()) return;
    // Only the check matters, the id is not used: a table without "ruid" stops here instead of
    // being reported below as a record not found.
    CheckFieldId(DLW->GetFieldIdByName(QStringLiteral("ruid")), __LINE__);
    QString key = PageDesc->AddPhotoRecordId;
    if (!IsOnlineDataLayer()) {
      // An offline base is searched by the key's unpacked and rewritten form, an online one by the
      // key as it came.
      const std::optional<TChainId> chain = UnPackChainId(key);
      key = chain ? ChainIdAsString(*chain) : QString();
    }
    const std::optional<int> recId = DLW->GetRecIdByKey(QStringLiteral("ruid"), key);
    if (!recId)
      throw EVymError(QStringLiteral("%1: запись с ruid = \"%2\" не найдена").arg(PageDesc->Title, key));
    EditRec(*recId, true);
  } catch (const std::exception& e) {
    // Every failure above, a missing record included, comes out under this one heading.
    throw EVymError(QStringLiteral("Невозможно добавить фото, ошибка: %1").arg(ExceptionText(e)));
  }
}

bool TBasePageEdFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    // Becomes true only when GridKeyDown has taken the key; in the other cases the base filter
    // still gets the event.
    bool handled = false;
    GuardedCall([&] {
      WithErrorContext(ClassName() + QStringLiteral(".GridKeyDown"),
                       [&] { handled = GridKeyDown(static_cast<QKeyEvent*>(event)); });
    });
    if (handled) return true;
  }
  return TBasePageFrame::eventFilter(watched, event);
}

bool TBasePageEdFrame::GridKeyDown(QKeyEvent* event) {
  // Return held with Ctrl, Shift or Alt is not taken and goes on to the base page.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    ActionEdit->Execute();
    return true;
  }
  return false;
}

void TBasePageEdFrame::GridDblClick(const QPoint& cell) {
  WithErrorContext(ClassName() + QStringLiteral(".GridDblClick"), [&] {
    // Row 0 is no record, see the shift by one in the constructor's connection.
    if (cell.y() > 0) ActionEdit->Execute();
  });
}

void TBasePageEdFrame::ShowPhoto(const QString&, const QString&) {
  // Both arguments are ignored: photos are looked at in the edit dialog of the current record.
  WithErrorContext(ClassName() + QStringLiteral(".ShowPhoto"), [&] { ActionEdit->Execute(); });
}

void TBasePageEdFrame::ActionSetupExecute() {
  WithErrorContext(ClassName() + QStringLiteral(".ActionSetupExecute"), [&] {
    // Pages hear of new settings only after OK; a cancelled dialog sends nothing.
    if (ShowSetup(TAdvSetupForm::staticMetaObject, SetupDoc.DocumentElement(), 0) == QDialog::Accepted)
      TopParentBroadcast(this, WM_SETUPCHANGED);
  });
}

QString TBasePageEdFrame::GetImportLastPath() {
  // Falls back to the program's folder twice: when nothing is stored, and below when the stored
  // folder no longer exists.
  QString path = NormalDir(GetNodeAsFileName(CommonSetup, QStringLiteral("//import-last-path"), ExePath()));
  if (!QDir(path).exists()) path = ExePath();
  return path;
}

void TBasePageEdFrame::SetImportLastPath(const QString& path) {
  // Takes a file's path and keeps its folder: "D:/in/a.xml" gives "D:/in". Both sides of the
  // comparison have passed through NormalDir, so a mere difference in spelling that it evens out
  // causes no write.
  const QString folder = NormalDir(QFileInfo(path).path());
  if (folder != GetImportLastPath())
    UpdateValueInStorage(CommonSetup, QStringLiteral("import-last-path"), folder);
}

// Also used for record ids, not only fields. The caller passes its own __LINE__, since the line in
// here would be the same for all. The dereference relies on RaiseAssertion not returning.
int TBasePageEdFrame::CheckFieldId(const std::optional<int>& id, int line) const {
  if (!id) RaiseAssertion(__FILE__, line, "field exists");
  return *id;
}
