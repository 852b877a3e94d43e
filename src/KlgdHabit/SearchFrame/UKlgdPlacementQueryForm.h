#pragma once
// Districts and streets of Kaliningrad: every district or street double-clicked (or taken with
// Enter) joins one list of chosen places. The choice travels as two comma lists of ids.

#include "datalayer/UDataLayerWrap.h"
#include "ui/UBaseModalForm.h"
#include "xml/UXmlDom.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

// The chosen districts and streets, each the comma text of their ids in the order chosen.
struct TKlgdArea {
  QString RgnIds;
  QString StreetIds;
  friend bool operator==(const TKlgdArea&, const TKlgdArea&) = default;
};

class TKlgdPlacementQueryForm : public TBaseModalForm {
  Q_OBJECT
 public:
  // The layers belong to the search frame: districts ("id", "name") and streets ("id", "name",
  // "rgn_id"). The new choice when the person pressed OK.
  static std::optional<TKlgdArea> Query(const TXmlNode& def, const TDataLayerWrap& rgnDLW,
                                        const TDataLayerWrap& streetDLW, const TKlgdArea& area);

  TKlgdPlacementQueryForm(const TXmlNode& def, const TDataLayerWrap& rgnDLW, const TDataLayerWrap& streetDLW,
                          QWidget* owner = nullptr);
  std::optional<TKlgdArea> Execute(const TKlgdArea& area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TStreet {
    int Id;
    QString Name;
  };

  void BuildControls();
  void ConnectControls();
  void Prepare(const TKlgdArea& area);
  void LoadChosen(const QString& ids, const TDataLayerWrap& layer, QStringList& chosen);
  void ShowRgnStreets();
  void AddPlace(QListWidget* list, QStringList& ids);
  void RemoveSelected();
  void SearchChange(QLineEdit* edit, QListWidget* list);
  bool FilterEvent(QObject* watched, QEvent* event);
  bool SearchKey(QLineEdit* edit, QListWidget* list, QKeyEvent* key);
  QLineEdit* ActiveSearchEdit() const;

  // Handlers of the controls; a key handler answers whether it took the key.
  void lbRgnClick();
  void lbRgnDblClick();
  bool lbRgnKeyDown(QKeyEvent* key);
  void lbStreetDblClick();
  bool lbStreetKeyDown(QKeyEvent* key);
  void lbStreetByRgnDblClick();
  bool lbStreetByRgnKeyDown(QKeyEvent* key);
  void lbSelectedDblClick();
  bool lbSelectedKeyDown(QKeyEvent* key);
  void SelectedClearButtonClick();
  void pcStreetChange(int index);
  void eSearchStreetChange();
  void eSearchStreetByRgnChange();
  void eSearchStreetEnter();
  bool eSearchStreetKeyDown(QKeyEvent* key);
  bool eSearchStreetByRgnKeyDown(QKeyEvent* key);
  bool FormKeyDown(QKeyEvent* key);
  bool FormKeyPress(QKeyEvent* key);

  TXmlNode Def;
  const TDataLayerWrap& RgnDLW;
  const TDataLayerWrap& StreetDLW;
  QStringList ChosenRgns;
  QStringList ChosenStreets;
  std::map<int, std::vector<TStreet>> StreetsByRgn;  // read once: the frame's street layer keeps its filter
  bool KeyFlag = false;

  QWidget* PanelTop = nullptr;
  QWidget* PanelRgn = nullptr;
  QListWidget* lbRgn = nullptr;
  QTabWidget* pcStreet = nullptr;
  QWidget* tsStreet = nullptr;
  QWidget* tsStreetByRgn = nullptr;
  QLineEdit* eSearchStreet = nullptr;
  QListWidget* lbStreet = nullptr;
  QLabel* PanelStreetByRgn = nullptr;
  QWidget* PanelSearchStreetByRgn = nullptr;
  QLineEdit* eSearchStreetByRgn = nullptr;
  QListWidget* lbStreetByRgn = nullptr;
  QSplitter* Splitter1 = nullptr;
  QListWidget* lbSelected = nullptr;
  QToolButton* SelectedClearButton = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
};
