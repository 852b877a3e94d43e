#include "UGeoDic.h"

#include "datalayer/UDataLayerFactory.h"
#include "log/ULog.h"
#include "utils/UFileUtils.h"
#include "vantrel/UMountable.h"
#include "vantrel/UVantrelFactory.h"
#include "vantrel/UVantrelXml.h"

namespace {

struct TLevelDef {
  const char* Node;
  const char* ParentField;  // null for the okrugs
  int OpenedBefore;         // the level opened first, -1 for none
};

// In TGeoDic::TLevel order. The second layers stand outside the chain of the five levels.
constexpr TLevelDef kLevels[] = {
    {"okrug-dl", nullptr, -1},           {"region-dl", "okrug_id", 0}, {"area-dl", "region_id", 1},
    {"area-dl-order1", "region_id", -1}, {"place-dl", "area_id", 2},   {"place-dl-order1", "area_id", -1},
    {"street-dl", "place_id", 4},
};

QString Latin(const char* text) {
  return QString::fromLatin1(text);
}

}  // namespace

int GivenGeoDepth(int okrug, int region, int area, int place, int street) {
  Q_UNUSED(okrug);
  if (region == kGeoNotSet) return 1;
  if (area == kGeoNotSet) return 2;
  if (place == kGeoNotSet) return 3;
  if (street == kGeoNotSet) return 4;
  return 5;
}

TGeoRequest::TGeoRequest(IDataLayerEventReceiver* receiver) : Receiver(receiver) {
  if (Receiver) Receiver->OnDataLayerEvent(dleBegin);
}

TGeoRequest::~TGeoRequest() {
  if (!Receiver) return;
  try {
    Receiver->OnDataLayerEvent(dleEnd);
  } catch (const std::exception& e) {
    LogException(e, QStringLiteral("TGeoDic"));
  }
}

TGeoDic::TGeoDic(const TXmlNode& def, bool onDemand)
    : Debug(GetCmdLineOption(QStringLiteral("-debug"))),
      Def(MountableNodeOrDie(def, QStringLiteral("."))),
      IsOnDemand(onDemand) {}

TGeoDic::~TGeoDic() {
  // Nobody hears from these layers once the dictionary is gone, even where a copy of a descriptor
  // keeps one alive.
  try {
    SetDatalayerEventReceiver(nullptr);
  } catch (const std::exception& e) {
    LogException(e, QStringLiteral("TGeoDic"));
  }
}

void* TGeoDic::QueryExtra(const TGUID& iid) {
  if (iid == IBaseGeoDic::IID) return static_cast<IBaseGeoDic*>(this);
  return nullptr;
}

TGeoDic::TLevel TGeoDic::LevelOfDepth(int depth) {
  constexpr TLevel levels[] = {lvOkrug, lvRegion, lvArea, lvPlace, lvStreet};
  VYM_ASSERT(depth >= 1 && depth <= 5);
  return levels[depth - 1];
}

TDLDesc& TGeoDic::Opened(TLevel level) {
  if (kLevels[level].OpenedBefore >= 0) Opened(TLevel(kLevels[level].OpenedBefore));
  InitDLImpl(level);
  if (!IsOnDemand && !InTrees[level] && level != lvAreaOrder1 && level != lvPlaceOrder1) {
    ReadIntoTrees(level);
    InTrees[level] = true;
  }
  return Descs[level];
}

void TGeoDic::InitDLImpl(TLevel level) {
  if (Descs[level].DL) return;
  WithErrorContext(QStringLiteral("TGeoDic.InitDLImpl"), [&] {
    const TXmlNode node = MountableNodeOrDie(Def, Latin(kLevels[level].Node));
    QString logName = GetNodeAsFileName(node, QStringLiteral(".//table/file"));
    if (logName.isEmpty()) logName = NodeAsStr(node, QStringLiteral(".//table/table-name"));
    if (logName.isEmpty()) logName = node.Name();
    TGeoRequest request(Receiver);
    LogMsgFmt(lmtInfo, QStringLiteral("Открытие \"%1\""), logName);
    TDLDesc desc;
    desc.DL = CreateDataLayer(node);
    VYM_ASSERT(desc.DL);
    HandReceiver(desc.DL, Receiver);

    IDataLayer& dl = *desc.DL.Get();
    const auto required = [&](const QString& field) {
      const std::optional<int> id = dl.GetFieldIdByName(field);
      GEO_ASSERT_TEXT(id, QStringLiteral("Поле \"%1\" не найдено в \"%2\"").arg(field, logName));
      return *id;
    };
    desc.IdField = required(QStringLiteral("id"));
    desc.NameField = required(QStringLiteral("name"));
    desc.ParentField = kLevels[level].ParentField ? required(Latin(kLevels[level].ParentField)) : -1;
    desc.AOrderField = dl.GetFieldIdByName(QStringLiteral("aorder")).value_or(-1);
    desc.ChildExistsField = dl.GetFieldIdByName(QStringLiteral("child_exists")).value_or(-1);
    for (int kind = 0; kind < kGeoDataTypeCount; ++kind)
      desc.CountFields[std::size_t(kind)] = required(GeoCountFieldName(TGeoDataType(kind)));
    LogMsgFmt(lmtSuccess, QStringLiteral("\"%1\" успешно открыта"), logName);
    // Only a level whose fields are all there counts as open.
    Descs[level] = std::move(desc);
  });
}

void TGeoDic::HandReceiver(const TComPtr<IDataLayer>& layer, IDataLayerEventReceiver* receiver) {
  WithErrorContext(QStringLiteral("TGeoDic.SetDatalayerEventReceiverImpl"), [&] {
    if (auto source = layer.As<IDataLayerEventSource>()) source->SetEventReceiver(receiver);
  });
}

void TGeoDic::SetDatalayerEventReceiver(IDataLayerEventReceiver* receiver) {
  Receiver = receiver;
  // Every open layer, the second ones too: a receiver left on one would outlive its dialog.
  for (const TDLDesc& desc : Descs)
    if (desc.DL) HandReceiver(desc.DL, receiver);
}

void TGeoDic::LoadAll() {
  Opened(lvStreet);
}

TComPtr<IGeoDic> GetOrCreateGeoDic(const TXmlNode& def, const QString& name, bool onDemand) {
  if (auto found = VantrelFactory()->FindObject(name).As<IGeoDic>()) return found;
  TComPtr<IGeoDic> dic(new TGeoDic(def, onDemand));
  VantrelFactory()->RegisterObject(name, dic.As<IUnknown>());
  return dic;
}

TComPtr<IGeoDic> FindGeoDic(const QString& name) {
  TComPtr<IGeoDic> found = VantrelFactory()->FindObject(name).As<IGeoDic>();
  GEO_ASSERT_TEXT(found, QStringLiteral("Не найден IGeoDic по имени \"%1\"").arg(name));
  return found;
}
