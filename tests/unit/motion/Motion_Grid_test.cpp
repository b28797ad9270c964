#include <gtest/gtest.h>

#include <vector>

#include "motion/Motion_Grid.h"

namespace zorvex {
namespace {

std::vector<CPathPoint> Points(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<CPathPoint> out;
  for (auto [x, y] : xy)
    out.push_back(CPathPoint{x, y, 100});
  return out;
}

// Worked by hand: the search marks cells left, right, up, down, then the diagonals whose two
// sides are free; the way back takes the first neighbour one step nearer in the same order.
TEST(MotionGrid, BreadthFirstWaysAndTheirTies) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> blocked;
    double xs, ys, xg, yg;
    bool diagonal;
    bool found;
    std::vector<CPathPoint> points;
  };
  const std::vector<Case> cases = {
      {"open, straight moves: down the left column first",
       {},
       5,
       5,
       25,
       25,
       false,
       true,
       Points({{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}})},
      {"open, diagonal moves", {}, 5, 5, 25, 25, true, true, Points({{5, 5}, {15, 15}, {25, 25}})},
      {"around a wall",
       {{1, 0}, {1, 1}},
       2,
       3,
       27,
       8,
       false,
       true,
       Points({{2, 3}, {5, 15}, {5, 25}, {15, 25}, {25, 25}, {25, 15}, {27, 8}})},
      {"the same cell", {}, 12, 13, 18, 11, true, true, Points({{12, 13}, {18, 11}})},
      {"no corner cutting", {{1, 0}, {0, 1}}, 5, 5, 15, 15, true, false, {}},
      {"start blocked", {{0, 0}}, 5, 5, 25, 25, true, false, {}},
      {"goal outside", {}, 5, 5, 30, 5, true, false, {}},
      {"start before the edge", {}, -1, 5, 25, 5, true, false, {}},
  };
  for (const Case& c : cases) {
    CGrid grid(0, 0, 3, 3, 10, 10);
    for (auto [h, v] : c.blocked)
      grid.SetCell(h, v, CGrid::kBlocked);
    CPath path;
    path.precision = 6;
    path.AddPoint(1, 2, 3);
    const CPath before = path;
    EXPECT_EQ(grid.FindPath(path, c.xs, c.ys, c.xg, c.yg, c.diagonal), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(path.points, c.points) << c.what;
      EXPECT_EQ(path.kind, 0);
      EXPECT_FALSE(path.closed);
      EXPECT_EQ(path.precision, 6);  // kept
    } else {
      EXPECT_EQ(path, before) << c.what;
    }
    // The search leaves no marks behind.
    for (int h = 0; h < 3; ++h)
      for (int v = 0; v < 3; ++v)
        EXPECT_LE(grid.Cell(h, v), 0) << c.what;
  }
}

TEST(MotionGrid, CellsOfCoordinatesAndRectangles) {
  CGrid grid(100, 50, 4, 3, 20, 10);
  // Rounded toward zero: up to a cell before the edge still counts as the first cell.
  EXPECT_EQ(grid.ColumnOf(119.9), 0);
  EXPECT_EQ(grid.ColumnOf(120), 1);
  EXPECT_EQ(grid.ColumnOf(85), 0);
  EXPECT_EQ(grid.ColumnOf(75), -1);
  EXPECT_EQ(grid.RowOf(79), 2);
  // Corners in any order, cut to the grid.
  CCellRange r = grid.RangeOf(500, 65, 130, 0);
  EXPECT_EQ(r.h1, 1);
  EXPECT_EQ(r.h2, 3);
  EXPECT_EQ(r.v1, 0);
  EXPECT_EQ(r.v2, 1);
  grid.SetRange(r, CGrid::kBlocked);
  EXPECT_EQ(grid.Cell(3, 1), CGrid::kBlocked);
  EXPECT_EQ(grid.Cell(0, 0), 0);
  EXPECT_EQ(grid.Cell(1, 2), 0);
  EXPECT_TRUE(grid.RangeOf(0, 0, 50, 40).Empty());  // wholly before the grid
  grid.SetCell(4, 0, CGrid::kBlocked);              // outside: nothing
  grid.SetCell(0, 3, CGrid::kBlocked);
  grid.ClearAll();
  EXPECT_EQ(grid.Cell(3, 1), 0);
}

TEST(MotionGrid, ListReusesEmptySlots) {
  CGridList list;
  EXPECT_EQ(list.Add(std::make_unique<CGrid>(0, 0, 1, 1, 1, 1)), 0);
  EXPECT_EQ(list.Add(std::make_unique<CGrid>(0, 0, 1, 1, 1, 1)), 1);
  list.Destroy(0);
  EXPECT_EQ(list.Get(0), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.Get(7), nullptr);
  EXPECT_EQ(list.Add(std::make_unique<CGrid>(0, 0, 1, 1, 1, 1)), 0);
}

}  // namespace
}  // namespace zorvex
