#include "data_structures/DS_List.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "data_structures/DSTestSupport.h"

namespace zorvex {
namespace {

RValue StringWithReal(const char* s, double r) {
  RValue v(s);
  v.real = r;
  return v;
}

TEST(DSList, InsertReplaceDeleteBounds) {
  CDS_List l;
  EXPECT_TRUE(l.Insert(0, 2.0));   // [2]
  EXPECT_TRUE(l.Insert(1, 4.0));   // [2, 4] (pos = count appends)
  EXPECT_FALSE(l.Insert(3, 9.0));  // beyond count: nothing
  EXPECT_FALSE(l.Insert(-1, 9.0));
  EXPECT_TRUE(l.Insert(1, 3.0));  // [2, 3, 4]
  EXPECT_FALSE(l.Replace(3, 9.0));
  EXPECT_TRUE(l.Replace(0, 1.0));  // [1, 3, 4]
  EXPECT_TRUE(l.Delete(1));        // [1, 4]
  EXPECT_FALSE(l.Delete(2));
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{1, 4}));
  EXPECT_EQ(l.At(2), nullptr);
  EXPECT_EQ(l.At(-1), nullptr);
}

TEST(DSList, FindIndexUsesPrecisionAndLowestPosition) {
  CDS_List l;
  l.Add("1");
  l.Add(1.005);
  l.Add(1.0);
  EXPECT_EQ(l.FindIndex(1.0, 0.01), 1);
  EXPECT_EQ(l.FindIndex(1.0, kDefaultDSPrecision), 2);
  EXPECT_EQ(l.FindIndex("1", 0.01), 0);
  EXPECT_EQ(l.FindIndex(7.0, 0.01), -1);
}

TEST(DSList, SortPutsRealsBeforeStrings) {
  CDS_List l;
  l.Add(3.0);
  l.Add("a");
  l.Add(1.0);
  l.Sort(true, kDefaultDSPrecision);
  EXPECT_EQ(l.Write(), Cat({"2D010000", "03000000", kOne, kThree, kA}));
  l.Sort(false, kDefaultDSPrecision);
  EXPECT_EQ(l.Write(), Cat({"2D010000", "03000000", kA, kThree, kOne}));
}

TEST(DSList, EqualValuesKeepOrderAscendingAndReverseDescending) {
  CDS_List l;
  for (double tag : {1.0, 2.0, 3.0})
    l.Add(StringWithReal("x", tag));
  l.Add(StringWithReal("a", 9.0));
  l.Sort(true, 0.0);
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{9, 1, 2, 3}));
  l.Sort(false, 0.0);
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{3, 2, 1, 9}));
  l.Sort(false, 0.0);  // sorting again reverses the equal ones again
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{1, 2, 3, 9}));
}

TEST(DSList, CloseValuesBehaveAsEqualInTheSort) {
  // With precision 0.01, 1.0 and 1.001 are equal.
  CDS_List l;
  l.Add(1.001);
  l.Add(1.0);
  l.Add(0.5);
  l.Sort(true, 0.01);  // 0.5 moves to the front; 1.001 stays before 1.0
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{0.5, 1.001, 1.0}));
  l.Clear();
  l.Add(1.0);
  l.Add(1.001);
  l.Add(2.0);
  l.Sort(false, 0.01);  // 2 first, the equal pair reversed
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{2.0, 1.001, 1.0}));
}

TEST(DSList, ChainOfCloseValuesSortsLikeTheInsertionSort) {
  // Within 0.3: 0.7 ~ 0.95 ~ 1.2, but 0.7 < 1.2. Insertion sort of [1.2, 0.95, 0.7]:
  // 0.95 stays after 1.2 (equal); 0.7 stays after 0.95 (equal).
  CDS_List l;
  l.Add(1.2);
  l.Add(0.95);
  l.Add(0.7);
  l.Sort(true, 0.3);
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{1.2, 0.95, 0.7}));
  // [1.2, 0.7, 0.95]: 0.7 passes 1.2 (greater); 0.95 stays after 1.2: [0.7, 1.2, 0.95].
  l.Clear();
  l.Add(1.2);
  l.Add(0.7);
  l.Add(0.95);
  l.Sort(true, 0.3);
  EXPECT_EQ(Reals(l.Items()), (std::vector<double>{0.7, 1.2, 0.95}));
}

