#pragma once
// Base of every frame that edits one advert of the user's base. The own-adverts page makes the frame
// for a record, the edit dialog hosts it, asks it to load and asks it to save. The base owns what all
// editors share: the record id and page description, the two control binders (the advert's fields
// and the agent block), the contact phones with the agent list and its two buttons, the tabs "Фото"
// and "Собственная информация", the field checks with their fixed messages, the changed flag, the
// key filters of numeric edits and the channel to the dialog's error panel.
//
// The load and save sequence is written here once; an editor fills its hooks (its checks, its field
// conversion, its fixed fields) and keeps its own names and order of checks.

#include "VymFrameLib/TPageDesc.h"
#include "VymFrameLib/VymInterfaces.h"

#include "ui/UVantrelFrame.h"
#include "xml/UXmlDom.h"

#include <functional>

class IDataLayer;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataLayerGrid;
class TPhotoSelectionFrame;
class TXMLDepot;

// Price bounds of one unit (item index of the unit list); the message replaces the default one.
struct TPriceBounds {
  double Min;
  double Max;
  QString Message;
};

class TBaseEditFrame : public TVantrelFrame {
  Q_OBJECT
 public:
  // Told when a save is refused because another program saved the advert after it was loaded.
  static QString AdvertChangedText();
  // PageDesc must be given.
  TBaseEditFrame(QWidget* owner, TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agentsLayer);
  ~TBaseEditFrame() override;

  std::function<void()> OnApplied;
  std::function<void()> OnEditChange;

  TPageDesc* PageDesc;
  // -2 for a new record; the saved record's id after a save; the dialog sets it when it moves.
  int RecId = -2;
  // The record's stored version when it was loaded: a save over a later one is refused.
  std::optional<std::int32_t> LoadedVersion;
  IDataLayer* AgentsLayer;
  TDataLayerGrid* Grid;
  // Phone checks rewrite the edit normalised, and a failed save raises to the dialog.
  bool NormalizePhones = false;

  // The advert table: the grid's content (the grid must be set), null when it shows nothing.
  IDataLayer* GetDataLayer() const;
  void SetErrorControl(IErrorControl* control);
  void ReportError(const QString& text);
  bool Changed() const { return ChangedFlag; }
  void SetChanged(bool value);
  void DoEditChange();
  void DoApplied();

  // The fields grid: a label (with the red star when the field is required) and its control in the
  // next cell; the controls clear on a double click.
  QLabel* AddLabel(const QString& caption, int row, int col, bool required);
  QComboBox* AddCombo(const QString& name, const QString& caption, int row, int col, bool required = false);
  QLineEdit* AddEdit(const QString& name, const QString& caption, int row, int col, int maxLength,
                     bool required = false);
  QLabel* LabelOf(QWidget* control) const;
  // A control hidden with its label and the label's star.
  void HideWithLabel(QWidget* control);
  // Shows or hides the red star of the control's label: a field the save refuses to leave empty
  // says so before the person tries.
  void SetRequired(QWidget* control, bool required);

  virtual QString GetPar2DepXsl() = 0;
  virtual QString GetDep2ParXsl() = 0;
  // True: checked and saved.
  virtual bool ApplyEdit() = 0;
  // The base: the default agent and an empty photo selection.
  virtual void LoadRecord();
  // The first control in tab order.
  void SetFocus();

  void WndProc(TMessage& message) override;

  // Agency and agent block.
  void LoadAgency(const TXmlNode& params);
  void SaveAgency();
  void LoadBroker(const TXmlNode& params);
  void ApplyEditBroker();
  void SelectBroker(bool withPhones);

  // Field checks: each shows its box and focuses the control when it fails.
  QString ControlText(QWidget* control) const;
  bool CheckNotEmpty(QWidget* control, const QString& caption);
  // A required list that takes typed text: the text must be one of its items. A text that begins
  // exactly one item (letter case aside) is completed to it; any other is refused as missing.
  bool CheckListItem(QComboBox* combo, const QString& caption);
  bool CheckNotEmpty2(QWidget* control1, QWidget* control2, const QString& caption1, const QString& caption2);
  bool CheckIntValue(QWidget* edit, const QString& caption, bool required);
  bool CheckFloatValue(QWidget* edit, const QString& caption, bool required);
  bool CheckBoundsIntValue(QWidget* edit, const QString& caption, int min, int max,
                           const QString& message = QString());
  bool CheckBoundsFloatValue(QWidget* edit, const QString& caption, double min, double max,
                             const QString& message = QString());
  bool CheckPhones(QLineEdit* edit, const QString& caption, bool required);
  bool CheckPhoneList(QLineEdit* edit, const QString& caption, bool required);
  bool CheckStreetWords(QWidget* control);
  bool CheckFloorAndFloors(QWidget* floorEdit, QWidget* floorsEdit);
  void ShowFieldError(const QString& text, QWidget* control);
  void ShowRequiredWarning(const QString& caption, QWidget* control);
  void ShowBadValueWarning(const QString& caption, QWidget* control);
  // A note that speaks of a new building while the status says otherwise: the person confirms, or
  // the status is set for him and the save refused.
  bool CheckNewBuildingNote(const QLineEdit* note, QComboBox* status);
  // A flat's areas: the total (required but for a room), the living area by CheckLiving, the kitchen,
  // and the living area and kitchen together within the total.
  bool CheckFlatAreas(QLineEdit* total, QLineEdit* living, QLineEdit* kitchen, bool room,
                      const std::function<bool()>& checkLiving);

