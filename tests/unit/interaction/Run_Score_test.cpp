// The high-score table: the stored form worked out by hand, the signed byte rules, insertion
// with ties, and typing a name in the window.
#include "interaction/Run_Score.h"

#include <gtest/gtest.h>

#include <climits>

namespace zorvex {
namespace {

TEST(RunScore, EncodedFormAndReadBack) {
  struct Case {
    const char* name;
    int32_t score;
    int32_t game_id;
    const char* text;  // nullptr: not checked
    int32_t read_score;
    const char* read_name;
  };
  const Case cases[] = {
      // E = 1, 0 x 15, 65; plus k + 1: 2, 2, 3, ... 16, 82.
      {"A", 1, 0, "ACACADAEAFAGAHAIAJAKALAMANAOAPBAFC", 1, "A"},
      // -5 rem 256 is -5, -5 + 1 = -4: "A" and the character 65 - 4 = '='; it reads as 251.
      {"", -5, 0, "A=ACADAEAFAGAHAIAJAKALAMANAOAPBA", 251, ""},
      // 1001 rem 256 = 233 = 14 x 16 + 9.
      {"", 0, 1000, nullptr, 0, ""},
      // A negative game id: -299 rem 256 = -43: '?' (65 - 2) and '6' (65 - 11).
      {"", 0, -300, nullptr, 0, ""},
      {"", INT32_MAX, 0, "AAABACIDAF", INT32_MAX, ""},
      // The lowest score: digits 0, 0, 0 and -128, which reads back as 128.
      {"", INT32_MIN, 0, nullptr, INT32_MIN, ""},
      // -256: digit 0 is 0, digit 1 is -1, read back as 255.
      {"", -256, 0, nullptr, 65280, ""},
      {"\xC8t\xE9", 77, 12, nullptr, 77, "\xC8t\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " " + std::to_string(c.game_id));
    const std::string text = EncodeScore(c.name, c.score, c.game_id);
    EXPECT_EQ(text.size(), 2 * (16 + std::string(c.name).size()));
    if (c.text) {
      EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text);
    }
    std::string name = "x";
    int32_t score = 1;
    DecodeScore(text, c.game_id, name, score);
    EXPECT_EQ(score, c.read_score);
    EXPECT_EQ(name, c.read_name);
  }
  EXPECT_EQ(EncodeScore("", 0, 1000).substr(0, 2), "OJ");
  EXPECT_EQ(EncodeScore("", 0, -300).substr(0, 2), "?6");
  EXPECT_EQ(EncodeScore("", INT32_MIN, 0).substr(6, 2), ":5");  // -128 + 4 = -124
  // Long names are cut; short, odd and foreign texts still read.
  EXPECT_EQ(EncodeScore(std::string(300, 'a'), 1, 0).size(), 2u * (16 + 240));
  std::string name;
  int32_t score = 9;
  DecodeScore("ACA", 0, name, score);
  EXPECT_EQ(score, 1);
  DecodeScore("", 0, name, score);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(ScoreKey(42), "\\Software\\Zorvex\\Scores\\42");
}

TEST(RunScore, TableInsertsBelowTies) {
  CMemoryScoreStore store;
  const std::string nobody = "<nobody>";
  CScoreTable t(&store, 3, nobody);
  EXPECT_EQ(t.Read(1), (CScoreEntry{"<nobody>", 0}));  // no key yet
  EXPECT_EQ(t.Add("a", 10), 1);
  EXPECT_EQ(t.Add("b", 10), 2);  // a tie goes below
  EXPECT_EQ(t.Add("c", 20), 1);
  EXPECT_EQ(t.Add("z", 0), 0);  // not above the empty places' 0
  EXPECT_EQ(t.Add("n", -1), 0);
  EXPECT_EQ(t.Read(1), (CScoreEntry{"c", 20}));
  EXPECT_EQ(t.Read(2), (CScoreEntry{"a", 10}));
  EXPECT_EQ(t.Read(3), (CScoreEntry{"b", 10}));
  EXPECT_EQ(t.Read(4), (CScoreEntry{"<nobody>", 0}));
  EXPECT_EQ(t.Read(0), (CScoreEntry{"<nobody>", 0}));
  EXPECT_EQ(t.Read(11), (CScoreEntry{"<nobody>", 0}));
  for (int i = 0; i < 9; ++i)
    t.Add("f" + std::to_string(i), 5);
  EXPECT_EQ(t.Read(10), (CScoreEntry{"f6", 5}));  // f7 and f8 fell off the end
  EXPECT_EQ(t.PlaceFor(5), 0);
  EXPECT_EQ(t.PlaceFor(6), 4);
  // Each game keeps its own table; clearing writes every place.
  CScoreTable other(&store, 4, nobody);
  EXPECT_EQ(other.Read(1).score, 0);
  t.Clear();
  std::string stored;
  EXPECT_TRUE(store.Read(ScoreKey(3), "Rank10", stored));
  EXPECT_EQ(t.Read(1), (CScoreEntry{"<nobody>", 0}));
}

TEST(RunScore, NameTypedInPlace) {
  CScoreState s;
  s.new_place = 2;
  for (int c : {65, 110, 120, 8, 110, 9, 200})  // A n x, backspace, n, tab, È
    EXPECT_FALSE(s.Key(static_cast<uint8_t>(c)));
  EXPECT_EQ(s.entered, "Ann\xC8");
  for (int i = 0; i < 6; ++i)
    s.Key(8);
  EXPECT_EQ(s.entered, "");
  EXPECT_TRUE(s.Key(13));
  EXPECT_TRUE(s.Key(27));
  s.new_place = -1;
  EXPECT_FALSE(s.Key('q'));
  EXPECT_EQ(s.entered, "");
}

}  // namespace
}  // namespace zorvex
