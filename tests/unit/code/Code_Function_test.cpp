/*
 * Checks how FindFunction turns a name into a numeric id and how ArgumentCountOfId maps an id back
 * to an argument count. Each test fills a CFunctionTable of builtins and a TestLookup of scripts
 * and extensions, then hangs both on the CLanguage.
 */
#include "code/Code_Function.h"

#include <gtest/gtest.h>

#include "CodeTestSupport.h"

namespace zorvex {
namespace {

void Nothing(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&) {}

TEST(FunctionIds, ScriptsHideExtensionsWhichHideBuiltins) {
  TestGame game;
  CLanguage& l = game.language;
  CFunctionTable table;
  l.functions = &table;
  table.Register("abs", Nothing, 1);
  table.Register("sqr", Nothing, 1);
  table.Register("sqr", Nothing, 2);  // a duplicate is never found
  testing::TestLookup lookup;
  l.lookup = &lookup;
  // The empty slot takes script index 0, so the "abs" script lands at index 1 and gets id 100001.
  lookup.AddEmptyScriptSlot();
  lookup.AddScript("abs", "return 1");
  lookup.extensions[7] = {"sqr", 3};
  lookup.extensions[9] = {"ext_any", -1};
  int32_t id = 0;
  ASSERT_TRUE(FindFunction(l, "abs", id));
  EXPECT_EQ(id, 100001);
  ASSERT_TRUE(FindFunction(l, "sqr", id));
  EXPECT_EQ(id, 500007);
  lookup.extensions.clear();
  ASSERT_TRUE(FindFunction(l, "sqr", id));
  // With the extension gone, "sqr" falls back to the builtin table, where the first registration,
  // at index 1, wins.
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(FindFunction(l, "Abs", id));
  EXPECT_FALSE(FindFunction(l, "", id));
}

TEST(FunctionIds, ArgumentCountsOfIds) {
  TestGame game;
  CLanguage& l = game.language;
  CFunctionTable table;
  l.functions = &table;
  table.Register("one", Nothing, 1);
  table.Register("any", Nothing, -1);
  testing::TestLookup lookup;
  l.lookup = &lookup;
  lookup.extensions[3] = {"e", 2};
  EXPECT_EQ(ArgumentCountOfId(l, 0), 1);
  EXPECT_EQ(ArgumentCountOfId(l, 1), -1);
  // Ids past the builtin table and negative ids give -100; ids 100000 to 499999 give -1 even with
  // no script registered, and extension ids are 500000 plus their slot.
  EXPECT_EQ(ArgumentCountOfId(l, 2), -100);
  EXPECT_EQ(ArgumentCountOfId(l, -1), -100);
  EXPECT_EQ(ArgumentCountOfId(l, 100000), -1);
  EXPECT_EQ(ArgumentCountOfId(l, 499999), -1);
  EXPECT_EQ(ArgumentCountOfId(l, 500003), 2);
  EXPECT_EQ(ArgumentCountOfId(l, 500004), -100);
}

}  // namespace
}  // namespace zorvex
