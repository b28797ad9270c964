/*
 * Checks CDS_Map, which keeps key/value pairs ordered by DS_Compare within a given precision. The
 * tests cover neighbour lookups, first and last keys, duplicate keys, the written form and Read. A
 * long random run checks each result against FlatMap, one sorted array searched linearly, which
 * the map must match exactly in order, size and contents. Prev and Next turn the out-parameter
 * lookups into optionals.
 */
#include "data_structures/DS_Map.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data_structures/DSTestSupport.h"

namespace zorvex {
namespace {

// The key-returning lookups of a map as optional values.
std::optional<RValue> Prev(const CDS_Map& m, const RValue& key, double p = kDefaultDSPrecision) {
  RValue out;
  // A false return becomes nullopt, so a missing neighbour can be tested with EXPECT_FALSE.
  if (!m.FindPrevious(key, p, out)) return std::nullopt;
  return out;
}
std::optional<RValue> Next(const CDS_Map& m, const RValue& key, double p = kDefaultDSPrecision) {
  RValue out;
  if (!m.FindNext(key, p, out)) return std::nullopt;
  return out;
}

TEST(DSMap, PreviousNextFirstLast) {
  CDS_Map m;
  for (double k : {2.0, 3.0, 1.0})
    m.Add(k, k * 10, kDefaultDSPrecision);
  // FindPrevious gives the greatest key strictly below the probe: 4 gives 3, 2 gives 1, and 1
  // gives nothing.
  EXPECT_EQ(Prev(m, 4.0)->real, 3.0);
  EXPECT_FALSE(Next(m, 3.0));
  EXPECT_FALSE(Prev(m, 1.0));
  EXPECT_EQ(Prev(m, 2.0)->real, 1.0);
  EXPECT_EQ(Next(m, 0.5)->real, 1.0);
  EXPECT_EQ(Next(m, 1.5)->real, 2.0);
  // Strings sort after all reals, so no key follows "z" and 3 precedes it.
  EXPECT_FALSE(Next(m, "z"));
  EXPECT_EQ(Prev(m, "z")->real, 3.0);
  RValue first, last;
  ASSERT_TRUE(m.First(first));
  ASSERT_TRUE(m.Last(last));
  EXPECT_EQ(first.real, 1.0);
  EXPECT_EQ(last.real, 3.0);
  EXPECT_EQ(m.FindValue(2.0, kDefaultDSPrecision)->real, 20.0);
  CDS_Map empty;
  EXPECT_FALSE(empty.First(first));
  EXPECT_FALSE(Prev(empty, 1.0));
  EXPECT_FALSE(Next(empty, 1.0));
}

TEST(DSMap, DuplicateKeysKeepInsertionOrder) {
  CDS_Map m;
  m.Add("k", 1.0, kDefaultDSPrecision);
  m.Add("k", 2.0, kDefaultDSPrecision);
  m.Add(5.0, 3.0, kDefaultDSPrecision);
  EXPECT_EQ(m.Size(), 3);
  EXPECT_EQ(m.FindValue("k", kDefaultDSPrecision)->real, 1.0);
  // All keys are written in order, then all values in the same order. Key 5 sorts first as a real
  // and its value 3 leads, and the two "k" keys keep insertion order with values 1 then 2.
  EXPECT_EQ(m.Write(),
            Cat({"91010000", "03000000", "00000000", "0000000000001440", "00000000",  // key 5
                 "01000000", "0000000000000000", "01000000", "6B",                    // "k"
                 "01000000", "0000000000000000", "01000000", "6B",                    // "k"
                 kThree, kOne, kTwo}));
  // Delete removes the first of the equal keys, so value 2 is found afterwards.
  EXPECT_TRUE(m.Delete("k", kDefaultDSPrecision));  // the first one
  EXPECT_EQ(m.FindValue("k", kDefaultDSPrecision)->real, 2.0);
  EXPECT_TRUE(m.Replace("k", 7.0, kDefaultDSPrecision));
  EXPECT_EQ(m.FindValue("k", kDefaultDSPrecision)->real, 7.0);
  EXPECT_FALSE(m.Replace("q", 7.0, kDefaultDSPrecision));
  EXPECT_FALSE(m.Delete(4.0, kDefaultDSPrecision));
}

TEST(DSMap, KeysWithinPrecisionFindEachOther) {
  CDS_Map m;
  m.Add(1.0, "one", 0.01);
  EXPECT_EQ(m.FindValue(1.005, 0.01)->str, "one");
  // Under the default precision 1.005 is a different key from 1.0.
  EXPECT_EQ(m.FindValue(1.005, kDefaultDSPrecision), nullptr);
  // An equal key goes after the present one.
  m.Add(1.004, "close", 0.01);
  // 1.004 equals 1.0 within 0.01, so it is placed after it at index 1 instead of by its exact
  // value.
  EXPECT_EQ(m.Keys()[1].real, 1.004);
}

// The literal algorithm on one flat array, for comparison with the chunked map.
struct FlatMap {
  std::vector<RValue> keys, values;
  // Lower gives the index of the first key not less than k. That is where a present key is found,
  // and the key just before it is what FindPrevious must return.
  size_t Lower(const RValue& k) const {
    size_t i = 0;
    while (i < keys.size() && DS_Compare(keys[i], k, 0.0) < 0)
      ++i;
    return i;
  }
  // UpperPlusOne gives the index after the last key not greater than k. Add inserts there, so
  // equal keys keep insertion order, and the key at that index is what FindNext must return.
  size_t UpperPlusOne(const RValue& k) const {
    size_t i = 0;
    while (i < keys.size() && DS_Compare(keys[i], k, 0.0) <= 0)
      ++i;
    return i;
  }
};

TEST(DSMap, ManyOperationsMatchTheFlatArray) {
  std::mt19937 rng(7);
  CDS_Map m;
  FlatMap ref;
  for (int step = 0; step < 20000; ++step) {
    RValue key = static_cast<double>(rng() % 700);
    // One key in ten is a one-letter string, so reals and strings mix in the order.
    if (rng() % 10 == 0) key = std::string(1, static_cast<char>('a' + rng() % 20));
    switch (rng() % 5) {
      case 0:
      case 1:
      case 2: {
        RValue value = static_cast<double>(step);
        m.Add(key, value, 0.0);
        size_t at = ref.UpperPlusOne(key);
        ref.keys.insert(ref.keys.begin() + static_cast<ptrdiff_t>(at), key);
        ref.values.insert(ref.values.begin() + static_cast<ptrdiff_t>(at), value);
        break;
      }
      case 3: {
        size_t at = ref.Lower(key);
        // The key counts as present only if the first key not less than it compares equal, and
        // Delete must report the same.
        bool present = at < ref.keys.size() && DS_Compare(ref.keys[at], key, 0.0) == 0;
        ASSERT_EQ(m.Delete(key, 0.0), present);
        if (present) {
          ref.keys.erase(ref.keys.begin() + static_cast<ptrdiff_t>(at));
          ref.values.erase(ref.values.begin() + static_cast<ptrdiff_t>(at));
        }
        break;
      }
      case 4: {
        size_t at = ref.Lower(key);
        std::optional<RValue> prev = Prev(m, key, 0.0);
        if (at == 0)
          ASSERT_FALSE(prev);
        else
          ASSERT_TRUE(prev && *prev == ref.keys[at - 1]);
        size_t up = ref.UpperPlusOne(key);
        std::optional<RValue> next = Next(m, key, 0.0);
        if (up == ref.keys.size())
          ASSERT_FALSE(next);
        else
          ASSERT_TRUE(next && *next == ref.keys[up]);
        const RValue* found = m.FindValue(key, 0.0);
        if (at < ref.keys.size() && DS_Compare(ref.keys[at], key, 0.0) == 0)
          ASSERT_TRUE(found && *found == ref.values[at]);
        else
          ASSERT_EQ(found, nullptr);
        break;
      }
    }
    // The size is checked after every step, so a divergence is caught at the step that caused it.
    ASSERT_EQ(m.Size(), static_cast<int32_t>(ref.keys.size()));
  }
  EXPECT_EQ(m.Keys(), ref.keys);
  EXPECT_EQ(m.Values(), ref.values);
  CDS_Map back;
  // A round trip through Write and Read must keep the same keys, values and order.
  ASSERT_EQ(back.Read(m.Write()), DSReadResult::kOk);
  EXPECT_EQ(back.Keys(), ref.keys);
  EXPECT_EQ(back.Values(), ref.values);
}

TEST(DSMap, ReadKeepsTheWrittenOrder) {
  // Keys 2 then 1, as some other writer left them: read as they are.
  CDS_Map m;
  ASSERT_EQ(m.Read(Cat({"91010000", "02000000", kTwo, kOne, kA, kB})), DSReadResult::kOk);
  // Read does not sort, so the keys stay as 2 then 1.
  EXPECT_EQ(Reals(m.Keys()), (std::vector<double>{2, 1}));
  EXPECT_EQ(m.Values()[1].str, "b");
}

}  // namespace
}  // namespace zorvex
