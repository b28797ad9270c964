// The queue: values enqueued at the tail and dequeued at the head; every slot is kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "data_structures/DS_Common.h"

namespace zorvex {

class CDS_Queue {
 public:
  int32_t Size() const { return tail_ - head_; }
  int32_t HeadIndex() const { return head_; }
  int32_t TailIndex() const { return tail_; }
  int32_t Capacity() const { return static_cast<int32_t>(slots_.size()); }
  const std::vector<RValue>& Slots() const { return slots_; }
  void Clear();
  void Enqueue(const RValue& v);
  RValue Dequeue();  // real 0 when empty
  const RValue* Head() const;
  const RValue* Tail() const;
  std::string Write() const;
  DSReadResult Read(std::string_view hex);

 private:
  // Spent slots before head and the unfilled slots after tail keep whatever they held: the
  // written form contains every slot.
  std::vector<RValue> slots_;
  int32_t head_ = 0;
  int32_t tail_ = 0;
};

}  // namespace zorvex
