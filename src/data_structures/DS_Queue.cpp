#include "data_structures/DS_Queue.h"

#include "data_structures/DS_Internal.h"
#include "runner/Support_Stream.h"

namespace zorvex {

void CDS_Queue::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  head_ = tail_ = 0;
}

void CDS_Queue::Enqueue(const RValue& v) {
  // The capacity grows in steps of 16 slots (the vector underneath grows geometrically).
  if (static_cast<size_t>(tail_) >= slots_.size()) slots_.resize(slots_.size() + 16);
  slots_[static_cast<size_t>(tail_)] = v;
  ++tail_;
}

RValue CDS_Queue::Dequeue() {
  RValue v;
  if (tail_ > head_) {
    v = slots_[static_cast<size_t>(head_)];  // the spent slot keeps its value
    ++head_;
  }
  if (head_ > 16 && head_ > tail_ / 2) {
    // Copies, not moves: the slots past the new tail keep what they held.
    for (int32_t i = 0; i < tail_ - head_; ++i)
      slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(head_ + i)];
    tail_ -= head_;
    head_ = 0;
  }
  return v;
}

const RValue* CDS_Queue::Head() const {
  return tail_ > head_ ? &slots_[static_cast<size_t>(head_)] : nullptr;
}

const RValue* CDS_Queue::Tail() const {
  return tail_ > head_ ? &slots_[static_cast<size_t>(tail_ - 1)] : nullptr;
}

std::string CDS_Queue::Write() const {
  return WriteForm(kQueueKind, {tail_, head_, Capacity()}, {&slots_});
}

DSReadResult CDS_Queue::Read(std::string_view hex) {
  return ReadForm(hex, kQueueKind, [&](CStream& s) {
    int32_t tail = s.ReadInt();
    int32_t head = s.ReadInt();
    int32_t n = s.ReadInt();
    if (!CountFits(s, n) || head < 0 || head > tail || tail > n) return false;
    std::vector<RValue> slots;
    ReadValues(s, n, slots);
    slots_.swap(slots);
    head_ = head;
    tail_ = tail;
    return true;
  });
}

}  // namespace zorvex
