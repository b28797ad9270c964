#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "CodeTestSupport.h"
#include "code/Code_Exec.h"
#include "code/Code_Main.h"

namespace zorvex {
namespace {

using testing::Show;

// The programs with the number of nodes whose function, truth test, access or slot_once
// Specialise chooses, counted by hand, and their results, which must not depend on it.
const struct {
  const char* src;
  int specialised;
  const char* result;
} kPrograms[] = {
    // The constant, the target (read in place), `=` by owner.
    {"x = 1", 3, "1"},
    // s = 0 and i = 0: 3 each; i < 10: the read, the constant, the operator with its test;
    // i += 1: constant, target, in place; s += i: the read, target, in place; the counted
    // `for` fused with its condition, writing the slot once.
    {"var i; s = 0; for (i = 0; i < 10; i += 1) s += i", 16, "45"},
    // x = 3; the read and the negation; argument0 read from the array; the operator.
    {"x = 3; return argument0 - -x", 7, "3"},
    // x = 1; x < 100 as above; x = x * 2: the read, the constant, `*` of two plain operands,
    // the target, `x = x op e` in place; the loop writing the slot once.
    {"x = 1; while (x < 100) x = x * 2", 12, "128"},
    // The owner, the index and the value are constants; an indexed target is not read in
    // place.
    {"with (self) y[2] = 3", 4, "3"},
};

std::string Execute(CLanguage& lang, CCode& code) {
  CInstanceCore self, other;
  RValue slot(-999.0);
  if (!code.Execute(lang, &self, &other, slot)) return "!" + lang.error.message;
  return Show(slot);
}

// The fast nodes are a rewrite of the general tree: with specialisation off no node has a
// fast function, a truth test, an operand read in place or a slot written once, every node of
// a kind runs the same function, and the rewritten nodes are exactly those that differ.
TEST(Specialise, GeneralTreeAndItsRewrite) {
  const bool was = Specialising();
  TestGame game;
  CLanguage& lang = game.language;
  testing::RegisterArgumentVariables(lang.builtins);
  std::map<int32_t, XFn> general_fn;  // by node kind, over all programs
  for (const auto& p : kPrograms) {
    SCOPED_TRACE(p.src);
    CCode general(p.src, false), fast(p.src, false);
    SetSpecialising(false);
    ASSERT_TRUE(general.Compile(lang)) << lang.error.message;
    SetSpecialising(true);
    ASSERT_TRUE(fast.Compile(lang)) << lang.error.message;
    const XProgram& g = *general.Program();
    const XProgram& s = *fast.Program();
    EXPECT_EQ(g.specialised, 0);
    EXPECT_EQ(s.specialised, p.specialised);
    ASSERT_EQ(g.nodes.size(), s.nodes.size());
    int differ = 0;
    for (size_t i = 0; i < g.nodes.size(); ++i) {
      const XNode& a = g.nodes[i];
      const XNode& b = s.nodes[i];
      EXPECT_EQ(a.test, nullptr);
      EXPECT_EQ(a.access, kAccessRun);
      EXPECT_FALSE(a.slot_once);
      if (a.kind == tk::kBinary || a.kind == tk::kUnary || a.kind == tk::kAssign ||
          a.kind == tk::kFixedVariable || a.kind == tk::kWhile || a.kind == tk::kFor) {
        auto [it, first] = general_fn.emplace(a.kind, a.fn);
        EXPECT_EQ(it->second, a.fn) << "kind " << a.kind;
      }
      EXPECT_EQ(a.kind, b.kind);
      if (a.fn != b.fn || a.test != b.test || a.access != b.access || a.slot_once != b.slot_once)
        ++differ;
    }
    EXPECT_EQ(differ, p.specialised);
    lang.globals.Initialise();
    EXPECT_EQ(Execute(lang, general), p.result);
    EXPECT_EQ(Execute(lang, fast), p.result);
  }
  EXPECT_EQ(general_fn.size(), 6u);
  SetSpecialising(was);
}

// The environment chooses for the whole run (ctest's unit.code.general sets 0), so that run
// really compiles general trees.
TEST(Specialise, TheEnvironmentChooses) {
  const char* e = std::getenv("ZORVEX_SPECIALISE");
  if (e && std::string(e) == "0") {
    EXPECT_FALSE(Specialising());
  } else if (e && std::string(e) == "1") {
    EXPECT_TRUE(Specialising());
  }
  TestGame game;
  CCode code("x = 1", false);
  ASSERT_TRUE(code.Compile(game.language));
  EXPECT_EQ(code.Program()->specialised, Specialising() ? 3 : 0);
}

}  // namespace
}  // namespace zorvex
