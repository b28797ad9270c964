/*
 * Keeps received messages in arrival order and marks taken ones consumed instead of erasing them.
 * head_ skips the consumed prefix, and Compact removes consumed entries only when the queue is
 * full or a player's messages are cleared.
 */
#include "multiplayer/DPlay_Queue.h"

#include <utility>

namespace zorvex {

bool CMessageQueue::Append(CMess mess) {
  if (entries_.size() >= kCapacity) Compact();
  if (entries_.size() >= kCapacity) return false;
  // Reserving the full capacity once means later appends never reallocate, since size stays at or
  // below kCapacity.
  if (entries_.capacity() == 0) entries_.reserve(kCapacity);
  entries_.push_back({std::move(mess), false});
  return true;
}

bool CMessageQueue::Take(int32_t player, CMess& out) {
  for (size_t i = head_; i < entries_.size(); ++i) {
    CEntry& e = entries_[i];
    if (e.consumed || !Matches(player, e.mess.player)) continue;
    out = e.mess;
    e.consumed = true;
    // Moving head_ past every consumed entry keeps later scans from walking over messages already
    // taken at the front.
    while (head_ < entries_.size() && entries_[head_].consumed)
      ++head_;
    return true;
  }
  return false;
}

size_t CMessageQueue::Count(int32_t player) const {
  size_t n = 0;
  for (size_t i = head_; i < entries_.size(); ++i)
    if (!entries_[i].consumed && Matches(player, entries_[i].mess.player)) ++n;
  return n;
}

void CMessageQueue::Clear(int32_t player) {
  for (size_t i = head_; i < entries_.size(); ++i)
    if (Matches(player, entries_[i].mess.player)) entries_[i].consumed = true;
  // Compact moves the kept entries to the front in their order and resets head_ to 0.
  Compact();
}

void CMessageQueue::Compact() {
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].consumed) {
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    }
  entries_.resize(kept);
  head_ = 0;
}

}  // namespace zorvex
