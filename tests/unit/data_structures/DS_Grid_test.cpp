/*
 * Checks CDS_Grid, a width-by-height grid of values: its column-by-column written form,
 * set/add/multiply on cells, rectangle and disk regions with their statistics and value searches,
 * copies between grids (including onto itself), resizing and shuffling. Region corners may come in
 * any order and are clipped to the grid, and reads outside it yield a zero real. ScriptedDraws
 * stands in for the random source, so the exact draw requests can be asserted.
 */
#include "data_structures/DS_Grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data_structures/DSTestSupport.h"

namespace zorvex {
namespace {

TEST(DSGrid, WrittenFormColumnByColumn) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(2, 2));
  g.Modify(CDS_Grid::Op::kSet, 0, 0, 1.0);
  g.Modify(CDS_Grid::Op::kSet, 1, 0, 2.0);
  g.Modify(CDS_Grid::Op::kSet, 0, 1, 3.0);
  g.Modify(CDS_Grid::Op::kSet, 1, 1, "a");
  // After the kind tag come width and height, then the cells with x as the outer loop: (0,0)=1,
  // (0,1)=3, (1,0)=2, (1,1)="a".
  EXPECT_EQ(g.Write(), Cat({"59020000", "02000000", "02000000", kOne, kThree, kTwo, kA}));
  CDS_Grid h;
  ASSERT_EQ(h.Read(g.Write()), DSReadResult::kOk);
  EXPECT_EQ(h.Get(0, 1).real, 3.0);
  EXPECT_EQ(h.Get(1, 1).str, "a");
  EXPECT_EQ(h.Write(), g.Write());
}

TEST(DSGrid, ModifyOperations) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(3, 1));
  g.Modify(CDS_Grid::Op::kAdd, 0, 0, 2.0);       // 0 + 2
  g.Modify(CDS_Grid::Op::kMultiply, 0, 0, 3.0);  // 6
  g.Modify(CDS_Grid::Op::kSet, 1, 0, "ab");
  g.Modify(CDS_Grid::Op::kAdd, 1, 0, "cd");      // "abcd"
  // Multiply on a string cell leaves the cell as it was.
  g.Modify(CDS_Grid::Op::kMultiply, 1, 0, 2.0);  // strings are not multiplied
  g.Modify(CDS_Grid::Op::kSet, 2, 0, "s");
  g.Modify(CDS_Grid::Op::kAdd, 2, 0, 4.0);  // a real added to a string replaces it
  g.Modify(CDS_Grid::Op::kSet, 5, 0, 1.0);  // outside: nothing
  EXPECT_EQ(g.Get(0, 0).real, 6.0);
  EXPECT_EQ(g.Get(1, 0).str, "abcd");
  EXPECT_TRUE(g.Get(1, 0).IsString());
  EXPECT_TRUE(g.Get(2, 0).IsReal());
  EXPECT_EQ(g.Get(2, 0).real, 4.0);
  // Get outside the grid returns a value whose real part is 0.
  EXPECT_EQ(g.Get(-1, 0).real, 0.0);
  // set takes only the part of the value's kind: the cell keeps its old string part.
  EXPECT_EQ(g.Write(), Cat({"59020000", "03000000", "01000000", "00000000", "0000000000001840",
                            "00000000",                                              // 6
                            "01000000", "0000000000000000", "04000000", "61626364",  // "abcd"
                            "00000000", "0000000000001040", "01000000", "73"}));     // 4, "s"
}

TEST(DSGrid, RegionsInAnyCornerOrderAndClampedToTheGrid) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(4, 3));
  // The corners (5,1) and (2,-4) are first ordered to x 2..5 and y -4..1, then clipped to the
  // grid, which leaves four cells.
  g.ModifyRegion(CDS_Grid::Op::kSet, 5, 1, 2, -4, 1.0);  // x 2..3, y 0..1
  auto st = g.RegionStats(0, 0, 3, 2);
  EXPECT_EQ(st.sum, 4.0);
  // The mean divides the sum of 4 by all 12 cells of the 4x3 region, counting the cells still at
  // zero.
  EXPECT_EQ(st.mean, 4.0 / 12.0);
  EXPECT_EQ(g.Get(2, 0).real, 1.0);
  EXPECT_EQ(g.Get(3, 1).real, 1.0);
  EXPECT_EQ(g.Get(1, 1).real, 0.0);
  EXPECT_EQ(g.Get(2, 2).real, 0.0);
  st = g.RegionStats(10, 10, 20, 20);  // entirely outside
  EXPECT_EQ(st.sum, 0.0);
  // With no real cells in range, max and min keep their starting values of -1e8 and 1e8, and the
  // mean is 0.
  EXPECT_EQ(st.max, -100000000.0);
  EXPECT_EQ(st.min, 100000000.0);
  EXPECT_EQ(st.mean, 0.0);
}

