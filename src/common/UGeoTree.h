#pragma once
// The preloaded geography: one tree of okrugs, each node holding the tree of its children keyed by
// id, and for regions and places a tree of old codes. A node answers IGeoNode by reading its record.

#include "UGeoUtils.h"
#include "datalayer/IDataLayer.h"

#include <map>
#include <memory>

// One level's layer and the field ids its nodes read; every tree of the level shares it.
struct TGeoLevelFields {
  TComPtr<IDataLayer> DL;
  int NameField = -1;
  int AOrderField = -1;       // -1 when the layer has none
  int ChildExistsField = -1;  // -1 when the layer has none
  std::array<int, kGeoDataTypeCount> CountFields{};
};
using TGeoLevelFieldsPtr = std::shared_ptr<const TGeoLevelFields>;

// An item that had an old code: its current id, and for places their area.
struct TGeoOldId {
  int Id = kGeoNotSet;
  int AreaId = kGeoNotSet;
};

class TGeoTree;

class TGeoNode final : public IGeoNode {
 public:
  TGeoNode(TGeoLevelFieldsPtr fields, int key, int recId);
  ~TGeoNode();
  TGeoNode(const TGeoNode&) = delete;
  TGeoNode& operator=(const TGeoNode&) = delete;

  int Key() const { return Id; }
  int RecId() const { return Rec; }
  // The children, or null when the node has none yet.
  const TGeoTree* Children() const { return ChildTree.get(); }
  // Made on first use over the children's level.
  TGeoTree& ChildrenOf(const TGeoLevelFieldsPtr& childFields);
  // Keeps the first item that had the code.
  void AddOldId(int oldId, const TGeoOldId& current) { OldIds.try_emplace(oldId, current); }
  std::optional<TGeoOldId> FindOldId(int oldId) const;
  std::optional<int> AOrder() const;

  // IGeoNode
  std::optional<QString> GetName() override;
  int GetCount(TGeoDataType kind) override;
  bool HasChildren() override;
  HRESULT QueryInterface(const TGUID& iid, void** out) override;
  // The tree owns its nodes.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

 private:
  std::optional<int> IntField(int field) const;

  TGeoLevelFieldsPtr Fields;
  int Id;
  int Rec;
  std::unique_ptr<TGeoTree> ChildTree;
  std::map<int, TGeoOldId> OldIds;
};

class TGeoTree {
 public:
  explicit TGeoTree(TGeoLevelFieldsPtr fields) : Fields(std::move(fields)) {}
  // The new node; null when the key is in the tree already, whose first record stays.
  TGeoNode* Add(int key, int recId);
  TGeoNode* Find(int key) const;
  const TGeoLevelFields& LevelFields() const { return *Fields; }
  // In ascending key order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [key, node] : Nodes) f(*node);
  }
  bool Empty() const { return Nodes.empty(); }

 private:
  TGeoLevelFieldsPtr Fields;
  std::map<int, std::unique_ptr<TGeoNode>> Nodes;
};