// The sort must give exactly what the insertion sort gives, also where equality within the
// precision is not transitive.
std::vector<RValue> ReferenceInsertionSort(std::vector<RValue> v, bool ascending, double p) {
  for (size_t i = 1; i < v.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      int c = DS_Compare(v[j - 1], v[j], p);
      if (ascending ? !(c > 0) : !(c <= 0)) break;
      std::swap(v[j - 1], v[j]);
    }
  }
  return v;
}

TEST(DSList, SortMatchesInsertionSortOnRandomCloseValues) {
  std::mt19937 rng(12345);
  for (double p : {0.0, 1e-8, 0.05, 0.3}) {
    for (int round = 0; round < 200; ++round) {
      CDS_List l;
      // Mostly short lists; some long enough for the blocked insertion sort to split blocks.
      const int n = static_cast<int>(round % 20 == 0 ? 300 + rng() % 300 : rng() % 40);
      int tag = 0;
      for (int i = 0; i < n; ++i) {
        RValue v;
        switch (rng() % 6) {
          case 0:
            v = StringWithReal(rng() % 2 ? "k" : "j", ++tag);
            break;
          case 1:  // exact duplicates
            v = static_cast<double>(rng() % 3);
            break;
          default:  // values a fraction of the precision apart
            v = static_cast<double>(rng() % 4) + (p == 0.0 ? 1e-13 : p * 0.4) * (rng() % 7);
        }
        l.Add(v);
      }
      for (bool asc : {true, false}) {
        CDS_List copy = l;
        copy.Sort(asc, p);
        std::vector<RValue> expected = ReferenceInsertionSort(l.Items(), asc, p);
        ASSERT_EQ(copy.Items().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
          ASSERT_TRUE(copy.Items()[i] == expected[i])
              << "p=" << p << " round " << round << " i " << i;
      }
    }
  }
}

TEST(DSList, SortOfOneLongChainOfCloseValues) {
  // 3000 values spread over [0, 100) with precision 0.2: neighbours are far closer than the
  // precision, so the whole list is one chain of values that compare equal pairwise.
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> value(0.0, 100.0);
  CDS_List l;
  for (int i = 0; i < 3000; ++i)
    l.Add(value(rng));
  for (bool asc : {true, false}) {
    CDS_List copy = l;
    copy.Sort(asc, 0.2);
    EXPECT_EQ(Reals(copy.Items()), Reals(ReferenceInsertionSort(l.Items(), asc, 0.2)));
  }
}

TEST(DSList, SortWithNaNGivesTheInsertionSortResult) {
  CDS_List l;
  for (double d : {3.0, std::nan(""), 1.0, 2.0})
    l.Add(d);
  CDS_List copy = l;
  copy.Sort(true, kDefaultDSPrecision);
  std::vector<RValue> expected = ReferenceInsertionSort(l.Items(), true, kDefaultDSPrecision);
  for (size_t i = 0; i < expected.size(); ++i) {
    if (std::isnan(expected[i].real))
      EXPECT_TRUE(std::isnan(copy.Items()[i].real));
    else
      EXPECT_EQ(copy.Items()[i].real, expected[i].real);
  }
}

TEST(DSList, ShuffleSwapsCountTimesEightPairs) {
  CDS_List l;
  l.Add("a");
  l.Add("b");
  l.Add("c");
  ScriptedDraws d;
  d.script = {0, 2, 1, 1, 1, 0};  // swap 0,2 -> c b a; swap 1,1; swap 1,0 -> b c a
  CDS_RandomSource r;
  r.draw = ScriptedDraws::Draw;
  r.context = &d;
  l.Shuffle(r);
  EXPECT_EQ(d.asked, std::vector<uint32_t>(48, 3));  // 3 x 8 pairs of draws below 3
  EXPECT_EQ(l.Items()[0].str, "b");
  EXPECT_EQ(l.Items()[1].str, "c");
  EXPECT_EQ(l.Items()[2].str, "a");
}

}  // namespace
}  // namespace zorvex
