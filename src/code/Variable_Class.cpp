/*
 * Implements CVariableList, a list of numbered variables kept in insertion order, which builds an
 * open-addressed id index once it holds more than eight variables. Lookups go through IndexOf,
 * which scans while the list is short and probes the index afterwards. FindVariableSlow and Append
 * record the found position as a byte offset in a code site's CVariableCache for the inline fast
 * path. Element writes split a combined index into row and column and grow rows on demand, and
 * RRow switches from plain reals to values when a non-real value arrives. ReadFromStream clears
 * the list first and checks every count against the remaining bytes before allocating.
 */
#include "code/Variable_Class.h"

#include "runner/Support_Stream.h"

namespace zorvex {

namespace {

// Written first by WriteToStream and compared by ReadFromStream, which leaves the list empty on a
// mismatch.
constexpr int32_t kListMarker = 440;
// Up to this many variables a scan beats hashing; beyond it the id index is kept.
constexpr size_t kScanLimit = 8;
// 32000 × 32000 = 1,024,000,000; a write with a combined index at or beyond this goes to the
// scalar.
constexpr int64_t kMaxCombined = int64_t{kArrayRowSize} * kArrayRowSize;

inline uint32_t HashId(int32_t id, uint32_t mask) {
  // The product is shifted right by 7 before masking, so higher product bits choose the bucket;
  // mask is the table size minus 1, which is a power of two.
  return (static_cast<uint32_t>(id) * 0x9E3779B1u >> 7) & mask;
}

}  // namespace

void CVariableList::Clear() {
  vars_.clear();
  index_.clear();
}

int CVariableList::IndexOf(int32_t id) const {
  if (index_.empty()) {
    // A small list is scanned from the back; -1 when no variable has the id.
    for (size_t i = vars_.size(); i-- > 0;)
      if (vars_[i].id == id) return static_cast<int>(i);
    return -1;
  }
  uint32_t mask = static_cast<uint32_t>(index_.size() - 1);
  // Linear probing from the hash bucket. A free entry (0) ends the search, and the table is kept
  // at most half full, so one is always reached.
  for (uint32_t h = HashId(id, mask);; h = (h + 1) & mask) {
    int32_t e = index_[h];
    if (e == 0) return -1;
    if (vars_[static_cast<size_t>(e - 1)].id == id) return e - 1;
  }
}

void CVariableList::IndexInsert(int32_t id, int32_t slot) {
  uint32_t mask = static_cast<uint32_t>(index_.size() - 1);
  uint32_t h = HashId(id, mask);
  // Probes forward to the first free entry; entries store position + 1 so that 0 can mean free.
  while (index_[h] != 0)
    h = (h + 1) & mask;
  index_[h] = slot + 1;
}

void CVariableList::Reindex() {
  if (vars_.size() <= kScanLimit) {
    index_.clear();
    return;
  }
  // The table size is the smallest power of two, starting at 16, that is at least twice the count:
  // 9 variables give 32, and 17 give 64.
  size_t cap = 16;
  while (cap < vars_.size() * 2)
    cap *= 2;
  index_.assign(cap, 0);
  for (size_t i = 0; i < vars_.size(); ++i)
    IndexInsert(vars_[i].id, static_cast<int32_t>(i));
}

void CVariableList::AppendNew(RVariable&& var) {
  int32_t id = var.id;
  vars_.push_back(std::move(var));
  // No index is kept up to eight variables; the ninth append builds it. With a 32-entry table, the
  // 17th variable makes 34 > 32 and rebuilds the table at 64.
  if (vars_.size() <= kScanLimit) return;
  // Keep the table at most half full.
  if (index_.empty() || vars_.size() * 2 > index_.size())
    Reindex();
  else
    IndexInsert(id, static_cast<int32_t>(vars_.size() - 1));
}

void CVariableList::Declare(int32_t id) {
  if (IndexOf(id) >= 0) return;
  RVariable v;
  v.id = id;
  AppendNew(std::move(v));
}

RVariable* CVariableList::FindVariableSlow(int32_t id, CVariableCache& cache) {
  int i = IndexOf(id);
  if (i < 0) return nullptr;
  // Position 3 is stored as 3 × sizeof(RVariable), which PeekVariable compares directly against
  // the storage extent in bytes.
  cache.offset = static_cast<size_t>(i) * sizeof(RVariable);
  return &vars_[static_cast<size_t>(i)];
}

RVariable& CVariableList::Append(int32_t id, CVariableCache& cache) {
  RVariable v;
  v.id = id;
  AppendNew(std::move(v));
  cache.offset = static_cast<size_t>(Count() - 1) * sizeof(RVariable);
  return vars_.back();
}

void RRow::Extend(size_t n) {
  // Extend never shrinks a row; a real row grows with 0.0, and a mixed row with
  // default-constructed values.
  if (n <= size()) return;
  if (mixed_)
    values_.resize(n);
  else
    reals_.resize(n, 0.0);
}

void RRow::MakeMixed() {
  // Each real becomes a value in order; assigning reals_ = {} releases its storage, since a mixed
  // row never reads it again.
  values_.reserve(reals_.capacity());
  for (double r : reals_)
    values_.emplace_back(r);
  reals_ = {};
  mixed_ = true;
}

void RRow::SetSlow(size_t k, const RValue& v) {
  // A real stored past the end of a real row pads with 0 up to k: a row of 2 reals set at 5 grows
  // to 6, with elements 2 to 4 at 0.
  if (!mixed_ && v.kind == RValue::kReal) {
    Extend(k + 1);
    reals_[k] = v.real;
    return;
  }
  // A non-real value converts the row for good, and a row never returns to plain reals.
  if (!mixed_) MakeMixed();
  Extend(k + 1);
  values_[k] = v;
}

void RRow::SetRealSlow(size_t k, double x) {
  SetSlow(k, RValue(x));
}

void RRow::SetSlow(size_t k, RValue&& v) {
  // Reals bound for a real row go through the copying overload so the row stays real.
  if (!mixed_ && v.kind == RValue::kReal) {
    SetSlow(k, static_cast<const RValue&>(v));
    return;
  }
  if (!mixed_) MakeMixed();
  Extend(k + 1);
  values_[k] = std::move(v);
}

namespace {

template <typename V>
void WriteElementImpl(RVariable& var, int64_t c, V&& v) {
  // Callers keep both indices within 0..31999; anything else addresses the scalar rather than
  // asking for an absurd allocation.
  if (c <= 0 || c >= kMaxCombined) {
    var.value = std::forward<V>(v);
    return;
  }
  // c = 32005 gives row 1, column 5. Any rows between the old last row and row r are created
  // empty.
  size_t r = static_cast<size_t>(c / kArrayRowSize), k = static_cast<size_t>(c % kArrayRowSize);
  if (var.rows.size() < r + 1) var.rows.resize(r + 1);
  var.rows[r].Set(k, std::forward<V>(v));
}

}  // namespace

void WriteElementSlow(RVariable& var, int64_t c, const RValue& v) {
  WriteElementImpl(var, c, v);
}
void WriteElementSlow(RVariable& var, int64_t c, RValue&& v) {
  WriteElementImpl(var, c, std::move(v));
}

void CVariableList::SetValue(int32_t id, int64_t c, const RValue& v) {
  CVariableCache cache;
  // The variable is created when missing, so setting always succeeds.
  WriteElement(ObtainVariable(id, cache), c, v);
}

bool CVariableList::GetValue(int32_t id, int64_t c, RValue& out, bool uninitialised_as_zero) const {
  int i = IndexOf(id);
  // A present variable whose element lies beyond its extent is handled like a missing one.
  if (i >= 0 && ReadElement(vars_[static_cast<size_t>(i)], c, out)) return true;
  if (!uninitialised_as_zero) return false;
  out.SetReal(0);
  return true;
}

void WriteValue(CStream& s, const RValue& v) {
  // Kind, real and string are written whatever the kind, so the reader takes the fields in one
  // fixed order.
  s.WriteInt(v.kind);
  s.WriteReal(v.real);
  s.WriteString(v.str);
}

RValue ReadValue(CStream& s) {
  RValue v;
  // Any kind other than string reads back as real.
  v.kind = s.ReadInt() == RValue::kString ? RValue::kString : RValue::kReal;
  v.real = s.ReadReal();
  v.str = s.ReadString();
  return v;
}

void CVariableList::WriteToStream(CStream& s) const {
  s.WriteInt(kListMarker);
  s.WriteInt(Count());
  for (const RVariable& var : vars_) {
    s.WriteInt(var.id);
    WriteValue(s, var.value);
    s.WriteInt(static_cast<int32_t>(var.rows.size()));
    RValue e;
    for (const RRow& row : var.rows) {
      s.WriteInt(static_cast<int32_t>(row.size()));
      for (size_t k = 0; k < row.size(); ++k) {
        row.Get(k, e);
        WriteValue(s, e);
      }
    }
  }
}

void CVariableList::ReadFromStream(CStream& s) {
  Clear();
  if (s.ReadInt() != kListMarker) return;
  int32_t n = s.ReadInt();
  // A negative count, or one above a twentieth of the remaining bytes, is rejected before any
  // variable is read.
  if (n < 0 || static_cast<size_t>(n) > s.Remaining() / 20) throw StreamReadError("bad count");
  for (int32_t i = 0; i < n; ++i) {
    RVariable var;
    var.id = s.ReadInt();
    var.value = ReadValue(s);
    int32_t nrows = s.ReadInt();
    // Every row takes at least 4 bytes, every element at least 16: never allocate more than
    // the remaining bytes could hold.
    if (nrows < 0 || static_cast<size_t>(nrows) > s.Remaining() / 4)
      throw StreamReadError("bad row count");
    // Row elements are refilled in order from 0 through Set, so each row keeps its stored size.
    var.rows.resize(static_cast<size_t>(nrows));
    for (RRow& row : var.rows) {
      int32_t m = s.ReadInt();
      if (m < 0 || static_cast<size_t>(m) > s.Remaining() / 16)
        throw StreamReadError("bad element count");
      for (int32_t k = 0; k < m; ++k)
        row.Set(static_cast<size_t>(k), ReadValue(s));
    }
    // The duplicate check runs after the whole variable has been read; on a throw, the list keeps
    // the variables appended before it.
    if (IndexOf(var.id) >= 0) throw StreamReadError("duplicate variable id");
    AppendNew(std::move(var));
  }
}

}  // namespace zorvex
