#pragma once
// The Moscow flat and new-building editors whose address comes from the geography dictionary: an
// area, a settlement of it, then a street of the settlement or, where the dictionary has none, a
// typed street. The ids go into the record's geo_* fields; the rest of the form and its checks are
// the flat editor's.

#include "AdvEd/MskHabitEd/UMskHabitEditFrame.h"
#include "common/IGeoDic.h"

class TMskHabitEditGeoFrame : public TMskHabitEditFrame {
  Q_OBJECT
 public:
  TMskHabitEditGeoFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  // Kinds 1 and 3 (rooms) give the room frame.
  static TEditFrameClass GetEditFrameClass(TAdvKind kind);
  // The frame for the page description's kind. A failure raises "<class>.CreateInstance: <text>".
  static TMskHabitEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                            TDataLayerGrid* grid);

  QString GetPar2DepXsl() override { return QStringLiteral("MskHabitEdGeoPar2Dep.xsl"); }
  QString GetDep2ParXsl() override { return QStringLiteral("MskHabitEdGeoDep2Par.xsl"); }
  void LoadRecord() override;
  bool CheckFields() override;

  // Handlers.
  void areaComboBoxChange();
  void placeComboBoxChange();
  void strEditChange();
  void streetChange();
  // The mortgage information page of the maker's site.
  void IpotekaUrlLabelClick();
  // Every combo box: the Russian layout on entry; Enter and Tab go to the next control.
  void areaComboBoxEnter() { rgnComboBoxEnter(); }
  bool areaComboBoxKeyPress(QComboBox* combo, QKeyEvent* event);

  // The address as the record and the boxes hold it.
  int OkrugId = 1;
  int RegionId = 50;
  int AreaId = 0;
  int PlaceId = 0;
  int StreetId = 0;
  QString StreetText;
  TComPtr<IGeoDic> GeoDic;

  QLabel* areaLabel;
  QComboBox* areaComboBox;
  QLabel* placeLabel;
  QComboBox* placeComboBox;
  QComboBox* streetBox;
  QLineEdit* strEdit;

 protected:
  void FixLoadedParams(TXmlNode& params) override;
  void SaveFixedFields(IDataLayer* layer) override;
  const std::vector<TPriceBounds>& PriceBounds() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  void ReadGeoFields(const TXmlNode& params);
  void WriteGeoFields(IDataLayer* layer);
  void FillAreaList();
  void FillPlaceList();
  void FillStreetList();
  void UpdateStreetEnabled(bool enabled);
  // Creates the frame and gives it the dictionary; the kind is the page's.
  static TMskHabitEditFrame* CreateGeoInstance(TEditFrameClass cls, const char* className, IDataLayer* agents,
                                               int& recId, TPageDesc* pageDesc, TDataLayerGrid* grid);

 private:
  // Programmatic fills do not count as the person's choice.
  bool Filling = false;
};

class TMskHabitEditGeoRoomFrame : public TMskHabitEditGeoFrame {
  Q_OBJECT
 public:
  TMskHabitEditGeoRoomFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  void ConvertFields() override;
  bool CheckFields() override;
  bool CheckLivingArea() override;

  QLineEdit* slrmqtEdit;
};

// The new-building editor over the dictionary: the same form without an advert kind, the rooms always
// required; the area kind is the page's and no flat kind is written.
class TMskNovaEditGeoFrame : public TMskHabitEditGeoFrame {
  Q_OBJECT
 public:
  TMskNovaEditGeoFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);

  static TMskHabitEditFrame* CreateInstance(IDataLayer* agents, int& recId, TPageDesc* pageDesc,
                                            TDataLayerGrid* grid);

 protected:
  void FixLoadedParams(TXmlNode& params) override;
  void SaveFixedFields(IDataLayer* layer) override;
  bool RoomsRequired() const override { return true; }
};