TEST(DSGrid, StatsSkipStringCells) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(2, 2));
  g.ClearTo("x");
  auto st = g.RegionStats(0, 0, 1, 1);
  // String cells are skipped, so a region of strings only reports the same starting values.
  EXPECT_EQ(st.max, -100000000.0);
  EXPECT_EQ(st.min, 100000000.0);
  g.Modify(CDS_Grid::Op::kSet, 1, 1, -3.0);
  g.Modify(CDS_Grid::Op::kSet, 0, 1, 5.0);
  st = g.RegionStats(0, 0, 1, 1);
  EXPECT_EQ(st.sum, 2.0);
  EXPECT_EQ(st.max, 5.0);
  EXPECT_EQ(st.min, -3.0);
  // The mean is 2 / 2: it divides by the two real cells only, not by all four cells of the region.
  EXPECT_EQ(st.mean, 1.0);
}

TEST(DSGrid, DisksAreNotRounded) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(5, 5));
  g.ModifyDisk(CDS_Grid::Op::kSet, 2, 2, 1, 1.0);  // the centre and its four neighbours
  // Distance is taken between cell indices as points, so the diagonal cells at distance sqrt(2)
  // fall outside radius 1.
  EXPECT_EQ(g.RegionStats(0, 0, 4, 4).sum, 5.0);
  EXPECT_EQ(g.Get(1, 1).real, 0.0);
  EXPECT_EQ(g.Get(2, 3).real, 1.0);
  // Centre (2.5, 2.5), radius 0.8: the four cells around the centre (distance² 0.5).
  CDS_Grid h;
  ASSERT_TRUE(h.Resize(5, 5));
  // 0.5 is below 0.8² = 0.64, so the four cells are inside, while a cell such as (1,2) at
  // distance² 2.5 is not.
  h.ModifyDisk(CDS_Grid::Op::kAdd, 2.5, 2.5, 0.8, 1.0);
  EXPECT_EQ(h.RegionStats(0, 0, 4, 4).sum, 4.0);
  EXPECT_EQ(h.Get(3, 3).real, 1.0);
  EXPECT_EQ(h.DiskStats(2.5, 2.5, 0.8).mean, 1.0);
  EXPECT_EQ(h.DiskStats(0.0, 0.0, 1.0).sum, 0.0);
  // A disk partly outside the grid.
  h.ModifyDisk(CDS_Grid::Op::kSet, 0, 0, 1, 7.0);  // (0,0), (1,0), (0,1)
  // Three cells of 7 give 21, and the parts of the disk outside the grid add nothing.
  EXPECT_EQ(h.DiskStats(0, 0, 1).sum, 21.0);
  // A NaN centre selects no cells.
  EXPECT_EQ(h.DiskStats(std::nan(""), 0, 1).sum, 0.0);
}

TEST(DSGrid, ValueSearchGoesColumnByColumn) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(3, 3));
  g.Modify(CDS_Grid::Op::kSet, 2, 0, 7.0);
  g.Modify(CDS_Grid::Op::kSet, 1, 2, 7.0);
  int32_t x = -1, y = -1;
  // The search runs column by column, so (1,2) is met before (2,0) even though its y is larger.
  ASSERT_TRUE(g.FindInRegion(0, 0, 2, 2, 7.0, kDefaultDSPrecision, x, y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  // A string never matches a real cell, even one holding 7.
  EXPECT_FALSE(g.FindInRegion(0, 0, 2, 2, "7", kDefaultDSPrecision, x, y));
  // 7.0000000001 is within the default precision of 7, and radius 0.5 around (2,0) covers only
  // that cell.
  ASSERT_TRUE(g.FindInDisk(2, 0, 0.5, 7.0000000001, kDefaultDSPrecision, x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 0);
}

TEST(DSGrid, GridRegionCopyWithShiftedEdges) {
  // Source columns 10..20, row 0, into a target 15 columns wide from (0, 0).
  CDS_Grid src, dst;
  ASSERT_TRUE(src.Resize(25, 1));
  ASSERT_TRUE(dst.Resize(15, 1));
  for (int x = 0; x < 25; ++x)
    src.Modify(CDS_Grid::Op::kSet, x, 0, static_cast<double>(x));
  // Source columns 10..20 are 11 cells wide and fill dst columns 0..10, which leaves column 11
  // untouched.
  dst.ModifyFromGrid(CDS_Grid::Op::kSet, src, 10, 0, 20, 0, 0, 0);
  for (int x = 0; x <= 10; ++x)
    EXPECT_EQ(dst.Get(x, 0).real, 10.0 + x);
  EXPECT_EQ(dst.Get(11, 0).real, 0.0);
  // A negative position moves the source's left edge: columns 2..4 land on 0..2.
  CDS_Grid d2;
  ASSERT_TRUE(d2.Resize(5, 1));
  // Add onto cells that are still zero gives the source values, and column 3 gets nothing because
  // only three source columns land inside.
  d2.ModifyFromGrid(CDS_Grid::Op::kAdd, src, 0, 0, 4, 0, -2, 0);
  EXPECT_EQ(Reals({d2.Get(0, 0), d2.Get(1, 0), d2.Get(2, 0), d2.Get(3, 0)}),
            (std::vector<double>{2, 3, 4, 0}));
}

TEST(DSGrid, GridRegionCopyOntoItselfReadsBeforeWriting) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(5, 1));
  for (int x = 0; x < 5; ++x)
    g.Modify(CDS_Grid::Op::kSet, x, 0, x + 1.0);
  // A cell-by-cell copy from left to right would spread the 1 along the row; 1,1,2,3,4 shows that
  // every source cell is read before any cell is written.
  g.ModifyFromGrid(CDS_Grid::Op::kSet, g, 0, 0, 3, 0, 1, 0);  // to the right
  EXPECT_EQ(Reals({g.Get(0, 0), g.Get(1, 0), g.Get(2, 0), g.Get(3, 0), g.Get(4, 0)}),
            (std::vector<double>{1, 1, 2, 3, 4}));
  g.ModifyFromGrid(CDS_Grid::Op::kSet, g, 1, 0, 4, 0, 0, 0);  // to the left
  EXPECT_EQ(Reals({g.Get(0, 0), g.Get(1, 0), g.Get(2, 0), g.Get(3, 0), g.Get(4, 0)}),
            (std::vector<double>{1, 2, 3, 4, 4}));
  CDS_Grid v;
  ASSERT_TRUE(v.Resize(1, 4));
  for (int y = 0; y < 4; ++y)
    v.Modify(CDS_Grid::Op::kSet, 0, y, "s" + std::to_string(y));
  // Each of rows 1..3 gets its own old string with the old string of the row above appended;
  // writing in place would make row 2 "s2s1s0".
  v.ModifyFromGrid(CDS_Grid::Op::kAdd, v, 0, 0, 0, 2, 0, 1);  // downwards, strings appended
  EXPECT_EQ(v.Get(0, 1).str, "s1s0");
  EXPECT_EQ(v.Get(0, 2).str, "s2s1");
  EXPECT_EQ(v.Get(0, 3).str, "s3s2");
}

