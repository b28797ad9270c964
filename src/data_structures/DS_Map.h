// The map: keys in order (equal keys in insertion order) with a value each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "data_structures/DS_Common.h"

namespace zorvex {

class CDS_Map {
 public:
  int32_t Size() const { return count_; }
  void Clear();
  void Add(const RValue& key, const RValue& value, double precision);
  bool Replace(const RValue& key, const RValue& value, double precision);
  bool Delete(const RValue& key, double precision);
  const RValue* FindValue(const RValue& key, double precision) const;  // first equal key
  // The neighbouring keys and the ends; false when there is none.
  bool FindPrevious(const RValue& key, double precision, RValue& out) const;
  bool FindNext(const RValue& key, double precision, RValue& out) const;
  bool First(RValue& out) const;
  bool Last(RValue& out) const;
  std::string Write() const;
  DSReadResult Read(std::string_view hex);
  // Keys and values in order, for inspection.
  std::vector<RValue> Keys() const;
  std::vector<RValue> Values() const;

 private:
  // A key as kept in order: the real part inline, the kind in the top bit of str_kind and the
  // string part as an index into strs_ (0: empty). Trivially copyable, so shifting keys inside
  // a chunk is a plain memory move. slot is the pair's value in values_.
  struct Key {
    double real;
    uint32_t slot;
    uint32_t str_kind;
    int32_t Kind() const { return static_cast<int32_t>(str_kind >> 31); }
    uint32_t Str() const { return str_kind & 0x7FFFFFFFu; }
  };
  struct Pos {
    int32_t chunk;
    int32_t off;
  };
  static constexpr int32_t kChunkMax = 256;
  static constexpr uint32_t kValueBlock = 4096;

  int Compare(const Key& k, const RValue& v, double precision) const;
  RValue KeyValue(const Key& k) const;
  Pos LowerBound(const RValue& key, double precision) const;  // chunk == count: past the end
  Pos UpperBound(const RValue& key, double precision) const;  // chunk == -1: before the start
  bool EqualAt(Pos p, const RValue& key, double precision) const;
  const Key& KeyAt(Pos p) const {
    return chunks_[static_cast<size_t>(p.chunk)][static_cast<size_t>(p.off)];
  }
  Key NewKey(const RValue& key, const RValue& value);
  RValue& ValueOf(const Key& k) { return values_[k.slot / kValueBlock][k.slot % kValueBlock]; }
  const RValue& ValueOf(const Key& k) const {
    return values_[k.slot / kValueBlock][k.slot % kValueBlock];
  }
  void EraseAt(Pos p);
  void ChunkChanged(int32_t c);
  void SplitIfFull(int32_t c);
  int32_t ChunkCount() const { return static_cast<int32_t>(chunks_.size()); }

  // Keys in ascending order (equal keys in insertion order) in chunks of at most kChunkMax;
  // a chunk is never empty. firsts_ and lasts_ hold each chunk's end keys side by side, so the
  // bisection over chunks stays in one small array.
  std::vector<std::vector<Key>> chunks_;
  std::vector<Key> firsts_;
  std::vector<Key> lasts_;
  // Values in blocks that never move, so adding pairs never copies the values already held.
  std::vector<std::vector<RValue>> values_;
  uint32_t value_count_ = 0;
  std::vector<uint32_t> free_values_;
  std::vector<std::string> strs_ = std::vector<std::string>(1);
  std::vector<uint32_t> free_strs_;
  int32_t count_ = 0;
};

}  // namespace zorvex
