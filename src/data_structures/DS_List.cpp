#include "data_structures/DS_List.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <utility>

#include "data_structures/DS_Internal.h"
#include "runner/Support_Stream.h"

namespace zorvex {

namespace {

// A strict total order that agrees with DS_Compare wherever DS_Compare is consistent: reals
// (NaN last) before strings, reals by value, strings byte-wise.
bool TotalLess(const RValue& x, const RValue& y) {
  if (x.IsString() != y.IsString()) return !x.IsString();
  if (x.IsString()) return x.str < y.str;
  bool xn = std::isnan(x.real), yn = std::isnan(y.real);
  if (xn || yn) return !xn && yn;
  return x.real < y.real;
}

}  // namespace

bool CDS_List::Insert(int64_t pos, const RValue& v) {
  if (pos < 0 || pos > Size()) return false;
  items_.insert(items_.begin() + pos, v);
  return true;
}

bool CDS_List::Replace(int64_t pos, const RValue& v) {
  if (pos < 0 || pos >= Size()) return false;
  items_[static_cast<size_t>(pos)] = v;
  return true;
}

bool CDS_List::Delete(int64_t pos) {
  if (pos < 0 || pos >= Size()) return false;
  items_.erase(items_.begin() + pos);
  return true;
}

int32_t CDS_List::FindIndex(const RValue& v, double precision) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (DS_Compare(items_[i], v, precision) == 0) return static_cast<int32_t>(i);
  return -1;
}

const RValue* CDS_List::At(int64_t pos) const {
  return pos >= 0 && pos < Size() ? &items_[static_cast<size_t>(pos)] : nullptr;
}

namespace {

// The insertion sort that defines the order: each value moves toward the front while its left
// neighbour says "swap" (ascending: the neighbour compares greater; descending: it compares
// less or equal). Works on indices into items.
void InsertionSort(const std::vector<RValue>& items, std::vector<uint32_t>& order, bool ascending,
                   double precision) {
  for (size_t i = 1; i < order.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      int c = DS_Compare(items[order[j - 1]], items[order[j]], precision);
      if (ascending ? c <= 0 : c > 0) break;
      std::swap(order[j - 1], order[j]);
    }
  }
}

// The same insertion sort for values that are all reals, in blocks. Each value ends up right
// after the last value before it that stops it (ascending: one that compares <= it;
// descending: one that compares > it), or at the front. Whether a value stops x is monotone in
// that value, so a block whose minimum (ascending) or maximum (descending) does not stop x
// holds nothing that does, and whole blocks are skipped: O(n sqrt n) instead of O(n^2).
void BlockedInsertionSort(const std::vector<RValue>& items, std::vector<uint32_t>& order,
                          bool ascending, double precision) {
  struct Block {
    std::vector<uint32_t> ids;
    double extreme;  // the value most likely to stop: the minimum or the maximum
  };
  const size_t block_max =
      std::max<size_t>(64, 2 * static_cast<size_t>(std::sqrt(static_cast<double>(order.size()))));
  auto stops = [&](double e, double x) {
    int c = DS_CompareReals(e, x, precision);
    return ascending ? c <= 0 : c > 0;
  };
  auto more_extreme = [&](double a, double b) { return ascending ? a < b : a > b; };
  auto recompute = [&](Block& b) {
    b.extreme = items[b.ids.front()].real;
    for (uint32_t id : b.ids)
      if (more_extreme(items[id].real, b.extreme)) b.extreme = items[id].real;
  };
  std::vector<Block> blocks;
  for (uint32_t id : order) {
    const double x = items[id].real;
    size_t bi = 0, pos = 0;  // the front unless a stopper is found
    for (size_t b = blocks.size(); b-- > 0;) {
      if (!stops(blocks[b].extreme, x)) continue;
      const std::vector<uint32_t>& ids = blocks[b].ids;
      size_t j = ids.size();
      while (j > 0 && !stops(items[ids[j - 1]].real, x))
        --j;
      bi = b;
      pos = j;
      break;
    }
    if (blocks.empty()) blocks.push_back({{}, x});
    Block& block = blocks[bi];
    block.ids.insert(block.ids.begin() + static_cast<ptrdiff_t>(pos), id);
    if (more_extreme(x, block.extreme)) block.extreme = x;
    if (block.ids.size() > block_max) {
      Block tail;
      const auto half = static_cast<ptrdiff_t>(block.ids.size() / 2);
      tail.ids.assign(block.ids.begin() + half, block.ids.end());
      block.ids.erase(block.ids.begin() + half, block.ids.end());
      recompute(block);
      recompute(tail);
      blocks.insert(blocks.begin() + static_cast<ptrdiff_t>(bi) + 1, std::move(tail));
    }
  }
  order.clear();
  for (const Block& b : blocks)
    order.insert(order.end(), b.ids.begin(), b.ids.end());
}

}  // namespace

void CDS_List::Sort(bool ascending, double precision) {
  const size_t n = items_.size();
  if (n < 2) return;
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  if (std::any_of(items_.begin(), items_.end(), IsNaN)) {
    // NaN compares greater in both directions: only the insertion sort itself gives its result.
    InsertionSort(items_, order, ascending, precision);
  } else {
    // The insertion sort's result without its quadratic cost. Sorted exactly, the values fall
    // into clusters of neighbours that compare equal within the precision; values of different
    // clusters always compare unequal, so the insertion sort puts the clusters in order and
    // only rearranges each cluster among itself. In a cluster whose ends compare equal all
    // values compare equal: it keeps its order (ascending) or reverses it (descending). A
    // longer chain of close values (all reals) is insertion-sorted in its original order.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return TotalLess(items_[a], items_[b]); });
    std::vector<std::pair<size_t, size_t>> clusters;
    size_t start = 0;
    for (size_t k = 1; k <= n; ++k) {
      if (k == n || DS_Compare(items_[order[k - 1]], items_[order[k]], precision) != 0) {
        clusters.emplace_back(start, k);
        start = k;
      }
    }
    if (!ascending) std::reverse(clusters.begin(), clusters.end());
    std::vector<uint32_t> result;
    result.reserve(n);
    std::vector<uint32_t> sub;
    for (auto [b, e] : clusters) {
      sub.assign(order.begin() + b, order.begin() + e);
      std::sort(sub.begin(), sub.end());  // back to their original order
      if (DS_Compare(items_[order[b]], items_[order[e - 1]], precision) == 0) {
        if (ascending)
          result.insert(result.end(), sub.begin(), sub.end());
        else
          result.insert(result.end(), sub.rbegin(), sub.rend());
      } else {
        BlockedInsertionSort(items_, sub, ascending, precision);
        result.insert(result.end(), sub.begin(), sub.end());
      }
    }
    order.swap(result);
  }
  std::vector<RValue> sorted;
  sorted.reserve(n);
  for (uint32_t i : order)
    sorted.push_back(std::move(items_[i]));
  items_.swap(sorted);
}

void CDS_List::Shuffle(CDS_RandomSource& random) {
  const uint32_t n = static_cast<uint32_t>(items_.size());
  if (n == 0) return;
  const uint64_t rounds = uint64_t{n} * 8;
  for (uint64_t k = 0; k < rounds; ++k) {
    uint32_t i = random.Draw(n);
    uint32_t j = random.Draw(n);
    std::swap(items_[i], items_[j]);
  }
}

std::string CDS_List::Write() const {
  return WriteForm(kListKind, {Size()}, {&items_});
}

DSReadResult CDS_List::Read(std::string_view hex) {
  return ReadItemsForm(hex, kListKind, items_);
}

}  // namespace zorvex
