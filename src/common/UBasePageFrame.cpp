/*
 * Builds a list page, brings it to life and takes it down again. The constructor makes the
 * controls, data layers and signal connections; Init then stores the definition, and Activate,
 * which needs it, loads the views, the detail stylesheet and the settings. From then on tab
 * changes run through a leaving and an arriving step that share TabChanging, SwitchingTab and
 * LastTab, while WndProc hands window messages to the page's handlers. The destructor ends in
 * FinalizePage, which saves the memo and the layout before the depots are closed.
 */
#include "UBasePageFrame.h"

#include "VymSetupView/libVymSetupView_TLB_Prepared.h"
#include "main/UVymGlobals.h"

#include "VymFrameLib/VymMessages.h"

#include "browser/UWebBrowser.h"
#include "com/UDomObject.h"
#include "datalayer/UDataLayerWrap.h"
#include "grid/UDataLayerGrid.h"
#include "log/ULog.h"
#include "ui/UGuard.h"
#include "ui/ULinkLabel.h"
#include "ui/USplashForm.h"
#include "ui/UXMLDepot.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelPtr.h"
#include "vantrel/UVantrelXml.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// The order matters: the form, actions and menus must exist before the Wire calls and the
// connections below use them.
TBasePageFrame::TBasePageFrame(QWidget* owner) : TVantrelFrame(owner) {
  setObjectName(QString::fromLatin1(metaObject()->className()));
  BuildForm();
  DetailDepot = new TXMLDepot(this);
  DetailDepot->setObjectName(QStringLiteral("DetailDepot"));
  EditDepot = new TXMLDepot(this);
  EditDepot->setObjectName(QStringLiteral("EditDepot"));
  Log = new TLogComponent(this);
  UserMemoSaveTimer = new QTimer(this);
  UserMemoSaveTimer->setObjectName(QStringLiteral("UserMemoSaveTimer"));
  // Ten seconds, single shot: starting the timer again restarts the wait, and after firing it
  // stays idle until the next start.
  UserMemoSaveTimer->setInterval(10000);
  UserMemoSaveTimer->setSingleShot(true);
  BuildActions();
  BuildMenus();
  WirePrintCommands();
  WireControls();
  DLW = new TDataLayerWrap(this, QStringLiteral("DLW"));
  dlwLocalEdit = new TDataLayerWrap(this, QStringLiteral("dlwLocalEdit"));
  DebugMode = GetCmdLineOption(QStringLiteral("-debug"));
  ViewIndex = -1;

  connect(PageControl, &QTabWidget::currentChanged, this,
          PageGuarded([this](int index) { TabChanged(index); }));
  // TabChanged compares against this, so it must hold the tab shown at the start.
  LastTab = PageControl->currentWidget();
  connect(ButtonClosePanelHabit, &QToolButton::clicked, this, PageGuarded([this] { ClosePanelHabit(); }));
  connect(ButtonClosePanelErrorAction, &QToolButton::clicked, PanelErrorAction, &QWidget::hide);
  connect(SplitterBottomPanel, &QSplitter::splitterMoved, this, PageGuarded([this] { SplitterMoved(); }));
  connect(SplitterUserMemoAndBannerPanel, &QSplitter::splitterMoved, this,
          PageGuarded([this] { SplitterMoved(); }));
  connect(Log, &TLogComponent::BeginJob, this, [this](int, const QString& text, int) {
    // While the data module is made its many lines would only flicker on the splash window.
    if (TSplashForm::IsActive() && !CreatingDataModule) TSplashForm::LogStr(text);
  });
  connect(Log, &TLogComponent::ProgressJob, this, [](int job, int position, const QString& info) {
    if (job == 252 && TSplashForm::IsActive()) TSplashForm::LogStr(info, position);
  });
  connect(Log, &TLogComponent::Message, this, [this](int, const QString& text) {
    // The newest message goes on top and the oldest fall off the end: with room for 10 visible
    // items, the eleventh message removes the first one.
    StatusComboBox->insertItem(0, text);
    while (StatusComboBox->count() > StatusComboBox->maxVisibleItems())
      StatusComboBox->removeItem(StatusComboBox->count() - 1);
    // Inserting above the current item moves the selection down with it; without this line the box
    // would go on showing the older message.
    StatusComboBox->setCurrentIndex(0);
  });
}

