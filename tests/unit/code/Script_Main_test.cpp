/*
 * Tests the script table reached through lang.lookup: FindScript and ScriptName map between names
 * and indexes, and CompileScripts compiles the scripts in order, stopping at the first that fails.
 */
#include "code/Script_Main.h"

#include <gtest/gtest.h>

#include "CodeTestSupport.h"

namespace zorvex {
namespace {

TEST(ScriptTable, FindAndNameThroughTheLookup) {
  TestGame game;
  CLanguage& l = game.language;
  // With no lookup attached, no name is found and index 0 is named <undefined>.
  EXPECT_EQ(FindScript(l, "s"), -1);
  EXPECT_EQ(ScriptName(l, 0), "<undefined>");
  testing::TestLookup lookup;
  l.lookup = &lookup;
  lookup.AddScript("first", "a = 1");
  // The empty slot still takes index 1, so third is found at 2. An empty slot and an index past
  // the end are both named <undefined>, and names match case-sensitively.
  lookup.AddEmptyScriptSlot();
  lookup.AddScript("third", "b = 2");
  EXPECT_EQ(FindScript(l, "third"), 2);
  EXPECT_EQ(FindScript(l, "Third"), -1);
  EXPECT_EQ(ScriptName(l, 0), "first");
  EXPECT_EQ(ScriptName(l, 1), "<undefined>");
  EXPECT_EQ(ScriptName(l, 3), "<undefined>");
}

TEST(ScriptTable, CompileScriptsStopsAtTheFirstFailureWithAFatalError) {
  TestGame game;
  CLanguage& l = game.language;
  std::string delivered;
  // With display off, the failure shows only in last_message and in the end_game callback.
  game.errors.settings.show_errors = false;
  bool ended = false;
  game.errors.end_game = [&] { ended = true; };
  testing::TestLookup lookup;
  l.lookup = &lookup;
  lookup.AddScript("good", "a = 1");
  lookup.AddScript("bad", "a = ");
  lookup.AddScript("later", "b = 1");
  EXPECT_FALSE(CompileScripts(l));
  EXPECT_TRUE(lookup.scripts[0].code->Compiled());
  EXPECT_FALSE(lookup.scripts[1].code->Compiled());
  EXPECT_FALSE(lookup.scripts[2].code->Compiled());
  EXPECT_EQ(game.errors.last_message,
            "COMPILATION ERROR in Script: bad\r" +
                testing::ProgramError(1, "a = ", 4, "Unexpected symbol in expression."));
  EXPECT_TRUE(ended);
}

TEST(ScriptTable, ScriptsMayCallEachOtherWhateverTheirOrder) {
  TestGame game;
  CLanguage& l = game.language;
  testing::TestLookup lookup;
  l.lookup = &lookup;
  // caller calls callee, which comes later in the table, and all scripts still compile.
  lookup.AddScript("caller", "return callee(1, 2)");
  lookup.AddScript("callee", "return argument0");
  EXPECT_TRUE(CompileScripts(l));
  EXPECT_TRUE(lookup.scripts[1].code->Compiled());
}

}  // namespace
}  // namespace zorvex
