// Grids of the motion planner: a region of the room cut into equal cells, some blocked, and the
// breadth-first search for a shortest way between two cells, written into a path.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "resources/Path_Class.h"

namespace zorvex {

// A range of cells, both ends included; empty when first > last on either axis.
struct CCellRange {
  int32_t h1 = 0, v1 = 0, h2 = -1, v2 = -1;
  bool Empty() const { return h1 > h2 || v1 > v2; }
};

class CGrid {
 public:
  static constexpr int32_t kBlocked = -1;
  // The largest grid we make (cells in all): a cell and its place in the search's queue take
  // 12 bytes, so 192 MiB at most.
  static constexpr int64_t kMaxCells = int64_t{1} << 24;

  // Cell sizes must be at least 1 and the counts at least 0 (the caller checks).
  CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cell_width,
        int32_t cell_height);

  int32_t left() const { return left_; }
  int32_t top() const { return top_; }
  int32_t cell_width() const { return cell_width_; }
  int32_t cell_height() const { return cell_height_; }
  int32_t hcells() const { return hcells_; }
  int32_t vcells() const { return vcells_; }
  bool Inside(int64_t h, int64_t v) const { return h >= 0 && h < hcells_ && v >= 0 && v < vcells_; }
  // Cells are stored column by column.
  int32_t Cell(int32_t h, int32_t v) const { return cells_[Index(h, v)]; }
  void SetCell(int64_t h, int64_t v, int32_t value);  // nothing outside the grid
  void ClearAll();
  // The column (row) of a room coordinate: the offset divided by the cell size, rounded toward
  // zero, so the cell before the grid's edge still gives 0.
  int64_t ColumnOf(double x) const;
  int64_t RowOf(double y) const;
  // The cells under the room rectangle between two corners, cut to the grid.
  CCellRange RangeOf(double x1, double y1, double x2, double y2) const;
  void SetRange(const CCellRange& r, int32_t value);

  // The shortest way from the start to the goal: false, with the path untouched, when either
  // point lies outside the grid or in a blocked cell, or when no way joins them. Otherwise the
  // path becomes straight and open, running from the start through the centres of the cells
  // between to the goal.
  bool FindPath(CPath& path, double xstart, double ystart, double xgoal, double ygoal,
                bool allow_diagonal);

 private:
  size_t Index(int32_t h, int32_t v) const {
    return static_cast<size_t>(v) + static_cast<size_t>(h) * static_cast<size_t>(vcells_);
  }
  bool Search(int32_t start, int32_t goal, bool allow_diagonal);
  void TracePath(CPath& path, int32_t start, int32_t goal, double xstart, double ystart,
                 double xgoal, double ygoal, bool allow_diagonal);

  int32_t left_, top_, hcells_, vcells_, cell_width_, cell_height_;
  std::vector<int32_t> cells_;
  // The search's queue of (index, row) pairs; every cell it ever held is exactly a cell the
  // search marked, so the marks are cleared from it afterwards. Kept between searches so that
  // they do not allocate.
  std::vector<int32_t> queue_;
};

// The grids of a run; a grid's id is its slot, reused once the grid is destroyed.
class CGridList {
 public:
  int32_t Add(std::unique_ptr<CGrid> grid);
  CGrid* Get(int64_t id) const;
  void Destroy(int64_t id);
  void Clear() { slots_.clear(); }

 private:
  std::vector<std::unique_ptr<CGrid>> slots_;
};

// Settings of the potential planner.
struct CPotentialSettings {
  double max_rotation = 30;  // largest turn per step, degrees
  double rotation_step = 10;
  double ahead = 3;  // steps ahead that must be free
  bool rotate_on_spot = true;
};

// The motion planner's state of one run: it lasts for the run, whatever the rooms do.
struct CMotionPlanning {
  CPotentialSettings potential;
  CGridList grids;
};

}  // namespace zorvex