// The derived parts are already gone here, so the calls reach the base's FinalizePage and
// SaveSetup, not a subclass's overrides. The exception is caught because one leaving a destructor
// ends the program.
TBasePageFrame::~TBasePageFrame() {
  Destroying = true;
  try {
    FinalizePage();
  } catch (const std::exception& e) {
    LogException(e, QString::fromLatin1(metaObject()->className()) + QStringLiteral(".Destroy"));
  }
}

// The texts are built by the callers even when DebugMode is off; only the logging is skipped.
void TBasePageFrame::StepLog(const QString& method, const QString& step) {
  if (DebugMode)
    LogMsg(lmtInfo,
           QStringLiteral("%1.%2: %3").arg(QString::fromLatin1(metaObject()->className()), method, step));
}

// Must come before Activate, which refuses to run without XmlDef. ComGuard stands between the body
// and the HRESULT returned to the host.
HRESULT TBasePageFrame::Init(IUnknown* xmlDef) {
  return ComGuard([&] {
    const TXmlNode node = DomNodeOf(xmlDef);
    VYM_ASSERT_HOST(!node.IsNull(),
                    "Init wants the page's definition element as a DOM node object (MakeDomObject)");
    XmlDef = node;
  });
}

// Runs the steps in order of need: the page description and the definition first, then the views,
// the detail stylesheet and the settings, and last the hooks and banners that may use them. The
// numbered StepLog lines show in debug mode how far a failed activation got.
void TBasePageFrame::Activate(TPageDesc* pageDesc) {
  StepLog(QStringLiteral("Activate"), QStringLiteral("start"));
  VYM_ASSERT_HOST(pageDesc, "Activate wants the page's TPageDesc, which the host keeps while the page lives");
  VYM_ASSERT_HOST(!XmlDef.IsNull(),
                  "no definition given: the host calls IXMLDefinable::Init before Activate");
  PageDesc = pageDesc;
  // Leaves the description's pointer in the definition as an attribute. FinalizePage ends with
  // ForgetPtr for the same pointer.
  SavePtrToAttr(XmlDef, QStringLiteral("page-desc"), PageDesc);
  StepLog(QStringLiteral("FormCreate"), QStringLiteral("1"));
  VYM_ASSERT_HOST(
      XPathExists(XmlDef, QStringLiteral("views-def")),
      "the definition given to Init is no page definition: the host gives the element that the "
      "page element's <mount> stands for (MountableNodeOrDie(page, \".\")), not the page element");
  ViewsDef = MountableNodeOrDie(XmlDef, QStringLiteral("views-def"));
  StepLog(QStringLiteral("FormCreate"), QStringLiteral("2"));
  CreatePopup();
  HideIpoteka = NodeAsBoolean(XMLDefRootNode(), QStringLiteral("//hide-ipoteka"), false);
  Host = GetVymMainForm();
  VYM_ASSERT_HOST(Host,
                  "no main form answers IVymMainForm: the host registers its main window with "
                  "SetApplicationMainForm, and that window answers IVymMainForm through IInterfaceProvider");
  StepLog(QStringLiteral("FormCreate"), QStringLiteral("3"));
  ViewsNode = NodeOrDie(XmlDef, QStringLiteral("//views"));
  Log->SetActive(true);
  ActionSetShortcuts();
  StepLog(QStringLiteral("FormCreate"), QStringLiteral("4"));
  BuildViewMenus();
  // The view menus must be built by now. The false argument selects the view without storing the
  // choice.
  SelectView(CurrentViewIndex(ViewsNode), false);
  StepLog(QStringLiteral("FormCreate"), QStringLiteral("5"));
  QString alias;
  GetDetailPar2DepXsl(alias);
  // The alias is filled in by the subclass and looked up through the definition root, which is why
  // the failure below tells a missing root from a missing file entry.
  const std::optional<QString> detailFile = FindFileSpecByAlias(alias);
  VYM_ASSERT_HOST(
      detailFile.has_value(),
      XMLDefRootNode().IsNull()
          ? "no definition root set: the host calls SetXMLDefRootNode with the root element of its "
            "definition (vym.xml of the program folder) before it activates a page"
          : "the definition root names no file for the page's detail alias");
  DetailXsl = TXmlDocument::Load(*detailFile);
  if (XPathExists(XmlDef, QStringLiteral("//photo"))) CreatePhotoSetup(XmlDef);
  StepLog(QStringLiteral("FormCreate"), QStringLiteral("6"));
  BuildSettingsDocument();
  const bool copyId =
      NodeAsBoolean(XMLDefRootNode(), QStringLiteral("//copy-id-to-clipboard-enabled"), false);
  Separator1Clipboard->setVisible(copyId);
  CopyIdToClipboard->setVisible(copyId);
  Separator2Clipboard->setVisible(copyId);
  StepLog(QStringLiteral("FormCreate"), QStringLiteral("7"));
  // The hook for subclasses, empty in the base. CommonSetup and PageSetup are ready by the time it
  // runs.
  AfterFormCreate();
  mmComment->SetCaption(QString());
  BannerFiles.clear();
  BannerFolder.clear();
  ConnectGridSort();
  LoadTabSearchBanner();
  RunRecordChangedOnce();
  StepLog(QStringLiteral("Activate"), QStringLiteral("finish"));
}

