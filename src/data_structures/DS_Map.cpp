/*
 * Implements an ordered multimap. Small Key records sit sorted in chunks, and firsts_ and lasts_
 * mirror each chunk's end keys, so a lookup bisects first over chunks and then inside one chunk. A
 * key refers to its value by slot into fixed-size value blocks, and to its string by index into
 * strs_; freed slots and string indices go onto free lists for reuse. Add inserts after the
 * UpperBound position and then splits an overfull chunk. Replace, Delete and FindValue act on the
 * LowerBound position, and EraseAt merges thin chunks. Any change to a chunk's first or last key
 * must be followed by ChunkChanged.
 */
#include "data_structures/DS_Map.h"

#include <iterator>
#include <utility>

#include "code/Variable_Class.h"
#include "data_structures/DS_Internal.h"
#include "runner/Support_Stream.h"

namespace zorvex {

namespace {

// The first index in [lo, hi) where pred holds, for a predicate that is false and then true;
// hi when there is none. Bisection while the range spans more than 7 positions, then a scan.
template <class Pred>
int32_t FirstTrue(int32_t lo, int32_t hi, Pred pred) {
  // For example, with lo 0, hi 20 and pred true from 13: mid 10 fails (lo 11), mid 15 passes
  // (found 15, hi 15), and the scan of 11..14 returns 13.
  int32_t found = hi;
  while (hi - lo > 7) {
    int32_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) {
      found = mid;
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  for (int32_t i = lo; i < hi; ++i)
    if (pred(i)) return i;
  return found;
}

}  // namespace

void CDS_Map::Clear() {
  chunks_.clear();
  firsts_.clear();
  lasts_.clear();
  values_.clear();
  value_count_ = 0;
  free_values_.clear();
  // Index 0 is reset to an empty string so that every key without a string part still reads a
  // valid strs_ entry.
  strs_.assign(1, std::string());
  free_strs_.clear();
  count_ = 0;
}

// Returns -1, 0 or 1; every real key orders before every string key, reals compare within
// precision and strings compare byte-wise.
int CDS_Map::Compare(const Key& k, const RValue& v, double precision) const {
  if (k.Kind() != RValue::kString)
    return v.IsString() ? -1 : DS_CompareReals(k.real, v.real, precision);
  if (!v.IsString()) return 1;
  int c = strs_[k.Str()].compare(v.str);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

RValue CDS_Map::KeyValue(const Key& k) const {
  RValue v;
  v.kind = k.Kind();
  v.real = k.real;
  v.str = strs_[k.Str()];
  return v;
}

CDS_Map::Key CDS_Map::NewKey(const RValue& key, const RValue& value) {
  // The slot and the string index are filled in below; only the kind bit is set here.
  Key k{key.real, 0, key.IsString() ? 0x80000000u : 0u};
  if (!free_values_.empty()) {
    // A freed slot already holds a default value from EraseAt, so the new value is assigned in
    // place.
    k.slot = free_values_.back();
    free_values_.pop_back();
    ValueOf(k) = value;
  } else {
    // Slots number values across blocks: slot 5000 is offset 904 of block 1 when kValueBlock is
    // 4096.
    k.slot = value_count_++;
    // Each block reserves kValueBlock entries up front, so pushing into it never reallocates and
    // value references stay put.
    if (values_.empty() || values_.back().size() == kValueBlock)
      values_.emplace_back().reserve(kValueBlock);
    values_.back().push_back(value);
  }
  // Empty strings take no entry and keep index 0.
  if (!key.str.empty()) {
    uint32_t str;
    if (!free_strs_.empty()) {
      str = free_strs_.back();
      free_strs_.pop_back();
    } else {
      str = static_cast<uint32_t>(strs_.size());
      strs_.emplace_back();
    }
    strs_[str] = key.str;
    k.str_kind |= str;
  }
  return k;
}

// The first position whose key compares >= key: bisection over the chunks' last keys, then
// over the keys of the chunk found.
CDS_Map::Pos CDS_Map::LowerBound(const RValue& key, double precision) const {
  const int32_t nc = ChunkCount();
  // The first chunk whose last key is not less than key; every earlier chunk ends below key, so
  // the bound lies inside this chunk.
  int32_t c = FirstTrue(0, nc, [&](int32_t i) {
    return Compare(lasts_[static_cast<size_t>(i)], key, precision) >= 0;
  });
  // Every key compares less, so the position is past the end.
  if (c == nc) return {nc, 0};
  const std::vector<Key>& keys = chunks_[static_cast<size_t>(c)];
  int32_t off = FirstTrue(0, static_cast<int32_t>(keys.size()), [&](int32_t i) {
    return Compare(keys[static_cast<size_t>(i)], key, precision) >= 0;
  });
  return {c, off};
}

// The last position whose key compares <= key.
CDS_Map::Pos CDS_Map::UpperBound(const RValue& key, double precision) const {
  const int32_t nc = ChunkCount();
  // The first chunk whose first key exceeds key, minus one, is the last chunk that starts at or
  // below key.
  int32_t c = FirstTrue(0, nc,
                        [&](int32_t i) {
                          return Compare(firsts_[static_cast<size_t>(i)], key, precision) > 0;
                        }) -
              1;
  // Even the first key exceeds key.
  if (c < 0) return {-1, 0};
  const std::vector<Key>& keys = chunks_[static_cast<size_t>(c)];
  // The chunk's first key is <= key, so off is at least 0.
  int32_t off = FirstTrue(0, static_cast<int32_t>(keys.size()),
                          [&](int32_t i) {
                            return Compare(keys[static_cast<size_t>(i)], key, precision) > 0;
                          }) -
                1;
  return {c, off};
}

bool CDS_Map::EqualAt(Pos p, const RValue& key, double precision) const {
  // Guards the past-the-end position LowerBound can return before reading a key.
  return p.chunk < ChunkCount() && Compare(KeyAt(p), key, precision) == 0;
}

// Requires a non-empty chunk, because front and back are read.
void CDS_Map::ChunkChanged(int32_t c) {
  const std::vector<Key>& keys = chunks_[static_cast<size_t>(c)];
  firsts_[static_cast<size_t>(c)] = keys.front();
  lasts_[static_cast<size_t>(c)] = keys.back();
}

void CDS_Map::SplitIfFull(int32_t c) {
  std::vector<Key>& keys = chunks_[static_cast<size_t>(c)];
  // Even without a split, the inserted key may be the chunk's new front or back, so its ends are
  // refreshed.
  if (static_cast<int32_t>(keys.size()) <= kChunkMax) {
    ChunkChanged(c);
    return;
  }
  // An overfull chunk holds kChunkMax + 1 = 257 keys; it keeps the first 128 and the new chunk
  // takes 129.
  const auto half = static_cast<ptrdiff_t>(keys.size() / 2);
  std::vector<Key> tail;
  // There is room for one key past kChunkMax, so the insertion that triggers the next split does
  // not reallocate.
  tail.reserve(kChunkMax + 1);
  tail.assign(keys.begin() + half, keys.end());
  keys.erase(keys.begin() + half, keys.end());
  chunks_.insert(chunks_.begin() + c + 1, std::move(tail));
  // These are placeholder ends; ChunkChanged fills them in just below.
  firsts_.insert(firsts_.begin() + c + 1, Key());
  lasts_.insert(lasts_.begin() + c + 1, Key());
  ChunkChanged(c);
  ChunkChanged(c + 1);
}

void CDS_Map::Add(const RValue& key, const RValue& value, double precision) {
  const Key k = NewKey(key, value);
  ++count_;
  if (chunks_.empty()) {
    chunks_.emplace_back().reserve(kChunkMax + 1);
    chunks_[0].push_back(k);
    firsts_.push_back(k);
    lasts_.push_back(k);
    return;
  }
  // After every key that compares <= key, so equal keys stay in insertion order.
  Pos p = UpperBound(key, precision);
  // When p.chunk is -1, no key compares <= key, so the new key goes to the very front.
  const int32_t c = p.chunk < 0 ? 0 : p.chunk;
  // For example, keys 1,2,2,5 give UpperBound(2) at offset 2, so a new 2 lands at offset 3, after
  // the existing ones.
  const int32_t off = p.chunk < 0 ? 0 : p.off + 1;
  std::vector<Key>& keys = chunks_[static_cast<size_t>(c)];
  keys.insert(keys.begin() + off, k);
  SplitIfFull(c);
}

void CDS_Map::EraseAt(Pos p) {
  std::vector<Key>& keys = chunks_[static_cast<size_t>(p.chunk)];
  const Key gone = keys[static_cast<size_t>(p.off)];
  // Resets the slot to a default value before it is reused; value_count_ and the blocks never
  // shrink until Clear.
  ValueOf(gone) = RValue();
  free_values_.push_back(gone.slot);
  if (gone.Str() != 0) {
    strs_[gone.Str()] = std::string();
    free_strs_.push_back(gone.Str());
  }
  keys.erase(keys.begin() + p.off);
  --count_;
  // Removes an emptied chunk outright, which keeps the rule that no chunk is empty.
  if (keys.empty()) {
    chunks_.erase(chunks_.begin() + p.chunk);
    firsts_.erase(firsts_.begin() + p.chunk);
    lasts_.erase(lasts_.begin() + p.chunk);
    return;
  }
  // Keep chunks from thinning out: a small chunk joins its successor when both fit in half.
  if (p.chunk + 1 < ChunkCount() && keys.size() < kChunkMax / 4) {
    std::vector<Key>& next = chunks_[static_cast<size_t>(p.chunk + 1)];
    if (keys.size() + next.size() <= kChunkMax / 2) {
      keys.insert(keys.end(), next.begin(), next.end());
      chunks_.erase(chunks_.begin() + p.chunk + 1);
      firsts_.erase(firsts_.begin() + p.chunk + 1);
      lasts_.erase(lasts_.begin() + p.chunk + 1);
    }
  }
  // Refreshes both ends, since either the erased key or the merged successor may have changed
  // them.
  ChunkChanged(p.chunk);
}

bool CDS_Map::Replace(const RValue& key, const RValue& value, double precision) {
  // LowerBound finds the first equal key, so among duplicates the earliest inserted one is
  // replaced.
  Pos p = LowerBound(key, precision);
  if (!EqualAt(p, key, precision)) return false;
  ValueOf(KeyAt(p)) = value;
  return true;
}

bool CDS_Map::Delete(const RValue& key, double precision) {
  Pos p = LowerBound(key, precision);
  if (!EqualAt(p, key, precision)) return false;
  EraseAt(p);
  return true;
}

const RValue* CDS_Map::FindValue(const RValue& key, double precision) const {
  Pos p = LowerBound(key, precision);
  return EqualAt(p, key, precision) ? &ValueOf(KeyAt(p)) : nullptr;
}

bool CDS_Map::FindPrevious(const RValue& key, double precision, RValue& out) const {
  Pos p = LowerBound(key, precision);
  // Otherwise the key just before the LowerBound position is the greatest one comparing less than
  // key.
  if (p.chunk >= ChunkCount()) return Last(out);  // every key compares less
  if (p.off > 0) {
    out = KeyValue(KeyAt({p.chunk, p.off - 1}));
    return true;
  }
  // The position is at the very start, so no key compares less.
  if (p.chunk == 0) return false;
  out = KeyValue(lasts_[static_cast<size_t>(p.chunk - 1)]);
  return true;
}

bool CDS_Map::FindNext(const RValue& key, double precision, RValue& out) const {
  // The key after the last one comparing <= key is the smallest one comparing greater.
  Pos p = UpperBound(key, precision);
  if (p.chunk < 0) return First(out);  // no key compares <= key
  if (static_cast<size_t>(p.off) + 1 < chunks_[static_cast<size_t>(p.chunk)].size()) {
    out = KeyValue(KeyAt({p.chunk, p.off + 1}));
    return true;
  }
  // The last key overall compares <= key, so there is no next key.
  if (p.chunk + 1 >= ChunkCount()) return false;
  out = KeyValue(firsts_[static_cast<size_t>(p.chunk + 1)]);
  return true;
}

bool CDS_Map::First(RValue& out) const {
  if (chunks_.empty()) return false;
  out = KeyValue(firsts_.front());
  return true;
}

bool CDS_Map::Last(RValue& out) const {
  if (chunks_.empty()) return false;
  out = KeyValue(lasts_.back());
  return true;
}

std::vector<RValue> CDS_Map::Keys() const {
  std::vector<RValue> out;
  out.reserve(static_cast<size_t>(count_));
  for (const auto& keys : chunks_)
    for (const Key& k : keys)
      out.push_back(KeyValue(k));
  return out;
}

std::vector<RValue> CDS_Map::Values() const {
  std::vector<RValue> out;
  out.reserve(static_cast<size_t>(count_));
  for (const auto& keys : chunks_)
    for (const Key& k : keys)
      out.push_back(ValueOf(k));
  return out;
}

std::string CDS_Map::Write() const {
  CStream s;
  // Keys are written first, all in order, and then the values in the same order, which is how Read
  // takes them back.
  s.WriteInt(kMapKind);
  s.WriteInt(count_);
  for (const auto& keys : chunks_) {
    for (const Key& k : keys) {
      s.WriteInt(k.Kind());
      s.WriteReal(k.real);
      s.WriteString(strs_[k.Str()]);
    }
  }
  for (const auto& keys : chunks_)
    for (const Key& k : keys)
      WriteValue(s, ValueOf(k));
  return StreamToHex(s);
}

DSReadResult CDS_Map::Read(std::string_view hex) {
  return ReadForm(hex, kMapKind, [&](CStream& s) {
    int32_t n = s.ReadInt();
    if (!CountFits(s, n, 2)) return false;
    std::vector<RValue> keys, values;
    ReadValues(s, n, keys);
    ReadValues(s, n, values);
    // The pairs stay in the order read, as the writer left them.
    CDS_Map read;
    // Chunks are filled to half capacity (128 keys), leaving room for later inserts before a
    // split; for example, 300 pairs give chunks of 128, 128 and 44.
    const int32_t fill = kChunkMax / 2;
    for (int32_t i = 0; i < n; ++i) {
      if (i % fill == 0) {
        read.chunks_.emplace_back().reserve(kChunkMax + 1);
        read.firsts_.emplace_back();
        read.lasts_.emplace_back();
      }
      const RValue& key = keys[static_cast<size_t>(i)];
      // Keys are appended unsorted, so their order depends entirely on the order in which they
      // were written.
      read.chunks_.back().push_back(read.NewKey(key, values[static_cast<size_t>(i)]));
    }
    // The end keys are set only after every chunk is full, since each chunk's last key is known
    // only then.
    for (int32_t c = 0; c < read.ChunkCount(); ++c)
      read.ChunkChanged(c);
    read.count_ = n;
    *this = std::move(read);
    return true;
  });
}

}  // namespace zorvex
