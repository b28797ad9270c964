// Recursion is stopped by the counted depth, at the same call and after the same side effects
// on the general tree and with the fast nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CodeTestSupport.h"
#include "code/Code_Exec.h"
#include "code/Code_Exec_Internal.h"
#include "code/Script_Main.h"

namespace zorvex {
namespace {

using testing::ProgramError;
using testing::Show;

constexpr int L = kMaxCallDepth;

// run_script(index, arguments ...): a script run as script_execute runs it (CallScript).
void RunScriptFunction(CCallHost& host, CInstanceCore* self, CInstanceCore* other, int argc,
                       RValue* args, RValue& result) {
  CallScript(TestGame::Of(host).language, static_cast<int32_t>(args[0].real), self, other, result,
             args + 1, argc - 1);
}

// exec(text, arguments ...): code compiled and run as execute_string runs it: an execution of
// its own whose failure is reported and does not fail the caller.
void ExecFunction(CCallHost& host, CInstanceCore* self, CInstanceCore* other, int argc,
                  RValue* args, RValue& result) {
  CLanguage& lang = TestGame::Of(host).language;
  CArgumentScope scope(lang.exec);
  for (int i = 0; i < kArgumentCount; ++i)
    scope.frame.values[i] = i + 1 < argc ? args[i + 1] : RValue(0.0);
  scope.frame.dirty = kArgumentCount;
  CArgumentsInUse in_use(lang, scope.frame);
  CCode code(args[0].str, false);
  if (code.Compile(lang)) code.ExecuteAndReport(lang, self, other, result);
}

struct Recursion {
  const char* name;
  std::vector<std::pair<const char*, const char*>> scripts;
  // The program, with K for the number of levels asked for.
  const char* program;
  // Executions in progress at the deepest point of K levels (the program is one of them).
  int (*depth)(int k);
  // One level past the limit: the bodies that ran, whether the program fails, the recorded
  // message and how many messages were reported.
  int bodies_when_refused;
  bool fails;
  std::string (*message)();
  size_t reported;
};

const char* const kR = "global.n += 1; if (argument0 <= 1) return 1; return 1 + r(argument0 - 1)";
const char* const kS = "global.n += 1; if (argument0 > 1) s(argument0 - 1)";
const char* const kA = "global.n += 1; if (argument0 <= 1) return 0; return b(argument0 - 1) + 1";
const char* const kB =
    "global.n += 1; if (argument0 <= 1) return 0; x = a(argument0 - 1); return x";
const char* const kV =
    "global.n += 1; if (argument0 > 1) run_script(argument1, argument0 - 1, argument1)";
const char* const kE = "global.n += 1; if (argument0 > 1) exec('e(argument0)', argument0 - 1)";
const char* const kDeep = "Calls nested too deeply.";

std::string Prefixes(const char* name, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += std::string("In script ") + name + ":\r";
  return s;
}

const Recursion kRecursions[] = {
    // The program and K scripts; the K-th call is refused one past the limit, after K - 1
    // bodies, and every script on the way out adds its prefix.
    {"expression",
     {{"r", kR}},
     "return r(K)",
     [](int k) { return 1 + k; },
     L - 1,
     true,
     [] { return Prefixes("r", L) + ProgramError(1, kR, 1, kDeep); },
     0},
    {"statement",
     {{"s", kS}},
     "s(K)",
     [](int k) { return 1 + k; },
     L - 1,
     true,
     [] { return Prefixes("s", L) + ProgramError(1, kS, 1, kDeep); },
     0},
    {"mutual",
     {{"a", kA}, {"b", kB}},
     "return a(K)",
     [](int k) { return 1 + k; },
     L - 1,
     true,
     [] {
       // a, b, a, ...: the refused call L is b's when L is even.
       std::string s;
       for (int i = 1; i <= L; ++i)
         s += i % 2 ? "In script a:\r" : "In script b:\r";
       return s + ProgramError(1, L % 2 ? kA : kB, 1, kDeep);
     },
     0},
    // script_execute: one execution a level. The refused script gives "ERROR" to the
    // function, which returns as functions do, so the levels above it end normally.
    {"run_script",
     {{"v", kV}},
     "v(K, 0)",
     [](int k) { return 1 + k; },
     L - 1,
     false,
     [] { return Prefixes("v", 1) + ProgramError(1, kV, 1, kDeep); },
     0},
    // execute_string: two executions a level (the text's code and the script). The refused
    // execution is the text's code at depth L + 1 (L is even); its failure is reported there
    // and every level on the way out goes on.
    {"execute_string",
     {{"e", kE}},
     "e(K)",
     [](int k) { return 2 * k; },
     L / 2,
     false,
     [] { return ProgramError(1, "e(argument0)", 1, kDeep); },
     1},
};

// One path's run of a recursion K levels deep: the result or the message, global.n, the
// recorded message and the messages reported.
struct Outcome {
  std::string result;
  std::string n;
  std::string message;
  std::vector<std::string> reported;
  bool operator==(const Outcome&) const = default;
};

Outcome RunRecursion(const Recursion& c, int k) {
  TestGame game;
  CLanguage& lang = game.language;
  Outcome out;
  game.errors.show_window = [&out](const std::string& m, bool) {
    out.reported.push_back(m);
    return false;
  };
  CFunctionTable& table = game.functions;
  table.Register("run_script", RunScriptFunction, -1);
  table.Register("exec", ExecFunction, -1);
  testing::RegisterArgumentVariables(lang.builtins);
  testing::TestLookup lookup;
  testing::TestWorld world;
  lang.lookup = &lookup;
  lang.world = &world;
  for (const auto& [name, text] : c.scripts)
    lookup.AddScript(name, text);
  EXPECT_TRUE(CompileScripts(lang)) << lang.error.message;
  CInstanceCore* self = world.Add(100001, 0);
  std::string program = std::string("global.n = 0; ") + c.program;
  program.replace(program.find('K'), 1, std::to_string(k));
  CCode code(program, false);
  EXPECT_TRUE(code.Compile(lang)) << lang.error.message;
  RValue slot(-999.0);
  out.result = code.Execute(lang, self, self, slot) ? "=" + Show(slot) : "!";
  out.message = lang.error.message;
  CCode n("global.n", true);
  EXPECT_TRUE(n.Compile(lang));
  RValue v;
  out.n = n.Execute(lang, self, self, v) ? Show(v) : "none";
  EXPECT_EQ(lang.exec.depth, 0);
  EXPECT_EQ(lang.exec.arg_depth, 0);
  return out;
}

// Puts the process's choice of path back however the test ends.
struct KeepSpecialising {
  const bool was = Specialising();
  ~KeepSpecialising() { SetSpecialising(was); }
};

TEST(CallDepth, RecursionStopsAtTheLimitOnBothPaths) {
  KeepSpecialising keep;
  for (const Recursion& c : kRecursions) {
    SCOPED_TRACE(c.name);
    // The deepest run that fits, and one level more.
    int at = 1;
    while (c.depth(at + 1) <= L)
      ++at;
    ASSERT_EQ(c.depth(at) <= L && c.depth(at + 1) > L, true);
    for (int k : {at, at + 1}) {
      SCOPED_TRACE(k);
      SetSpecialising(false);
      const Outcome general = RunRecursion(c, k);
      SetSpecialising(true);
      const Outcome fast = RunRecursion(c, k);
      EXPECT_EQ(general, fast);
      if (k == at) {
        EXPECT_EQ(general.result[0], '=');
        EXPECT_EQ(general.n, std::to_string(k));
        EXPECT_EQ(general.message, "");
        EXPECT_TRUE(general.reported.empty());
      } else {
        EXPECT_EQ(general.result[0], c.fails ? '!' : '=');
        EXPECT_EQ(general.n, std::to_string(c.bodies_when_refused));
        EXPECT_EQ(general.message, c.message());
        ASSERT_EQ(general.reported.size(), c.reported);
        if (c.reported) {
          const std::string& got = general.reported[0];
          EXPECT_EQ(got.substr(got.size() - std::min(got.size(), c.message().size())), c.message());
        }
      }
    }
  }
}

}  // namespace
}  // namespace zorvex
