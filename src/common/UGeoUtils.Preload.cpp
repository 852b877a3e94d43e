// The preloaded trees: reading each level once, and the lookups that walk them.

#include "UGeoDic.h"

#include "log/ULog.h"

namespace {

const char* const kIdFields[] = {"okrug_id", "region_id", "area_id", "place_id", "street_id"};
const char* const kReaders[] = {"", "InitRegion", "InitArea", "InitPlace", "InitStreet"};

int ReadInt(IDataLayer& dl, int recId, int field) {
  const std::optional<QVariant> value = dl.GetFieldValue(recId, field, vkInteger);
  VYM_ASSERT(value);
  return value->toInt();
}

}  // namespace

TGeoLevelFieldsPtr TGeoDic::FieldsOf(TLevel level) {
  if (!TreeFields[level]) {
    const TDLDesc& desc = Descs[level];
    auto fields = std::make_shared<TGeoLevelFields>();
    fields->DL = desc.DL;
    fields->NameField = desc.NameField;
    fields->AOrderField = desc.AOrderField;
    fields->ChildExistsField = desc.ChildExistsField;
    fields->CountFields = desc.CountFields;
    TreeFields[level] = fields;
  }
  return TreeFields[level];
}

void TGeoDic::ReadIntoTrees(TLevel level) {
  const TDLDesc& desc = Descs[level];
  VYM_ASSERT(desc.DL);
  IDataLayer& dl = *desc.DL.Get();
  const TGeoLevelFieldsPtr fields = FieldsOf(level);
  const int depth = level == lvOkrug    ? 1
                    : level == lvRegion ? 2
                    : level == lvArea   ? 3
                    : level == lvPlace  ? 4
                                        : 5;
  const auto required = [&](const char* name) {
    const std::optional<int> id = dl.GetFieldIdByName(QString::fromLatin1(name));
    GEO_ASSERT_TEXT(id,
                    QStringLiteral("TGeoDic: нет поля \"%1\" для загрузки").arg(QString::fromLatin1(name)));
    return *id;
  };
  std::array<int, 5> ancestorFields{};
  for (int d = 1; d < depth; ++d) ancestorFields[std::size_t(d - 1)] = required(kIdFields[d - 1]);
  const int oldIdField = depth >= 4 ? required("old_id") : -1;
  if (depth == 1) Okrugs = std::make_unique<TGeoTree>(fields);

  const int count = dl.RecordCount();
  for (int index = 0; index < count; ++index) {
    const std::optional<int> recId = dl.RecIdByIdx(index);
    VYM_ASSERT(recId);
    std::array<int, 5> ids = {kGeoNotSet, kGeoNotSet, kGeoNotSet, kGeoNotSet, kGeoNotSet};
    for (int d = 1; d < depth; ++d)
      ids[std::size_t(d - 1)] = ReadInt(dl, *recId, ancestorFields[std::size_t(d - 1)]);
    const int id = ReadInt(dl, *recId, desc.IdField);
    if (depth == 1) {
      Okrugs->Add(id, *recId);
      continue;
    }
    const TFound parent = Lookup(depth - 1, ids);
    if (parent.Node)
      parent.Node->ChildrenOf(fields).Add(id, *recId);
    else if (Debug)
      LogMsg(lmtWarning, QStringLiteral("TGeoDic.%1: cannot find: %2")
                             .arg(QString::fromLatin1(kReaders[depth - 1]), parent.Path));
    if (oldIdField < 0) continue;
    const std::optional<QVariant> oldId = dl.GetFieldValue(*recId, oldIdField, vkInteger);
    if (!oldId) continue;
    if (depth == 4 && oldId->toInt() > 0) {
      // Old adverts name a place by a code that was unique within its region.
      const TFound region = Lookup(2, ids);
      GEO_ASSERT_TEXT(region.Node, QStringLiteral("TGeoDic.InitPlace(old_id): cannot find: ") + region.Path);
      region.Node->AddOldId(oldId->toInt(), {id, ids[2]});
    } else if (depth == 5 && parent.Node) {
      parent.Node->AddOldId(oldId->toInt(), {id, kGeoNotSet});
    }
  }
}

TGeoDic::TFound TGeoDic::Lookup(int depth, const std::array<int, 5>& ids) {
  Opened(LevelOfDepth(depth));
  TFound found;
  const TGeoTree* tree = Okrugs.get();
  TGeoNode* node = nullptr;
  for (int d = 1; d <= depth; ++d) {
    const int id = ids[std::size_t(d - 1)];
    if (d > 1) found.Path += QStringLiteral(" => ");
    found.Path += QStringLiteral("%1(%2)").arg(QString::fromLatin1(kIdFields[d - 1])).arg(id);
    node = tree ? tree->Find(id) : nullptr;
    tree = node ? node->Children() : nullptr;
  }
  found.Node = node;
  return found;
}

