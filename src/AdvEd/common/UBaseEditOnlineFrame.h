#pragma once
// The advert editor whose address is chosen level by level from the shared on-demand geography
// dictionary "GeoDic": okrug, region, area, place and street, plus the house number. Each list is
// fetched only when it is opened, through a posted message, so that the editor shows at once and a
// slow or failing fetch touches one field only.

#include "UBaseEditFrame.h"

#include "common/IGeoDic.h"

#include <QComboBox>

// A combo box that tells before its list opens.
class TOnlineComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;
  void showPopup() override;
  // Shows the list again, sized to what it holds now, without telling.
  void ReshowPopup() { QComboBox::showPopup(); }
};

class TBaseEditOnlineFrame : public TBaseEditFrame, public IDataLayerEventReceiver {
  Q_OBJECT
  VYM_FRAME_INTERFACES(TBaseEditFrame, IDataLayerEventReceiver)
 public:
  TBaseEditOnlineFrame(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);
  ~TBaseEditOnlineFrame() override;

  using TFactory = TBaseEditOnlineFrame* (*)(TPageDesc* pageDesc, TDataLayerGrid* grid, IDataLayer* agents);
  // The frame Make builds, with the shared dictionary: "<ClassName>.CreateInstance: <text>" on failure.
  static TBaseEditOnlineFrame* CreateInstanceOf(TFactory make, const char* className, IDataLayer* agents,
                                                int& recId, TPageDesc* pageDesc, TDataLayerGrid* grid);

  void ReadGeoFields(const TXmlNode& record);
  void WriteGeoFields(IDataLayer* layer);
  void UpdateAddressState();
  void OnDataLayerEvent(std::uint8_t) override {}

  // An id of 0 empties the name and that level's list.
  void SetOkrug(int id);
  void SetRegion(int id);
  void SetArea(int id);
  void SetPlace(int id);
  // No place and no street: they lay in what was chosen before.
  void ForgetPlace();

  void WndProc(TMessage& message) override;

  // The change handlers of the five lists.
  void okrugComboBoxChange();
  void regionComboBoxChange();
  void areaComboBoxChange();
  void placeComboBoxChange();
  void streetComboBoxChange();

  static constexpr int kAnyEntry = -2;
  static const QString kAnyArea;
  static const QString kAllPlaces;

  TComPtr<IGeoDic> Dic;
  int OkrugId = 0, RegionId = 0, AreaId = 0, PlaceId = 0, StreetId = 0;
  QString OkrugName, RegionName, AreaName, PlaceName, StreetName;
  // The area the chosen place lies in, when known: another real area clears the place.
  int PlaceAreaId = 0;
  // The street takes free text: its place has no streets.
  bool StreetFreeText = false;

  TOnlineComboBox* okrugComboBox;
  TOnlineComboBox* regionComboBox;
  TOnlineComboBox* areaComboBox;
  TOnlineComboBox* placeComboBox;
  TOnlineComboBox* streetComboBox;
  QLineEdit* bldaddrEdit;
  QLabel* LabelOkrug;
  QLabel* LabelRegion;
  QLabel* LabelArea;
  QLabel* LabelPlace;
  QLabel* LabelStreet;

 protected:
  // The key filter of the address lists, which fixed-choice lists share: typing is swallowed.
  void BindChoiceKeys(QComboBox* combo);
  // The address is chosen: okrug, region and place by id, the street by id or typed.
  bool CheckAddress();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The first row of the fields grid that the address block leaves free.
  static constexpr int kFirstFreeRow = 2;

 private:
  void CreateAddressBlock();
  void OpenList(TOnlineComboBox* combo);
  void FillCombo(TOnlineComboBox* combo);
  void RunChange(QComboBox* combo);
  void SetStreetFreeText(bool value);
  std::optional<TGeoItem> CurrentItem(QComboBox* combo) const;
  QList<QComboBox*> ChoiceCombos;
  // A list that has just filled takes its first entry itself; that is no choice of the person's.
  bool TakingFirstEntry = false;
};
