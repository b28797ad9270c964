/*
 * Checks the shared pieces the structures rest on: the tolerance comparison DS_Compare over reals
 * and strings, the fallback recurrence of CDS_RandomSource, the refusal rules of Read, and id
 * reuse in CDS_Table. Read is driven through a CDS_List, and each test asserts exact results.
 */
#include "data_structures/DS_Common.h"
#include "data_structures/DS_List.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data_structures/DSTestSupport.h"

namespace zorvex {
namespace {

TEST(DSCompare, RealsWithinPrecisionAreEqual) {
  EXPECT_EQ(DS_Compare(1.005, 1.0, 0.01), 0);
  EXPECT_EQ(DS_Compare(1.02, 1.0, 0.01), 1);
  EXPECT_EQ(DS_Compare(0.98, 1.0, 0.01), -1);
  // A gap of 5e-9 counts as equal under the default precision while 5e-8 does not, so that default
  // lies between the two.
  EXPECT_EQ(DS_Compare(1.0, 1.0 + 5e-9, kDefaultDSPrecision), 0);
  EXPECT_EQ(DS_Compare(1.0, 1.0 + 5e-8, kDefaultDSPrecision), -1);
}

TEST(DSCompare, PrecisionZeroIsRelativeWithAFloor) {
  // 1e15 * 1e-12 = 1000.
  EXPECT_EQ(DS_Compare(1e15, 1e15 + 500.0, 0.0), 0);
  // A gap of 2000 exceeds the relative tolerance of 1000, so the smaller first argument gives -1.
  EXPECT_EQ(DS_Compare(1e15, 1e15 + 2000.0, 0.0), -1);
  // Near zero the tolerance is 1e-12.
  EXPECT_EQ(DS_Compare(1e-13, 5e-13, 0.0), 0);
  // At 1.0 the relative tolerance is only 1e-12, so a gap of 4e-12 is outside it.
  EXPECT_EQ(DS_Compare(1.0, 1.0 + 4e-12, 0.0), -1);
  // Two infinities compare equal even though their difference is not a number.
  EXPECT_EQ(DS_Compare(INFINITY, INFINITY, 0.0), 0);
}

TEST(DSCompare, StringsByteWiseAndRealsFirst) {
  // Comparison is by byte with no case folding: 'B' has a lower byte value than 'a'.
  EXPECT_LT(DS_Compare("B", "a", 0.0), 0);
  EXPECT_LT(DS_Compare("ab", "abc", 0.0), 0);
  EXPECT_GT(DS_Compare("\xff", "a", 0.0), 0);  // bytes are unsigned
  EXPECT_EQ(DS_Compare("abc", "abc", 0.0), 0);
  // Any real sorts before any string, whatever its magnitude.
  EXPECT_EQ(DS_Compare(1e300, "", 0.0), -1);
  EXPECT_EQ(DS_Compare("", -1e300, 0.0), 1);
}

TEST(DSRandom, FallbackUsesTheGameRecurrence) {
  CDS_RandomSource r;
  // With no draw callback assigned, Draw advances fallback_seed and scales it into [0, n) as
  // worked below.
  r.fallback_seed = 0xFFFFFFFFu;
  // seed becomes 4160191484; (10 * 4160191484) >> 32 = 9.
  EXPECT_EQ(r.Draw(10), 9u);
  EXPECT_EQ(r.fallback_seed, 4160191484u);
}

TEST(DSRead, RefusalsLeaveTheStructureAsItWas) {
  CDS_List l;
  l.Add(1.0);
  const std::string before = l.Write();
  // Each refusal below must leave the one-element list untouched, which the Write comparison
  // afterwards checks.
  EXPECT_EQ(l.Read(Cat({"65000000", "00000000"})), DSReadResult::kWrongKind);  // a stack
  EXPECT_EQ(l.Read("2D0100000100000G"), DSReadResult::kNotHex);
  // The count says two elements but only one element's bytes follow.
  EXPECT_EQ(l.Read(Cat({"2D010000", "02000000", kOne})), DSReadResult::kCorrupt);  // cut short
  EXPECT_EQ(l.Read(Cat({"2D010000", "FFFFFFFF"})), DSReadResult::kCorrupt);        // negative count
  // A count far beyond what the remaining bytes can hold is refused as corrupt.
  EXPECT_EQ(l.Read(Cat({"2D010000", "FFFFFF7F", kOne})), DSReadResult::kCorrupt);  // huge
  EXPECT_EQ(l.Read(""), DSReadResult::kCorrupt);
  EXPECT_EQ(l.Write(), before);
  // Lower-case digits, a trailing odd digit and trailing bytes are accepted.
  ASSERT_EQ(l.Read(Cat({"2d010000", "01000000", kTwo, "00", "7"})), DSReadResult::kOk);
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{2}));
}

TEST(DSTable, LowestFreeIdIsReused) {
  CDS_Table<CDS_List> t;
  EXPECT_EQ(t.Create(std::make_unique<CDS_List>()), 0);
  EXPECT_EQ(t.Create(std::make_unique<CDS_List>()), 1);
  EXPECT_EQ(t.Create(std::make_unique<CDS_List>()), 2);
  EXPECT_TRUE(t.Destroy(1));
  EXPECT_TRUE(t.Destroy(0));
  EXPECT_FALSE(t.Destroy(0));
  EXPECT_EQ(t.Get(0), nullptr);
  // Create takes the lowest free id: after 0 and 1 are freed they come back first, and the next id
  // is 3 because 2 is still in use.
  EXPECT_EQ(t.Create(std::make_unique<CDS_List>()), 0);
  EXPECT_EQ(t.Create(std::make_unique<CDS_List>()), 1);
  EXPECT_EQ(t.Create(std::make_unique<CDS_List>()), 3);
  // Ids below zero or past the last slot give null rather than failing.
  EXPECT_EQ(t.Get(-1), nullptr);
  EXPECT_EQ(t.Get(4), nullptr);
}

}  // namespace
}  // namespace zorvex