bool TGeoDic::PreloadedList(TGeoItemList& list, bool raiseIfMissing, int depth,
                            const std::array<int, 5>& ids) {
  const TLevel childLevel = LevelOfDepth(depth + 1);
  Opened(childLevel);
  const TGeoTree* tree = Okrugs.get();
  if (depth > 0) {
    const TFound parent = Lookup(depth, ids);
    if (!parent.Node) {
      if (raiseIfMissing)
        throw EVymError(QStringLiteral("TGeoDic.FillGeoItemList: cannot find: ") + parent.Path);
      return false;
    }
    tree = parent.Node->Children();
  }
  if (!tree) return true;  // an item without children
  const bool hasAOrder = Descs[childLevel].AOrderField >= 0;
  tree->ForEach([&](TGeoNode& node) {
    TGeoItem item;
    item.Id = node.Key();
    const std::optional<QString> name = node.GetName();
    VYM_ASSERT(name);
    item.Name = *name;
    item.HasAOrder = hasAOrder;
    item.AOrder = hasAOrder ? node.AOrder().value_or(0) : 0;
    item.GeoNode = &node;
    list.Add(item);
  });
  return true;
}

bool TGeoDic::HasChildren(int okrug, int region, int area, int place) {
  if (IsOnDemand) return false;
  const TFound found =
      Lookup(GivenGeoDepth(okrug, region, area, place), {okrug, region, area, place, kGeoNotSet});
  return found.Node && found.Node->HasChildren();
}

int TGeoDic::GetCount(TGeoDataType kind, int okrug, int region, int area, int place, int street) {
  if (IsOnDemand) return 0;
  const TFound found =
      Lookup(GivenGeoDepth(okrug, region, area, place, street), {okrug, region, area, place, street});
  return found.Node ? found.Node->GetCount(kind) : 0;
}

std::optional<QString> TGeoDic::GetOkrugName(int okrug) {
  if (IsOnDemand) return std::nullopt;
  const TFound found = Lookup(1, {okrug, kGeoNotSet, kGeoNotSet, kGeoNotSet, kGeoNotSet});
  return found.Node ? found.Node->GetName() : std::nullopt;
}

std::optional<QString> TGeoDic::GetRegionName(int okrug, int region) {
  if (IsOnDemand) return std::nullopt;
  const TFound found = Lookup(2, {okrug, region, kGeoNotSet, kGeoNotSet, kGeoNotSet});
  return found.Node ? found.Node->GetName() : std::nullopt;
}

std::optional<QString> TGeoDic::GetAreaName(int okrug, int region, int area) {
  if (IsOnDemand) return std::nullopt;
  const TFound found = Lookup(3, {okrug, region, area, kGeoNotSet, kGeoNotSet});
  return found.Node ? found.Node->GetName() : std::nullopt;
}

std::optional<QString> TGeoDic::GetPlaceName(int okrug, int region, int area, int place) {
  if (IsOnDemand) return std::nullopt;
  const TFound found = Lookup(4, {okrug, region, area, place, kGeoNotSet});
  return found.Node ? found.Node->GetName() : std::nullopt;
}

std::optional<IBaseGeoDic::TOldPlace> TGeoDic::FindPlaceByOldId(int okrug, int region, int oldId) {
  if (IsOnDemand) return std::nullopt;
  const TFound found = Lookup(2, {okrug, region, kGeoNotSet, kGeoNotSet, kGeoNotSet});
  if (!found.Node) return std::nullopt;
  // Reading the places fills the region's old codes.
  Opened(lvPlace);
  const std::optional<TGeoOldId> old = found.Node->FindOldId(oldId);
  if (!old) return std::nullopt;
  return TOldPlace{old->AreaId, old->Id};
}

std::optional<int> TGeoDic::FindStreetByOldId(int okrug, int region, int area, int place, int oldId) {
  if (IsOnDemand) return std::nullopt;
  Opened(lvStreet);
  const TFound found = Lookup(4, {okrug, region, area, place, kGeoNotSet});
  if (!found.Node) return std::nullopt;
  const std::optional<TGeoOldId> old = found.Node->FindOldId(oldId);
  if (!old) return std::nullopt;
  return old->Id;
}
