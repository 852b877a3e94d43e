#pragma once
// A balanced tree of nodes keyed by an integer, for trees of dictionary records. A key can be in it
// once: adding it again is refused and the first node stays. Walks go in key order.

#include <functional>
#include <map>
#include <memory>

template <class TNode>
class TIntKeyAVLtree {
 public:
  // The node now in the tree, or nullptr when the key was there already (Node is dropped then).
  TNode* Add(int key, std::unique_ptr<TNode> node) {
    const auto [it, added] = Nodes.try_emplace(key, std::move(node));
    return added ? it->second.get() : nullptr;
  }
  TNode* Find(int key) const {
    const auto it = Nodes.find(key);
    return it == Nodes.end() ? nullptr : it->second.get();
  }
  int Count() const { return int(Nodes.size()); }
  bool Empty() const { return Nodes.empty(); }
  void ForEach(const std::function<void(int key, TNode& node)>& f) const {
    for (const auto& [key, node] : Nodes) f(key, *node);
  }

 private:
  std::map<int, std::unique_ptr<TNode>> Nodes;
};
