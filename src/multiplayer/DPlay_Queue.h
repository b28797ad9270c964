// The queue of received messages: at most 4000 entries with consumed flags, read one matching
// entry at a time from the head, compacted when it fills.
#pragma once

#include <cstdint>
#include <vector>

#include "multiplayer/DPlay_Low.h"

namespace zorvex {

class CMessageQueue {
 public:
  static constexpr size_t kCapacity = 4000;

  // Compacts a full queue first; false (the message dropped) when it stays full.
  bool Append(CMess mess);
  // The first unconsumed entry from the head on whose sender matches: copied to out and
  // consumed, the head moved past every consumed entry.
  bool Take(int32_t player, CMess& out);
  // Unconsumed entries from the head on that match.
  size_t Count(int32_t player) const;
  // Consumes every matching entry from the head on, then compacts.
  void Clear(int32_t player);

  // 0 matches every sender, a positive id that sender, a negative one none.
  static bool Matches(int32_t player, int32_t sender) {
    return player == 0 || (player > 0 && sender == player);
  }
  size_t size() const { return entries_.size(); }
  size_t head() const { return head_; }

 private:
  void Compact();
  struct CEntry {
    CMess mess;
    bool consumed = false;
  };
  std::vector<CEntry> entries_;
  size_t head_ = 0;
};

}  // namespace zorvex
