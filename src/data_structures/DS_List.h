// The list: values by position, with the sort and shuffle of game code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "data_structures/DS_Common.h"

namespace zorvex {

class CDS_List {
 public:
  // The vector's size is narrowed to int32_t, the same width as the index FindIndex returns.
  int32_t Size() const { return static_cast<int32_t>(items_.size()); }
  void Clear() { items_.clear(); }
  void Add(const RValue& v) { items_.push_back(v); }
  bool Insert(int64_t pos, const RValue& v);
  bool Replace(int64_t pos, const RValue& v);
  bool Delete(int64_t pos);
  int32_t FindIndex(const RValue& v, double precision) const;
  const RValue* At(int64_t pos) const;
  void Sort(bool ascending, double precision);
  void Shuffle(CDS_RandomSource& random);
  std::string Write() const;
  DSReadResult Read(std::string_view hex);
  // This is a reference to the stored vector, so a later Add, Insert, Delete or Clear may
  // invalidate it and references into it.
  const std::vector<RValue>& Items() const { return items_; }

 private:
  // Values in position order; this single vector is the list's whole state.
  std::vector<RValue> items_;
};

}  // namespace zorvex
