#pragma once
// The base of every list page: result pages, the pages of the user's own adverts and the recycle
// bin. A page has a search tab and a result tab with the grid over its main layer, a detail panel,
// the user's memo, a status line and its own menu, merged into the host's while the page is active.
//
// The class is spread over files by concern: this one (construction, activation, menus, tabs),
// .Setup (settings and layout), .Banner (the HTML banners).

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymInterfaces.h"

#include "datalayer/IDataLayer.h"
#include "ui/UActions.h"
#include "ui/UMenuMerge.h"
#include "ui/UVantrelFrame.h"
#include "vantrel/UVantrelFactory.h"
#include "xml/UXmlDom.h"
#include "xml/UXslt.h"

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class TDataLayerGrid;
class TGoogleMapFrame;
struct TCellPaint;
class QKeyEvent;
#include <QCursor>
#include <optional>
class TDataLayerWrap;
class THtmlPopup;
class TLinkLabel;
class TLogComponent;
class TSpeedButton;
class TWebBrowser;
class TXMLDepot;

class TBasePageFrame : public TVantrelFrame,
                       public IXMLDefinable,
                       public IPageFrame,
                       public IPageFrameControl,
                       public IHabitTextHolder,
                       public IDataLayerEventReceiver {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IXMLDefinable, IPageFrame, IPageFrameControl, IPageRefresh,
                       IHabitTextHolder, IDataLayerEventReceiver)

 public:
  explicit TBasePageFrame(QWidget* owner);
  ~TBasePageFrame() override;

  // True when the price column's record has a price that is not precise (see NotPreciseSuffix).
  virtual bool IsPriceNotPrecise(int col, int row);

  // IXMLDefinable
  HRESULT Init(IUnknown* xmlDef) override;
  // IPageFrame
  void Activate(TPageDesc* pageDesc) override;
  void SetHost(IUnknown*) override {}
  void UpdateMenu(QMenuBar* mainMenu, bool active) override;
  void GetPageControl(IPageFrameControl** control) override;
  // IPageFrameControl; the data-bound ones are completed by the grid and detail units
  bool Refresh() override;
  bool GetSearchParams(QString& paramsXml, QString& caption) override;
  bool GetResultSearchParams(QString& paramsXml) override;
  void ApplySearchParams(const QString& searchParamsXml, const QString& caption,
                         const QString& pathParamsXml) override;
  int GetViewIndex() override { return ViewIndex; }
  void SetViewIndex(int index) override;
  void GetSortXml(QString& xml) override;
  void SetSortXml(const QString& xml) override;
  TPageDesc* GetPageDesc() override { return PageDesc; }
  void SetFocusOnGrid() override;
  int GetRecordIndex() override;
  void SetRecordIndex(int index) override;
  void ShowPaidNote(std::uint8_t kind, int x, const QString& folder) override;
  void GetHabitText(QString& text) override;
  bool GetRecordNote(IUnknown** node) override;
  void GetRecordText(bool withSection, bool withId, const QString& separator, QString& text) override;
  // IHabitTextHolder
  void SetHabitText(const QString& text) override;
  // IDataLayerEventReceiver: fetch events of the main layer
  void OnDataLayerEvent(std::uint8_t event) override;

  virtual QString GetPageKey(bool isIWant);
  virtual bool IsActivated();
  // Every change of tab, by mouse, key, host or code, passes the leaving step first.
  void SwitchToTab(int index);
  int GetActiveTabIndex() const;
  const TXmlNode& Definition() const { return XmlDef; }
  TDataLayerWrap* MainLayer() const { return DLW; }
  QString ClassName() const;
  // The error panels, also shown by the result and own-advert pages.
  void ShowGetDataError(bool visible, QWidget* sheet = nullptr);
  void ShowErrorAction(bool visible, const QString& text);
  void ShowGridInfo(bool visible, bool red, const QString& text);
  bool GridHasContent() const;
  TXmlNode CommonSetupNode() const { return CommonSetup; }
  TXmlNode PageSetupNode() const { return PageSetup; }
  bool IsDebugMode() const { return DebugMode; }
  // A failure of the data server: it goes to the get-data panel with its retry, never to a dialog.
  static bool IsGetDataError(const std::exception& e);

 protected:
  // Every handler of the page is entered through the page's guard: nothing gets out of it, a failure
  // of the data server shows the get-data panel, any other the error dialog.
  template <class F>
  bool PageCall(F&& f) noexcept {
    try {
      std::forward<F>(f)();
      return true;
    } catch (...) {
      ShowPageFailure();
      return false;
    }
  }
  // Wraps a handler for connect(): the signal's arguments are passed on when the handler takes them.
  template <class F>
  auto PageGuarded(F f) {
    return [this, f = std::move(f)](auto&&... args) mutable {
      PageCall([&] {
        if constexpr (std::is_invocable_v<F&, decltype(args)...>)
          f(std::forward<decltype(args)>(args)...);
        else
          f();
      });
    };
  }
  // Inside a catch: the get-data panel for a failure of the data server, the error dialog otherwise.
  void ShowPageFailure() noexcept;
  // Tells the host's tab of the parent page, when it has one, what to show beside its caption.
  void NotifyHostPageTab(bool flag, const QString& text);
  // IsPriceNotPrecise reads the price of a column's currency ("prc_usd" and so on) with this suffix: the
  // mark of a price that is not precise, or with none the price itself, when a missing price is the mark.
  QString NotPreciseSuffix = QStringLiteral("_np");
  void WndProc(TMessage& message) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Virtual operations of every page, with their base behaviour.
  virtual void ReadSetup(bool reread);
  virtual void SaveSetup();
  virtual int GetGridTop() { return 0; }
  virtual void UpdateLayout();
  virtual int GetGridHeight();
  virtual void SetGridHeight(int height);
  virtual bool UserMemoPanelAllowed() { return true; }
  virtual bool StatusBarAllowed() { return true; }
  virtual void LoadBottomBanner();
  virtual void LoadTabSearchBanner();
  virtual void AfterFormCreate() {}
  virtual void FinalizePage();
  virtual void MergeMenu(QMenuBar* mainMenu, bool merge);
  // Data layers
  // Before and after the page control's tab changes; a click on a tab runs both too.
  virtual void PageControlChanging();
  virtual void PageControlChange();
  void TabChanged(int index);
  virtual int GetPrcUnit() { return 0; }
  virtual void SetSearchAreaVisible(bool) {}
  virtual void UpdateGridTabCaption(bool, bool) {}
  virtual void SetBusy(bool busy);
  virtual bool WMLiteRefresh();
  virtual TXslProcessorPtr GetParams2LimProcessor() { return nullptr; }
  virtual void OpenDatabase(bool quiet);
  virtual QString CreateDataModule();
  virtual void BeforeOpenDL() {}
  virtual void AfterOpenDL();
  virtual void OpenDLError(const std::exception&) {}
  virtual bool IsOnlineDataLayer() { return false; }
  virtual void RetryFetch();
  virtual void RetryAction();
  virtual void RetryGetData();
  virtual void CancelFetch();
  void ApplyBaseFilter();
  virtual void SetGridActive(bool active, bool setSort);
  // Opens the main layer with its base filter and the page's layout, unless it is open.
  void EnsureDatabaseOpen();
  void SetDatalayerEventReceiver(IDataLayerEventReceiver* receiver);
  QString MainLayerName() const;

  // Grid
  virtual bool HasPhotoContent(const QString& content, int row);
  virtual bool IsGraySaleMark(int) { return false; }
  virtual QString GetCellLink(int col, int row);
  virtual void MarksChanged(bool) {}
  virtual void SetShowOnlyMarked(bool value);
  // Handlers of the form, by their components' names; a market page may override them.
  virtual void ViewMenuClick(QAction* sender);
  virtual void GridSort();
  virtual void cbSaleMarkChange();
  virtual bool cbSaleMarkKeyDown(QKeyEvent* event);
  virtual bool cbPhonesKeyDown(QWidget* control, QKeyEvent* event);
  virtual void ActionCopyToClipboardExecute();
  bool IsOfferStatusField(int col) const;
  bool IsSpecTariff1FromDLW(int recId) const;
  void SelectView(int index, bool store);
  void BuildViewMenus();
  void FillViewMenu(QMenu* item, bool withSetup);
  QString MakeGridViewXml(const TXmlNode& viewNode);
  // A change reported by the view-setup form; only the form this page opened is listened to.
  void WMViewSetupChanged(const TMessage& message);
  void ReportPageState();
  void SetDefaultSortXml();
  void HidePaidNote();
  bool HasSpecTariff() const { return SpecTariffFieldId != 0; }
  std::optional<int> GetSpecTariff(int recId) const;
  bool IsSpecTariff1FromGrid(int row) const;
  // Detail, record text, memo
  virtual TXmlNode GetCurrentRecordNode();
  virtual QString GetRecordFieldsText(const QString& separator);
  virtual bool HasUserMemo() { return true; }
  virtual void SaveUserMemo() {}
  virtual bool IpotekaLinkAllowed() { return false; }
  virtual void SetSaleMark(int recId, int index);
  // Opens the local-edit record of an advert for editing: its own when it has one, else a new
  // one under the advert's id.
  void EditLocalRecord(const QVariant& id);
  void GridRecordChanged();
  virtual void GridRecordChangedImmediate();
  // "Всего:", the record index and "Отмечено:" from the grid's content; the record count.
  int ShowRecordCounts();
  // The grid's cell painting; a market may bind its own that calls this first.
  void GridDrawCellText(int col, int row, TCellPaint& paint);
  std::optional<int> IsOfferStatusFieldAndGetContent(int col, int row) const;
  void FlushUserMemo();
  // The destructor of each class that stores the memo calls it first: the base's own destructor runs
  // when the overrides are gone, and a memo typed since the last save would be lost.
  void FlushUserMemoOnDestroy() noexcept;
  void SavePendingUserMemo();
  void UpdateMemoEnabled();
  void SetUserMemoText(const QString& text);
  void UpdateUserMemoFontColor();
  static QString MemoPlaceholder();
  // Commands the page hands on
  virtual QString GetIpotekaPageUrl() {
    return QStringLiteral("tolvar://vym5/iwant/msk/find-ipoteka/apart/");
  }
  virtual void ShowPhoto(const QString& photoList, const QString& link);
  // The host asks for the photos of the record named by the page description's PhotoRecordId.
  void WMShowPhotos();
  // A market may credit its data's provider in the note and open the provider's site instead.
  virtual void mmCommentLinkClick(const QString& link);
  void LabelIpotekaPageLinkLinkClick();
  void SetUseOutsideMap(bool value);
  void ActionToggleShowUserMemoExecute();
  // "show-user-memo" of the common settings, told to every page of the window.
  void SetShowUserMemo(bool value);
  virtual void OpenLink(const QString& url);
  // Map and settings (.Map, .SetupDialog)
  struct TMapParams {
    int AreaId = 0;
    int Rgn = 50000;
    QString Caption;
    QString StrId;
    QString BldAddr;
  };
  static TMapParams ParseMapParams(const TXmlNode& node);
  virtual void ShowOnMap();
  // The object on the outside map program, which the page asks once at a time.
  void ShowInMapProgram(const QString& caption, int number);
  virtual void ShowWebMap(const QString& strId, const QString& bldAddr);
  void HideShowMapButton();
  virtual void ActionShowMapExecute();
  void ActionSetupExecute();
  virtual void ViewSetup();
  // Print and export (.Print): Kind is the tag of the print menu's item, 0 print to 5 "mak".
  void Print(int kind);
  void ActionPrintExecute();
  void miExportToFileClick(QAction* item, Qt::KeyboardModifiers modifiers);
  virtual bool CanPrintWithHistory() { return true; }
  // The mortgage page opened for the current advert (.Links).
  virtual std::optional<double> GetIpotekaPrice(int recId);
  // The price of the grid's current advert (GetIpotekaPrice); none without a current record.
  std::optional<double> CurrentIpotekaPrice();
  // A currency field of the record to four decimals; none when it is empty.
  std::optional<double> CurrencyFieldValue(int recId, const QString& field);
  virtual bool GetIpotekaSearchParams(QString& paramsXml, QString& caption);
  bool OpenPageLink(const QString& url);

  virtual void GetDetailPar2DepXsl(QString& alias) = 0;
  virtual void GetDetailDep2ParXsl(QString& alias) = 0;

  void ShowTabSearchBanner(const QRect& rect);
  void ShowNextBottomBanner();
  void StepLog(const QString& method, const QString& step);

  // The form
  QFrame* PanelPath;
  QFrame* PanelHabit;
  TLinkLabel* LabelHabitText;
  QToolButton* ButtonClosePanelHabit;
  QFrame* BevelHabit;
  QTabWidget* PageControl;
  QWidget* tsSearch;
  QWidget* tsGrid;
  QFrame* PanelTabSearchBanner;
  TWebBrowser* WBTabSearchBanner;
  QFrame* PanelGetDataError;
  QLabel* LabelGetDataError;
  QPushButton* ButtonReplyGetData;
  QFrame* PanelTabGrid;
  QFrame* BevelPath;
  QSplitter* SplitterBottomPanel;
  TDataLayerGrid* Grid = nullptr;
  QFrame* PanelErrorAction;
  QLabel* ErrorActionLabel;
  QPushButton* ButtonReplyAction;
  QToolButton* ButtonClosePanelErrorAction;
  QFrame* BottomPanel;
  QFrame* StatusPanel;
  QComboBox* StatusComboBox;
  QFrame* PanelGridInfo;
  QFrame* PanelFetchError;
  QLabel* LabelFetchError;
  QPushButton* ButtonReplyFetch;
  QFrame* CommandPanel;
  QLabel* lbRecCount;
  QLabel* lbRecCountCaption;
  QLabel* lbRecIndex;
  QLabel* lbRecIndexCaption;
  QPushButton* btnPrint;
  TSpeedButton* PrintSpeedButton;
  QLabel* MarkedCountLabel;
  QCheckBox* FilteredCheckBox;
  QFrame* SalePanel;
  QComboBox* cbSaleMark;
  QFrame* DetailPanel;
  QFrame* DetailControlsPanel;
  QPushButton* ShowMapButton;
  TSpeedButton* ShowMapRxSpeedButton;
  QLineEdit* eAddr;
  QComboBox* cbPhones;
  QComboBox* eHistory;
  QLabel* HistLabel;
  TLinkLabel* mmComment;
  TLinkLabel* LabelIpotekaPageLink;
  QSplitter* SplitterUserMemoAndBannerPanel;
  QFrame* UserMemoAndBannerPanel;
  QPlainTextEdit* mmUserMemo;
  QFrame* WebPanel;
  TWebBrowser* WebBrowser;

  TXMLDepot* DetailDepot;
  TXMLDepot* EditDepot;
  TActionList* ActionList;
  TLogComponent* Log;
  QTimer* UserMemoSaveTimer;
  QMenu* FrameMenu;
  QAction* MenuItem7;
  QMenu* ViewMainMenuItem;
  QMenu* pmGrid;
  QMenu* pmPrint;
  // Hides and disables the print menu's item of the MAK export.
  void HideMakExportItem();
  QMenu* pmCopyToClipboard;
  QAction* miMarkRec;
  QAction* miToggleMarkAll;
  QAction* miMarkAll;
  QAction* miClearAllMarks;
  QAction* miInverseMarks;
  QAction* miShowOnlyMarked;
  QAction* miShowMap;
  QMenu* miViews;
  QAction* Separator1Clipboard;
  QAction* CopyIdToClipboard;
  QAction* Separator2Clipboard;

  TAction* ActionPrint;
  TAction* ActionMarkAll;
  TAction* ActionToggleMarkAll;
  TAction* ActionClearAllMarks;
  TAction* ActionMarkRec;
  TAction* ActionInverseMarks;
  TAction* ActionToggleShowOnlyMarked;
  TAction* ActionShowMap;
  TAction* ActionToggleShowUserMemo;
  TAction* ActionSetup;
  TAction* ActionCopyToClipboard;

  // Own state
  bool DebugMode = false;
  bool Destroying = false;  // the destructor runs: nothing is told any more
  TXmlNode XmlDef;
  TPageDesc* PageDesc = nullptr;
  TComPtr<IVymMainForm> Host;
  TXmlNode ViewsDef;
  TXmlNode ViewsNode;
  int ViewIndex = -1;
  TXmlDocument DetailXsl;
  TXmlDocument SetupDoc;
  TXmlNode CommonSetup;
  TXmlNode PageSetup;
  int PrintMethod = 0;
  bool HideIpoteka = false;
  bool UseOutsideMap = false;
  bool MenuMerged = false;
  QWidget* TargetSheet = nullptr;
  int PrevTabIndex = 0;
  bool TabChanging = false;
  bool SwitchingTab = false;
  bool ReadingSetup = false;
  bool SavingSetup = false;
  bool ApplyingSetup = false;
  bool InSplitterMove = false;
  bool SettingSort = false;  // the page or host sets the order: not the user's change
  QMetaObject::Connection GridSortConnection;
  QStringList BannerFiles;
  QString BannerFolder;
  int BannerIndex = 0;
  TXmlNode BannerIndexNode;
  TDataLayerWrap* DLW;
  TDataLayerWrap* dlwLocalEdit;
  int SpecTariffFieldId = 0;
  QString BaseParamsXml;
  QString BaseLimXml;
  bool BaseFilterPending = false;
  int FetchDepth = 0;
  bool CreatingDataModule = false;
  std::function<void()> OnRetryGetData;
  bool GridReadFailed = false;  // the get-data panel covered the result: the grid reads it again
  std::function<void()> OnRetryAction;
  TAction* FailedAction = nullptr;
  THtmlPopup* Popup = nullptr;
  int PaidNoteState = 0;
  bool PaidNoteSticky = false;
  int UnfilteredCount = 0;
  bool ShowingPhotos = false;
  int MemoRecId = -1;
  int UserMemoLimit = 10000;  // characters the memo box keeps
  QString MemoText;
  int MemoSelStart = 0;
  bool MemoTyped = false;
  QAction* OrderMenuItem = nullptr;
  QPointer<QWidget> CopyTarget;
  QString TabSearchBannerFile;
  TMenuMerge MenuMerger;

 private:
  void BuildForm();
  void BuildBottomPanel();
  // The grid's unit makes the grid and says which widget shows it.
  TDataLayerGrid* CreateGrid(QWidget* parent);
  QWidget* GridWidget() const;
  void BuildActions();
  void BuildMenus();
  void BuildSettingsDocument();
  void PanelHabitResize();
  void ClosePanelHabit();
  void SplitterMoved();
  void RelayoutNow();
  void WMSetupChanged();
  int BottomPanelHeight() const;
  void SetBottomPanelHeight(int height);
  int MemoPanelHeight() const;
  void SetMemoPanelHeight(int height);
  QLabel* PanelGridInfoCaption() const;
  void WireControls();
  void ActionListUpdate();
  void ActionSetShortcuts();
  QAction* PrintItem(int tag) const;
  void CopyControlText(QWidget* control);
  void CopyIdToClipboardClick();
  void ConnectGridSort();
  void CreatePopup();
  void PaidNoteTimer();
  void RunRecordChangedOnce();
  void WMFocusContent();
  int GridHeaderHeight() const;
  bool IsPhotoField(int col) const;
  std::optional<QString> IsPhotoFieldAndGetContent(int col, int row) const;
  QString ColumnLinkText(int col) const;
  QString GridGetCellHint(int col, int row);
  std::optional<QCursor> GridSetCursor(int col, int row);
  void GridMouseUp(int col, int row, Qt::MouseButton button);
  bool GridKeyDown(QKeyEvent* event);
  bool GridKeyPress(QKeyEvent* event);
  bool MemoShowsPlaceholder() const;
  void MemoChanged();
  void MemoEntered();
  bool MemoKeyDown(QKeyEvent* event);
  bool MemoKeyUp(QKeyEvent* event);
  void PassKeyToGrid(int key);
  QLabel* GridInfoCaption = nullptr;
  class QTabBar* PageTabBar = nullptr;
  void WireMapAndSetup();
  QWidget* MapSheet = nullptr;
  TGoogleMapFrame* MapFrame = nullptr;
  bool ShowingMap = false;
  void SetMapTabVisible(bool visible);
  void HideMapTab();
  void StopMapTab();
  bool IsMapTabActive() const;
  void CreatePhotoSetup(const TXmlNode& definition);
  void WirePrintCommands();
  QPointer<QWidget> LastTab;
};

// The mortgage search for an advert of Price US dollars (none: any sum) among the programmes of the
// credit kind Credit, and its caption, naming the kind as KindWithPrice or, without a price, Kind.
void IpotekaSearchParams(std::optional<double> price, const QString& credit, const QString& kindWithPrice,
                         const QString& kind, QString& paramsXml, QString& caption);
