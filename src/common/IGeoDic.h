#pragma once
// The geography dictionary: okrug, region, area, place and street, each level a data layer. One
// dictionary is made per process under a name and shared through the object registry: "GeoDic"
// lists on demand, "GeoDicEd" reads every level once into trees.

#include "UGeoUtils.h"
#include "datalayer/IDataLayer.h"

#include <QString>

// One opened level: its layer, the field ids it needs, and the lim last sent through this
// descriptor. Copies share the layer, not the cached lim.
struct TDLDesc {
  TComPtr<IDataLayer> DL;
  QString LimXml;
  int IdField = -1;
  int ParentField = -1;  // -1 for the okrugs
  int NameField = -1;
  int AOrderField = -1;       // -1 when the layer has no "aorder"
  int ChildExistsField = -1;  // -1 when the layer has no "child_exists"
  std::array<int, kGeoDataTypeCount> CountFields{};
};

class IGeoDic : public IBaseGeoDic {
 public:
  VYM_INTERFACE_ID("{1904231E-4D2C-45D2-9CEC-C1FF6A32BBB6}");

  // Each opens its level on first use.
  virtual TComPtr<IDataLayer> GetOkrugDL() = 0;
  virtual TComPtr<IDataLayer> GetRegionDL() = 0;
  virtual TComPtr<IDataLayer> GetAreaDL() = 0;
  virtual TComPtr<IDataLayer> GetPlaceDL() = 0;
  virtual TComPtr<IDataLayer> GetStreetDL() = 0;
  virtual TComPtr<IDataLayer> GetPlaceOrder1DL() = 0;
  virtual TComPtr<IDataLayer> GetAreaOrder1DL() = 0;

  // Copies of the descriptors of opened levels, and their replacement.
  virtual TDLDesc GetOkrugDLDesc() = 0;
  virtual TDLDesc GetRegionDLDesc() = 0;
  virtual TDLDesc GetAreaDLDesc() = 0;
  virtual TDLDesc GetPlaceDLDesc() = 0;
  virtual TDLDesc GetStreetDLDesc() = 0;
  virtual void SetAreaDLDesc(const TDLDesc& desc) = 0;
  virtual void SetOkrugDLDesc(const TDLDesc& desc) = 0;
  virtual void SetPlaceDLDesc(const TDLDesc& desc) = 0;
  virtual void SetRegionDLDesc(const TDLDesc& desc) = 0;
  virtual void SetStreetDLDesc(const TDLDesc& desc) = 0;

  // Lists Desc's layer under LimitXml (and, when asked, the records with data of Kind and those of
  // one aorder) into List, when List is given. The lim is sent only when it differs from the
  // layer's; Desc then caches it.
  virtual void FillGeoItemListByDesc(TDLDesc& desc, TGeoItemList* list, const QString& limitXml,
                                     bool onlyWithData, TGeoDataType kind, int aorder) = 0;

  // The receiver of every level's fetch events and of the dictionary's own openings, set on and
  // taken off every open layer; null takes it off. The dictionary holds no reference to it.
  virtual void SetDatalayerEventReceiver(IDataLayerEventReceiver* receiver) = 0;

 protected:
  ~IGeoDic() = default;
};

// The dictionary registered under Name, whatever its mode; else a new one made from Def and
// registered under Name.
TComPtr<IGeoDic> GetOrCreateGeoDic(const TXmlNode& def, const QString& name, bool onDemand);
// The dictionary registered under Name; an assertion when there is none.
TComPtr<IGeoDic> FindGeoDic(const QString& name);
