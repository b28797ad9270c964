#include "motion/Motion_Grid.h"

#include <algorithm>
#include <cmath>

namespace zorvex {

namespace {

// Offset / size rounded toward zero, kept inside a range that any grid index comparison can use.
int64_t Quot(double offset, int32_t size) {
  const double q = std::trunc(offset / size);
  if (!(q > -1e15)) return q != q ? -1 : INT64_C(-1000000000000000);
  if (q > 1e15) return INT64_C(1000000000000000);
  return static_cast<int64_t>(q);
}

}  // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cell_width,
             int32_t cell_height)
    : left_(left),
      top_(top),
      hcells_(hcells),
      vcells_(vcells),
      cell_width_(cell_width),
      cell_height_(cell_height),
      cells_(static_cast<size_t>(hcells) * static_cast<size_t>(vcells), 0) {}

void CGrid::SetCell(int64_t h, int64_t v, int32_t value) {
  if (Inside(h, v)) cells_[Index(static_cast<int32_t>(h), static_cast<int32_t>(v))] = value;
}

void CGrid::ClearAll() {
  std::fill(cells_.begin(), cells_.end(), 0);
}

int64_t CGrid::ColumnOf(double x) const {
  return Quot(x - left_, cell_width_);
}

int64_t CGrid::RowOf(double y) const {
  return Quot(y - top_, cell_height_);
}

CCellRange CGrid::RangeOf(double x1, double y1, double x2, double y2) const {
  const int64_t h1 = std::max<int64_t>(0, ColumnOf(std::min(x1, x2)));
  const int64_t h2 = std::min<int64_t>(hcells_ - 1, ColumnOf(std::max(x1, x2)));
  const int64_t v1 = std::max<int64_t>(0, RowOf(std::min(y1, y2)));
  const int64_t v2 = std::min<int64_t>(vcells_ - 1, RowOf(std::max(y1, y2)));
  if (h1 > h2 || v1 > v2) return CCellRange{};
  return CCellRange{static_cast<int32_t>(h1), static_cast<int32_t>(v1), static_cast<int32_t>(h2),
                    static_cast<int32_t>(v2)};
}

void CGrid::SetRange(const CCellRange& r, int32_t value) {
  if (r.Empty()) return;
  for (int32_t h = r.h1; h <= r.h2; ++h)
    for (int32_t v = r.v1; v <= r.v2; ++v)
      cells_[Index(h, v)] = value;
}

bool CGrid::FindPath(CPath& path, double xstart, double ystart, double xgoal, double ygoal,
                     bool allow_diagonal) {
  // Inside means within the cells' own rectangle: the rounding toward zero alone would let a
  // point up to a cell before the edge in.
  auto cell_of = [this](double x, double y) -> int32_t {
    if (!(x >= left_ && x < left_ + static_cast<double>(hcells_) * cell_width_)) return -1;
    if (!(y >= top_ && y < top_ + static_cast<double>(vcells_) * cell_height_)) return -1;
    const int64_t h = ColumnOf(x), v = RowOf(y);
    if (!Inside(h, v)) return -1;
    const size_t i = Index(static_cast<int32_t>(h), static_cast<int32_t>(v));
    return cells_[i] == kBlocked ? -1 : static_cast<int32_t>(i);
  };
  const int32_t start = cell_of(xstart, ystart);
  const int32_t goal = cell_of(xgoal, ygoal);
  if (start < 0 || goal < 0) return false;
  const bool found = Search(start, goal, allow_diagonal);
  if (found) TracePath(path, start, goal, xstart, ystart, xgoal, ygoal, allow_diagonal);
  for (int32_t i : queue_)
    cells_[static_cast<size_t>(i)] = 0;
  queue_.clear();
  return found;
}

