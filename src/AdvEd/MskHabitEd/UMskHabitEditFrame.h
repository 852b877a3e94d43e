#pragma once
// The flat editors of Moscow: a flat or a room for sale, in the city or the region. St Petersburg and
// the rental flats derive from these (USpbHabitEditFrame, UMskHabitRentEditFrame).

#include "AdvEd/common/UAdvUtils.h"
#include "AdvEd/common/UBaseEditFrame.h"

#include <QPointer>

class TLinkLabel;
class TMskHabitEditFrame;

// A class of the family as the pages choose it: makes the frame.
using TEditFrameClass = TMskHabitEditFrame* (*)(TPageDesc* pageDesc, TDataLayerGrid* grid,
                                                IDataLayer* agents);

class TMskHabitEditFrame : public TBaseEditFrame {
  Q_OBJECT
 public:
  TMskHabitEditFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  // Kinds 1 and 3 (rooms) give the room frame.
  static TEditFrameClass GetEditFrameClass(TAdvKind kind);
  // The frame for the page description's kind; a region kind types the street as free text. A
  // failure raises "<class>.CreateInstance: <text>".
  static TMskHabitEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                            TDataLayerGrid* grid);

  TAdvKind Kind = TAdvKind::CityFlat;

  QString GetPar2DepXsl() override { return QStringLiteral("AdvPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("AdvDep2Par.xsl"); }
  bool ApplyEdit() override;
  void LoadRecord() override;

  virtual void ConvertFields();
  virtual void NormalizePrice();
  virtual bool CheckFields();
  virtual bool CheckContactPhones();
  virtual bool CheckAreas();
  virtual bool CheckLivingArea();
  virtual bool CheckNewBuildingStatus();
  virtual bool CheckPrice();

  // Handlers.
  void rgnComboBoxEnter();
  bool rgnComboBoxKeyPress(QComboBox* combo, QKeyEvent* event);
  void farComboBoxChange(QComboBox* sender);
  void IpotekaUrlLabelClick();
  void tlrmqtEditExit() {}

  // The base's list that also keeps its plain caption for the checks' messages.
  QComboBox* AddCombo(const QString& name, const QString& caption, int row, int col, bool required = false);

  bool IsRegionKind() const { return Kind == TAdvKind::RegionFlat || Kind == TAdvKind::RegionRoom; }
  bool IsRoomKind() const { return Kind == TAdvKind::CityRoom || Kind == TAdvKind::RegionRoom; }

  // Set by the room frames, whose own checks require the rooms of the flat.
  bool HasRoomCounts = false;

  QLabel* LabelTlrmqt;
  QLineEdit* tlrmqtEdit;
  QLabel* LabelRgn;
  QComboBox* rgnComboBox;
  QLabel* LabelFar;
  QComboBox* farComboBox;
  QLabel* LabelStr;
  // In region kinds a free-text edit named "strComboBox" stands in the list's place.
  QWidget* strComboBox;
  QLineEdit* bldaddrEdit;
  QLineEdit* bldflrEdit;
  QLineEdit* bldhtEdit;
  QComboBox* bldtpComboBox;
  QLineEdit* sqtlEdit;
  QLineEdit* sqlfEdit;
  QLineEdit* sqktEdit;
  QLineEdit* sqdlEdit;
  QLabel* LabelSqdl;
  QComboBox* fltblComboBox;
  QComboBox* fltphComboBox;
  QComboBox* fltlvComboBox;
  QComboBox* fltfrComboBox;
  QComboBox* bldelComboBox;
  QComboBox* fltovComboBox;
  QComboBox* fltinComboBox;
  QComboBox* bldtrComboBox;
  QLineEdit* cmEdit;
  QLabel* LabelPrc;
  QLineEdit* prcEdit;
  QComboBox* prcunitComboBox;
  QComboBox* actComboBox;
  QComboBox* fltstComboBox;
  QComboBox* IpotekaComboBox;
  TLinkLabel* IpotekaUrlLabel;

 protected:
  void FixLoadedParams(TXmlNode& params) override;
  bool SaveChecks() override { return CheckFields(); }
  void SaveConvert(IDataLayer* layer) override;
  void SaveFixedFields(IDataLayer* layer) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The record's pair, else the kind's with the page's area kind.
  TAptpArea AptpAreaToSave() const;
  // What the checks refuse to leave empty, and so what the form stars.
  virtual bool RoomsRequired() const { return !IsRoomKind() || HasRoomCounts; }
  virtual bool PriceUnitRequired() const { return true; }
  void UpdateRequiredMarks() override;
  // Bounds by the unit's item index; a missing index is no unit chosen.
  virtual const std::vector<TPriceBounds>& PriceBounds() const;
  // "Значение поля "Цена"..." by the chosen unit; no unit chosen answers NoUnit.
  bool CheckPriceBounds(bool noUnitPasses);
  // The street list of city kinds, or the free-text edit of region kinds.
  void ReplaceStreetByEdit();
  // Every bound control with its label, for the variants that hide or add some.
  // The label of a control: the buddy label of the form.

  // Each class of the family creates its form; the room frames add "slrmqtEdit".
  static TMskHabitEditFrame* CreateInstanceOf(TEditFrameClass (*getClass)(TAdvKind), const char* className,
                                              IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                              TDataLayerGrid* grid);

 private:
  void CreateForm();
};

class TMskHabitEditRoomFrame : public TMskHabitEditFrame {
  Q_OBJECT
 public:
  TMskHabitEditRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  void ConvertFields() override;
  bool CheckFields() override;
  bool CheckLivingArea() override;

  QLineEdit* slrmqtEdit;
};

// The room input of the room frames of every family: first in tab order, with "Комнат в кв-ре"
// over the rooms of the flat.
QLineEdit* AddRoomsEdit(TMskHabitEditFrame* frame);
// The room checks every room frame runs before the flat's: rooms offered, rooms in the flat and
// their bounds.
bool CheckRoomCounts(TMskHabitEditFrame* frame, QLineEdit* slrmqtEdit);