TEST(DSGrid, ResizeKeepsTheOverlap) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(2, 2));
  g.Modify(CDS_Grid::Op::kSet, 1, 1, "keep");
  g.Modify(CDS_Grid::Op::kSet, 0, 1, 5.0);
  // Cells in the overlap of the old and new sizes keep their values, and new cells start as a zero
  // real.
  ASSERT_TRUE(g.Resize(3, 2));
  EXPECT_EQ(g.Get(1, 1).str, "keep");
  EXPECT_EQ(g.Get(0, 1).real, 5.0);
  EXPECT_EQ(g.Get(2, 1).real, 0.0);
  ASSERT_TRUE(g.Resize(1, 5));
  EXPECT_EQ(g.Get(0, 1).real, 5.0);
  EXPECT_EQ(g.Get(1, 1).real, 0.0);
  // A negative width is clamped to 0 and the resize still succeeds.
  ASSERT_TRUE(g.Resize(-3, 4));
  EXPECT_EQ(g.Width(), 0);
  // A size that is too large is refused and leaves the grid as it was, so the height stays 4.
  EXPECT_FALSE(g.Resize(100000, 100000));
  EXPECT_EQ(g.Height(), 4);
}

TEST(DSGrid, ShuffleDrawsXAndYOfBothCells) {
  CDS_Grid g;
  ASSERT_TRUE(g.Resize(2, 3));
  g.Modify(CDS_Grid::Op::kSet, 1, 0, "moved");
  ScriptedDraws d;
  // Each swap draws an x below width 2 and a y below height 3 for each of its two cells. Once the
  // script runs out every draw gives 0, so the later swaps exchange (0,0) with itself.
  d.script = {1, 0, 0, 2};  // swap (1, 0) with (0, 2)
  CDS_RandomSource r;
  r.draw = ScriptedDraws::Draw;
  r.context = &d;
  g.Shuffle(r);
  // 2x3 cells times 8 swaps each, with four draws per swap.
  ASSERT_EQ(d.asked.size(), 2u * 3u * 8u * 4u);
  EXPECT_EQ(d.asked[0], 2u);
  EXPECT_EQ(d.asked[1], 3u);
  EXPECT_EQ(d.asked[2], 2u);
  EXPECT_EQ(d.asked[3], 3u);
  EXPECT_EQ(g.Get(0, 2).str, "moved");
  EXPECT_TRUE(g.Get(1, 0).IsReal());
}

TEST(DSRead, GridRefusesSizesTheBytesCannotHold) {
  CDS_Grid g;
  // A width and height whose cell count exceeds what the remaining bytes could hold is refused.
  EXPECT_EQ(g.Read(Cat({"59020000", "00000100", "00000100"})), DSReadResult::kCorrupt);
  EXPECT_EQ(g.Read(Cat({"59020000", "FFFFFFFF", "01000000"})), DSReadResult::kCorrupt);
  // A height of zero with width 3 needs no cell bytes and is accepted.
  ASSERT_EQ(g.Read(Cat({"59020000", "03000000", "00000000"})), DSReadResult::kOk);
  EXPECT_EQ(g.Width(), 3);
  EXPECT_EQ(g.Height(), 0);
}

}  // namespace
}  // namespace zorvex
