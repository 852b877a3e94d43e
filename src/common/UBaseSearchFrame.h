#pragma once
// Base of every market's search-condition frame. The frame shows one order (the "params" XML of a
// search) in its controls through its control binder: the definition names two stylesheets,
// "Par2Dep" turning the order into the binder's document and "Dep2Par" turning it back. The base adds
// what all markets share: the price range and its currency, the search depth, the note of marked
// records, the min/max boxes with their arrows and input filters, and the announcement of every
// change to the search tab (WM_DEPOTCHANGED to the grandparent).

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymInterfaces.h"

#include "ui/UVantrelFrame.h"
#include "xml/UXmlDom.h"
#include "xml/UXslt.h"

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;
class TCheckListBox;
class TComboEdit;
class TUpDown;
class TXMLDepot;

// "день", "дня" or "дней" after a number of days.
QString DaysWord(int days);

struct TPriceUnit {
  QString ShortCaption;
  QString LongCaption;
  QString Code;
};
// Index: the price unit of an order (0 rouble, 1 dollar, 2 euro).
const TPriceUnit& PriceUnit(std::uint8_t unit);

class TBaseSearchFrame : public TVantrelFrame, public IXMLDefinable, public IParamDepot, public IPageRefresh {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TVantrelFrame, IXMLDefinable, IParamDepot, IPageRefresh)

 public:
  Q_INVOKABLE explicit TBaseSearchFrame(QWidget* owner);
  ~TBaseSearchFrame() override;

  // IXMLDefinable
  HRESULT Init(IUnknown* xmlDef) override;
  // IParamDepot
  HRESULT SetParams(const QString& xml) override;
  HRESULT GetParams(IUnknown** params) override;
  // IPageRefresh: reloads the frame's own order without announcing it.
  bool Refresh() override;

  // Markets extend these; the interface methods above call them.
  virtual void ShowParams(const QString& xml);
  // A document whose root is "params", with the price attributes.
  virtual TXmlDocument CurrentParams();
  virtual QString GetPriceCaption(std::uint8_t unit);
  virtual bool PricesInThousands() { return false; }
  virtual void UpdateState();

  // Sends WM_DEPOTCHANGED to the grandparent (the search tab) and answers its result.
  std::intptr_t NotifyParamsChanged(bool immediate);
  // UpdateState, unless an update is running already.
  void UpdateStateGuarded();

  void WndProc(TMessage& message) override;

  std::uint8_t PriceUnitIndex() const { return PrcUnit; }
  const QDateTime& OldestUpdate() const { return MinUpdt; }
  const QDateTime& NewestUpdate() const { return MaxUpdt; }

  // The handlers the forms bind, public so that markets and tests reach them.
  void SearchDeepComboEditButtonClick();
  void SearchDeepClick(QAction* item);
  void LabelPrcClick();
  void pmPrcUnitPopup();
  void pmPrcUnitClick(QAction* item);
  void UpDownClick(TUpDown* upDown, bool up);
  void cbMinMaxDblClick(QComboBox* combo);
  void EditorChange(QComboBox* combo);
  void IntEditorChange(QComboBox* combo);
  void phonesDblClick();
  void PageControlChange();

  // Node replaces the binder's "placement" element.
  virtual void SetPlacement(const TXmlNode& node);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

  // A min/max box that takes decimal values, or whole ones: filters its keys, checks its text,
  // steps with its arrows and answers a double click.
  void BindDecimalEditor(QComboBox* combo);
  void BindIntEditor(QComboBox* combo);
  // The other box of a "_min"/"_max" pair, or null.
  QComboBox* PartnerCombo(const QComboBox* combo) const;
  // The up-down named after the box, or null.
  TUpDown* UpDownOf(const QComboBox* combo) const;
  // The binder's "placement" element, where the frames with a placement button keep the place;
  // raises when the document has none.
  TXmlNode PlacementNode() const;
  // That element replaced by Node, and the controls brought up to date.
  void ReplacePlacement(const TXmlNode& node);
  // The place picked in the outside placement-query form of the definition ("//placement-query-form",
  // or the page area's own) goes in through SetPlacement and is announced; nothing on cancel. With
  // AreaFormOptional a page area without a form of its own takes the common one.
  void QueryPlacementForm(bool areaFormOptional = false);
  // True when one of the paths holds a value in the binder's document.
  bool AnyDepotValue(std::initializer_list<const char*> paths) const;
  // A place button is bold while a place is chosen.
  static void SetButtonBold(QWidget* button, bool bold);
  // A metro station, street or suburb is chosen; with WithArea, on a page of both city and region,
  // an area too.
  bool MoscowPlaceChosen(bool withArea) const;

  // How AddRangeRow makes its boxes.
  struct TRangeRow {
    QStringList Items;
    int UpDownMax = 100;
    bool Decimal = false;
    int Increment = 1;
    int MaxLength = 8;
    // The Tag of the "_min" box, the "_max" box has the next; none when 0.
    int Tag = 0;
    // The hint that a double click clears or copies the value.
    bool ClickHint = false;
    // The arrows are made after binding, so the base does not step them: the frame does.
    bool OwnArrows = false;
  };
  // The "_min" and the "_max" box.
  using TRangeBoxes = std::pair<QComboBox*, QComboBox*>;
  // A row of RangesLayout: Label, the box Name + "_min" and its arrows (the box's name +
  // "_UpDown"), the box Name + "_max" and its arrows; Label is the buddy of the "_min" box.
  TRangeBoxes AddRangeRow(QLabel* label, const QString& name, const TRangeRow& row);
  // The same under a new label "Label_" + Name.
  TRangeBoxes AddRangeRow(const QString& caption, const QString& name, const TRangeRow& row);
  // Hides every control of the range row that holds Control but those standing over more rows; a
  // control outside the rows is hidden alone.
  void HideRow(QWidget* control);

  template <class T>
  static T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
  }
  // The items of a box: the numbers from From to To by Step, or the numbers given.
  static QStringList Steps(int from, int to, int step);
  static QStringList Numbers(std::initializer_list<int> values);

  TXmlNode XmlDef;
  TPageDesc* PageDesc = nullptr;
  bool OldGui = false;
  bool Updating = false;
  // The rows of the form, top to bottom; markets insert their own.
  QVBoxLayout* FormLayout = nullptr;
  // The min/max rows: heads in row 0, the price in row 1; markets add rows of label, box, arrows,
  // box, arrows.
  QGridLayout* RangesLayout = nullptr;

  QLabel* LabelPrc = nullptr;
  QComboBox* prc_min = nullptr;
  QComboBox* prc_max = nullptr;
  TUpDown* prc_min_UpDown = nullptr;
  TUpDown* prc_max_UpDown = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QDateEdit* deep = nullptr;
  TComboEdit* SearchDeepComboEdit = nullptr;
  QMenu* SearchDeepPopupMenu = nullptr;
  QCheckBox* NewsOnlyCheckBox = nullptr;
  QCheckBox* ExceptSoldCheckBox = nullptr;
  QCheckBox* NullMeetsCheckBox = nullptr;
  QLabel* MarkCountText = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheetNotes = nullptr;
  TCheckListBox* mm = nullptr;
  QPlainTextEdit* phones = nullptr;
  QPlainTextEdit* cm = nullptr;
  QMenu* pmPrcUnit = nullptr;
  TXMLDepot* Depot = nullptr;

 private:
  void CreateForm();
  void UpdateNotesCaption();
  void UpdateUpDowns();
  void UpdateDepthMenu();
  // True when the key is refused or replaced: a decimal point once, whole values take no point.
  bool EditorKeyPress(QComboBox* combo, const QKeyEvent* event);
  bool IntEditorKeyPress(const QKeyEvent* event);
  TXslProcessorPtr Processor(TXslProcessorPtr& cache, const QString& path);

  // The line edit of each bound min/max box: its box and whether it takes decimals.
  std::map<const QObject*, std::pair<QComboBox*, bool>> Editors;

  std::uint8_t PrcUnit = 0;
  // The result page's worker also asks for the order: the first use may come from it.
  std::mutex ProcessorMutex;
  TXslProcessorPtr Par2Dep;
  TXslProcessorPtr Dep2Par;
  QDateTime MinUpdt;
  QDateTime MaxUpdt;
};
