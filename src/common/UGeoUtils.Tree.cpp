#include "UGeoTree.h"

TGeoNode::TGeoNode(TGeoLevelFieldsPtr fields, int key, int recId)
    : Fields(std::move(fields)), Id(key), Rec(recId) {}

TGeoNode::~TGeoNode() = default;

TGeoTree& TGeoNode::ChildrenOf(const TGeoLevelFieldsPtr& childFields) {
  if (!ChildTree) ChildTree = std::make_unique<TGeoTree>(childFields);
  return *ChildTree;
}

std::optional<TGeoOldId> TGeoNode::FindOldId(int oldId) const {
  const auto it = OldIds.find(oldId);
  if (it == OldIds.end()) return std::nullopt;
  return it->second;
}

std::optional<int> TGeoNode::IntField(int field) const {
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
  auto [it, added] = Nodes.try_emplace(key, nullptr);
  if (!added) return nullptr;
  it->second = std::make_unique<TGeoNode>(Fields, key, recId);
  return it->second.get();
}

TGeoNode* TGeoTree::Find(int key) const {
  const auto it = Nodes.find(key);
  return it == Nodes.end() ? nullptr : it->second.get();
}
