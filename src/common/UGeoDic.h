#pragma once
// The dictionary over seven layers. On demand every listing is a filtered query of its level's
// layer; preloaded, every level is read once into trees that the lookups walk. Levels open lazily,
// each once, a level's parents before it.

#include "IGeoDic.h"
#include "UGeoTree.h"
#include "com/UComObject.h"
#include "xml/UXmlDom.h"

#include <array>
#include <memory>

class TGeoDic final : public TComObject<IGeoDic> {
 public:
  // Def holds one child per level ("okrug-dl", ...), or mounts the document that does. Opens nothing.
  TGeoDic(const TXmlNode& def, bool onDemand);
  ~TGeoDic() override;

  bool OnDemand() const { return IsOnDemand; }

  // IBaseGeoDic
  bool FillGeoItemList(TGeoItemList& list, bool raiseIfMissing, int okrug, int region, int area, int place,
                       bool onlyWithData, TGeoDataType kind, int aorder,
                       const QString& rootLimitXml) override;
  bool HasChildren(int okrug, int region, int area, int place) override;
  bool ItemHasChildren(const TGeoItem& item) override;
  int GetCount(TGeoDataType kind, int okrug, int region, int area, int place, int street) override;
  int GetPlacementCount(TGeoDataType kind, const TGeoPlacement& placement) override;
  int GetItemCount(const TGeoItem& item, TGeoDataType kind) override;
  std::optional<QString> GetOkrugName(int okrug) override;
  std::optional<QString> GetRegionName(int okrug, int region) override;
  std::optional<QString> GetAreaName(int okrug, int region, int area) override;
  std::optional<QString> GetPlaceName(int okrug, int region, int area, int place) override;
  std::optional<QString> GetName(int okrug, int region, int area, int place, int street) override;
  std::optional<TOldPlace> FindPlaceByOldId(int okrug, int region, int oldId) override;
  std::optional<int> FindStreetByOldId(int okrug, int region, int area, int place, int oldId) override;
  void FillStringList(QAbstractItemModel* strings, bool raiseIfMissing, int okrug, int region, int area,
                      int place, const QString& limitXml) override;
  void LoadAll() override;

  // IGeoDic
  TComPtr<IDataLayer> GetOkrugDL() override { return Opened(lvOkrug).DL; }
  TComPtr<IDataLayer> GetRegionDL() override { return Opened(lvRegion).DL; }
  TComPtr<IDataLayer> GetAreaDL() override { return Opened(lvArea).DL; }
  TComPtr<IDataLayer> GetPlaceDL() override { return Opened(lvPlace).DL; }
  TComPtr<IDataLayer> GetStreetDL() override { return Opened(lvStreet).DL; }
  TComPtr<IDataLayer> GetPlaceOrder1DL() override { return Opened(lvPlaceOrder1).DL; }
  TComPtr<IDataLayer> GetAreaOrder1DL() override { return Opened(lvAreaOrder1).DL; }
  TDLDesc GetOkrugDLDesc() override { return Opened(lvOkrug); }
  TDLDesc GetRegionDLDesc() override { return Opened(lvRegion); }
  TDLDesc GetAreaDLDesc() override { return Opened(lvArea); }
  TDLDesc GetPlaceDLDesc() override { return Opened(lvPlace); }
  TDLDesc GetStreetDLDesc() override { return Opened(lvStreet); }
  void SetAreaDLDesc(const TDLDesc& desc) override { Descs[lvArea] = desc; }
  void SetOkrugDLDesc(const TDLDesc& desc) override { Descs[lvOkrug] = desc; }
  void SetPlaceDLDesc(const TDLDesc& desc) override { Descs[lvPlace] = desc; }
  void SetRegionDLDesc(const TDLDesc& desc) override { Descs[lvRegion] = desc; }
  void SetStreetDLDesc(const TDLDesc& desc) override { Descs[lvStreet] = desc; }
  void FillGeoItemListByDesc(TDLDesc& desc, TGeoItemList* list, const QString& limitXml, bool onlyWithData,
                             TGeoDataType kind, int aorder) override;
  void SetDatalayerEventReceiver(IDataLayerEventReceiver* receiver) override;

 protected:
  void* QueryExtra(const TGUID& iid) override;

 private:
  enum TLevel { lvOkrug, lvRegion, lvArea, lvAreaOrder1, lvPlace, lvPlaceOrder1, lvStreet, kLevelCount };
  // The level that holds depth 1 (okrug) to 5 (street).
  static TLevel LevelOfDepth(int depth);

  // Opens the level's layer (parents first) and, preloaded, reads it into the trees.
  TDLDesc& Opened(TLevel level);
  void InitDLImpl(TLevel level);
  void HandReceiver(const TComPtr<IDataLayer>& layer, IDataLayerEventReceiver* receiver);

  // Preloaded trees (UGeoUtils.Preload.cpp).
  void ReadIntoTrees(TLevel level);
  TGeoLevelFieldsPtr FieldsOf(TLevel level);
  struct TFound {
    TGeoNode* Node = nullptr;
    QString Path;  // okrug_id(1) => region_id(50) => ...
  };
  // The node at Depth by the ids from the top, its levels read first.
  TFound Lookup(int depth, const std::array<int, 5>& ids);
  // The same without opening anything or naming the path: the levels above are in the trees.
  TGeoNode* FindNode(int depth, const std::array<int, 5>& ids) const;
  bool PreloadedList(TGeoItemList& list, bool raiseIfMissing, int depth, const std::array<int, 5>& ids);

  // On-demand lookups (UGeoUtils.Listing.cpp).
  std::optional<QString> NameOnDemand(int depth, int id);

  const bool Debug;
  TXmlNode Def;
  const bool IsOnDemand;
  std::array<TDLDesc, kLevelCount> Descs;
  std::array<bool, kLevelCount> InTrees{};
  std::array<TGeoLevelFieldsPtr, kLevelCount> TreeFields;
  std::unique_ptr<TGeoTree> Okrugs;
  IDataLayerEventReceiver* Receiver = nullptr;
};

// The deepest given level from the top: Region -1 the okrug, else Area -1 the region, else Place -1
// the area, else Street -1 the place, else the street.
int GivenGeoDepth(int okrug, int region, int area, int place, int street = kGeoNotSet);

// Tells a receiver that a request begins now and ends when this goes, however it ends.
class TGeoRequest {
 public:
  explicit TGeoRequest(IDataLayerEventReceiver* receiver);
  ~TGeoRequest();
  TGeoRequest(const TGeoRequest&) = delete;
  TGeoRequest& operator=(const TGeoRequest&) = delete;

 private:
  IDataLayerEventReceiver* Receiver;
};
