/*
 * Keeps a width-by-height grid in column order, where each cell holds a kind, a real and an index
 * into a pool of strings. Slot 0 of the pool is the empty string that every cell without text
 * shares, and released slots are reused first. Single cells, clamped rectangles, disks and
 * rectangles copied from another grid all change cells through Apply. Statistics and searches walk
 * the same ranges, Shuffle swaps whole cells, and Write and Read turn every cell into hexadecimal
 * text and back.
 */
#include "data_structures/DS_Grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data_structures/DS_Internal.h"
#include "runner/Support_Stream.h"

namespace zorvex {

// Grid

const std::string& CDS_Grid::StrOf(const Cell& c) const {
  // A cell without text has index 0, so it reads the shared empty string.
  return pool_[c.str];
}

RValue CDS_Grid::ValueOf(const Cell& c) const {
  RValue v;
  v.kind = c.kind;
  v.real = c.real;
  v.str = pool_[c.str];
  return v;
}

void CDS_Grid::ReleaseStr(Cell& c) {
  // Slot 0 is never released; other slots are emptied, have their memory freed and are queued for
  // reuse.
  if (c.str == 0) return;
  pool_[c.str].clear();
  pool_[c.str].shrink_to_fit();
  free_.push_back(c.str);
  c.str = 0;
}

void CDS_Grid::SetStr(Cell& c, std::string_view s) {
  // Empty text is stored as index 0, so it never keeps a pool slot.
  if (s.empty()) {
    ReleaseStr(c);
    return;
  }
  // A cell reuses its own slot if it has one; otherwise it takes a freed slot before the pool
  // grows.
  if (c.str == 0) {
    if (!free_.empty()) {
      c.str = free_.back();
      free_.pop_back();
    } else {
      c.str = static_cast<uint32_t>(pool_.size());
      pool_.emplace_back();
    }
  }
  pool_[c.str].assign(s.data(), s.size());
}

void CDS_Grid::Assign(Cell& c, const RValue& v) {
  // Any kind that is not a string is stored as real, and both parts of v are copied.
  c.kind = v.IsString() ? RValue::kString : RValue::kReal;
  c.real = v.real;
  SetStr(c, v.str);
}

// set takes the value's kind and only the part of that kind; add and multiply fall back as the
// language's operators do.
void CDS_Grid::Apply(Op op, Cell& c, const RValue& v) {
  const bool cell_string = c.kind == RValue::kString;
  // Reals add to reals and strings append to strings. A mixed add falls through to set, so real 2
  // plus "a" becomes the string "a" and keeps its real part 2. Multiply only changes a real
  // multiplied by a real; any other pairing leaves the cell as it was.
  switch (op) {
    case Op::kAdd:
      if (!cell_string && !v.IsString()) {
        c.real += v.real;
        return;
      }
      if (cell_string && v.IsString()) {
        // An empty string has no slot to append to, so it gets one through SetStr.
        if (c.str == 0)
          SetStr(c, v.str);
        else
          pool_[c.str] += v.str;
        return;
      }
      break;
    case Op::kMultiply:
      if (!cell_string && !v.IsString()) c.real *= v.real;
      return;
    case Op::kSet:
      break;
  }
  // Set changes the kind and only the part of that kind, so the cell's other part survives.
  if (v.IsString()) {
    c.kind = RValue::kString;
    SetStr(c, v.str);
  } else {
    c.kind = RValue::kReal;
    c.real = v.real;
  }
}

bool CDS_Grid::Resize(int64_t w, int64_t h) {
  w = std::max<int64_t>(w, 0);
  h = std::max<int64_t>(h, 0);
  // The product is checked by division to avoid overflow: w = 2^20 and h = 2^8 give 2^28 cells,
  // and w exceeds kMaxCells / h = 2^19, so the call is refused and the grid is unchanged.
  if (w > kMaxCells || h > kMaxCells || (h > 0 && w > kMaxCells / h)) return false;
  std::vector<Cell> cells(static_cast<size_t>(w * h));
  for (int32_t x = 0; x < width_; ++x) {
    for (int32_t y = 0; y < height_; ++y) {
      Cell& c = At(x, y);
      if (x < w && y < h)
        cells[static_cast<size_t>(x * h + y)] = c;
      else
        ReleaseStr(c);
    }
  }
  cells_.swap(cells);
  width_ = static_cast<int32_t>(w);
  height_ = static_cast<int32_t>(h);
  return true;
}

void CDS_Grid::ClearTo(const RValue& v) {
  // Every cell is reset, so the pool is rebuilt from nothing but the empty string.
  pool_.assign(1, std::string());
  free_.clear();
  for (Cell& c : cells_) {
    c = Cell();
    Assign(c, v);
  }
}

RValue CDS_Grid::Get(int64_t x, int64_t y) const {
  if (!Inside(x, y)) return RValue();
  return ValueOf(At(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

void CDS_Grid::Modify(Op op, int64_t x, int64_t y, const RValue& v) {
  if (Inside(x, y)) Apply(op, At(static_cast<int32_t>(x), static_cast<int32_t>(y)), v);
}

CDS_Grid::Range CDS_Grid::Clamp(int64_t a, int64_t b, int32_t size) {
  // The ends may come in either order and are clipped to the grid: a = 5, b = -3 and size 4 give 0
  // .. 3, and a range lying wholly outside gives {0, -1}.
  int64_t lo = std::max<int64_t>(0, std::min(a, b));
  int64_t hi = std::min<int64_t>(int64_t{size} - 1, std::max(a, b));
  if (lo > hi) return {0, -1};
  return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

// floor(m - r) .. ceil(m + r) inside 0 .. size - 1; the centre and radius are not rounded.
CDS_Grid::Range CDS_Grid::DiskRange(double m, double r, int32_t size) const {
  // Centre 2.5 with radius 1 gives columns 1 .. 4 before clipping.
  double lo = std::floor(m - r), hi = std::ceil(m + r);
  lo = std::max(lo, 0.0);
  hi = std::min(hi, static_cast<double>(size) - 1.0);
  if (!(lo <= hi)) return {0, -1};  // empty, or not a number
  return {static_cast<int32_t>(lo), static_cast<int32_t>(hi)};
}

template <class F>
void CDS_Grid::ForDisk(double xm, double ym, double r, F f) const {
  // Only cells in the bounding ranges whose squared distance to the unrounded centre is at most r
  // squared are passed to f, x outer and y inner. The walk stops as soon as f returns false.
  Range xr = DiskRange(xm, r, width_), yr = DiskRange(ym, r, height_);
  if (xr.lo > xr.hi || yr.lo > yr.hi) return;
  const double r2 = r * r;
  for (int32_t x = xr.lo; x <= xr.hi; ++x) {
    const double dx = x - xm;
    for (int32_t y = yr.lo; y <= yr.hi; ++y) {
      const double dy = y - ym;
      if (dx * dx + dy * dy <= r2 && !f(x, y)) return;
    }
  }
}

void CDS_Grid::ModifyRegion(Op op, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                            const RValue& v) {
  Range xr = Clamp(x1, x2, width_), yr = Clamp(y1, y2, height_);
  // If the x range is empty the outer loop simply never runs.
  if (yr.lo > yr.hi) return;
  for (int32_t x = xr.lo; x <= xr.hi; ++x)
    for (int32_t y = yr.lo; y <= yr.hi; ++y)
      Apply(op, At(x, y), v);
}

void CDS_Grid::ModifyDisk(Op op, double xm, double ym, double r, const RValue& v) {
  ForDisk(xm, ym, r, [&](int32_t x, int32_t y) {
    Apply(op, At(x, y), v);
    return true;
  });
}

void CDS_Grid::ModifyFromGrid(Op op, const CDS_Grid& source, int64_t x1, int64_t y1, int64_t x2,
                              int64_t y2, int64_t xpos, int64_t ypos) {
  Range sx = Clamp(x1, x2, source.width_), sy = Clamp(y1, y2, source.height_);
  int64_t left = sx.lo, right = sx.hi, top = sy.lo, bottom = sy.hi;
  // A negative position moves the start of the source by the same amount, so the part that would
  // land off the grid is skipped: xpos -2 with source columns 0 .. 5 copies columns 2 .. 5 to 0 ..
  // 3.
  if (xpos < 0) {
    left -= xpos;
    xpos = 0;
  }
  if (ypos < 0) {
    top -= ypos;
    ypos = 0;
  }
  // Only source cells whose target lies inside this grid.
  right = std::min(right, left + (int64_t{width_} - 1 - xpos));
  bottom = std::min(bottom, top + (int64_t{height_} - 1 - ypos));
  if (left > right || top > bottom) return;
  const int64_t dx = xpos - left, dy = ypos - top;
  // Reading each source cell before it is overwritten when source and target are one grid.
  const bool cols_backward = left < xpos, rows_backward = top < ypos;
  for (int64_t i = 0; i <= right - left; ++i) {
    const int64_t x = cols_backward ? right - i : left + i;
    for (int64_t j = 0; j <= bottom - top; ++j) {
      const int64_t y = rows_backward ? bottom - j : top + j;
      const Cell& from = source.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
      Cell& to = At(static_cast<int32_t>(x + dx), static_cast<int32_t>(y + dy));
      if (from.str == 0) {
        // A value without a string part needs no copy of its text.
        RValue v(from.real);
        v.kind = from.kind;
        Apply(op, to, v);
      } else {
        Apply(op, to, source.ValueOf(from));
      }
    }
  }
}

CDS_Grid::Stats CDS_Grid::RegionStats(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
  Range xr = Clamp(x1, x2, width_), yr = Clamp(y1, y2, height_);
  Stats st;
  // When no real cell is found, the defaults remain: sum 0, max -1e8, min 1e8 and mean 0.
  if (xr.lo > xr.hi || yr.lo > yr.hi) return st;
  double sum = 0.0, mx = 0.0, mn = 0.0;
  int64_t n = 0;
  for (int32_t x = xr.lo; x <= xr.hi; ++x) {
    // Column order keeps column x contiguous, so one pointer serves the whole column.
    const Cell* col = &At(x, 0);
    for (int32_t y = yr.lo; y <= yr.hi; ++y) {
      const Cell& c = col[y];
      // Only real cells count: 3, "a" and 5 give sum 8, max 5, min 3 and mean 4.
      if (c.kind != RValue::kReal) continue;
      sum += c.real;
      // The first counted value sets both max and min, so the starting 0 never wins.
      if (n == 0 || c.real > mx) mx = c.real;
      if (n == 0 || c.real < mn) mn = c.real;
      ++n;
    }
  }
  if (n > 0) {
    st.sum = sum;
    st.max = mx;
    st.min = mn;
    st.mean = sum / static_cast<double>(n);
  }
  return st;
}

CDS_Grid::Stats CDS_Grid::DiskStats(double xm, double ym, double r) const {
  Stats st;
  double sum = 0.0, mx = 0.0, mn = 0.0;
  int64_t n = 0;
  ForDisk(xm, ym, r, [&](int32_t x, int32_t y) {
    const Cell& c = At(x, y);
    if (c.kind != RValue::kReal) return true;
    sum += c.real;
    if (n == 0 || c.real > mx) mx = c.real;
    if (n == 0 || c.real < mn) mn = c.real;
    ++n;
    return true;
  });
  if (n > 0) {
    st.sum = sum;
    st.max = mx;
    st.min = mn;
    st.mean = sum / static_cast<double>(n);
  }
  return st;
}

namespace {
int CompareCell(double real, int32_t kind, const std::string& str, const RValue& v,
                double precision) {
  // Uses the same rule as DS_Compare, but works on the cell's parts without building a value.
  if (kind != RValue::kString) return v.IsString() ? -1 : DS_CompareReals(real, v.real, precision);
  if (!v.IsString()) return 1;
  int c = str.compare(v.str);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

bool CDS_Grid::FindInRegion(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const RValue& v,
                            double precision, int32_t& fx, int32_t& fy) const {
  Range xr = Clamp(x1, x2, width_), yr = Clamp(y1, y2, height_);
  if (yr.lo > yr.hi) return false;
  for (int32_t x = xr.lo; x <= xr.hi; ++x) {
    for (int32_t y = yr.lo; y <= yr.hi; ++y) {
      const Cell& c = At(x, y);
      if (CompareCell(c.real, c.kind, StrOf(c), v, precision) == 0) {
        fx = x;
        fy = y;
        return true;
      }
    }
  }
  return false;
}

bool CDS_Grid::FindInDisk(double xm, double ym, double r, const RValue& v, double precision,
                          int32_t& fx, int32_t& fy) const {
  bool found = false;
  ForDisk(xm, ym, r, [&](int32_t x, int32_t y) {
    const Cell& c = At(x, y);
    if (CompareCell(c.real, c.kind, StrOf(c), v, precision) != 0) return true;
    fx = x;
    fy = y;
    found = true;
    // Returning false stops the disk walk at the first match.
    return false;
  });
  return found;
}

void CDS_Grid::Shuffle(CDS_RandomSource& random) {
  if (width_ == 0 || height_ == 0) return;
  const auto w = static_cast<uint32_t>(width_), h = static_cast<uint32_t>(height_);
  // Performs eight swaps per cell. Each swap draws x1, y1, x2 and y2 in that order from the shared
  // sequence, and whole cells move together with their pool indices.
  const uint64_t rounds = uint64_t{w} * h * 8;
  for (uint64_t k = 0; k < rounds; ++k) {
    const auto x1 = static_cast<int32_t>(random.Draw(w));
    const auto y1 = static_cast<int32_t>(random.Draw(h));
    const auto x2 = static_cast<int32_t>(random.Draw(w));
    const auto y2 = static_cast<int32_t>(random.Draw(h));
    std::swap(At(x1, y1), At(x2, y2));
  }
}

std::string CDS_Grid::Write() const {
  CStream s;
  s.WriteInt(kGridKind);
  s.WriteInt(width_);
  s.WriteInt(height_);
  // Both parts of each cell are written, whatever its kind.
  for (const Cell& c : cells_) {  // column by column: x outer, y inner
    s.WriteInt(c.kind);
    s.WriteReal(c.real);
    s.WriteString(StrOf(c));
  }
  return StreamToHex(s);
}

DSReadResult CDS_Grid::Read(std::string_view hex) {
  return ReadForm(hex, kGridKind, [&](CStream& s) {
    int32_t w = s.ReadInt();
    int32_t h = s.ReadInt();
    // Negative sizes, or more cells than allowed or than the bytes could hold, make the form
    // corrupt before anything is allocated.
    if (w < 0 || h < 0) return false;
    const int64_t cells = int64_t{w} * h;
    if (cells > kMaxCells || !CountFits(s, cells)) return false;
    // Reads into a separate grid with its own pool, so this grid changes only once every cell has
    // been read.
    CDS_Grid read;
    read.width_ = w;
    read.height_ = h;
    read.cells_.resize(static_cast<size_t>(cells));
    for (Cell& c : read.cells_) {
      // Any kind other than string is read as real.
      c.kind = s.ReadInt() == RValue::kString ? RValue::kString : RValue::kReal;
      c.real = s.ReadReal();
      read.SetStr(c, s.ReadString());
    }
    *this = std::move(read);
    return true;
  });
}

}  // namespace zorvex