// Called by Activate and again on each settings change from elsewhere, so it always starts from
// XmlDef.
void TBasePageFrame::BuildSettingsDocument() {
  // "%PageName%" in the main settings node names the page's own settings file; what it mounts is
  // expanded, so that each settings node writes back to the file it came from.
  const TXmlNode mainNode = NodeOrDie(XmlDef, QStringLiteral("//setup/main"));
  // The placeholder is replaced in a copy of the text; XmlDef keeps "%PageName%" for the next
  // rebuild.
  QString mainText = mainNode.Xml();
  mainText.replace(QStringLiteral("%PageName%"), GetPageKey(true), Qt::CaseInsensitive);
  // A document parsed from text has no file of its own, so the node's source file is passed on.
  TXmlDocument mainDoc = TXmlDocument::Parse(mainText, mainNode.SourceFile());
  mainDoc.DocumentElement().SetSourceFile(mainNode.SourceFile());
  const TXmlNode mounted = MountableNodeOrDie(mainDoc.DocumentElement(), QStringLiteral("."));
  SetupDoc = mounted.OwnerDocument();
  TXmlNode root = ExpandMountableNodes(SetupDoc.DocumentElement());
  // The other children of "setup" join the expanded root; "main" is left out because the root was
  // made from it.
  for (const TXmlNode& element : NodeOrDie(XmlDef, QStringLiteral("//setup")).ChildElements())
    if (element.Name() != QLatin1String("main")) root.AppendChild(element);
  root.SetAttr(QStringLiteral("base-path"), ExePath());
  // Both nodes belong to SetupDoc, which has just been replaced, so they are looked up anew. A
  // node kept from before the call refers to the old document.
  CommonSetup = NodeOrDie(root, QStringLiteral("//common-setup"));
  PageSetup = NodeOrDie(root, QStringLiteral("//page-setup"));
}

QString TBasePageFrame::GetPageKey(bool isIWant) {
  return MakeFrameKey(this, PageDesc, isIWant);
}

void TBasePageFrame::UpdateMenu(QMenuBar* mainMenu, bool active) {
  // A repeated call with the same state does nothing, so the menu is neither merged nor unmerged
  // twice.
  if (active == MenuMerged) return;
  try {
    MergeMenu(mainMenu, active);
    if (!active) HidePaidNote();
    // Set last: if merging throws, the state stays as it was and the host's next call tries again.
    MenuMerged = active;
  } catch (const std::exception& e) {
    throw EVymError(QStringLiteral("TBasePageFrame.UpdateMenu: ") + ExceptionText(e),
                    ExceptionHelpContext(e));
  }
}

void TBasePageFrame::MergeMenu(QMenuBar* mainMenu, bool merge) {
  // The page's two items go to positions 1 and 3; the host's own, then at 2 and 4, are hidden.
  if (merge)
    MenuMerger.Merge(FrameMenu, mainMenu, {1, 3}, {2, 4});
  else
    MenuMerger.Unmerge();
}

void TBasePageFrame::GetPageControl(IPageFrameControl** control) {
  VYM_ASSERT(control);
  *control = static_cast<IPageFrameControl*>(this);
}

// Any link of the chain may be missing, and a context may not answer IHostPageTab; then nothing is
// told.
void TBasePageFrame::NotifyHostPageTab(bool flag, const QString& text) {
  if (!PageDesc || !PageDesc->Parent || !PageDesc->Parent->Context) return;
  if (auto hostTab = ComQuery<IHostPageTab>(PageDesc->Parent->Context)) hostTab->SetPaidCount(flag, text);
}

bool TBasePageFrame::IsActivated() {
  if (!isVisible()) return false;
  auto* parentFrame = qobject_cast<QFrame*>(parentWidget());
  return !parentFrame || parentFrame->isVisible();
}

