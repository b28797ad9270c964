/*
 * Tests resolution: NumberValue turns a number token's text into a double, and compiling decides
 * whether each identifier is a function, a resource, a constant or a variable. ResolutionTest
 * gives every case one builtin f taking any argument count and one sprite named spr.
 */
#include "code/Code_Phase2.h"

#include <gtest/gtest.h>

#include "CodeTestSupport.h"
#include "TreeDump.h"

namespace zorvex {
namespace {

TEST(Resolution, NumberValuesDigitByDigit) {
  EXPECT_EQ(NumberValue("0"), 0.0);
  EXPECT_EQ(NumberValue("42"), 42.0);
  // A bare "$" has no digits and yields 0.
  EXPECT_EQ(NumberValue("$"), 0.0);
  EXPECT_EQ(NumberValue("$1F"), 31.0);
  EXPECT_EQ(NumberValue("$ff"), 255.0);
  EXPECT_EQ(NumberValue("$FFFFFFFF"), 4294967295.0);
  EXPECT_EQ(NumberValue(".5"), 0.5);
  // Dots after the first are skipped, so the digits after them continue the fraction.
  EXPECT_EQ(NumberValue("1.2.3"), NumberValue("1.23"));
  EXPECT_EQ(NumberValue("1..2"), NumberValue("1.2"));
  EXPECT_EQ(NumberValue("12."), 12.0);
  // The fraction is summed digit by digit with a shrinking scale, not parsed as a whole.
  double v = 0, scale = 1;
  for (int d : {1, 2, 3}) {
    scale /= 10;
    v += d * scale;
  }
  EXPECT_EQ(NumberValue("0.123"), v);
}

class ResolutionTest : public ::testing::Test {
 protected:
  static void Nothing(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&) {}
  void SetUp() override {
    lang.functions = &table;
    lang.lookup = &lookup;
    table.Register("f", Nothing, -1);
    lookup.resources[ResourceKind::kSprite] = {"spr"};
  }
  TestGame game;
  CLanguage& lang = game.language;
  CFunctionTable table;
  testing::TestLookup lookup;
};

TEST_F(ResolutionTest, IdentifiersBecomeFunctionsConstantsOrVariables) {
  // spr becomes its resource index 0 and c_red its constant value, while each variable name gets
  // an id in order of first sight, starting at 100000.
  EXPECT_EQ(testing::ParseDump(lang, "x = f(spr, c_red, 'q', y)"), "{x{-6}=f(0,255,'q',y{-6})}");
  EXPECT_EQ(lang.names.Find("x"), 100000);
  EXPECT_EQ(lang.names.Find("y"), 100001);
  // An identifier is a function only directly before '('.
  EXPECT_EQ(testing::ParseDump(lang, "f = f (1)"), "{f{-6}=f(1)}");
  // The f being assigned is a new variable, numbered after x and y.
  EXPECT_EQ(lang.names.Find("f"), 100002);
}

TEST_F(ResolutionTest, UnknownFunctionStopsResolution) {
  // The error points at foo in column 5 and names it.
  EXPECT_EQ(testing::CompileMessage(lang, "x = foo(1) + bar(2)"),
            testing::ProgramError(1, "x = foo(1) + bar(2)", 5, "Unknown function or script: foo"));
  // Names after the failure were never resolved.
  EXPECT_EQ(lang.names.Find("x"), 100000);
  EXPECT_EQ(lang.names.Count(), 1);
}

}  // namespace
}  // namespace zorvex
