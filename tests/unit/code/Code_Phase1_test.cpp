/*
 * Tests Tokenise, which splits code into RToken1 entries with a kind, a text and a one-based
 * position. Lex runs it on a fresh TestGame and copies out the kinds, texts, positions and error
 * message so each case can compare whole lists. Every successful list ends with kind -2, placed
 * one past the padded text.
 */
#include "code/Code_Phase1.h"

#include <gtest/gtest.h>

#include "CodeTestSupport.h"
#include "code/Code_Tree.h"

namespace zorvex {
namespace {

struct Lexed {
  bool ok;
  std::vector<int32_t> kinds;
  std::vector<std::string> texts;
  std::vector<int32_t> positions;
  std::string error;
};

Lexed Lex(const std::string& source) {
  TestGame game;
  CCode code(source, false);
  // The tokeniser is handed the text with three trailing spaces; both the end token's position and
  // an unclosed string show this padding.
  std::string padded = source + "   ";
  RTokenList1 tokens;
  Lexed r;
  r.ok = Tokenise(game.language, code, padded, tokens);
  for (const RToken1& t : tokens) {
    r.kinds.push_back(t.kind);
    r.texts.emplace_back(t.text);
    r.positions.push_back(t.position);
  }
  r.error = game.language.error.message;
  return r;
}

using K = std::vector<int32_t>;

TEST(Lexer, AssignmentAndComparisonOperators) {
  EXPECT_EQ(Lex("a=b").kinds, (K{0, 101, 0, -2}));
  EXPECT_EQ(Lex("a==b").kinds, (K{0, 206, 0, -2}));
  // ":=" lexes to the same kind as "=", and "<>" and "!=" below share a kind.
  EXPECT_EQ(Lex("a:=b").kinds, (K{0, 101, 0, -2}));
  EXPECT_EQ(Lex("x<>y").kinds, (K{0, 207, 0, -2}));
  EXPECT_EQ(Lex("x!=y").kinds, (K{0, 207, 0, -2}));
  EXPECT_EQ(Lex("x<y").kinds, (K{0, 204, 0, -2}));
  EXPECT_EQ(Lex("+= -= *= /= |= &= ^= << >> ^^ && || <= >=").kinds,
            (K{102, 103, 104, 105, 114, 115, 116, 221, 222, 216, 201, 202, 205, 208, -2}));
  EXPECT_EQ(Lex("! & ( ) * + , - . / : ; < = > [ ] ^ { | } ~").kinds,
            (K{203, 218, 106, 107, 212, 210, 109, 211, 112, 213, 113, 108,
               204, 101, 209, 110, 111, 219, 11,  217, 12,  220, -2}));
}

TEST(Lexer, KeywordsOnlyInLowerCase) {
  EXPECT_EQ(
      Lex("begin end if then else while do for until repeat exit break continue with "
          "return switch case default var globalvar")
          .kinds,
      (K{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, -2}));
  // The word operators share kinds with &&, ||, ! and ^^, just as begin and end share kinds with {
  // and }.
  EXPECT_EQ(Lex("and or not xor div mod").kinds, (K{201, 202, 203, 216, 214, 215, -2}));
  Lexed r = Lex("Begin IF Mod begin_x _if if2");
  // A keyword counts only as a whole lower-case word; prefixed, suffixed or capitalised forms are
  // identifiers.
  EXPECT_EQ(r.kinds, (K{0, 0, 0, 0, 0, 0, -2}));
  EXPECT_EQ(r.texts[3], "begin_x");
}

TEST(Lexer, CommentsAreSkipped) {
  Lexed r = Lex("/*/ x");
  EXPECT_EQ(r.kinds, (K{0, -2}));
  EXPECT_EQ(r.texts[0], "x");
  EXPECT_EQ(r.positions[0], 5);
  r = Lex("/* x */ y");
  EXPECT_EQ(r.kinds, (K{0, -2}));
  EXPECT_EQ(r.texts[0], "y");
  r = Lex("a // note");
  EXPECT_EQ(r.kinds, (K{0, -2}));
  // A line comment stops at either a carriage return or a line feed.
  r = Lex("a // note\rb // more\nc");
  EXPECT_EQ(r.kinds, (K{0, 0, 0, -2}));
  // An unclosed block comment swallows the rest, including characters that would otherwise be
  // unexpected symbols.
  r = Lex("a /* never closed % # ");
  EXPECT_EQ(r.kinds, (K{0, -2}));
  EXPECT_TRUE(r.ok);
}

TEST(Lexer, StringsKeepTheOtherQuoteAndRunToTheEndWhenOpen) {
  Lexed r = Lex("\"it's\"");
  EXPECT_EQ(r.kinds, (K{2, -2}));
  EXPECT_EQ(r.texts[0], "it's");
  // A string's position is that of its opening quote.
  EXPECT_EQ(r.positions[0], 1);
  r = Lex("x = 'say \"hi\"'");
  EXPECT_EQ(r.texts[2], "say \"hi\"");
  EXPECT_EQ(r.positions[2], 5);
  r = Lex("\"abc");
  EXPECT_EQ(r.kinds, (K{2, -2}));
  // An unclosed string runs to the end of the padded text, taking the three padding spaces with
  // it.
  EXPECT_EQ(r.texts[0], "abc   ");
  r = Lex("'a\r\nb'");
  EXPECT_EQ(r.texts[0], "a\r\nb");
  r = Lex("\"\"");
  EXPECT_EQ(r.texts[0], "");
}

TEST(Lexer, NumberForms) {
  Lexed r = Lex("12.5.3 1..2 .5 $1F $1.5 7");
  // Extra dots stay inside a decimal number, but a hex number stops at its first dot, so "$1.5"
  // splits into "$1" and ".5".
  EXPECT_EQ(r.kinds, (K{1, 1, 1, 1, 1, 1, 1, -2}));
  EXPECT_EQ(r.texts,
            (std::vector<std::string>{"12.5.3", "1..2", ".5", "$1F", "$1", ".5", "7", ""}));
  r = Lex("a.b");  // a dot not followed by a digit is punctuation
  EXPECT_EQ(r.kinds, (K{0, 112, 0, -2}));
  r = Lex("$ $g");
  // A lone "$" is a number, and "$g" splits into "$" and the identifier g.
  EXPECT_EQ(r.kinds, (K{1, 1, 0, -2}));
  EXPECT_EQ(r.texts[1], "$");
}

TEST(Lexer, UnexpectedSymbolStopsAtItsPosition) {
  Lexed r = Lex("x = 5 % 2");
  EXPECT_FALSE(r.ok);
  // On failure the list ends with a kind -1 token at the bad character, and the message gives its
  // column.
  EXPECT_EQ(r.kinds.back(), -1);
  EXPECT_EQ(r.positions.back(), 7);
  EXPECT_EQ(r.error, testing::ProgramError(1, "x = 5 % 2", 7, "Unexpected symbol."));
  for (const char* s : {"#", "?", "\xA3", "@", "`", "\\", "\x80"}) {
    Lexed e = Lex(std::string("a ") + s);
    EXPECT_FALSE(e.ok) << s;
    EXPECT_EQ(e.positions.back(), 3) << s;
  }
}

TEST(Lexer, EmptyAndBlankTextsGiveOnlyTheEnd) {
  Lexed r = Lex("");
  EXPECT_EQ(r.kinds, (K{-2}));
  EXPECT_EQ(r.positions[0], 4);
  // Tabs, line breaks, control bytes and NUL are all skipped like spaces.
  r = Lex(std::string("\t\r\n \x01\x00", 6));
  EXPECT_EQ(r.kinds, (K{-2}));
}

TEST(Lexer, PositionsAreOneBased) {
  Lexed r = Lex("  ab+\"q\"");
  // The eight characters plus three padding spaces put the end token at 12.
  EXPECT_EQ(r.positions, (K{3, 5, 6, 12}));
}

}  // namespace
}  // namespace zorvex
