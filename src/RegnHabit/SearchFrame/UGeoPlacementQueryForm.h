#pragma once
// "Выбор местоположения" of the regional search pages: any number of places, each an okrug, region,
// area, place or street, picked from the on-demand geography dictionary. It takes the page's current
// choice as a placement-list node and gives back a new one.

#include "VymFrameLib/TPageDesc.h"
#include "common/IGeoDic.h"
#include "ui/UBaseModalForm.h"
#include "xml/UXmlDom.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TGeoPlacementQueryForm : public TBaseModalForm, public IDataLayerEventReceiver {
  Q_OBJECT
 public:
  enum { kTreePage = 0, kRegionalCentresPage = 1 };

  // GeoDicsNode is the page definition's "//geo-dics": the dictionary's definition, its settings, and
  // the page description in "page-desc". True when the person confirmed: PlacementList is then the
  // new placement-list node.
  static bool Query(const TXmlNode& geoDicsNode, TXmlNode& placementList, bool showStreets);

  TGeoPlacementQueryForm(const TXmlNode& geoDicsNode, bool showStreets, QWidget* owner = nullptr);
  ~TGeoPlacementQueryForm() override;

  // Runs the dialog over the given list; the new list when the person confirmed.
  std::optional<TXmlNode> Execute(const TXmlNode& placementList);
  // The deferred load has run.
  bool Loaded() const { return IsLoaded; }
  int BusyDepth() const { return BusyCount; }

  // IDataLayerEventReceiver: 0 a request begins, 1 it ends, 4 a fetch failed.
  void OnDataLayerEvent(std::uint8_t event) override;
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  // The form lives as long as its Query; the dictionary holds it without a reference.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

  void WndProc(TMessage& message) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FilterEvent(QObject* watched, QEvent* event);
  // Layout (UGeoPlacementQueryForm.cpp).
  void BuildControls();
  void ConnectControls();

  // Loading (UGeoPlacementQueryForm.Load.cpp).
  void DeferredLoad();
  TGeoDataType GetDataType() const;
  QString RootFilter() const;
  void LoadChildren(QTreeWidgetItem* node, const TGeoPlacement* placement);
  void AddLoadedItem(QTreeWidgetItem* node, const TGeoPlacement& placement, const TGeoItem& item,
                     bool streets);
  void LoadRegionalCentres();
  void LoadActivePage(int takenFrom = -1);
  void SelectPlacementInView(const TGeoPlacement& placement);
  void ClearTree();
  void WMGeoPlacementQueryForm();
  void TVExpanded(QTreeWidgetItem* node);
  void TVChange(QTreeWidgetItem* node);
  void PlaceListPressed(QListWidgetItem* item);
  void PageChange(int index);
  void OnlyWithDataChange(bool checked);
  void RetryClick();
  void ShowInfoPanel(bool error);
  void PlaceInfoPanel();

  // The chosen list (UGeoPlacementQueryForm.Chosen.cpp).
  TGeoPlacement* NewPlacement(const TGeoPlacement& placement);
  void AddChosen(const TGeoPlacement& placement, const QString& caption);
  void AddCurrentOf(QWidget* chooser);
  void RemoveChosen(int row, bool showNext);
  void ShowChosen(QListWidgetItem* item);
  void ClearChosen();
  void UpdateLocationLabel();
  std::optional<TGeoPlacement> CurrentPlacementOf(int page) const;
  void OkClick();

  // Keys (UGeoPlacementQueryForm.Keys.cpp).
  bool TreeKey(QKeyEvent* key);
  bool ListKey(QListWidget* list, QLineEdit* edit, QKeyEvent* key);
  bool SelectedKey(QKeyEvent* key);
  bool SearchKey(QLineEdit* edit, QListWidget* list, QKeyEvent* key);
  void SearchChange(QLineEdit* edit, QListWidget* list);

  TXmlNode GeoDicsNode;
  TPageDesc* PageDesc = nullptr;
  TComPtr<IGeoDic> Dic;
  bool ShowStreets;
  std::vector<std::unique_ptr<TGeoPlacement>> PlacementObjects;
  bool OnlyWithData = false;
  bool TreeStale = true;
  bool RegionalCentresStale = true;
  QPointer<QWidget> LastChooser;
  int BusyCount = 0;
  bool ErrorShown = false;
  QPointer<QWidget> FocusBeforeBusy;
  QPointer<QWidget> InfoHost;  // what the information panel covers
  TXmlNode InputList;
  TXmlNode Result;
  const TGeoPlacement* CurrentLoad = nullptr;
  QTreeWidgetItem* PendingStreetNode = nullptr;
  bool Foreign = false;
  bool Searching = false;
  bool DeferredPosted = false;
  bool IsLoaded = false;
  TGeoDataType DataType = gdtHabitApart;

  QLabel* LocationLabel = nullptr;
  QSplitter* Splitter = nullptr;
  QTabWidget* PageControl = nullptr;
  QTreeWidget* TV = nullptr;
  QLineEdit* eSearchPlace = nullptr;
  QListWidget* lbPlace = nullptr;
  QGroupBox* gbStreet = nullptr;
  QLineEdit* eSearchStreet = nullptr;
  QListWidget* lbStreet = nullptr;
  QListWidget* lbSelected = nullptr;
  QToolButton* SelectedClearButton = nullptr;
  QCheckBox* cbOnlyWithData = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QFrame* InfoPanel = nullptr;
  QFrame* ErrorPanel = nullptr;
  QPushButton* RetryButton = nullptr;
};
