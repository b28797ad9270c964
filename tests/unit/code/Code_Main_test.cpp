/*
 * Tests CCode: that it keeps its source byte for byte, that a second compile fails until Free, and
 * how RecordError keeps and formats an error. Only the first recorded message survives until
 * ClearError, and a position outside the text is clamped into it.
 */
#include "code/Code_Main.h"

#include <gtest/gtest.h>

#include "CodeTestSupport.h"

namespace zorvex {
namespace {

TEST(CompiledCode, SourceTextComesBackExactly) {
  std::string all;
  // Every byte value, NUL included, must survive the round trip.
  for (int i = 0; i < 256; ++i)
    all += static_cast<char>(i);
  CCode c(all, false);
  EXPECT_EQ(c.SourceText(), all);
  EXPECT_EQ(c.SourceLength(), 256u);
}

TEST(CompiledCode, SecondCompileIsAnInternalError) {
  TestGame game;
  CCode c("x = 1", false);
  ASSERT_TRUE(c.Compile(game.language));
  EXPECT_FALSE(c.Compile(game.language));
  EXPECT_EQ(game.language.error.message,
            testing::ProgramError(1, "x = 1", 1, "Internal Error: Recompiling compiled code."));
  EXPECT_TRUE(c.Compiled());
  c.Free();
  EXPECT_FALSE(c.Compiled());
  EXPECT_TRUE(c.Compile(game.language));
}

TEST(CompiledCode, OnlyTheFirstErrorIsKept) {
  TestGame game;
  CLanguage& l = game.language;
  CCode c("x = )", false);
  EXPECT_FALSE(c.Compile(l));
  std::string first = l.error.message;
  // While an error is held, a later RecordError is dropped.
  RecordError(l, c, 1, "Later.");
  EXPECT_EQ(l.error.message, first);
  ClearError(l);
  EXPECT_EQ(l.error.message, first);  // readable after clearing
  RecordError(l, c, 1, "Later.");
  EXPECT_EQ(l.error.message, testing::ProgramError(1, "x = )", 1, "Later."));
}

TEST(CompiledCode, RecordedPositionsAreClampedToTheText) {
  TestGame game;
  CLanguage& l = game.language;
  CCode empty("", false);
  RecordError(l, empty, 5, "M.");
  EXPECT_EQ(l.error.message, testing::ProgramError(1, "", 0, "M."));
  ClearError(l);
  CCode two("ab\rcd", false);
  RecordError(l, two, 99, "M.");
  // The carriage return ends line one; position 99 is past the end, so it is clamped to the last
  // character of "cd" at column 2.
  EXPECT_EQ(l.error.message, testing::ProgramError(2, "cd", 2, "M."));
  ClearError(l);
  RecordError(l, two, 3, "M.");  // on the carriage return itself
  EXPECT_EQ(l.error.message, testing::ProgramError(2, "cd", 0, "M."));
  ClearError(l);
  // Expression code reports the whole text with no line number, and -4 is clamped up to column 1.
  CCode expr("ab\rcd", true);
  RecordError(l, expr, -4, "M.");
  EXPECT_EQ(l.error.message, testing::ExpressionError("ab\rcd", 1, "M."));
}

}  // namespace
}  // namespace zorvex