int TBasePageFrame::GetActiveTabIndex() const {
  return PageControl->currentIndex();
}

// Runs the leaving step, the change and the arriving step as one. A call made during a switch is
// ignored, as is one for the tab already shown.
void TBasePageFrame::SwitchToTab(int index) {
  if (SwitchingTab || index == PageControl->currentIndex()) return;
  SwitchingTab = true;
  try {
    // Must run while the old tab is still current, because it takes PrevTabIndex from it.
    PageControlChanging();
    {
      // Blocks currentChanged; otherwise TabChanged would run PageControlChange once more.
      const QSignalBlocker block(PageControl);
      PageControl->setCurrentIndex(index);
    }
    PageControlChange();
  } catch (...) {
    // Without this reset a failed step would leave SwitchToTab refusing any later change.
    SwitchingTab = false;
    throw;
  }
  SwitchingTab = false;
}

// A click from tab 0 to tab 1 arrives here with index 1 and LastTab still on tab 0: the control is
// put back to 0 silently, then SwitchToTab(1) runs both steps. If LastTab has been removed from
// the control there is nothing to go back to, and only the arriving step runs.
void TBasePageFrame::TabChanged(int index) {
  // A key, the host or other code changed the tab past the page's steps: the page goes back to the
  // tab it showed and comes again through them, the leaving step first, as a click does.
  if (!SwitchingTab && LastTab && PageControl->indexOf(LastTab) >= 0 && PageControl->widget(index) &&
      PageControl->widget(index) != LastTab) {
    {
      const QSignalBlocker block(PageControl);
      PageControl->setCurrentWidget(LastTab);
    }
    SwitchToTab(index);
    return;
  }
  PageControlChange();
}

void TBasePageFrame::PageControlChanging() {
  TabChanging = true;
  TargetSheet = PageControl->currentWidget() == tsSearch ? tsGrid : tsSearch;
  PrevTabIndex = PageControl->currentIndex();
  StopMapTab();
}

void TBasePageFrame::PageControlChange() {
  // A click on a tab changes it before we hear of it: the changing step runs then too.
  if (!TabChanging) {
    // Without a leaving step the target is the tab now shown and the previous one comes from
    // LastTab; PrevTabIndex is -1 when that tab is gone.
    TargetSheet = PageControl->currentWidget();
    PrevTabIndex = PageControl->indexOf(LastTab);
  }
  if (IsMapTabActive()) ShowOnMap();
  HidePaidNote();
  TabChanging = false;
  // Updated last, since the code above still needs the tab that was left.
  LastTab = PageControl->currentWidget();
}

void TBasePageFrame::ClosePanelHabit() {
  PanelHabit->hide();
  BevelHabit->hide();
  BevelPath->hide();
}

// The event receiver is detached first, so that fetch events of the main layer no longer reach a
// page that is closing.
void TBasePageFrame::FinalizePage() {
  SetDatalayerEventReceiver(nullptr);
  FlushUserMemo();
  try {
    // A page destroyed before Activate built its settings has nothing to save and nowhere to save
    // it.
    if (SetupDoc.IsNull() == false && CommonSetup) SaveSetup();
  } catch (const std::exception&) {
    // A page that cannot store its layout still closes.
  }
  DetailDepot->SetActive(false);
  EditDepot->SetActive(false);
  BannerFiles.clear();
  if (PageDesc) ForgetPtr(PageDesc);
}

// The page's own messages end here, except WM_VIEWSETUPCHANGED, which the base frame handles first
// and the page after it. Errors of that second step get the class name as a prefix.
void TBasePageFrame::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_SETUPCHANGED:
      WMSetupChanged();
      return;
    case WM_RELAYOUT:
      RelayoutNow();
      return;
    case WM_FOCUSCONTENT:
      WMFocusContent();
      return;
    case WM_LITEREFRESH:
      WMLiteRefresh();
      return;
    case WM_SHOWPHOTOS:
      WMShowPhotos();
      return;
    case WM_VIEWSETUPCHANGED:
      TVantrelFrame::WndProc(message);
      try {
        WMViewSetupChanged(message);
      } catch (const std::exception& e) {
        throw EVymError(QString::fromLatin1(metaObject()->className()) + QStringLiteral(".WndProc: ") +
                        ExceptionText(e));
      }
      return;
    default:
      TVantrelFrame::WndProc(message);
  }
}
