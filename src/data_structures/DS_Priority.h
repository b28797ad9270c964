// The priority queue: values with priorities, entries in the order game code observes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "data_structures/DS_Common.h"

namespace zorvex {

class CDS_Priority {
 public:
  int32_t Size() const { return static_cast<int32_t>(values_.size()); }
  void Clear();
  void Add(const RValue& value, const RValue& priority);
  bool ChangePriority(const RValue& value, const RValue& priority, double precision);
  const RValue* FindPriority(const RValue& value, double precision) const;
  bool DeleteValue(const RValue& value, double precision);
  // The entry index of the minimum or maximum priority, -1 when empty.
  int32_t MinIndex(double precision) const;
  int32_t MaxIndex(double precision) const;
  const RValue& ValueAt(int32_t i) const { return values_[static_cast<size_t>(i)]; }
  const RValue& PriorityAt(int32_t i) const { return priorities_[static_cast<size_t>(i)]; }
  RValue TakeAt(int32_t i);  // removes entry i; the last entry moves into its place
  std::string Write() const;
  DSReadResult Read(std::string_view hex);

 private:
  // A tree node: the extreme priority of its range, its kind and real part copied in so that
  // walking the tree does not touch the entries (a string is looked up through idx).
  struct Node {
    double real = 0.0;
    int32_t idx = -1;  // -1: no entry in this range
    int32_t kind = RValue::kReal;
  };

  int32_t FindValueIndex(const RValue& value, double precision) const;
  void SetPriority(int32_t i, const RValue& priority);
  void RemoveAt(int32_t i);
  void Rebuild();
  void UpdateLeaf(int32_t i);
  Node Leaf(int32_t i) const;
  bool NodeLess(const Node& a, const Node& b) const;  // a total order of priorities
  int CompareNodes(const Node& a, const Node& b, double precision) const;
  template <bool kMin>
  Node Extreme(int32_t from, int32_t to) const;
  template <bool kMin, class Pred>
  int32_t FindFirst(int32_t from, int32_t to, Pred pred) const;
  template <bool kMin>
  int32_t Scan(int32_t end, int depth, double precision) const;
  template <bool kMin>
  int32_t LinearScan(int32_t end, double precision) const;

  // Parallel arrays in entry order; the written form shows this order.
  std::vector<RValue> values_;
  std::vector<RValue> priorities_;
  // Segment tree over entry positions with the smallest and the largest priority of each
  // node side by side (one cache line holds both children of a node); node 1 is the root,
  // leaf i is node leaves_ + i, leaves_ is a power of two.
  struct NodePair {
    Node min, max;
  };
  template <bool kMin>
  const Node& At(size_t node) const {
    return kMin ? tree_[node].min : tree_[node].max;
  }
  void Combine(size_t node);
  std::vector<NodePair> tree_;
  int32_t leaves_ = 0;
  int32_t nan_count_ = 0;  // NaN priorities defeat the ordered search: scan linearly then
};

}  // namespace zorvex