  // Handlers the layouts bind; they answer true when the key is swallowed.
  bool CheackEditKeyPressForIntValue(QLineEdit* edit, QKeyEvent* event);
  bool CheackEditKeyPressForFloatValue(QLineEdit* edit, QKeyEvent* event);
  void CheackEditChangeForIntValue(QLineEdit* edit);
  void CheackEditChangeForFloatValue(QLineEdit* edit);
  void ComboBoxEditDblClick(QWidget* control);
  // Binds the key and change filters of a numeric edit.
  void BindIntEdit(QLineEdit* edit);
  void BindFloatEdit(QLineEdit* edit);
  // The phone edit's key filter of the phone utilities, bound once.
  void ePhonesKeyPress();
  void BrokerButtonClick() { SelectBroker(false); }
  void PhsButtonClick() { SelectBroker(true); }

  QLineEdit* ePhones;
  QLabel* LabelPhones;
  QPushButton* PhsButton;
  QComboBox* brokerComboBox;
  QLabel* LabelBroker;
  QPushButton* BrokerButton;
  QTabWidget* PageControl;
  QWidget* tsPhotos;
  QWidget* tsUserMemo;
  TPhotoSelectionFrame* PhotoSelectionFrame;
  QPlainTextEdit* memoUserMemo;
  TXMLDepot* Depot;
  TXMLDepot* BrokersDepot;

 protected:
  // The fields of the editor go here; the agent block and the tabs follow it.
  QGridLayout* FieldsLayout;

  // The load sequence: the base load, the record as "params", FixLoadedParams, the photos, the
  // agency (when LoadsAgency), Par2Dep into Depot, the agent block, SetChanged(false).
  void LoadSequence();
  virtual void FixLoadedParams(TXmlNode& params) { (void)params; }
  virtual bool LoadsAgency() const { return true; }

  // The save sequence: SaveChecks; EditRec; SaveConvert; Dep2Par with the photos into the record;
  // the memo; SaveFixedFields; the agent; the agency; post. On failure the layer's changes are
  // cancelled and the advert stays changed.
  bool SaveSequence();

  virtual bool SaveChecks() = 0;
  // Stars the fields that the checks of this kind of advert require; run at every load.
  virtual void UpdateRequiredMarks() {}
  virtual void SaveConvert(IDataLayer* layer) { (void)layer; }
  virtual void SaveFixedFields(IDataLayer* layer) { (void)layer; }

  // Depot through the Dep2Par file: its "params" node.
  TXmlDocument DepotParams();
  // The record's own aptp_id and area_id when both are set and form a known kind.
  bool RecordAptpArea(int& aptp, int& area) const;
  // The red star of a required field's label, with its hint.
  QLabel* RequiredStar(QLabel* label);

  // Completes the typed text to the first item that begins with it (case aside) and selects the
  // completed tail; an item equal to the text becomes the current one. ClearUnmatched clears a text
  // that matches no item. Not entered again while it runs.
  void MakeContextSearch(QComboBox* combo, bool clearUnmatched, int caretBefore);

  bool eventFilter(QObject* watched, QEvent* event) override;

  void WMBrokerChangeData();
  void WMAddNextPhoto();

 private:
  void CreateForm();
  IErrorControl* ErrorControl = nullptr;
  // The default agent that loading showed for a stored advert naming none.
  QString ShownDefaultBroker;
  bool ChangedFlag = false;
  bool InContextSearch = false;
};

// Wraps a failure as ClassName.Operation: text, keeping the help context.
#define VYM_EDIT_CONTEXT(op) (QString::fromLatin1(metaObject()->className()) + QStringLiteral("." op))
