/*
 * Checks the folding pass of compilation by comparing dumped trees or error messages against
 * expected text. Each test compiles a source string through the fixture's C, which returns either
 * the checked and folded tree or the error message. The fixture registers one function, f, with an
 * empty body so that calls to it compile. The dumps show four things: constant owners fixed into
 * variable nodes, declarations that change only later names, constants folded bottom-up, and fold
 * errors placed at the right operand.
 */
#include "code/Code_Phase4.h"

#include <gtest/gtest.h>

#include "CodeTestSupport.h"
#include "TreeDump.h"

namespace zorvex {
namespace {

using testing::ProgramError;

class FoldTest : public ::testing::Test {
 protected:
  // Does nothing; it exists only so that calls to f resolve when the tests compile.
  static void Nothing(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&) {}
  // The table must be attached to the language before f is registered, so that every compile below
  // can find the name f.
  void SetUp() override {
    lang.functions = &table;
    table.Register("f", Nothing, -1);
  }
  // The checked and folded tree of a program, or the error message.
  std::string C(const std::string& s, bool expression = false) {
    // expression chooses whether s compiles as an expression or as a program; after a failed
    // Compile the message is read back from lang.
    CCode code(s, expression);
    if (!code.Compile(lang)) return lang.error.message;
    return testing::Dump(lang, code.Root());
  }
  TestGame game;
  CLanguage& lang = game.language;
  CFunctionTable table;
};

TEST_F(FoldTest, ConstantOwnersWithoutIndicesBecomeFixed) {
  // Each owner written as a constant, a keyword or a number, is fixed into its variable node after
  // @. A fractional number is rounded, so 100004.5 lands on 100004.
  EXPECT_EQ(C("x = self.y + other.z + global.w + (3).v + (100004.5).u"),
            "{x@-6=((((y@-1+z@-2)+w@-5)+v@3)+u@100004)}");
  EXPECT_EQ(C("a[1] = b.c[2]"), "{a{-6}[1]=c{b@-6}[2]}");
  EXPECT_EQ(C("x = (2.5).y + (3.5).y"), "{x@-6=(y@2+y@4)}");  // halves to even
}

TEST_F(FoldTest, VarAffectsOnlyTheVariablesAfterIt) {
  EXPECT_EQ(C("i = 1 var i; i = 2 { j[0] = i } if (1) var j; j = 3"),
            "{i@-6=1;var(i);i@-7=2;{j{-6}[0]=i@-7};if(1,var(j));j@-7=3}");
  EXPECT_EQ(C("var a; a[2] = a.b"), "{var(a);a{-7}[2]=b{a@-7}}");
  EXPECT_EQ(C("globalvar g; g = 1"), "{globalvar(g);g@-6=1}");
  // A written owner is kept even for a declared name.
  EXPECT_EQ(C("var a; self.a = 1"), "{var(a);a@-1=1}");
}

TEST_F(FoldTest, FoldingIsBottomUp) {
  // 1 + 2 + x parses as (1 + 2) + x, so the left pair folds to 3. x + 1 + 2 parses as (x + 1) + 2,
  // and nothing folds because operands are never reordered.
  EXPECT_EQ(C("x = 1 + 2 + x"), "{x@-6=(3+x@-6)}");
  EXPECT_EQ(C("x = x + 1 + 2"), "{x@-6=((x@-6+1)+2)}");
  std::string mixed = "x = -(2 * 3) + ~0 + !0.5 + 'a' + 'b'";
  // Column 28 is the 'a': it is the right operand of the first + that cannot fold, after the
  // numeric prefix has already folded.
  EXPECT_EQ(C(mixed), ProgramError(1, mixed, 28, "Wrong type of arguments to +."));
  // -(2 * 3) is -6, ~0 is -1 and !0.5 is 0, giving -7.
  EXPECT_EQ(C("x = -(2 * 3) + ~0 + !0.5"), "{x@-6=-7}");
  EXPECT_EQ(C("x = 'a' + 'b' + f(-1)"), "{x@-6=('ab'+f(-1))}");
  EXPECT_EQ(C("x = 3 * 'ab'"), "{x@-6='ababab'}");
  // 2 < 3 gives 1, then 1 < 1 gives 0.
  EXPECT_EQ(C("x = 2 < 3 < 1"), "{x@-6=0}");
  // $10 is 16, 16 div 3 is 5, and 5 mod 4 is 1.
  EXPECT_EQ(C("x = $10 div 3 mod 4"), "{x@-6=1}");
}

TEST_F(FoldTest, FoldingErrorsAtTheRightOperand) {
  // Each column is that of the failing operator's right operand. Here column 9 is the 0; in 1 + 2
  // * 'a' below, 2 * 'a' folds first and column 9 is where it starts.
  EXPECT_EQ(C("x = 1 / 0"), ProgramError(1, "x = 1 / 0", 9, "Division by 0."));
  EXPECT_EQ(C("s = \"a\" - \"b\""),
            ProgramError(1, "s = \"a\" - \"b\"", 11, "Wrong type of arguments to -."));
  EXPECT_EQ(C("x = \"a\" + 1"),
            ProgramError(1, "x = \"a\" + 1", 11, "Wrong type of arguments to +."));
  EXPECT_EQ(C("x = 5 mod (1 - 1)"), ProgramError(1, "x = 5 mod (1 - 1)", 12, "Modulo by 0."));
  EXPECT_EQ(C("x = -'a'"),
            ProgramError(1, "x = -'a'", 6, "Wrong type of arguments to unary operator."));
  EXPECT_EQ(C("x = 'a' < 1"), ProgramError(1, "x = 'a' < 1", 11, "Cannot compare arguments."));
  EXPECT_EQ(C("x = 1 + 2 * 'a'"),
            ProgramError(1, "x = 1 + 2 * 'a'", 9, "Wrong type of arguments to +."));
  EXPECT_EQ(C("x = 'ab' * 3"),
            ProgramError(1, "x = 'ab' * 3", 12, "Wrong type of arguments to *."));
}

TEST_F(FoldTest, StringOwnerWithoutIndexIsRejected) {
  // Without an index the string owner is refused at compile time, at column 5, where the owner
  // starts.
  EXPECT_EQ(C("x = 'obj'.y"),
            ProgramError(1, "x = 'obj'.y", 5, "Left hand side must be a real value."));
  // With an index the owner is checked when the code runs.
  EXPECT_EQ(C("x = 'obj'.y[1]"), "{x@-6=y{'obj'}[1]}");
}

TEST_F(FoldTest, LargeStringsAreLeftForRunTime) {
  // A number times a string folds when small, as 3 * 'ab' did above, but these products stay in
  // the tree.
  EXPECT_EQ(C("x = 100000 * 'a'"), "{x@-6=(100000*'a')}");
  EXPECT_EQ(C("x = 1000000000 * 'ab'"), "{x@-6=(1000000000*'ab')}");
}

TEST_F(FoldTest, ExpressionsThatFoldBecomeConstantCode) {
  // Kind records the result of compiling: a folded expression becomes a constant, an unfolded one
  // stays an expression, and program mode gives a program.
  CCode c("3 + 4", true);
  ASSERT_TRUE(c.Compile(lang));
  EXPECT_EQ(c.Kind(), kCodeConstant);
  EXPECT_EQ(c.ConstantValue(), RValue(7.0));
  CCode d("'hello'", true);
  ASSERT_TRUE(d.Compile(lang));
  EXPECT_EQ(d.Kind(), kCodeConstant);
  EXPECT_EQ(d.ConstantValue(), RValue("hello"));
  CCode e("x + 1", true);
  ASSERT_TRUE(e.Compile(lang));
  EXPECT_EQ(e.Kind(), kCodeExpression);
  CCode p("return 1", false);
  ASSERT_TRUE(p.Compile(lang));
  EXPECT_EQ(p.Kind(), kCodeProgram);
}

}  // namespace
}  // namespace zorvex
