#pragma once
// The page of the user's own adverts of one market: the live records of one table of the user's base,
// with commands to add, edit, archive and mark them, and the edit dialog on any record. Every change
// goes straight into the table and is told to the other pages (the my-base page recounts).
//
// Spread over files by concern: this one (construction, actions, activation, messages), .Records
// (archive, sale state, publication mark, memo, test record), .Marks (marks kept across instances,
// row highlighting), .Edit (the edit dialog).

// The dialog's header needs the frame's whole class.
#include "AdvEd/common/UBaseEditFrame.h"
// clang-format off
#include "AdvEd/common/UAdvEditForm.h"
// clang-format on
#include "common/UBasePageFrame.h"

class QTimer;
class TBaseEditFrame;
class TSpeedButton;

class TBasePageEdFrame : public TBasePageFrame, public IAdvEditPage {
  Q_OBJECT
 public:
  explicit TBasePageEdFrame(QWidget* owner);
  ~TBasePageEdFrame() override;

  void Activate(TPageDesc* pageDesc) override;
  void UpdateMenu(QMenuBar* mainMenu, bool active) override;

  // Opens the edit dialog on a record (-2: a new one); true when the dialog ended with OK.
  bool EditRec(int recId, bool addPhoto);
  void DeleteRecToArchive(int recId);
  // Sets or clears bit 0 of the record's "mark_for_publication".
  void MarkForPublication(int recId, bool mark);
  // "act_id" of the current record.
  void SetAct(int value);
  // IAdvEditPage
  QWidget* PageWidget() override;
  TBaseEditFrame* CreateEditorFor(int recId) override;
  void NotifyBaseChanged() override;
  void MarkBaseModified();
  void BroadcastPublicationPage(int kind);
  void SaveMarks();
  void ApplyMarks();
  void RestoreMark();
  void SetListLimit();
  // True for an advert whose data are incomplete: its row is drawn red.
  bool CheckFieldsValues(int recId);
  QString GetImportLastPath();
  void SetImportLastPath(const QString& path);
  void RunPendingAction();
  // Ctrl+Delete: every record marked "продана" goes to the archive.
  void ActionDeleteAllSoldExecute();
  void ActionDeleteExecute();
  bool IsRefreshPending() const { return RefreshPending; }
  // The marks document that goes from one instance of the class to the next.
  const TXmlDocument& MarksDocument() const { return MarksDoc; }
  TDataLayerWrap* BrokerLayer() const { return dlwBroker; }

  static constexpr QRgb kIncompleteSelected = 0xA60000;  // as a colour value $0000A6: dark red
  static constexpr QRgb kIncomplete = 0xFFC3CE;          // $CEC3FF: light pink

  QFrame* PanelModify;
  QPushButton* ButtonAdd;
  QPushButton* Button1;
  QPushButton* ButtonDelete;
  TSpeedButton* ButtonImport;
  QFrame* Panel3;
  TSpeedButton* ButtonPublicate;
  QLabel* SynchronizedLabel;
  QTimer* SynchronizedTimer;
  TDataLayerWrap* dlwBroker;
  QMenu* pmImport;
  QMenu* pmPublication;

  TAction* ActionAdd;
  TAction* ActionEdit;
  TAction* ActionDelete;
  TAction* ActionDeleteAllSold;
  TAction* ActionAct1;
  TAction* ActionAct2;
  TAction* ActionAct3;
  TAction* ActionImportMak;
  TAction* ActionImportRealto;
  TAction* ActionImport;
  TAction* ActionFreePublicationPage;
  TAction* ActionPaidPublicationPage;
  TAction* DevActionAddTestRecord;

 protected:
  // Virtual operations of the own-adverts pages.
  virtual void InitFieldIds();
  // The edit frame for the record (-2: a new one); a market page answers true.
  virtual bool CreateEditFrame(int recId, TBaseEditFrame*& frame) = 0;
  virtual void AddTestRecord();
  // Only the Moscow flat pages export their adverts in the MAK format.
  virtual bool ExportsMak() const { return false; }
  virtual void InitCheckFieldId();
  virtual void InitPrcFieldId();
  virtual bool HasPrice(int recId);
  // The imports' commands: a page that shows the MAK command imports through its definition's
  // "mak-import"; the REALTO import is the commercial page's own.
  virtual void ActionImportMakExecute();  // UBasePageEdFrame.Import.cpp
  virtual void ActionImportRealtoExecute() {}

  // Overrides of the base page.
  void WndProc(TMessage& message) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool CanPrintWithHistory() override { return false; }
  bool WMLiteRefresh() override;
  TXslProcessorPtr GetParams2LimProcessor() override;
  QString CreateDataModule() override;
  void BeforeOpenDL() override {}
  void ShowPhoto(const QString& photoList, const QString& link) override;
  void SaveUserMemo() override;
  void AfterFormCreate() override;
  void AfterOpenDL() override;
  void OpenDLError(const std::exception& e) override;
  void GetDetailPar2DepXsl(QString& alias) override { alias = QStringLiteral("AdvDetailPar2Dep.xsl"); }
  void GetDetailDep2ParXsl(QString& alias) override { alias = QStringLiteral("AdvDetailDep2Par.xsl"); }
  bool IsGraySaleMark(int index) override;
  void SetSaleMark(int recId, int value) override;
  void ShowWebMap(const QString& strId, const QString& bldAddr) override;
  void cbSaleMarkChange() override {}
  // The import button only opens its menu.
  void ActionImportExecute() {}
  void MarksChanged(bool fromGrid) override;

  void GridDrawCellText(int col, int row, TCellPaint& paint);
  bool GridKeyDown(QKeyEvent* event);
  void GridDblClick(const QPoint& pos);
  void GridToggleMark(int recId);
  void GridAllMark();
  void OwnActionListUpdate();
  void ActionSetupExecute();
  void ActionAddTestRecordExecute();
  // Runs a command; on a page over an online layer a failure shows the error-action panel instead.
  void RunOrShowError(const std::function<void()>& command);
  void ArchiveAll(const std::vector<int>& ids);
  bool HasRecords() const;
  // The field id, which must exist: an assertion with the caller's line otherwise.
  int CheckFieldId(const std::optional<int>& id, int line) const;

  // The record that the open edit dialog holds: the page's own commands leave it to the dialog.
  bool HeldByEditor(int recId) const;

  TXmlDocument MarksDoc;
  bool Editing = false;
  QPointer<TAdvEditForm> OpenEditForm;
  TXslProcessorPtr Params2LimProcessor;
  bool Sending = false;
  bool RefreshPending = false;
  int MarkForPublicationFieldId = 0;
  int AreaIdFieldId = 0, AptpIdFieldId = 0, BldhtFieldId = 0, BldflrFieldId = 0, RgnIdFieldId = 0,
      PrcFieldId = 0, SqtlFieldId = 0, SqlfFieldId = 0, TlrmqtFieldId = 0, SlrmqtFieldId = 0,
      PhonesFieldId = 0, GeoPlaceIdFieldId = 0;
  // The market class's name: the destructor no longer sees it.
  QString OwnClassName;

 private:
  void BuildOwnForm();
  void BuildOwnActions();
  void WMAddRecord();
  void WMEditRecord(int recId);
  void WMBaseChanged();
  void WMClearMarks();
  void WMOpenRecord();
  void WMDepotChanged();
};
