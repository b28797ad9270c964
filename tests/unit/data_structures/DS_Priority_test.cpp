/*
 * Checks CDS_Priority, whose entries pair a value with a priority. MinIndex and MaxIndex must pick
 * exactly the index a scan from index 0 would pick, where the best is replaced only on a strict
 * DS_Compare win. TakeAt removes an entry by moving the last entry into its slot. ReferenceScan is
 * the standard across random adds, takes and priority changes, NaN priorities and precisions under
 * which equality is not transitive.
 */
#include "data_structures/DS_Priority.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "data_structures/DSTestSupport.h"

namespace zorvex {
namespace {

TEST(DSPriority, EqualPrioritiesLowestIndexWinsAndLastMovesIn) {
  CDS_Priority p;
  p.Add("a", 3.0);
  p.Add("b", 1.0);
  p.Add("c", 2.0);
  p.Add("d", 1.0);
  int32_t i = p.MinIndex(kDefaultDSPrecision);
  ASSERT_EQ(i, 1);
  // Ties at priority 1 go to the lower index, so "b" wins over "d".
  EXPECT_EQ(p.TakeAt(i).str, "b");
  // d moved into index 1.
  EXPECT_EQ(p.Write(), Cat({"F5010000", "03000000", kThree, kOne, kTwo, kA, kD, kC}));
  EXPECT_EQ(p.ValueAt(p.MaxIndex(kDefaultDSPrecision)).str, "a");
}

TEST(DSPriority, ScanWithNonTransitiveEquality) {
  // 1.000000005 ~ 1.0 and 1.000000005 ~ 0.999999996: the first entry stays the minimum.
  CDS_Priority p;
  p.Add("first", 1.000000005);
  p.Add("second", 1.0);
  p.Add("third", 0.999999996);
  EXPECT_EQ(p.MinIndex(kDefaultDSPrecision), 0);
  // 1.000000016 ~ 1.000000008, but 1.0 is more than 1e-8 below 1.000000016.
  CDS_Priority q;
  q.Add("a", 1.000000016);
  q.Add("b", 1.000000008);
  q.Add("c", 1.0);
  // Index 2 wins because each entry is compared with the current best (index 0), not with the
  // entry before it.
  EXPECT_EQ(q.MinIndex(kDefaultDSPrecision), 2);
  EXPECT_EQ(q.MaxIndex(kDefaultDSPrecision), 0);
}

TEST(DSPriority, FindByValue) {
  CDS_Priority p;
  p.Add(10.0, 5.0);
  p.Add(20.0, 6.0);
  p.Add(10.0, 7.0);
  // FindPriority returns the priority of the first entry whose value matches, here index 0.
  EXPECT_EQ(p.FindPriority(10.0, kDefaultDSPrecision)->real, 5.0);
  EXPECT_EQ(p.FindPriority(30.0, kDefaultDSPrecision), nullptr);
  // Only the first match, index 0, gets priority 8, which makes it the maximum.
  EXPECT_TRUE(p.ChangePriority(10.0, 8.0, kDefaultDSPrecision));
  EXPECT_EQ(p.ValueAt(p.MaxIndex(kDefaultDSPrecision)).real, 10.0);
  EXPECT_EQ(p.PriorityAt(0).real, 8.0);
  EXPECT_TRUE(p.DeleteValue(10.0, kDefaultDSPrecision));  // index 0; the last moves in
  // The entry with priority 7 moved from the last slot into index 0.
  EXPECT_EQ(p.PriorityAt(0).real, 7.0);
  EXPECT_FALSE(p.DeleteValue(99.0, kDefaultDSPrecision));
}

template <bool kMin>
int32_t ReferenceScan(const CDS_Priority& p, double precision) {
  // ReferenceScan gives -1 for an empty queue; otherwise the earliest entry wins any tie, since
  // only a strict comparison replaces the best.
  if (p.Size() == 0) return -1;
  int32_t best = 0;
  for (int32_t i = 1; i < p.Size(); ++i) {
    int c = DS_Compare(p.PriorityAt(i), p.PriorityAt(best), precision);
    if (kMin ? c < 0 : c > 0) best = i;
  }
  return best;
}

TEST(DSPriority, MatchesTheLinearScanUnderRandomOperations) {
  std::mt19937 rng(99);
  for (double precision : {0.0, 1e-8, 0.25}) {
    CDS_Priority p;
    for (int step = 0; step < 6000; ++step) {
      unsigned op = rng() % 10;
      // Adding whenever the queue is empty keeps TakeAt and the random index from running on zero
      // entries.
      if (op < 5 || p.Size() == 0) {
        RValue prio;
        switch (rng() % 5) {
          case 0:
            prio = std::string(1, static_cast<char>('a' + rng() % 3));
            break;
          case 1:
            prio = static_cast<double>(rng() % 5);
            break;
          default:  // clusters closer than the precision
            prio = static_cast<double>(rng() % 3) +
                   (precision == 0.0 ? 3e-13 : precision * 0.45) * (rng() % 6);
        }
        p.Add(static_cast<double>(step), prio);
      } else if (op < 7) {
        int32_t i = p.MinIndex(precision);
        ASSERT_EQ(i, ReferenceScan<true>(p, precision)) << "step " << step;
        p.TakeAt(i);
      } else if (op < 9) {
        int32_t i = p.MaxIndex(precision);
        ASSERT_EQ(i, ReferenceScan<false>(p, precision)) << "step " << step;
        p.TakeAt(i);
      } else {
        int32_t i = static_cast<int32_t>(rng() % static_cast<uint32_t>(p.Size()));
        // Values are step numbers and so are unique, so ChangePriority with precision 0 hits
        // exactly the chosen entry.
        p.ChangePriority(p.ValueAt(i), static_cast<double>(rng() % 4), 0.0);
      }
    }
  }
}

TEST(DSPriority, NaNPrioritiesStillFollowTheScan) {
  CDS_Priority p;
  p.Add("a", 2.0);
  p.Add("b", std::nan(""));
  p.Add("c", 1.0);
  // NaN compares greater than 2 (not equal, not less), and 1 compares greater than NaN.
  EXPECT_EQ(p.MinIndex(kDefaultDSPrecision), ReferenceScan<true>(p, kDefaultDSPrecision));
  EXPECT_EQ(p.MaxIndex(kDefaultDSPrecision), ReferenceScan<false>(p, kDefaultDSPrecision));
}

TEST(DSPriority, ReadRebuildsTheOrder) {
  CDS_Priority p;
  ASSERT_EQ(p.Read(Cat({"F5010000", "03000000", kThree, kOne, kTwo, kA, kB, kC})),
            DSReadResult::kOk);
  // After Read the lookups work on the read entries: "b" at priority 1 is the minimum and "a" at 3
  // the maximum.
  EXPECT_EQ(p.ValueAt(p.MinIndex(kDefaultDSPrecision)).str, "b");
  EXPECT_EQ(p.ValueAt(p.MaxIndex(kDefaultDSPrecision)).str, "a");
  p.Add("d", 0.5);
  // A new entry with the lower priority 0.5 becomes the minimum.
  EXPECT_EQ(p.ValueAt(p.MinIndex(kDefaultDSPrecision)).str, "d");
}

}  // namespace
}  // namespace zorvex
