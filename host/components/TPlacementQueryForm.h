#pragma once
// The placement-query form of the Moscow-style search frames, named in definitions as
// "VymHost.PlacementQueryForm" under "placement-query-form". The object made from that node hands
// out the form's class; the frame constructs the form without owner, gives it the node (Init) and
// one "placement" element as text (SetParams), shows it and on OK takes the new element (GetParams).
//
// The definition names registered dictionaries: "metro-layer" and "street-layer" ("name",
// "rgn_id"), "rgn-layer" (Moscow okrugs and towns of the region: "name", "short_name", "area_id"),
// and optionally "road-layer" (highways: "name", "rgn_ids", the towns along them as a comma list).
//
// The element it gives back:
//   <placement>
//     <area>1,2</area>                                   area ids: 1 Moscow, 2 the region; empty: any
//     <metro value="3,17" caption="..."><street value="12,40" caption="..."/></metro>
//     <submoscow value="2,31" caption="..."/>            okrugs and towns
//     <road value="4,9" caption="..."><rgn value="31" caption="..."/></road>   with a road layer
//   </placement>
// Whatever else the given element held stays as it was.

#include "VymFrameLib/VymComponents.h"

#include "TPlaceCheckList.h"

#include "com/UComObject.h"
#include "ui/UBaseModalForm.h"
#include "xml/UXmlDom.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

class TPlacementQueryForm : public TBaseModalForm, public IXMLDefinable, public IParamDepot {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TPlacementQueryForm(QWidget* owner = nullptr);

  // The form lives as long as whoever constructed it keeps it: references are not counted.
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

  HRESULT Init(IUnknown* xmlDef) override;
  HRESULT SetParams(const QString& xml) override;
  HRESULT GetParams(IUnknown** params) override;

  // The element that OK would give now.
  TXmlNode Placement() const;
  // What the summary shows.
  QString Summary() const;

 private:
  void BuildControls();
  void LoadDictionaries();
  void Restore(const TXmlNode& placement);
  void ClearAll();
  void Changed();
  void NarrowStreets();
  void NarrowRoadTowns();
  QString AreaText() const;

  TXmlNode Def;
  TXmlDocument Given;  // the placement as it came: what the form does not know stays
  bool AreaTouched = false;
  bool HasRoads = false;

  QWidget* AreaPanel = nullptr;
  QCheckBox* cbMoscow = nullptr;
  QCheckBox* cbRegion = nullptr;
  QTabWidget* pcPlaces = nullptr;
  TPlaceCheckList* Metro = nullptr;
  TPlaceCheckList* Street = nullptr;
  QCheckBox* cbStreetsByMetro = nullptr;
  TPlaceCheckList* Rgn = nullptr;
  QWidget* tsRoad = nullptr;
  TPlaceCheckList* Road = nullptr;
  TPlaceCheckList* RoadRgn = nullptr;
  QLabel* lblRoadRgn = nullptr;
  QLabel* lblSummary = nullptr;
  QPushButton* ClearButton = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
};

// The object that definitions create: answers the form's class.
class TPlacementQueryFormClass : public TComObject<IVCLClass, IXMLDefinable> {
 public:
  static constexpr TGUID CLSID = TGUID::FromString("{773AB1FC-27A8-4C18-AD97-31D53DFD919E}");
  static constexpr const char* ProgId = kPlacementQueryFormProgId;

  HRESULT GetClass(const QMetaObject** result) override;
  // The form takes the definition itself.
  HRESULT Init(IUnknown*) override { return S_OK; }
};
