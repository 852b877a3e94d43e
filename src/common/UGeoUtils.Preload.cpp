// The preloaded trees: reading each level once, and the lookups that walk them.

#include "UGeoDic.h"

#include "datalayer/UDataTypes.h"
#include "datalayer/UTable.h"
#include "log/ULog.h"

namespace {

const char* const kIdFields[] = {"okrug_id", "region_id", "area_id", "place_id", "street_id"};
const char* const kReaders[] = {"", "InitRegion", "InitArea", "InitPlace", "InitStreet"};

// The integer fields of a level's records. Where the layer stands over a table the values come from
// the table's column vectors, loaded in one pass: a read of each record would go to the file once a
// record. Names and counts stay in the file until a node is asked for them.
class TLevelValues {
 public:
  TLevelValues(const TDLDesc& desc, const std::vector<int>& fields, const QStringList& names)
      : Layer(*desc.DL.Get()), Fields(fields) {
    const auto inside = desc.DL.As<IDataLayerInside>();
    Table = inside ? inside->Table() : nullptr;
    if (!Table) return;
    for (const QString& name : names) {
      const std::optional<int> field = Table->FieldIndex(name);
      if (!field || Table->Fields()[std::size_t(*field)].Type != TFieldType::Int) {
        Table = nullptr;
        return;
      }
      Columns.push_back(*field);
    }
    // Loaded now with the records' ids, before the layer asks for its order: asked after it, the
    // table would read the file a second time for these columns alone.
    Table->Columns(Columns);
  }
  // Holds the columns until this goes; the layer's order is taken before, as it takes them too.
  void Hold() {
    if (!Table) return;
    View.emplace(Table->Columns(Columns));
    for (const int column : Columns) Data.push_back(View->Column(column).IntData());
  }
  // The next record's values are asked for.
  void Seek(int recId) {
    RecId = recId;
    Row = View ? View->RowOf(recId) : -1;
  }
  std::optional<int> Get(std::size_t k) const {
    if (!View) {
      const std::optional<QVariant> value = Layer.GetFieldValue(RecId, Fields[k], vkInteger);
      return value ? std::optional<int>(value->toInt()) : std::nullopt;
    }
    if (Row < 0) return std::nullopt;
    const std::int32_t value = Data[k][Row];
    return value == kNullInt ? std::nullopt : std::optional<int>(value);
  }

 private:
  IDataLayer& Layer;
  std::vector<int> Fields;  // the layer's
  TTablePtr Table;
  std::vector<int> Columns;  // the table's, in the same order
  std::optional<TColumnsView> View;
  std::vector<const std::int32_t*> Data;  // the columns' values, while View holds them
  int RecId = 0;
  std::int32_t Row = -1;
};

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
  // The fields read here: the ancestors' ids, the id, the old id.
  std::vector<int> read;
  QStringList names;
  for (int d = 1; d < depth; ++d) {
    read.push_back(required(kIdFields[d - 1]));
    names << QString::fromLatin1(kIdFields[d - 1]);
  }
  const std::size_t idAt = read.size();
  read.push_back(desc.IdField);
  names << QStringLiteral("id");
  const int oldIdField = depth >= 4 ? required("old_id") : -1;
  if (oldIdField >= 0) {
    read.push_back(oldIdField);
    names << QStringLiteral("old_id");
  }
  if (depth == 1) Okrugs = std::make_unique<TGeoTree>(fields);

  TLevelValues values(desc, read, names);
  const int count = dl.RecordCount();
  std::vector<int> recIds(std::size_t(std::max(count, 0)));
  for (int index = 0; index < count; ++index) {
    const std::optional<int> recId = dl.RecIdByIdx(index);
    VYM_ASSERT(recId);
    recIds[std::size_t(index)] = *recId;
  }
  values.Hold();
  const auto readInt = [&](std::size_t k) {
    const std::optional<int> value = values.Get(k);
    VYM_ASSERT(value);
    return *value;
  };

  // Records of one parent mostly come together: its lookup is kept for the next record.
  std::array<int, 5> parentIds{};
  TGeoNode* parent = nullptr;
  bool parentKnown = false;
  // The nodes whose old codes came out of order, sorted once the level is read.
  std::vector<TGeoNode*> unsorted;
  for (const int recId : recIds) {
    values.Seek(recId);
    std::array<int, 5> ids = {kGeoNotSet, kGeoNotSet, kGeoNotSet, kGeoNotSet, kGeoNotSet};
    for (int d = 1; d < depth; ++d) ids[std::size_t(d - 1)] = readInt(std::size_t(d - 1));
    const int id = readInt(idAt);
    if (depth == 1) {
      Okrugs->Add(id, recId);
      continue;
    }
    if (!parentKnown || ids != parentIds) {
      parent = FindNode(depth - 1, ids);
      parentIds = ids;
      parentKnown = true;
    }
    if (parent)
      parent->ChildrenOf(fields).Add(id, recId);
    else if (Debug)
      LogMsg(lmtWarning, QStringLiteral("TGeoDic.%1: cannot find: %2")
                             .arg(QString::fromLatin1(kReaders[depth - 1]), Lookup(depth - 1, ids).Path));
    if (oldIdField < 0) continue;
    const std::optional<int> oldId = values.Get(idAt + 1);
    if (!oldId) continue;
    if (depth == 4 && *oldId > 0) {
      // Old adverts name a place by a code that was unique within its region.
      TGeoNode* const holder = FindNode(2, ids);
      GEO_ASSERT_TEXT(holder,
                      QStringLiteral("TGeoDic.InitPlace(old_id): cannot find: ") + Lookup(2, ids).Path);
      if (holder->AddOldId(*oldId, {id, ids[2]})) unsorted.push_back(holder);
    } else if (depth == 5 && parent) {
      if (parent->AddOldId(*oldId, {id, kGeoNotSet})) unsorted.push_back(parent);
    }
  }
  for (TGeoNode* node : unsorted) node->SortOldIds();
}

TGeoNode* TGeoDic::FindNode(int depth, const std::array<int, 5>& ids) const {
  const TGeoTree* tree = Okrugs.get();
  TGeoNode* node = nullptr;
  for (int d = 1; d <= depth; ++d) {
    node = tree ? tree->Find(ids[std::size_t(d - 1)]) : nullptr;
    tree = node ? node->Children() : nullptr;
  }
  return node;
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
