#pragma once
// The preloaded geography: one tree of okrugs, each node holding the tree of its children keyed by
// id, and for regions and places their old codes. A node answers IGeoNode by reading its record.

#include "UGeoUtils.h"
#include "datalayer/IDataLayer.h"

#include <memory>
#include <utility>
#include <vector>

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
  // Fields belong to the tree that holds the node and live as long as it.
  TGeoNode(const TGeoLevelFields* fields, int key, int recId);
  ~TGeoNode();
  TGeoNode(const TGeoNode&) = delete;
  TGeoNode& operator=(const TGeoNode&) = delete;

  int Key() const { return Id; }
  int RecId() const { return Rec; }
  // The children, or null when the node has none yet.
  const TGeoTree* Children() const { return ChildTree.get(); }
  // Made on first use over the children's level.
  TGeoTree& ChildrenOf(const TGeoLevelFieldsPtr& childFields);
  // Keeps the first item that had the code. Codes may come in any order; a level's read ends with
  // SortOldIds on every node this answered true for (its codes came out of order then).
  bool AddOldId(int oldId, const TGeoOldId& current);
  void SortOldIds();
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

  const TGeoLevelFields* Fields;
  int Id;
  int Rec;
  bool OldIdsSorted = true;
  std::unique_ptr<TGeoTree> ChildTree;
  // By code, the first of equal codes first, once sorted. A level of half a million streets is read
  // in one pass: a vector costs no allocation per code.
  std::vector<std::pair<int, TGeoOldId>> OldIds;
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
  // Sorted by key and searched by halves. Records mostly come in key order, so adding one is mostly
  // an append; the nodes stay where they were made.
  std::vector<std::pair<int, std::unique_ptr<TGeoNode>>> Nodes;
};