bool CGrid::Search(int32_t start, int32_t goal, bool allow_diagonal) {
  // The queue holds (index, row) pairs, so that no cell needs a division to find its row. Every
  // cell enters it at most once, so it is sized for the whole grid and written through a plain
  // pointer; at the end it is cut to what the search used (shrinking keeps the memory).
  queue_.resize(2 * cells_.size());
  int32_t* const q = queue_.data();
  int32_t* const c = cells_.data();
  const int32_t vn = vcells_;
  const int32_t last_column = (hcells_ - 1) * vn;
  size_t tail = 0;
  c[start] = 1;
  q[tail++] = start;
  q[tail++] = start % vn;
  bool found = false;
  for (size_t head = 0; head < tail; head += 2) {
    const int32_t i = q[head], v = q[head + 1];
    if (i == goal) {
      found = true;
      break;
    }
    const int32_t k = c[i] + 1;
    // Which neighbours are free and unreached, all decided before any of them is marked.
    const bool l = i >= vn && c[i - vn] == 0;
    const bool r = i < last_column && c[i + vn] == 0;
    const bool u = v > 0 && c[i - 1] == 0;
    const bool d = v < vn - 1 && c[i + 1] == 0;
    auto visit = [&](int32_t j, int32_t row) {
      c[j] = k;
      q[tail++] = j;
      q[tail++] = row;
    };
    if (l) visit(i - vn, v);
    if (r) visit(i + vn, v);
    if (u) visit(i - 1, v - 1);
    if (d) visit(i + 1, v + 1);
    if (allow_diagonal) {
      // Diagonals only where both sides are free too, judged on the values before this cell's
      // neighbours were marked (l, r, u, d).
      if (l && d && c[i - vn + 1] == 0) visit(i - vn + 1, v + 1);
      if (l && u && c[i - vn - 1] == 0) visit(i - vn - 1, v - 1);
      if (r && d && c[i + vn + 1] == 0) visit(i + vn + 1, v + 1);
      if (r && u && c[i + vn - 1] == 0) visit(i + vn - 1, v - 1);
    }
  }
  queue_.resize(tail);
  return found;
}

void CGrid::TracePath(CPath& path, int32_t start, int32_t goal, double xstart, double ystart,
                      double xgoal, double ygoal, bool allow_diagonal) {
  // Points are gathered first and the curve made once: one recomputation per point would make
  // long ways quadratic.
  std::vector<CPathPoint>& pts = path.points;
  pts.clear();
  path.kind = 0;
  path.closed = false;
  pts.push_back(CPathPoint{xgoal, ygoal, 100});
  const int32_t* const c = cells_.data();
  const int32_t vn = vcells_;
  int32_t h = goal / vn, v = goal % vn;
  static constexpr int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1},  {0, 1},
                                       {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  const int directions = allow_diagonal ? 8 : 4;
  while (static_cast<int32_t>(Index(h, v)) != start) {
    const int32_t want = c[Index(h, v)] - 1;
    int k = 0;
    for (; k < directions; ++k) {
      const int32_t nh = h + kSteps[k][0], nv = v + kSteps[k][1];
      if (Inside(nh, nv) && c[Index(nh, nv)] == want) break;
    }
    if (k == directions) break;  // cannot happen: every marked cell has a predecessor
    h += kSteps[k][0];
    v += kSteps[k][1];
    if (static_cast<int32_t>(Index(h, v)) != start)
      pts.push_back(CPathPoint{
          static_cast<double>(int64_t{left_} + int64_t{h} * cell_width_ + cell_width_ / 2),
          static_cast<double>(int64_t{top_} + int64_t{v} * cell_height_ + cell_height_ / 2), 100});
  }
  pts.push_back(CPathPoint{xstart, ystart, 100});
  std::reverse(pts.begin(), pts.end());
  path.Recompute();
}

int32_t CGridList::Add(std::unique_ptr<CGrid> grid) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]) {
      slots_[i] = std::move(grid);
      return static_cast<int32_t>(i);
    }
  }
  slots_.push_back(std::move(grid));
  return static_cast<int32_t>(slots_.size() - 1);
}

CGrid* CGridList::Get(int64_t id) const {
  if (id < 0 || id >= static_cast<int64_t>(slots_.size())) return nullptr;
  return slots_[static_cast<size_t>(id)].get();
}

void CGridList::Destroy(int64_t id) {
  if (Get(id)) slots_[static_cast<size_t>(id)].reset();
}

}  // namespace zorvex
