// The stack: values pushed and popped at one end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "data_structures/DS_Common.h"

namespace zorvex {

class CDS_Stack {
 public:
  int32_t Size() const { return static_cast<int32_t>(items_.size()); }
  void Clear() { items_.clear(); }
  void Push(const RValue& v) { items_.push_back(v); }
  RValue Pop();               // real 0 when empty
  const RValue* Top() const;  // null when empty
  std::string Write() const;
  DSReadResult Read(std::string_view hex);
  const std::vector<RValue>& Items() const { return items_; }  // bottom first

 private:
  std::vector<RValue> items_;
};

}  // namespace zorvex
