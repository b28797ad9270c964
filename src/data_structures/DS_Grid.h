// The grid: a width by height table of values, with regions, disks and statistics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "data_structures/DS_Common.h"

namespace zorvex {

class CDS_Grid {
 public:
  enum class Op { kSet, kAdd, kMultiply };

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Negative sizes count as 0. False (nothing changed) when the grid would be too large.
  bool Resize(int64_t w, int64_t h);
  void ClearTo(const RValue& v);
  bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  RValue Get(int64_t x, int64_t y) const;  // real 0 outside
  void Modify(Op op, int64_t x, int64_t y, const RValue& v);
  void ModifyRegion(Op op, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const RValue& v);
  void ModifyDisk(Op op, double xm, double ym, double r, const RValue& v);
  // The rectangle of source modifies this grid from (xpos, ypos); source may be this grid.
  void ModifyFromGrid(Op op, const CDS_Grid& source, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                      int64_t xpos, int64_t ypos);

  struct Stats {
    double sum = 0.0;
    double max = -100000000.0;
    double min = 100000000.0;
    double mean = 0.0;
  };
  Stats RegionStats(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;
  Stats DiskStats(double xm, double ym, double r) const;
  // The first cell comparing equal to v (x ascending, then y); false when none.
  bool FindInRegion(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const RValue& v,
                    double precision, int32_t& fx, int32_t& fy) const;
  bool FindInDisk(double xm, double ym, double r, const RValue& v, double precision, int32_t& fx,
                  int32_t& fy) const;
  void Shuffle(CDS_RandomSource& random);
  std::string Write() const;
  DSReadResult Read(std::string_view hex);

  static constexpr int64_t kMaxCells = int64_t{1} << 27;

 private:
  // A cell keeps both parts of its value: setting a real keeps the string part and the other
  // way round, and the written form shows both. Strings live in a pool; 0 is the empty string.
  struct Cell {
    double real = 0.0;
    int32_t kind = RValue::kReal;
    uint32_t str = 0;
  };
  struct Range {
    int32_t lo, hi;  // inclusive; empty when lo > hi
  };

  Cell& At(int32_t x, int32_t y) {
    return cells_[static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y)];
  }
  const Cell& At(int32_t x, int32_t y) const {
    return cells_[static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y)];
  }
  const std::string& StrOf(const Cell& c) const;
  RValue ValueOf(const Cell& c) const;
  void SetStr(Cell& c, std::string_view s);
  void ReleaseStr(Cell& c);
  void Apply(Op op, Cell& c, const RValue& v);
  void Assign(Cell& c, const RValue& v);
  static Range Clamp(int64_t a, int64_t b, int32_t size);
  Range DiskRange(double m, double r, int32_t size) const;
  template <class F>
  void ForDisk(double xm, double ym, double r, F f) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Cell> cells_;  // column by column: cell (x, y) at x * height + y
  std::vector<std::string> pool_ = std::vector<std::string>(1);
  std::vector<uint32_t> free_;
};

}  // namespace zorvex
