/*
 * Holds one level's nodes in pairs sorted by key, so that a lookup is a binary search, and lets
 * each node own the tree of its children. A node stores only its key and record number, and reads
 * its name, counts and order from the data layer when asked. It also keeps a list of old codes,
 * which is filled by AddOldId and must be put in order by SortOldIds before FindOldId can search
 * it by halves.
 */
#include "UGeoTree.h"

#include <algorithm>

namespace {
template <class Pairs>
auto LowerBound(Pairs& pairs, int key) {
  return std::lower_bound(pairs.begin(), pairs.end(), key,
                          [](const auto& pair, int k) { return pair.first < k; });
}
}  // namespace

TGeoNode::TGeoNode(const TGeoLevelFields* fields, int key, int recId) : Fields(fields), Id(key), Rec(recId) {}

TGeoNode::~TGeoNode() = default;

TGeoTree& TGeoNode::ChildrenOf(const TGeoLevelFieldsPtr& childFields) {
  if (!ChildTree) ChildTree = std::make_unique<TGeoTree>(childFields);
  return *ChildTree;
}

// True only for the call that breaks the order, so a caller collecting nodes to sort gets each one
// once. With codes 5, 9, 7, 3 the call for 7 returns true and the one for 3 false. An equal code
// counts as out of order too, since only SortOldIds drops duplicates.
bool TGeoNode::AddOldId(int oldId, const TGeoOldId& current) {
  const bool wasSorted = OldIdsSorted;
  if (!OldIds.empty() && oldId <= OldIds.back().first) OldIdsSorted = false;
  OldIds.emplace_back(oldId, current);
  return wasSorted && !OldIdsSorted;
}

void TGeoNode::SortOldIds() {
  if (OldIdsSorted) return;
  // Stable, so that the first of equal codes is the one kept.
  std::stable_sort(OldIds.begin(), OldIds.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Equal codes are neighbours after the sort, and unique keeps the first of each run.
  OldIds.erase(std::unique(OldIds.begin(), OldIds.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               OldIds.end());
  OldIds.shrink_to_fit();
  OldIdsSorted = true;
}

std::optional<TGeoOldId> TGeoNode::FindOldId(int oldId) const {
  if (!OldIdsSorted) {
    // A read that stopped before its end left the codes as they came.
    const auto it =
        std::find_if(OldIds.begin(), OldIds.end(), [&](const auto& p) { return p.first == oldId; });
    if (it == OldIds.end()) return std::nullopt;
    return it->second;
  }
  const auto it = LowerBound(OldIds, oldId);
  if (it == OldIds.end() || it->first != oldId) return std::nullopt;
  return it->second;
}

std::optional<int> TGeoNode::IntField(int field) const {
  // A negative field number means that the level has no such field; GetCount and HasChildren then
  // take the missing value as 0.
  if (field < 0 || !Fields->DL) return std::nullopt;
  const std::optional<QVariant> value = Fields->DL->GetFieldValue(Rec, field, vkInteger);
  if (!value) return std::nullopt;
  return value->toInt();
}

std::optional<int> TGeoNode::AOrder() const {
  return IntField(Fields->AOrderField);
}

std::optional<QString> TGeoNode::GetName() {
  if (!Fields->DL) return std::nullopt;
  const std::optional<QVariant> value = Fields->DL->GetFieldValue(Rec, Fields->NameField, vkString);
  if (!value) return std::nullopt;
  return value->toString();
}

int TGeoNode::GetCount(TGeoDataType kind) {
  if (kind >= kGeoDataTypeCount) return 0;
  return IntField(Fields->CountFields[kind]).value_or(0);
}

bool TGeoNode::HasChildren() {
  return IntField(Fields->ChildExistsField).value_or(0) > 0;
}

HRESULT TGeoNode::QueryInterface(const TGUID& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IGeoNode::IID || iid == IUnknown::IID) {
    *out = static_cast<IGeoNode*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

TGeoNode* TGeoTree::Add(int key, int recId) {
  auto at = Nodes.end();
  // Keys arriving in ascending order are appended without a search. Otherwise the key is no
  // greater than the last one, so LowerBound cannot return the end and can be dereferenced: 5
  // added to 3 and 8 goes before 8. A key already there gives null and its first node stays.
  if (!Nodes.empty() && key <= Nodes.back().first) {
    at = LowerBound(Nodes, key);
    if (at->first == key) return nullptr;
  }
  return Nodes.emplace(at, key, std::make_unique<TGeoNode>(Fields.get(), key, recId))->second.get();
}

TGeoNode* TGeoTree::Find(int key) const {
  const auto it = LowerBound(Nodes, key);
  return it == Nodes.end() || it->first != key ? nullptr : it->second.get();
}
