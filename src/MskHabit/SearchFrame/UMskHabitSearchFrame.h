#pragma once
// Search conditions of Moscow flats and rooms: rooms in the flat and rooms offered with a panel of
// quick choices, areas, floors, the price per square metre, the distance to the metro, new buildings,
// house types and flags, and the place, picked in the host's placement-query form and kept in the
// binder's document under "placement". The markets of flats elsewhere derive from this class: they
// find its controls by name and hide the rows they do not offer.

#include "common/UBaseSearchFrame.h"

#include <QStringList>

class QPushButton;
class QWidget;
class TSpeedButton;

class TMskHabitSearchFrame : public TBaseSearchFrame {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TMskHabitSearchFrame(QWidget* owner);

  void ShowParams(const QString& xml) override;
  // The inherited order with "aptp", the page's kind.
  TXmlDocument CurrentParams() override;
  bool PricesInThousands() override { return true; }
  void UpdateState() override;

  // Bold while a place is chosen.
  virtual void UpdatePlacementButton();
  // The handlers the form binds.
  void PlcButtonClick();
  // A quick room button, by its Tag.
  void ButtonAnySlrClick(int tag);
  void Label1DblClick();
  void FlatComboDblClick(QComboBox* combo);
  void FlatUpDownClick(TUpDown* upDown, bool up);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

  int PageKind() const;

  QLabel* Label1 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label16 = nullptr;
  QPushButton* PlcButton = nullptr;
  QComboBox* footfar = nullptr;
  QComboBox* cbNova = nullptr;
  QWidget* fltrmqtPanel = nullptr;
  TSpeedButton* ButtonAnyTlr = nullptr;
  TSpeedButton* ButtonAnySlr = nullptr;
  TSpeedButton* SpeedButton6 = nullptr;
  TSpeedButton* SpeedButton7 = nullptr;
  TSpeedButton* SpeedButton8 = nullptr;
  QComboBox* tlrmqt_min = nullptr;
  QComboBox* tlrmqt_max = nullptr;
  QComboBox* slrmqt_min = nullptr;
  QComboBox* slrmqt_max = nullptr;
  TCheckListBox* BldtpCheckListBox = nullptr;
  QCheckBox* IpotekaCheckBox = nullptr;
  QCheckBox* ExceptFirstFloorCheckBox = nullptr;
  QCheckBox* ExceptLastFloorCheckBox = nullptr;
  QCheckBox* BalconyCheckBox = nullptr;
  QCheckBox* PhoneCheckBox = nullptr;
  QCheckBox* LavatoryCheckBox = nullptr;
  QCheckBox* FreeOnlyCheckBox = nullptr;

 private:
  void CreateFlatForm();
  QComboBox* AddRange(QLabel* label, const QString& name, const QStringList& items, int tag, int upDownMax,
                      bool decimal, int maxLength = 8);
  QWidget* CreateQuickRoomPanel();
  void UpdateRoomControls();
  void SetRoomOfferEnabled(bool enabled);
  void FireRoomChanges();
  QList<QWidget*> RoomOfferControls() const;

  // The line edits of the flat frame's own min/max boxes.
  std::map<const QObject*, QComboBox*> FlatEditors;
};

// Pieces of the Moscow flat forms, shared with the new buildings' frame: the walk to the metro
// ("footfar"), the house types ("BldtpCheckListBox") with their label ("LabelBldtp"), and a flag with
// its Tag (none when 0).
QComboBox* MakeMetroWalkCombo(QWidget* owner);
TCheckListBox* MakeHouseTypeList(QWidget* owner, QLabel*& label);
QCheckBox* MakeFlagBox(QWidget* owner, const QString& caption, const QString& name, int tag);
