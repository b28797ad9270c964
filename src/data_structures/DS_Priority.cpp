#include "data_structures/DS_Priority.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "data_structures/DS_Internal.h"
#include "runner/Support_Stream.h"

namespace zorvex {

// The entries stay in two unsorted parallel arrays, because the written form and the choice
// among equal priorities depend on their order: the minimum is the result of a scan from
// index 0 that moves to an entry only when it compares strictly smaller than the best so far.
// With a precision, "equal" is not transitive, so that scan is not simply "the smallest value,
// lowest index". The segment trees answer two questions in logarithmic time: the extreme of a
// prefix, and the first index in a range whose priority passes a test that is monotone in the
// priority. Scan() uses them to reproduce the scan exactly; it falls back to the plain scan
// only when the jumps do not settle quickly (priorities packed within the precision).

namespace {
constexpr int kMaxScanDepth = 32;
constexpr int kMaxChainSteps = 64;
}  // namespace

void CDS_Priority::Clear() {
  values_.clear();
  priorities_.clear();
  tree_.clear();
  leaves_ = 0;
  nan_count_ = 0;
}

CDS_Priority::Node CDS_Priority::Leaf(int32_t i) const {
  if (i >= Size()) return Node();
  const RValue& p = priorities_[static_cast<size_t>(i)];
  return Node{p.real, i, p.IsString() ? RValue::kString : RValue::kReal};
}

// Reals (NaN last) before strings; reals by value, strings byte-wise. Agrees with DS_Compare
// wherever that is consistent.
bool CDS_Priority::NodeLess(const Node& a, const Node& b) const {
  if (a.kind != b.kind) return a.kind != RValue::kString;
  if (a.kind == RValue::kString)
    return priorities_[static_cast<size_t>(a.idx)].str <
           priorities_[static_cast<size_t>(b.idx)].str;
  const bool an = std::isnan(a.real), bn = std::isnan(b.real);
  if (an || bn) return !an && bn;
  return a.real < b.real;
}

int CDS_Priority::CompareNodes(const Node& a, const Node& b, double precision) const {
  if (a.kind != RValue::kString)
    return b.kind == RValue::kString ? -1 : DS_CompareReals(a.real, b.real, precision);
  if (b.kind != RValue::kString) return 1;
  int c = priorities_[static_cast<size_t>(a.idx)].str.compare(
      priorities_[static_cast<size_t>(b.idx)].str);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {
template <bool kMin, class Less>
inline const auto& PickNode(const auto& l, const auto& r, Less less) {
  if (l.idx < 0) return r;
  if (r.idx < 0) return l;
  // Ties keep the left (lower) range.
  return (kMin ? less(r, l) : less(l, r)) ? r : l;
}
}  // namespace

void CDS_Priority::Combine(size_t node) {
  auto less = [this](const Node& a, const Node& b) { return NodeLess(a, b); };
  const NodePair& l = tree_[2 * node];
  const NodePair& r = tree_[2 * node + 1];
  tree_[node].min = PickNode<true>(l.min, r.min, less);
  tree_[node].max = PickNode<false>(l.max, r.max, less);
}

void CDS_Priority::Rebuild() {
  const auto n = static_cast<uint32_t>(values_.size());
  leaves_ = static_cast<int32_t>(std::bit_ceil(std::max(n, 1u)));
  tree_.assign(static_cast<size_t>(leaves_) * 2, NodePair());
  for (uint32_t i = 0; i < n; ++i) {
    NodePair& leaf = tree_[static_cast<size_t>(leaves_) + i];
    leaf.min = leaf.max = Leaf(static_cast<int32_t>(i));
  }
  for (size_t node = static_cast<size_t>(leaves_) - 1; node >= 1; --node)
    Combine(node);
}

void CDS_Priority::UpdateLeaf(int32_t i) {
  size_t node = static_cast<size_t>(leaves_) + static_cast<size_t>(i);
  tree_[node].min = tree_[node].max = Leaf(i);
  for (node /= 2; node >= 1; node /= 2)
    Combine(node);
}

void CDS_Priority::Add(const RValue& value, const RValue& priority) {
  values_.push_back(value);
  priorities_.push_back(priority);
  if (IsNaN(priority)) ++nan_count_;
  if (Size() > leaves_)
    Rebuild();
  else
    UpdateLeaf(Size() - 1);
}

void CDS_Priority::SetPriority(int32_t i, const RValue& priority) {
  if (IsNaN(priorities_[static_cast<size_t>(i)])) --nan_count_;
  if (IsNaN(priority)) ++nan_count_;
  priorities_[static_cast<size_t>(i)] = priority;
  UpdateLeaf(i);
}

void CDS_Priority::RemoveAt(int32_t i) {
  const int32_t last = Size() - 1;
  if (IsNaN(priorities_[static_cast<size_t>(i)])) --nan_count_;
  if (i != last) {
    values_[static_cast<size_t>(i)] = std::move(values_[static_cast<size_t>(last)]);
    priorities_[static_cast<size_t>(i)] = std::move(priorities_[static_cast<size_t>(last)]);
  }
  values_.pop_back();
  priorities_.pop_back();
  UpdateLeaf(last);
  if (i != last) UpdateLeaf(i);
}

RValue CDS_Priority::TakeAt(int32_t i) {
  RValue v = std::move(values_[static_cast<size_t>(i)]);
  RemoveAt(i);
  return v;
}

int32_t CDS_Priority::FindValueIndex(const RValue& value, double precision) const {
  for (size_t i = 0; i < values_.size(); ++i)
    if (DS_Compare(values_[i], value, precision) == 0) return static_cast<int32_t>(i);
  return -1;
}

bool CDS_Priority::ChangePriority(const RValue& value, const RValue& priority, double precision) {
  int32_t i = FindValueIndex(value, precision);
  if (i < 0) return false;
  SetPriority(i, priority);
  return true;
}

const RValue* CDS_Priority::FindPriority(const RValue& value, double precision) const {
  int32_t i = FindValueIndex(value, precision);
  return i < 0 ? nullptr : &priorities_[static_cast<size_t>(i)];
}

bool CDS_Priority::DeleteValue(const RValue& value, double precision) {
  int32_t i = FindValueIndex(value, precision);
  if (i < 0) return false;
  RemoveAt(i);
  return true;
}

// The extreme node among entries [from, to).
template <bool kMin>
CDS_Priority::Node CDS_Priority::Extreme(int32_t from, int32_t to) const {
  if (from == 0 && to == Size()) return At<kMin>(1);
  auto less = [this](const Node& a, const Node& b) { return NodeLess(a, b); };
  Node best;
  size_t l = static_cast<size_t>(from + leaves_), r = static_cast<size_t>(to + leaves_);
  for (; l < r; l >>= 1, r >>= 1) {
    if (l & 1) best = PickNode<kMin>(best, At<kMin>(l++), less);
    if (r & 1) best = PickNode<kMin>(best, At<kMin>(--r), less);
  }
  return best;
}

// The first index in [from, to) whose priority passes pred. pred must be monotone in the
// total order: true up to some point (min tree) or from some point on (max tree), so a node
// whose extreme fails holds no passing entry.
template <bool kMin, class Pred>
int32_t CDS_Priority::FindFirst(int32_t from, int32_t to, Pred pred) const {
  struct Frame {
    size_t node;
    int32_t lo, hi;
  };
  // Depth-first, left child first: at most one pending right sibling per level.
  Frame stack[80];
  int top = 0;
  stack[top++] = {1, 0, leaves_};
  while (top > 0) {
    Frame f = stack[--top];
    if (f.hi <= from || f.lo >= to) continue;
    const Node& n = At<kMin>(f.node);
    if (n.idx < 0 || !pred(n)) continue;
    if (f.hi - f.lo == 1) return f.lo;
    int32_t mid = f.lo + (f.hi - f.lo) / 2;
    stack[top++] = {2 * f.node + 1, mid, f.hi};
    stack[top++] = {2 * f.node, f.lo, mid};
  }
  return -1;
}

template <bool kMin>
int32_t CDS_Priority::LinearScan(int32_t end, double precision) const {
  int32_t best = 0;
  for (int32_t i = 1; i < end; ++i) {
    int c = DS_Compare(priorities_[static_cast<size_t>(i)], priorities_[static_cast<size_t>(best)],
                       precision);
    if (kMin ? c < 0 : c > 0) best = i;
  }
  return best;
}

// The result of the scan over entries [0, end).
template <bool kMin>
int32_t CDS_Priority::Scan(int32_t end, int depth, double precision) const {
  if (depth > kMaxScanDepth) return LinearScan<kMin>(end, precision);
  auto better = [&](const Node& x, const Node& than) {
    int c = CompareNodes(x, than, precision);
    return kMin ? c < 0 : c > 0;
  };

  // The scan ends at or next to the extreme value m. s1, the first entry that compares equal
  // to m or beyond it, takes over unless the best of the entries before it is within reach.
  const Node m = Extreme<kMin>(0, end);
  int32_t s1 = FindFirst<kMin>(0, end, [&](const Node& x) {
    int c = CompareNodes(x, m, precision);
    return kMin ? c <= 0 : c >= 0;
  });
  int32_t best = s1;
  if (s1 > 0) {
    const Node s1n = Leaf(s1);
    // When s1 holds the extreme itself, every earlier entry compares beyond it and s1 beats
    // whatever they chose. Otherwise: beating the extreme of the prefix means beating the
    // prefix's choice; failing that, the prefix's choice is needed.
    const bool is_extreme = !NodeLess(s1n, m) && !NodeLess(m, s1n);
    if (!is_extreme && !better(s1n, Extreme<kMin>(0, s1))) {
      int32_t q = Scan<kMin>(s1, depth + 1, precision);
      if (!better(s1n, Leaf(q))) best = q;
    }
  }
  // Follow the scan from there: each step is the next entry that beats the current best.
  for (int steps = 0;; ++steps) {
    const Node b = Leaf(best);
    if (!better(m, b)) return best;  // not even the extreme beats it
    if (steps > kMaxChainSteps) return LinearScan<kMin>(end, precision);
    int32_t next = FindFirst<kMin>(best + 1, end, [&](const Node& x) { return better(x, b); });
    if (next < 0) return best;
    best = next;
  }
}

int32_t CDS_Priority::MinIndex(double precision) const {
  if (values_.empty()) return -1;
  if (nan_count_ > 0) return LinearScan<true>(Size(), precision);
  return Scan<true>(Size(), 0, precision);
}

int32_t CDS_Priority::MaxIndex(double precision) const {
  if (values_.empty()) return -1;
  if (nan_count_ > 0) return LinearScan<false>(Size(), precision);
  return Scan<false>(Size(), 0, precision);
}

std::string CDS_Priority::Write() const {
  return WriteForm(kPriorityKind, {Size()}, {&priorities_, &values_});
}

DSReadResult CDS_Priority::Read(std::string_view hex) {
  return ReadForm(hex, kPriorityKind, [&](CStream& s) {
    int32_t n = s.ReadInt();
    if (!CountFits(s, n, 2)) return false;
    CDS_Priority read;
    ReadValues(s, n, read.priorities_);
    ReadValues(s, n, read.values_);
    read.nan_count_ = static_cast<int32_t>(
        std::count_if(read.priorities_.begin(), read.priorities_.end(), IsNaN));
    read.Rebuild();
    *this = std::move(read);
    return true;
  });
}

}  // namespace zorvex
