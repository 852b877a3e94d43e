#pragma once
// Moscow new buildings: the grid lists residential complexes, and under it the apartments page shows
// the flats on sale in them, all of the search or only those of the complexes the person marked.
// The apartments page is a complete result page of its own that this page creates, names, defines
// and drives: every activation, definition, filter, refresh and retry reaches it through here,
// this page first.

#include "common/UBaseHabitFrame.h"

#include <QPointer>

class QLabel;
class QTabBar;
class QTimer;
class QSplitter;
class TMskNovaApartFrame;

class TMskNovaFrame : public TBaseHabitFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskNovaFrame(QWidget* owner);
  ~TMskNovaFrame() override;

  // The apartments page is named after this one: Name + "ApartFrame".
  void SetName(const QString& name) { setObjectName(name); }

  HRESULT Init(IUnknown* xmlDef) override;
  void Activate(TPageDesc* pageDesc) override;
  bool GetRecordNote(IUnknown** node) override;
  bool IsOnlineDataLayer() override { return true; }

  TMskNovaApartFrame* Apartments() const { return ApartFrame; }
  QTabBar* ApartTabs() const { return TabControlApart; }

  // The handlers of the form, by their components' names.
  void GridDblClick();
  void ToggleMarkTimerTimer();
  void TabControlApartChange();
  void TabControlApartChanging();
  void SelectApartTab(int index);
  void LabelComplainClick();

 protected:
  void UpdateGridTabCaption(bool searching, bool error) override;
  bool WMLiteRefresh() override;
  int GetGridHeight() override;
  void SetGridHeight(int height) override;
  bool UserMemoPanelAllowed() override { return false; }
  void SetGridActive(bool active, bool setSort) override;
  bool HasPhotoContent(const QString& content, int row) override;
  bool HasUserMemo() override { return false; }
  void AfterOpenDL() override;
  void MarksChanged(bool byGrid) override;
  void MergeMenu(QMenuBar* mainMenu, bool merge) override;
  void RetryFetch() override;
  void RetryGetData() override;
  void CancelFetch() override;
  void ApplyParamsNode(const TXmlNode& params) override;
  void ActivateTabGridImpl(QObject* sender) override;
  void UpdateResultInfo() override;
  void CalcAvgPrc() override {}
  void InitFieldIds() override {}
  int GetDefaultDeepDays() override { return 2; }
  void SetStatisticsPending(bool value) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateApartFrame();
  void ApartGridRecordChanged();
  void UpdateApartTabs();
  void ShowMarkedApartments();
  void ShowAllApartments();
  void LayoutComplain();
  void ApplyGridHeight();

  TMskNovaApartFrame* ApartFrame = nullptr;
  QFrame* PanelAddr;
  QLabel* LabelComplain;
  QSplitter* SplitterApart;
  QFrame* PanelApart;
  QTabBar* TabControlApart;
  QTimer* ToggleMarkTimer;
  int IdFieldId = 0;
  int BldCommentFieldId = -1;
  int PendingGridHeight = 0;
  int ApartTab = 0;  // the apartments tab whose content is shown
  // The apartments grid's show-only-marked state, kept for each apartments tab.
  bool ShowOnlyMarkedByTab[2] = {false, false};
  // The apartments page's view menu while it stands in the host's menu bar.
  QPointer<QAction> MergedApartItem;
  QPointer<QMenuBar> MergedBar;
};
