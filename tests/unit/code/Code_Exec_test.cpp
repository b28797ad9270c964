#include "code/Code_Exec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CodeTestSupport.h"
#include "code/Code_RealForm.h"
#include "code/Script_Main.h"

namespace zorvex {
namespace {

using testing::ExpressionError;
using testing::ProgramError;
using testing::Show;
using testing::Sum;
using testing::TestLookup;
using testing::TestWorld;

// What the test built-ins record: the arguments of rec(), in call order.
std::vector<std::string> g_log;

// rec(x): records x and returns it.
void Rec(CCallHost&, CInstanceCore*, CInstanceCore*, int argc, RValue* args, RValue& result) {
  std::string s = argc > 0 ? Show(args[0]) : "";
  if (s.size() > 2 && s.front() == '\'') s = s.substr(1, s.size() - 2);
  g_log.push_back(s);
  if (argc > 0) result = args[0];
}
// create(object): a new instance at the end of the active list; returns its id.
void Create(CCallHost& host, CInstanceCore*, CInstanceCore*, int, RValue* args, RValue& result) {
  auto* w = static_cast<TestWorld*>(TestGame::Of(host).language.world);
  int32_t id = 200000 + w->ActiveCount();
  w->Add(id, static_cast<int32_t>(args[0].real));
  result.SetReal(id);
}
// destroy(id): marks the instance.
void Destroy(CCallHost& host, CInstanceCore*, CInstanceCore*, int, RValue* args, RValue&) {
  if (CInstanceCore* i =
          TestGame::Of(host).language.world->FindById(static_cast<int32_t>(args[0].real)))
    i->marked = true;
}

// boom(): throws, as a failure deep inside a built-in would.
void Boom(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue*, RValue&) {
  throw std::runtime_error("boom");
}

// half(x): x / 2 through its real form for reals of 0 and more; the handler gives -1 for
// the negative reals the form refuses (and records "neg") and "s:" and the string for a string.
bool HalfForm(double x, double& r) {
  if (x < 0) return false;
  r = x / 2;
  return true;
}
void Half(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue* args, RValue& result) {
  if (args[0].IsString()) return result.SetString("s:" + args[0].str);
  if (args[0].real < 0) {
    g_log.push_back("neg");
    return result.SetReal(-1);
  }
  result.SetReal(args[0].real / 2);
}
// absf(x): the language's abs form, inlined by the interpreter; "str" for a string.
void AbsF(CCallHost&, CInstanceCore*, CInstanceCore*, int, RValue* args, RValue& result) {
  if (args[0].IsString()) return result.SetString("str");
  double r;
  if (RealAbs(args[0].real, r)) result.SetReal(r);
}

bool GetId(CCallHost&, CInstanceCore* inst, int32_t, RValue& out) {
  out.SetReal(inst->id);
  return true;
}
bool GetInstanceCount(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  out.SetReal(TestGame::Of(host).language.world->ActiveCount());
  return true;
}
// A game with the test built-ins, a few scripts, an extension function and a room of four
// instances: 100001 (object 0, self), 100002 (object 1, other), 100003 (object 1) and 100004
// (object 2, a child of object 1).
class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    lang.functions = &table;
    lang.lookup = &lookup;
    lang.world = &world;
    table.Register("rec", Rec, 1);
    table.Register("sum", Sum, -1);
    table.Register("create", Create, 1);
    table.Register("destroy", Destroy, 1);
    table.Register("boom", Boom, 0);
    table.Register("half", Half, 1, HalfForm);
    table.Register("absf", AbsF, 1, RealAbs);
    testing::RegisterArgumentVariables(lang.builtins);
    lang.builtins.Register("id", GetId);
    lang.builtins.Register("instance_count", GetInstanceCount);
    lookup.extensions[3] = {"ext", 2};
    lookup.AddScript("add", "return argument0 + argument1");
    lookup.AddScript("twice", "return argument0 * 2");
    lookup.AddScript("noret", "x = 5");
    lookup.AddScript("empty_script", "");
    lookup.AddScript("fail", "return 1 / argument0");
    lookup.AddScript("nested_fail", "return fail(0)");
    lookup.AddScript("recur",
                     "if (argument0 <= 0) return 0; return argument0 + recur(argument0 - 1)");
    lookup.AddScript("setarg", "argument0 = 99; return argument0");
    lookup.AddScript("argcount", "return argument2");
    lookup.AddScript("locals", "var n; if (argument0) n = 5; return n");
    lookup.AddScript("forloop", "y = 7; for (i = 0; i < 3; i += 1) { }");
    lookup.AddScript("depth", "return depth(argument0 + 1)");
    lookup.AddScript("stops", "y = 2; exit; y = 3");
    lookup.AddScript("breaks", "z = 1; break; z = 2");
    lookup.AddScript("argidx", "return argument[1]");
    lookup.AddScript("set5", "argument5 = 'x'; return 0");
    lookup.AddScript("get5", "return argument5");
    lookup.AddScript("withself", "with (other) return id");
    lookup.AddScript("s2", "return argument0 * 10 + argument1");
    lookup.AddScript("deep",
                     "if (argument0 <= 0) return argument1; "
                     "return deep(sum(argument0, -1), sum(argument1, argument0))");
    lookup.AddScript("reassign",
                     "x = s2(sum(argument0, 1), twice(argument1)); argument0 = x; "
                     "argument1 = argument1 + 1; return argument0 * 1000 + argument1");
    lookup.AddScript("args16",
                     "return argument0 + argument15 * 100 + sum(argument0, argument1, argument2, "
                     "argument3, argument4, argument5, argument6, argument7, argument8, argument9, "
                     "argument10, argument11, argument12, argument13, argument14, argument15) "
                     "* 10000");
    lookup.AddScript("throws", "return s2(1, boom())");
    ASSERT_TRUE(CompileScripts(lang)) << lang.error.message;
    world.parent[2] = 1;
    self = world.Add(100001, 0);
    other = world.Add(100002, 1);
    world.Add(100003, 1);
    world.Add(100004, 2);
  }

  // Runs a program with the result slot preset to -999; returns "=value" or "!message".
  std::string Run(const std::string& src, bool expression = false) {
    CCode code(src, expression);
    if (!code.Compile(lang)) return "!" + lang.error.message;
    RValue slot(-999.0);
    if (!code.Execute(lang, self, other, slot)) return "!" + lang.error.message;
    return "=" + Show(slot);
  }
  std::string Log() {
    std::string s;
    for (const std::string& e : g_log)
      s += (s.empty() ? "" : " ") + e;
    return s;
  }

  TestGame game;
  CLanguage& lang = game.language;
  CFunctionTable table;
  TestLookup lookup;
  TestWorld world;
  CInstanceCore* self = nullptr;
  CInstanceCore* other = nullptr;
};

struct Case {
  const char* src;
  // "=value" for success with the final result slot; "!col:message" for a failure at line 1;
  // "!!message" for an exact failure message; "~text" for a failure whose message ends so.
  const char* expect;
  const char* log = nullptr;  // the rec() calls, when checked
  bool uninitialised_as_zero = false;
};

const Case kCases[] = {
    // Results and arithmetic
    {"x = 1 + 2", "=3"},
    {"return 7", "=7"},
    {"x = 1 y = 2", "=2"},
    {"x = 3; y = x * 2; return y + 1", "=7"},
    {"a = 'ab'; b = a + 'cd'", "='abcd'"},
    {"s = ''; repeat (3) s += 'x'", "='xxx'"},
    {"x = 10; x -= 3; x *= 2; x /= 7", "=2"},
    {"x = 6; x |= 1; x &= 5; x ^= 3", "=6"},
    {"a = -7; b = 2; return a div b", "=-3"},
    {"a = -7; b = 2; return a mod b", "=-1"},
    {"a = 7.5; return a mod 2", "=1.5"},
    {"a = 1; return a << 64", "=0"},
    {"a = 1; return a << 63", "=-9.2233720368547758e+18"},
    {"a = 2.5; return a | 0", "=2"},
    {"a = 3.5; return a | 0", "=4"},
    {"a = 3; return a * 'ab'", "='ababab'"},
    {"n = -2; return n * 'ab'", "=''"},
    {"a = 'B'; return a < 'a'", "=1"},
    {"a = 'ab'; return a < 'abc'", "=1"},
    {"a = 0.5; return a && 1", "=1"},
    {"a = 0.5; return !a", "=0"},
    {"a = 0.49; return !a", "=1"},
    {"a = 2; return a < 3 < 1", "=0"},
    {"a = 1; return a = 1", "=1"},
    {"a = 1; return a <> 1", "=0"},
    {"a = 0; return a xor 1", "=1"},
    {"a = 5; return ~a", "=-6"},
    {"a = 1; return -a", "=-1"},
    {"s = 'ab'; t = 'c'; return t + s", "='cab'"},
    {"a = 'abc'; return a == 'abc'", "=1"},
    {"a = 0 && rec(1)", "=0", "1"},
    {"a[1] = 'x'; a[1] += 'y'; return a[1]", "='xy'"},
    {"a[0] = 3; a += 1; return a[0]", "=4"},
    // Loops whose body is one assignment: the result is still the last value assigned
    {"t = 5; repeat (0) s += 'x'", "=5"},
    {"s = 'q'; repeat (2) s += 'z'", "='qzz'"},
    {"var s; s = 'q'; repeat (2) s += 'z'", "='qzz'"},
    {"x = 1; repeat (2) x = x + 1", "=3"},
    {"n = 'aaa'; s = ''; while (s != n) s += 'a'", "='aaa'"},
    {"s = 0; for (i = 0; i < 4; i += 1) s += i", "=6"},
    {"for (i = 0; i < 3; i += 1) i += 1", "=3"},  // the step changes the target after the body
    {"s = 'a'; for (i = 0; i < 3; i += 1) s = s + 'b'", "='abbb'"},
    {"repeat (2) nv += 1", "!12:Unknown variable nv"},
    {"x = 2; repeat (3) x *= 'ab'", "!19:Wrong type of arguments to *."},
    // The argument array read in place
    {"argument0 = 3; argument1 = 'a'; return argument0 < 4", "=1"},
    {"argument1 = 'a'; return argument1 < 4", "!37:Cannot compare arguments."},
    {"argument2 = 5; return other.argument2 * 2 + self.argument2", "=15"},
    {"argument0 = 3; return argument0 + setarg(1) + argument0", "=105"},
    // In-place updates and counted loops behave as the plain steps would
    {"x = x + 1", "!5:Unknown variable x"},
    {"x = x + 1; return x", "=1", nullptr, true},
    {"s = 'a'; s = s + 'b'; s = s + s; return s", "='abab'"},
    {"x = 5; x = x - x; return x", "=0"},
    {"s = 'a'; s = s - 1", "!18:Wrong type of arguments to -."},
    {"x = 3; x = x < 4; return x", "=1"},
    {"a[2] = 5; a[2] += 1; return a[2]", "=6"},
    {"a[1,2] = 's'; a[1,2] += 't'; return a[1,2]", "='st'"},
    {"a[2] += 1", "!1:Unknown variable a or array index out of bounds"},
    {"a[2] = 1; a[5] += 1", "!11:Unknown variable a or array index out of bounds"},
    {"a[3] = 'x'; a[1] = 2; return a[1] + a[2]", "=2"},
    {"global.g[3] = 4; return global.g[3]", "=4"},
    {"var v; v[2] = 7; return v[2] + v", "=7"},
    {"s = 'a'; for (i = 0; i < 3; i += 1) s += 'b'; return s", "='abbb'"},
    {"for (i = 0; i < 3; i += 1) i = 'x'", "!20:Wrong type of arguments to +."},
    {"k = 2; n = 0; for (i = 0; i < 10; i += k) n += 1; return n", "=5"},
    {"n = 0; for (i = 10; i > 0; i -= 3) n += i; return n", "=22"},
    {"n = 0; for (i = 0; i < 10; i += 1) { i += 1; n += 1 } return n", "=5"},
    {"for (i = 0; i < 2; i += 1) with (other) x = i", "!45:Unknown variable i"},
    {"n = 0; for (i = 0; i < 3; i += 1) with (other) n2 = 1; return i", "=3"},
    {"i = 0; while (i < 3) i = i + 1; return i", "=3"},
    // Errors in expressions and assignments
    {"a = 0; b = (a != 0) && (10 / a > 1)", "!30:Division by 0."},
    {"s = 'a'; s -= 1", "!10:Wrong type of arguments to -."},
    {"x += 1", "!1:Unknown variable x"},
    {"a[40000] = 1", "!3:Array index >= 32000"},
    {"a[-1] = 1", "!3:Negative array index"},
    {"a['k'] = 1", "!3:Wrong type of array index"},
    {"a[1, 32000] = 1", "!6:Array index >= 32000"},
    {"noone.x = 1", "!1:Cannot assign to the variable"},
    {"y = noone.x", "!11:Unknown variable x"},
    {"y = a[3]", "!5:Unknown variable a or array index out of bounds"},
    {"a[3] = 1; y = a[4]", "!15:Unknown variable a or array index out of bounds"},
    {"a[3] = 1; return a", "=0"},
    {"a = 7; return a[0] + a[0,0]", "=14"},
    {"a[2,5] = 1; return a[1,0]", "!20:Unknown variable a or array index out of bounds"},
    {"a[2,5] = 'q'; return a[2,5]", "='q'"},
    {"x = 'obj'; y = x.z", "!16:Wrong type of variable index"},
    {"s = 'a'; return -s", "!18:Wrong type of arguments to unary operator."},
    {"s = 'a'; return s + 1", "!21:Wrong type of arguments to +."},
    {"s = 'a'; return s < 1", "!21:Cannot compare arguments."},
    {"a = 1; b = 0; return a / b", "!26:Division by 0."},
    {"a = 1; b = 0; return a mod b", "!28:Modulo by 0."},
    {"a = 1; b = 0; return a div b", "!28:Division by 0."},
    {"a = 1; b = 0; a /= b", "!15:Division by 0."},
    {"a = 'x'; a *= 2", "!10:Wrong type of arguments to *."},
    {"id = 5", "!1:Cannot assign to the variable"},
    {"y = x", "!5:Unknown variable x"},
    // Statements
    {"if (0.5) x = 1 else x = 2", "=2"},
    {"a = 0.5; if (a) x = 1", "=0.5"},
    {"a = 0.51; if (a) x = 1", "=1"},
    {"a = 0.5; n = 0; while (a) { n += 1; if (n >= 3) break }", "=3"},
    {"n = 0; do n += 1 until n >= 4", "=4"},
    {"n = 0; do { n += 1; if (n < 3) continue; break } until false", "=3"},
    {"s = 0; for (i = 0; i < 5; i += 1) s += i", "=10"},
    {"s = 0; for (i = 0; i < 5; i += 1) { if (i == 2) continue; if (i == 4) break; s += i }", "=4"},
    {"n = 0; repeat (3.5) n += 1", "=4"},
    {"n = 0; repeat (2.5) n += 1", "=2"},
    {"n = 7; repeat (-1) n += 1", "=7"},
    {"n = 0; repeat (5) { n += 1; if (n == 2) break }", "=2"},
    {"repeat ('a') x = 1", "!9:Repeat count must be a number"},
    {"if ('a') x = 1", "!5:Expression expected"},
    {"while ('a') x = 1", "!8:Boolean expression expected"},
    {"do x = 1 until 'a'", "!16:Boolean expression expected"},
    {"for (i = 0; 'a'; i += 1) x = 1", "!13:Expression expected"},
    {"a = 1; if (a) ;", "!15:Statement expected."},
    {"a = 0; if (a) ;", "=0"},
    {"for (; i < 3; i += 1) x = 1", "!6:Statement expected."},
    {"exit; x = 1", "=-999"},
    {"x = 1; exit; x = 2", "=1"},
    {"return 'r'; x = 2", "='r'"},
    {"x = 4; break; x = 5", "=4"},
    {"x = 4; continue", "=4"},
    {"n = 0; while (n < 3) { n += 1; if (n == 2) exit; rec(n) }", "=2", "1"},
    {"case 1: x = 1", "!6:Case statement only allowed inside switch statement."},
    {"default: x = 1", "!8:Default statement only allowed inside switch statement."},
    {"switch (1) { case 1: { case 2: x = 1 } }",
     "!29:Case statement only allowed inside switch statement."},
    {"var a, b; globalvar c; x = 1", "=1"},
    // switch
    {"switch (2) { case 1: rec(1) case 2: rec(2) case 3: rec(3) }", "=3", "2 3"},
    {"switch (2) { case 1: rec(1) case 2: rec(2) break; case 3: rec(3) }", "=2", "2"},
    {"switch (5) { default: rec(1) case 5: rec(2) }", "=2", "1 2"},
    {"switch ('') { case 0: rec(1) }", "=-999", ""},
    {"switch ('b') { case 'a': rec(1) case 'b': rec(2) }", "=2", "2"},
    {"switch (1) { case rec(7): rec(1) case rec(1): rec(2) case rec(9): rec(3) }", "=3", "7 1 2 3"},
    {"n = 0; while (n < 3) { n += 1; switch (n) { case 2: continue } rec(n) }", "=3", "1 3"},
    {"switch (1) { case 1: exit } rec(5)", "=-999", ""},
    {"switch (1) { case 'a': rec(1) }", "=-999", ""},
    {"switch (1) { case 1: case 2: rec(12) }", "=12", "12"},
    // with
    {"with (all) rec(id)", "=100004", "100001 100002 100003 100004"},
    {"with (1) rec(id)", "=100004", "100002 100003 100004"},
    {"with (2) rec(id)", "=100004", "100004"},
    {"with (3) rec(id)", "=-999", ""},
    {"with (other) rec(id)", "=100002", "100002"},
    {"with (other) rec(other.id)", "=100001", "100001"},
    {"with (self) rec(other.id)", "=100001", "100001"},
    {"with (100003) rec(id)", "=100003", "100003"},
    {"with (100099) rec(id)", "=-999", ""},
    {"with (noone) rec(1)", "=-999", ""},
    {"with (-8) rec(1)", "=-999", ""},
    {"with (global) rec(1)", "!6:Cannot use global in with statement."},
    {"with (local) rec(1)", "!6:Cannot use local in with statement."},
    {"with ('a') rec(1)", "!7:Object id expected"},
    {"n = 0; while (n < 5) { n += 1; with (other) break; rec(n) }", "=1", ""},
    {"n = 0; while (n < 3) { n += 1; with (all) break; rec(n) }", "=3", "1 2 3"},
    {"with (all) { if (id == 100002) continue; rec(id) }", "=100004", "100001 100003 100004"},
    {"with (all) { rec(id) exit } rec(0)", "=100001", "100001"},
    {"with (1) { x = id } return (100002).x + (100004).x", "=200006"},
    {"global.n = 0; with (all) { create(0) global.n += 1 } return global.n", "=4"},
    {"with (all) { if (id == 100001) destroy(100003); rec(id) }", "=100004",
     "100001 100002 100004"},
    {"a = 5; with (other) a = 6; return a", "=5"},
    {"with (other) { return 3 } rec(1)", "=3", ""},
    {"with (1) with (other) rec(id)", "=100001", "100001 100001 100001"},
    {"with (other) with (other) rec(id)", "=100001", "100001"},
    // Owners
    {"other.x = 4; return other.x", "=4"},
    {"x = 3; return self.x", "=3"},
    {"global.g = 5; return global.g", "=5"},
    {"globalvar g; g = 7; return global.g", "=7"},
    {"g = 1; globalvar g; return g", "=0"},
    {"global.g = 2; globalvar g; g += 1; return global.g", "=3"},
    {"var v; v = 3; return self.v", "!27:Unknown variable v"},
    {"var v; v = 3; return local.v", "=3"},
    {"(1).x = 5; return (100002).x", "=5"},
    {"1.x = 5", "!3:Variable name expected."},  // "1." is a number,
    {"all.x = 2; return (100004).x", "=2"},
    {"return all.id", "=100001"},
    {"return (1).id", "=100002"},
    {"return (5).id", "!12:Unknown variable id"},
    {"all.x = 1; return x", "=1"},
    {"obj = 100003; obj.w = 8; return (100003).w", "=8"},
    {"ids[0] = 100002; ids[0].q = 1; return (100002).q", "=1"},
    {"if (0) globalvar h; h = 3; return global.h", "!42:Unknown variable h"},
    {"o = other; o.k = 1; return other.k", "=1"},
    // uninitialised_as_zero
    {"return y", "=0", nullptr, true},
    {"x += 1; return x", "=1", nullptr, true},
    {"return a[5,5]", "=0", nullptr, true},
    {"noone.x = 1", "!1:Cannot assign to the variable", nullptr, true},
    {"var v; v += 2; return v", "=2", nullptr, true},
    {"a[3] = 1; a[5] += 2; return a[5]", "=2", nullptr, true},
    {"return noone.x + all.nothing", "=0", nullptr, true},
    // Loops and updates done in place, and their way back to the general steps
    {"for (i = 0; i < 3; i += 1) { if (i == 1) i = 2.5 } return i", "=3.5"},
    {"s = 0; for (i = 5; i > 0; i -= 2) s += i; return s * 10 + i", "=89"},
    {"for (i = 0; i <= 4; i += 2) x = i; return i", "=6"},
    {"a = 'x'; b = 'y'; a += b; return a + a", "='xyxy'"},
    {"a = 'x'; b = 'y'; a += b; b -= 1", "!27:Wrong type of arguments to -."},
    {"argument0 = 3; if (argument0 > 2) return argument0 * 2 - 1; return 0", "=5"},
    {"argument1 = 4; x = 1; x = x + argument1; y = 'a'; y = y + 'b'; return x * 10 + (y == 'ab')",
     "=51"},
    // Calls
    {"rec(5)", "=5", "5"},
    {"return sum(1, 2, 3) + sum()", "=6"},
    {"x = sum(1, 'a')", "=1"},
    {"return add(2, 3)", "=5"},
    {"return add(2)", "=2"},
    {"argument0 = 'keep'; x = add(1, 2); return argument0", "='keep'"},
    {"return noret() + 1", "=6"},
    {"return empty_script()", "=0"},
    {"x = 9; empty_script()", "=9"},
    {"x = 1; add(5, 6)", "=11"},
    {"return recur(4)", "=10"},
    {"return setarg(1) + argument0", "=99"},
    {"return argcount(1, 2)", "=0"},
    {"return argcount(1, 2, 3)", "=3"},
    {"return forloop()", "=7"},
    {"return stops() + 1", "=3"},
    {"return breaks() + 1", "=2"},
    {"return argidx(5, 6)", "=6"},
    // Argument buffers are reused: entries past a call's arguments still read as 0
    {"set5(); return get5()", "=0"},
    {"x = add(1, 2, 3, 4, 5, 6, 7); return argcount(1, 2)", "=0"},
    {"x = set5() + get5(1)", "=0"},
    {"return withself()", "=100002"},
    {"return ext(1, 2)", "=3003"},
    {"return add(add(1, 2), add(3, add(4, 5)))", "=15"},
    {"return twice('a')", "!!In script twice:\r" /* then the script's own message */},
    {"x = nested_fail()", "!!In script nested_fail:\rIn script fail:\r"},
    {"locals(1); return locals(0)", "!!In script locals:\r"},
    {"return depth(0)", "~Calls nested too deeply."},
};

TEST_F(Interpreter, ProgramsAndTheirResults) {
  // Messages of failures inside scripts, composed from the scripts' own texts.
  auto script_error = [](const char* src, int col, const char* m) {
    return ProgramError(1, src, col, m);
  };
  const std::string twice =
      script_error("return argument0 * 2", 20, "Wrong type of arguments to *.");
  const std::string fail = script_error("return 1 / argument0", 12, "Division by 0.");
  const std::string locals =
      script_error("var n; if (argument0) n = 5; return n", 37, "Unknown variable n");
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.src);
    ++n;
    // Globals, variables and the room start over for every program.
    lang.globals.Initialise();
    for (auto& inst : world.active)
      inst->variables.Clear();
    while (world.ActiveCount() > 4)
      world.active.pop_back();
    for (auto& inst : world.active)
      inst->marked = false;
    g_log.clear();
    for (int i = 0; i < kArgumentCount; ++i)
      lang.arguments[i].SetReal(0);
    lang.uninitialised_as_zero = c.uninitialised_as_zero;
    std::string got = Run(c.src);
    std::string e = c.expect;
    if (e[0] == '=') {
      EXPECT_EQ(got, e);
    } else if (e.rfind("!!", 0) == 0) {
      std::string prefix = e.substr(2);
      std::string tail = prefix.find("twice") != std::string::npos    ? twice
                         : prefix.find("fail") != std::string::npos   ? fail
                         : prefix.find("locals") != std::string::npos ? locals
                                                                      : "";
      EXPECT_EQ(got, "!" + prefix + tail);
    } else if (e[0] == '~') {
      ASSERT_GT(got.size(), e.size());
      EXPECT_EQ(got.substr(got.size() - (e.size() - 1)), e.substr(1));
      EXPECT_EQ(got.rfind("!In script depth:\rIn script depth:\r", 0), 0u);
    } else {
      size_t colon = e.find(':');
      int col = std::stoi(e.substr(1, colon - 1));
      std::string line = c.src;
      line = line.substr(0, line.find('\r'));
      EXPECT_EQ(got, "!" + ProgramError(1, line, col, e.substr(colon + 1)));
    }
    if (c.log) {
      EXPECT_EQ(Log(), c.log);
    }
  }
  EXPECT_GE(n, 150);
}

// The fast calls of built-ins with a real form, `x += a[i, j]`, `x += f(...)` and `x += e`
// (e read only) on a local, and `a[i, j] = e` against the general nodes: the same results, errors
// (message and place) and calls, for reals, strings, values a form refuses, missing variables and
// elements, and arrays grown by writes.
TEST_F(Interpreter, FastCallsAndElementSumsAgreeWithTheGeneralNodes) {
  const struct {
    const char* src;
    const char* expect;         // "=value", or "!col:message"
    const char* log = nullptr;  // the rec() calls, when checked
  } cases[] = {
      // A real form, the argument a constant, a local, an instance variable or run.
      {"return half(8)", "=4", ""},
      {"var v; v = 6; return half(v)", "=3", ""},
      {"y = 10; return half(y)", "=5", ""},
      {"return half(3 * 4)", "=6", ""},
      {"half(8)", "=4", ""},
      // Refused reals and strings go to the handler, the argument run once.
      {"return half(-4)", "=-1", "neg"},
      {"var v; v = -2; return half(v * 3)", "=-1", "neg"},
      {"var v; v = 'ab'; return half(v)", "='s:ab'", ""},
      {"return half('ab' + 'c')", "='s:abc'", ""},
      {"return half(rec(6))", "=3", "6"},
      {"return half(rec(-6))", "=-1", "-6 neg"},
      {"return half(rec('q'))", "='s:q'", "q"},
      // A missing argument variable is reported where it is named.
      {"var v; return half(v)", "!20:Unknown variable v"},
      {"return half(nowhere)", "!13:Unknown variable nowhere"},
      {"return half(argument0)", "=0", ""},
      {"return absf(-3) + absf(2.5)", "=5.5", ""},
      {"var v; v = 'x'; return absf(v) + absf(-v)",
       "!40:Wrong type of arguments to unary operator."},
      {"var v; v = 'x'; return absf(v)", "='str'", ""},
      // x += a[i, j]: rows of reals, strings, the scalar, indices rounded.
      {"var i, j, s; a[1, 2] = 5; i = 1; j = 2; s = 1; s += a[i, j]; return s", "=6", ""},
      {"var i, j, s; a[1, 2] = 5; i = 1; j = 2; s = 1; s -= a[i, j]; return s", "=-4", ""},
      {"var i, j, s; a = 7; i = 0; j = 0; s = 1; s += a[i, j]; return s", "=8", ""},
      {"var i, j, s; a[1, 2] = 5; i = 1.4; j = 1.6; s = 1; s += a[i, j]; return s", "=6", ""},
      {"var i, j, s; a[1, 2] = 'q'; i = 1; j = 2; s = 'p'; s += a[i, j]; return s", "='pq'", ""},
      {"var i, j, s; a[1, 0] = 'x'; a[1, 1] = 2; i = 1; j = 1; s = 3; s += a[i, j]; return s", "=5",
       ""},
      {"var i, j, s; a[1, 2] = 'q'; i = 1; j = 2; s = 1; s += a[i, j]",
       "!50:Wrong type of arguments to +."},
      {"var i, j, s, b; b[2, 3] = 4; i = 2; j = 3; s = 0; s += b[i, j]; return s", "=4", ""},
      {"global.g[1, 1] = 3; var i, s; i = 1; s = 2; s += global.g[i, i]; return s", "=5", ""},
      {"var i, j, s; other.a[0, 1] = 9; i = 0; j = 1; s = 1; s += other.a[i, j]; return s", "=10",
       ""},
      // Elements that are not there, bad indices, a missing x: reported in the general order
      // (the element first).
      {"var i, j, s; a[1, 2] = 5; i = 1; j = 3; s = 0; s += a[i, j]",
       "!53:Unknown variable a or array index out of bounds"},
      {"var i, j, s; a[1, 2] = 5; i = 4; j = 2; s = 0; s += a[i, j]",
       "!53:Unknown variable a or array index out of bounds"},
      {"var i, j, s; a[1, 2] = 5; i = -1; j = 2; s = 0; s += a[i, j]", "!56:Negative array index"},
      {"var i, j, s; a[1, 2] = 5; i = 1; j = 'k'; s = 0; s += a[i, j]",
       "!60:Wrong type of array index"},
      {"var i, j, s; a[1, 2] = 5; i = 1; j = 32000; s = 0; s += a[i, j]",
       "!62:Array index >= 32000"},
      {"var i, j, s; a[1, 2] = 5; i = 1; j = 2; s += a[i, j]", "!41:Unknown variable s"},
      {"var i, j, s; i = 1; j = 2; s += a[i, j]",
       "!33:Unknown variable a or array index out of bounds"},
      // Arrays grown by writes, then summed.
      {"var i, j, s; s = 0; for (i = 0; i < 3; i += 1) for (j = 0; j < 4; j += 1) "
       "a[i, j] = i * 4 + j; for (i = 0; i < 3; i += 1) for (j = 0; j < 4; j += 1) "
       "s += a[i, j]; return s",
       "=66", ""},
      {"var i, j, s; s = 0; a[2, 1] = 1; for (i = 0; i < 3; i += 1) for (j = 0; j < 2; j += 1) "
       "s += a[i, j]",
       "!93:Unknown variable a or array index out of bounds"},
      // x += f(...) on a local, f a built-in without a real form.
      {"var x; x = 1; x += rec(2); x -= rec(5); return x", "=-2", "2 5"},
      {"var x; x = 1; x += rec(2)", "=3", "2"},
      {"var x; x = 1; x += sum(1, 2, 3, 4); return x", "=11", ""},
      {"var x; x = 2; x += sum(); return x", "=2", ""},
      {"var x; x = 0; x += sum(rec(1), sum(2, 3)); return x", "=6", "1"},
      {"var x; x = 'a'; x += rec('b'); return x", "='ab'", "b"},
      {"var x; x = 1; x += rec('b')", "!15:Wrong type of arguments to +.", "b"},
      {"var x; x = 'a'; x -= rec('b')", "!17:Wrong type of arguments to -.", "b"},
      {"var x; x += rec(1)", "!8:Unknown variable x", "1"},
      {"var x; x = 1; x += rec(q)", "!24:Unknown variable q", ""},
      {"var x; x = 1; x += twice(4); return x", "=9", ""},
      // x += e on a local, e read only (forms, negation, + - *): added without a value; a
      // string, a refused real or a missing variable takes the general steps from the start.
      {"var i, x; x = 1; i = 4; x += absf(-i) + half(i); return x", "=7", ""},
      {"var i, x; x = 10; i = 4; x -= absf(-i) + half(i); return x", "=4", ""},
      {"var i, x; x = 1; i = -4; x += absf(i) + half(i); return x", "=4", "neg"},
      {"var i, x; x = 0; i = -2; x += half(i) * half(-i); return x", "=-1", "neg"},
      {"var i, x; x = 'a'; i = 'b'; x += half(i) + absf(i); return x", "='as:bstr'", ""},
      {"var i, j, x; x = 1; i = 2; j = 3; x += i * j - 1; x -= -j; return x", "=9", ""},
      {"var x; y = 3; x = 0; x += half(y) + argument0; return x", "=1.5", ""},
      {"var x; x = 0; x += half(rec(4)) + 1; return x", "=3", "4"},
      {"var i, x; x = 'a'; i = 2; x += half(i) + i", "!27:Wrong type of arguments to +."},
      {"var i, x; i = 2; x += half(i) + i", "!18:Unknown variable x"},
      {"var i, x; x = 0; x += half(i) + 1", "!28:Unknown variable i"},
      {"var i, x; x = 0; i = 'q'; x += absf(-i) + 1",
       "!38:Wrong type of arguments to unary operator."},
      // Loops ending in x op= e on a local, e calling built-ins: the last value of x.
      {"var i, x; x = 0; for (i = 0; i < 4; i += 1) x += half(i)", "=3", ""},
      {"var i, x; x = 0; for (i = 0; i < 3; i += 1) x -= rec(i)", "=-3", "0 1 2"},
      {"var x; x = 16; repeat (3) x -= absf(x) / 4", "=6.75", ""},
      {"var i, x; x = 0; i = 0; while (i < 5) i += half(4) + absf(-x)", "=6", ""},
      {"var i, x; x = 0; for (i = 0; i < 3; i += 1) x += twice(i)", "=6", ""},
      // a[i, j] = e, e read only: the real goes to its row; the scalar, new rows, mixed rows,
      // strings and errors as the general steps give them.
      {"var i, j; i = 1; j = 2; a[i, j] = absf(-i) + half(j); return a[1, 2]", "=2", ""},
      {"var i, j; i = 0; j = 0; a[i, j] = i + 5; return a", "=5", ""},
      {"var i, j; i = 3; j = 1; a[i, j] = i * j; return a[3, 1] + a[3, 0]", "=3", ""},
      {"var i, j; a[1, 0] = 's'; i = 1; j = 1; a[i, j] = i + j; return a[1, 1]", "=2", ""},
      {"var i, j; i = 1; j = 2; a[i, j] = half('ab' + 'c'); return a[1, 2]", "='s:abc'", ""},
      {"var i, j; i = 1; j = 1; a[i, j] = half(-j); return a[1, 1]", "=-1", "neg"},
      {"var i, j, b; i = 1; j = 0; b[i, j] = i - 3; return b[1, 0]", "=-2", ""},
      {"var i, j; i = 1; j = 1; global.g[i, j] = i + j; return global.g[1, 1]", "=2", ""},
      {"var i; i = 2; other.b[i, i] = i * i; return other.b[2, 2]", "=4", ""},
      {"var i, j; i = 1; j = 2; a[i, j] = i + k", "!39:Unknown variable k"},
      {"var i, j; i = -1; j = 2; a[i, j] = i + j", "!28:Negative array index"},
      {"var i, j; i = 1; j = 'z'; a[i, j] = i + 1", "!32:Wrong type of array index"},
  };
  const bool was = Specialising();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src);
    std::string got[2];
    std::string log[2];
    for (int fast = 0; fast < 2; ++fast) {
      lang.globals.Initialise();
      for (auto& inst : world.active)
        inst->variables.Clear();
      g_log.clear();
      for (int i = 0; i < kArgumentCount; ++i)
        lang.arguments[i].SetReal(0);
      SetSpecialising(fast == 1);
      got[fast] = Run(c.src);
      log[fast] = Log();
    }
    SetSpecialising(was);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(log[1], log[0]);
    std::string e = c.expect;
    if (e[0] == '=') {
      EXPECT_EQ(got[1], e);
    } else {
      size_t colon = e.find(':');
      EXPECT_EQ(got[1], "!" + ProgramError(1, c.src, std::stoi(e.substr(1, colon - 1)),
                                           e.substr(colon + 1)));
    }
    if (c.log) {
      EXPECT_EQ(log[1], c.log);
    }
  }
  SetSpecialising(was);
}

// Locals named in the code live in slots; computed owners, the fast paths' way back to the
// general steps and array indices read from locals must all agree with them.
TEST_F(Interpreter, LocalSlotsAgreeWithEveryOtherWayIn) {
  const std::pair<const char*, const char*> cases[] = {
      {"var v; o = -7; v = 3; o.v += 2; return v", "=5"},
      {"var v; o = -7; o.v = 4; return v * 10 + o.v", "=44"},
      {"var v; o = -7; o.z = 2; v = o.z; return v + z", "!45:Unknown variable z"},
      {"var v; o = -7; o.v = 'a'; v += 'b'; return o.v", "='ab'"},
      {"var s; s = 'a'; s += 'b'; s = s + 'c'; return s", "='abc'"},
      {"var s, t; s = 1; t = 'x'; s = s + t", "!35:Wrong type of arguments to +."},
      {"var s, t; s = 1; s += t", "!23:Unknown variable t"},
      {"var s, t; t = 1; s += t", "!18:Unknown variable s"},
      {"var s, t; s = 2; t = 3; while (s < t * 5) s = s * t; return s", "=18"},
      {"var i, j; i = 1.6; j = 2; a[i, j] = 7; return a[2, 2]", "=7"},
      {"var i, j; i = 0; j = 32000; a[i, j] = 1", "!34:Array index >= 32000"},
      {"var i, j; i = -1; j = 0; return a[i, j]", "!35:Negative array index"},
      {"var i, j; i = 1; j = 'k'; return a[i, j]", "!39:Wrong type of array index"},
      {"var i, j, k; j = 1; a[j] = 4; for (i = 0; i < 3; i += 1) k += a[j]; return k",
       "!58:Unknown variable k"},
  };
  for (const auto& [src, expect] : cases) {
    SCOPED_TRACE(src);
    std::string e = expect;
    std::string got = Run(src);
    if (e[0] == '=') {
      EXPECT_EQ(got, e);
    } else {
      size_t colon = e.find(':');
      EXPECT_EQ(got,
                "!" + ProgramError(1, src, std::stoi(e.substr(1, colon - 1)), e.substr(colon + 1)));
    }
  }
  // Missing locals read as 0 with uninitialised_as_zero, through every path.
  lang.uninitialised_as_zero = true;
  EXPECT_EQ(Run("var s, t; s += t; o = -7; return s + o.t + o.u"), "=0");
  lang.uninitialised_as_zero = false;
  // Every execution starts without locals, even when it takes the slots of the one before.
  const char* twice = "var k; if (global.g == 1) return k; global.g = 1; k = 5; return 0";
  EXPECT_EQ(Run("global.g = 0"), "=0");
  EXPECT_EQ(Run(twice), "=0");
  EXPECT_EQ(Run(twice), "!" + ProgramError(1, twice, 34, "Unknown variable k"));
}

// Two indices read from locals or constants go straight to the row; element (0, 0), strings,
// rows holding strings and every miss must come out as through the combined index.
TEST_F(Interpreter, ArrayElementsAddressedByPlainIndices) {
  const std::pair<const char*, const char*> cases[] = {
      {"var i, j; i = 0; j = 0; a[0, 5] = 1; a[i, j] = 7; return a * 10 + a[0, 5]", "=71"},
      {"var i, j; i = 0; j = 0; a = 4; a[0, 5] = 1; return a[i, j] + a[0, 0]", "=8"},
      {"var i, j; i = 1; j = 1; a[i, 0] = 'x'; a[i, j] = 3; return a[i, j] * 2", "=6"},
      {"var i, j; i = 1; j = 1; a[i, 0] = 'x'; a[i, j] = 3; return a[i, 0] + 'y'", "='xy'"},
      {"var i, j; i = 2; j = 1; a[i, j] = 'ab'; return a[i, j] + a[2, 1]", "='abab'"},
      {"var i, j; i = 3; j = 2; a[i, j] = 8; j = 0; return a[i, j] + a[i, 2]", "=8"},
      {"var i, j; i = 1.4; j = 0.6; a[1, 1] = 9; return a[i, j]", "=9"},
      // Row 2 exists but is empty; row 5 and element (1, 2) do not exist.
      {"var i, j; i = 2; j = 0; a[3, 1] = 1; return a[i, j]", "!45"},
      {"var i, j; i = 5; j = 0; a[1, 1] = 1; return a[i, j]", "!45"},
      {"var i, j; i = 1; j = 2; a[1, 1] = 1; return a[i, j]", "!45"},
  };
  for (const auto& [src, expect] : cases) {
    SCOPED_TRACE(src);
    self->variables.Clear();
    std::string e = expect;
    if (e[0] == '=') {
      EXPECT_EQ(Run(src), e);
    } else {
      EXPECT_EQ(Run(src), "!" + ProgramError(1, src, std::stoi(e.substr(1)),
                                             "Unknown variable a or array index out of bounds"));
    }
  }
  self->variables.Clear();
  lang.uninitialised_as_zero = true;
  EXPECT_EQ(Run("var i, j; i = 1; j = 4; a[1, 1] = 1; return a[i, j] + 1"), "=1");
  lang.uninitialised_as_zero = false;
}

// + - * whose operands both run: left first, both before the operator (a real times a string
// repeats it), the operator's error at the right operand, and a failing right operand stops
// before the operator.
TEST_F(Interpreter, OperatorsBetweenTwoCalls) {
  const struct {
    const char* src;
    const char* expect;
    const char* log;
  } cases[] = {
      {"return rec(1) - rec(2)", "=-1", "1 2"},   {"return rec('a') + rec('b')", "='ab'", "a b"},
      {"return add(1, 2) * twice(4)", "=24", ""}, {"return rec(2) * rec('b')", "='bb'", "2 b"},
      {"return rec(2) - rec('b')", "!17", "2 b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src);
    g_log.clear();
    std::string e = c.expect;
    if (e[0] == '=')
      EXPECT_EQ(Run(c.src), e);
    else
      EXPECT_EQ(Run(c.src), "!" + ProgramError(1, c.src, std::stoi(e.substr(1)),
                                               "Wrong type of arguments to -."));
    EXPECT_EQ(Log(), c.log);
  }
  g_log.clear();
  EXPECT_EQ(Run("return rec(1) + nested_fail()").rfind("!In script nested_fail:\r", 0), 0u);
  EXPECT_EQ(Log(), "1");
}

// The language remembers a script's code per lookup: once another lookup takes over, its
// script of the same index runs, and the first one's again when it comes back.
TEST_F(Interpreter, ScriptCallsFollowTheLookup) {
  EXPECT_EQ(Run("return add(2, 3)"), "=5");
  TestLookup replacement;
  replacement.AddScript("add", "return argument0 * argument1");
  lang.lookup = &replacement;
  ASSERT_TRUE(CompileScripts(lang)) << lang.error.message;
  EXPECT_EQ(Run("return add(2, 3)"), "=6");
  lang.lookup = &lookup;
  EXPECT_EQ(Run("return add(2, 3)"), "=5");
  // One compiled call site follows it too: in an expression, as a statement, with a count of
  // arguments fixed at the site and with more than three.
  CCode site("x = add(2, 3); y = add(x, 1, 0, 0); add(x, y)", false);
  ASSERT_TRUE(site.Compile(lang)) << lang.error.message;
  for (TestLookup* l : {&lookup, &replacement, &replacement, &lookup, &replacement}) {
    lang.lookup = l;
    RValue r;
    ASSERT_TRUE(site.Execute(lang, self, other, r)) << lang.error.message;
    // 5, 6, 11 by the first; 6, 6, 36 by the second.
    EXPECT_EQ(r, RValue(l == &lookup ? 11.0 : 36.0));
  }
  lang.lookup = &lookup;
}

TEST_F(Interpreter, FailedCompoundAssignmentLeavesTheVariable) {
  EXPECT_EQ(Run("s = 'a'; s -= 1"),
            "!" + ProgramError(1, "s = 'a'; s -= 1", 10, "Wrong type of arguments to -."));
  RValue v;
  ASSERT_TRUE(self->variables.GetValue(lang.names.Find("s"), 0, v, false));
  EXPECT_EQ(v, RValue("a"));
}

TEST_F(Interpreter, ScriptLocalsAreDestroyedAndArgumentsRestored) {
  lang.arguments[0] = RValue("outer");
  lang.arguments[15] = RValue(15.0);
  EXPECT_EQ(Run("return add(1, 2)"), "=3");
  EXPECT_EQ(lang.arguments[0], RValue("outer"));
  EXPECT_EQ(lang.arguments[15], RValue(15.0));
  EXPECT_EQ(lang.arguments[1], RValue(0.0));
  EXPECT_EQ(lang.exec.arg_depth, 0);
  EXPECT_EQ(lang.exec.depth, 0);
  // The failed call leaves nothing behind either.
  EXPECT_NE(Run("x = nested_fail()"), "=0");
  EXPECT_EQ(lang.arguments[0], RValue("outer"));
  EXPECT_EQ(lang.exec.arg_depth, 0);
  EXPECT_EQ(lang.exec.depth, 0);
}

// Arguments are evaluated while the calls around them hold their argument frames; the first
// call at a new depth must not move those frames.
TEST_F(Interpreter, NestedCallsKeepTheirArgumentFrames) {
  const std::pair<const char*, const char*> cases[] = {
      {"x = s2(sum(2), 3)", "=23"},  // a built-in call inside a script call's arguments
      {"return s2(s2(1, 2), s2(sum(3), 4))", "=154"},
      {"return reassign(1, 2)", "=24003"},                   // s2(2, 4) = 24, then argument1 = 3
      {"return reassign(reassign(0, 0), 1)", "=100022002"},  // reassign(0, 0) = 10001
      {"return deep(50, 0)", "=1275"},                       // 50 + 49 + ... + 1
      // 1 .. 16 as built-in calls: 1 + 1600 + 136 * 10000.
      {"return args16(sum(1), sum(2), sum(3), sum(4), sum(5), sum(6), sum(7), sum(8), sum(9), "
       "sum(10), sum(11), sum(12), sum(13), sum(14), sum(15), sum(16))",
       "=1361601"},
      {"a = s2(1, 2); b = deep(3, a); return args16(b, a) + s2(a, b)", "=300156"},
  };
  for (const auto& [src, expect] : cases) {
    SCOPED_TRACE(src);
    EXPECT_EQ(Run(src), expect);
    EXPECT_EQ(lang.exec.arg_depth, 0);
    EXPECT_EQ(lang.exec.depth, 0);
  }
}

// Calls whose arguments are evaluated without a loop (up to three) and beyond, recursion with
// its argument arrays, missing and extra arguments, `if (c) return e` and negated operands read
// in place: the same results and messages as the general steps.
TEST_F(Interpreter, CallsByArgumentCountRecursionAndReturns) {
  const char* down =
      "if (argument0 <= 0) return 1 / argument1; return down(argument0 - 1, argument1)";
  const char* ifret =
      "if (argument0 > 1) return argument0; if (argument0 > 0) return -argument0; return 'none'";
  lookup.AddScript("fibr",
                   "if (argument0 < 2) return argument0; return fibr(argument0 - 1) + "
                   "fibr(argument0 - 2)");
  lookup.AddScript("down", down);
  lookup.AddScript("four",
                   "return argument0 + argument1 * 10 + argument2 * 100 + argument3 * 1000");
  lookup.AddScript("ifret", ifret);
  lookup.AddScript("negarg", "var k; k = argument0; return -k + -argument0");
  ASSERT_TRUE(CompileScripts(lang)) << lang.error.message;
  const std::string in_down = "In script down:\r";
  const std::string down_fails = ProgramError(1, down, 32, "Division by 0.");
  const struct {
    const char* src;
    std::string expect;
    bool zero = false;  // uninitialised_as_zero
  } cases[] = {
      {"return fibr(10)", "=55"},
      {"return fibr(1) + fibr(0) * 10 + fibr(-3) * 100", "=-299"},
      {"return fibr('s')",
       "!In script fibr:\r" + ProgramError(1,
                                           "if (argument0 < 2) return argument0; return "
                                           "fibr(argument0 - 1) + fibr(argument0 - 2)",
                                           17, "Cannot compare arguments.")},
      {"return down(3, 2)", "=0.5"},
      {"return down(2)", "!" + in_down + in_down + in_down + down_fails},  // argument1 is 0
      {"x = 1; x = down(1, 0); return x", "!" + in_down + in_down + down_fails},
      {"return four(1, 2, 3, 4)", "=4321"},
      {"return four(1, 2)", "=21"},
      {"return four(1, 2, 3, 4, 5)", "=4321"},
      {"x = four(9, 9, 9, 9, 9); return four(5)", "=5"},  // the frame's entries 1 ... 3 cleared
      {"x = four(9, 9, 9); return four() + four(0, 1)", "=10"},
      {"four(1, 2)", "=21"},  // a call as a statement shares the result slot
      {"return four(four(1), four(0, 1), sum(1, 2), four(four(0, 0, 1)))", "=100401"},
      {"return sum() + sum(1) * 10 + sum(1, 2) * 100 + sum(1, 2, 3) * 1000 + sum(1, 2, 3, 4) * "
       "10000",
       "=106310"},
      {"return sum(sum(1, 2), sum(3), four(1, sum(1)))", "=17"},
      {"return ifret(5) * 100 + ifret(0.5)", "=499.5"},
      {"return ifret(0)", "='none'"},
      {"return ifret('s')",
       "!In script ifret:\r" + ProgramError(1, ifret, 17, "Cannot compare arguments.")},
      {"var k; k = 2; if (k > 1) return q",
       "!" + ProgramError(1, "var k; k = 2; if (k > 1) return q", 33, "Unknown variable q")},
      {"var k; k = 2; if (k > 1) return q", "=0", true},
      {"var k; k = 2; if (k > 1) return 'a'; else return 'b'", "='a'"},
      {"var k; k = 3; if (k > 2) return -k; return 0", "=-3"},
      {"var k; k = 'a'; return -k",
       "!" + ProgramError(1, "var k; k = 'a'; return -k", 25,
                          "Wrong type of arguments to unary operator.")},
      {"return -y", "!" + ProgramError(1, "return -y", 9, "Unknown variable y")},
      {"return 1 - -y", "=1", true},
      {"return negarg(4)", "=-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src);
    lang.uninitialised_as_zero = c.zero;
    for (auto& inst : world.active)
      inst->variables.Clear();
    EXPECT_EQ(Run(c.src), c.expect);
    EXPECT_EQ(lang.exec.arg_depth, 0);
    EXPECT_EQ(lang.exec.depth, 0);
  }
  lang.uninitialised_as_zero = false;
}

// A failure that escapes as an exception (the main loop catches it) leaves the argument frames,
// the argument array and the execution depth as they were.
TEST_F(Interpreter, StateIsUnwoundWhenAStepFails) {
  lang.arguments[0] = RValue("outer");
  EXPECT_THROW(Run("return deep(3, 0) + s2(throws(), 1)"), std::runtime_error);
  EXPECT_EQ(lang.exec.arg_depth, 0);
  EXPECT_EQ(lang.exec.depth, 0);
  EXPECT_EQ(lang.arguments[0], RValue("outer"));
  EXPECT_EQ(Run("return s2(sum(1), 2)"), "=12");
}

TEST_F(Interpreter, CallScriptFromAFunction) {
  // As script_execute calls it: any argument pointer, the arguments moved in.
  RValue args[3] = {RValue(5.0), RValue(6.0), RValue("unused")};
  lang.arguments[0] = RValue("caller");
  RValue slot;
  ASSERT_TRUE(CallScript(lang, 0, self, other, slot, args, 2));
  EXPECT_EQ(slot, RValue(11.0));
  EXPECT_EQ(lang.arguments[0], RValue("caller"));
  EXPECT_EQ(lang.exec.arg_depth, 0);
  EXPECT_FALSE(CallScript(lang, 99, self, other, slot, args, 0));  // no such script
  RValue zero(0.0);
  EXPECT_FALSE(CallScript(lang, 4, self, other, slot, &zero, 1));  // fail: 1 / 0
  EXPECT_EQ(slot, RValue("ERROR"));
  EXPECT_EQ(lang.error.message,
            "In script fail:\r" + ProgramError(1, "return 1 / argument0", 12, "Division by 0."));
}

// `x = s(...)` into a local x: the arguments read x before the call gives x its value, the
// script sees its own locals only, a missing x reports or is made, and a failure reports as
// any call; results of the statement as for any assignment.
TEST_F(Interpreter, AssigningAScriptCallToALocal) {
  const std::string fail =
      "In script fail:\r" + ProgramError(1, "return 1 / argument0", 12, "Division by 0.");
  const std::string locals =
      "In script locals:\r" +
      ProgramError(1, "var n; if (argument0) n = 5; return n", 37, "Unknown variable n");
  const struct {
    const char* src;
    std::string expect;
    bool zero = false;  // uninitialised_as_zero
  } cases[] = {
      {"var x; x = 1; x = add(x, x); return x", "=2"},
      {"var x; x = 2; x = s2(x, add(x, 1)); return x", "=23"},
      {"var x; x = 'a'; x = add(x, 'b'); return x", "='ab'"},
      {"var x; x = 3; x = recur(x); return x", "=6"},
      {"var x; x = 5; x = twice(x)", "=10"},  // the statement's result is x's value
      {"var x; x = 5; x = empty_script(); return x", "=0"},
      {"var x; x = 5; x = get5(); return x + 1", "=1"},
      {"var x; x = add(1, 2); return x", "=3"},  // x made by the assignment
      {"var x; x = add(x, 1)",
       "!" + ProgramError(1, "var x; x = add(x, 1)", 16, "Unknown variable x")},
      {"var x; x = add(x, 1); return x", "=1", true},
      {"var x; x = 1; x = fail(0); return x", "!" + fail},
      {"var x; x = 'a'; x = nested_fail(); return x", "!In script nested_fail:\r" + fail},
      {"var n; n = 7; n = locals(1); return n", "=5"},
      {"var n; n = 7; n = locals(0); return n", "!" + locals},  // not the caller's n
      {"var x; x = 1; x = sum(x, 2); x = ext(x, 1); return x", "=3004"},
      {"var x; x[2] = add(1, 1); x = add(x[2], 1); return x * 10 + x[2]", "=32"},  // rows kept
      {"var x; x = 4; for (i = 0; i < 3; i += 1) x = add(x, i); return x", "=7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src);
    lang.uninitialised_as_zero = c.zero;
    EXPECT_EQ(Run(c.src), c.expect);
    EXPECT_EQ(lang.exec.arg_depth, 0);
    EXPECT_EQ(lang.exec.depth, 0);
  }
  lang.uninitialised_as_zero = false;
}

// run_script(index, arguments ...): runs a script as script_execute does, an execution of
// its own (CallScript); a failed one gives "ERROR" and leaves the message recorded.
void RunScriptFunction(CCallHost& host, CInstanceCore* self, CInstanceCore* other, int argc,
                       RValue* args, RValue& result) {
  CallScript(TestGame::Of(host).language, static_cast<int32_t>(args[0].real), self, other, result,
             args + 1, argc - 1);
}

// Script calls from code and executions begun by a function nest under one limit, set by the
// outermost execution: recursion through either way, or both in turn, ends with "Calls nested
// too deeply." and gives back the depth and the argument frames.
TEST_F(Interpreter, RecursionThroughFunctionsAndCallsSharesTheLimit) {
  table.Register("run_script", RunScriptFunction, -1);
  const char* via =
      "if (argument0 <= 0) return argument1; "
      "return run_script(argument2, argument0 - 1, argument1 + argument0, argument2)";
  const char* hop =
      "if (argument0 <= 0) return 0; if (argument0 mod 2) return 1 + hop(argument0 - 1, "
      "argument1); return 1 + run_script(argument1, argument0 - 1, argument1)";
  lookup.AddScript("via", via);
  lookup.AddScript("hop", hop);
  ASSERT_TRUE(CompileScripts(lang)) << lang.error.message;
  const int32_t v = FindScript(lang, "via"), h = FindScript(lang, "hop");
  const std::string deep = ProgramError(1, hop, 1, "Calls nested too deeply.");
  const struct {
    std::string src;
    std::string expect;
    std::string message;  // the recorded message afterwards, when one is expected
  } cases[] = {
      {"return via(4, 0, " + std::to_string(v) + ")", "=10", ""},  // 4 + 3 + 2 + 1
      {"return via(0, 'z', " + std::to_string(v) + ")", "='z'", ""},
      {"return hop(7, " + std::to_string(h) + ")", "=7", ""},
      {"return hop(0, " + std::to_string(h) + ") + hop(2, " + std::to_string(h) + ")", "=2", ""},
      // A failed run_script gives "ERROR" as its value, so via's chain returns it.
      {"return via(1000000, 0, " + std::to_string(v) + ")", "='ERROR'",
       "In script via:\r" + ProgramError(1, via, 1, "Calls nested too deeply.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.src);
    EXPECT_EQ(Run(c.src), c.expect);
    if (!c.message.empty()) {
      EXPECT_EQ(lang.error.message, c.message);
    }
    EXPECT_EQ(lang.exec.arg_depth, 0);
    EXPECT_EQ(lang.exec.depth, 0);
  }
  // Both ways in turn: every script level on the way out adds its prefix to the first error.
  std::string got = Run("return hop(1000001, " + std::to_string(h) + ")");
  EXPECT_EQ(got.rfind("!In script hop:\rIn script hop:\rIn script hop:\r", 0), 0u);
  ASSERT_GT(got.size(), deep.size());
  EXPECT_EQ(got.substr(got.size() - deep.size()), deep);
  EXPECT_EQ(lang.exec.arg_depth, 0);
  EXPECT_EQ(lang.exec.depth, 0);
  EXPECT_EQ(Run("return hop(5, " + std::to_string(h) + ") + via(2, 1, " + std::to_string(v) + ")"),
            "=9");  // 5, then 1 + 2 + 1
}

TEST_F(Interpreter, ExpressionsAndConstantCode) {
  EXPECT_EQ(Run("3 4", true), "=3");
  EXPECT_EQ(Run("", true), "=0");
  EXPECT_EQ(Run("add(1, 2) * 2", true), "=6");
  EXPECT_EQ(Run("empty_script()", true), "=0");  // a fresh result, not the caller's slot
  EXPECT_EQ(Run("noret()", true), "=5");
  EXPECT_EQ(Run("y + 1", true), "!" + ExpressionError("y + 1", 1, "Unknown variable y"));
  CCode constant("10", true);
  ASSERT_TRUE(constant.Compile(lang));
  RValue r;
  EXPECT_TRUE(constant.Execute(lang, nullptr, nullptr, r));  // no instance needed
  EXPECT_EQ(r, RValue(10.0));
}

TEST_F(Interpreter, ExecuteEntryPoints) {
  CCode uncompiled("x = 1", false);
  RValue r;
  EXPECT_FALSE(uncompiled.Execute(lang, self, other, r));
  EXPECT_EQ(lang.error.message,
            ProgramError(1, "x = 1", 1, "Internal Error: Executing non-compiled code."));
  CCode code("x = 1", false);
  ASSERT_TRUE(code.Compile(lang));
  EXPECT_FALSE(code.Execute(lang, self, nullptr, r));
  EXPECT_EQ(lang.error.message,
            ProgramError(1, "x = 1", 1, "Internal Error: Executing code for nil instance."));
  // Evaluate turns a failure into the string ERROR.
  CCode bad("y = q", false);
  ASSERT_TRUE(bad.Compile(lang));
  EXPECT_FALSE(bad.Evaluate(lang, self, other, r));
  EXPECT_EQ(r, RValue("ERROR"));
  // Execute and report shows the error in context and clears the flag.
  std::string shown;
  game.errors.settings.show_errors = true;
  game.errors.show_window = [&](const std::string& m, bool) {
    shown = m;
    return false;
  };
  game.errors.event_name = [](int32_t, int32_t) { return std::string("Step Event"); };
  game.errors.object_name = [](int32_t) { return std::string("obj_player"); };
  EXPECT_FALSE(bad.ExecuteAndReport(lang, self, other, r));
  EXPECT_FALSE(lang.error.recorded);
  EXPECT_EQ(shown,
            "ERROR in\r\naction number 1\r\nof Step Event\r\nfor object obj_player:\r\n\r\n" +
                ProgramError(1, "y = q", 5, "Unknown variable q"));
  EXPECT_TRUE(game.errors.occurred);
}

TEST_F(Interpreter, WithAllSkipsInstancesCreatedByTheBody) {
  EXPECT_EQ(Run("with (all) create(1)"), "=200007");
  EXPECT_EQ(world.ActiveCount(), 8);
  // The created instances join the family lists but were not visited.
  g_log.clear();
  EXPECT_EQ(Run("with (1) rec(id)"), "=200007");
  EXPECT_EQ(Log(), "100002 100003 100004 200004 200005 200006 200007");
}

TEST_F(Interpreter, MarkedInstancesAreSkippedEverywhere) {
  world.Active(2)->marked = true;  // 100003
  EXPECT_EQ(Run("with (100003) rec(1)"), "=-999");
  EXPECT_EQ(Run("(100003).x = 1"), "=1");  // succeeds, writes nothing
  EXPECT_EQ(world.Active(2)->variables.Count(), 0);
  EXPECT_EQ(Run("return (100003).id"),
            "!" + ProgramError(1, "return (100003).id", 17, "Unknown variable id"));
  world.Active(0)->marked = true;
  EXPECT_EQ(Run("return all.id"), "=100002");
}

TEST_F(Interpreter, GameConstantsAreDefinedInOrder) {
  std::string shown;
  lang.show_message = [&](const std::string& m) { shown = m; };
  EXPECT_TRUE(DefineGameConstants(lang, {"  big ", "c_red", "twice_big"},
                                  {"100", "5", "big * 2 + sum(1, 1)"}));
  EXPECT_EQ(Run("return big + c_red + twice_big"), "=307");
  EXPECT_FALSE(DefineGameConstants(lang, {"2fast"}, {"1"}));
  EXPECT_EQ(shown, "Constant name 2fast  is not valid.");
  EXPECT_FALSE(DefineGameConstants(lang, {"ok_name", "bad_value"}, {"1", "x +"}));
  EXPECT_EQ(shown, "Value for constant bad_value  is not valid.");
  EXPECT_FALSE(DefineGameConstants(lang, {""}, {"1"}));
  EXPECT_EQ(shown, "Constant name   is not valid.");
  EXPECT_FALSE(DefineGameConstants(lang, {"a-b"}, {"1"}));
  // A value that compiles but fails to evaluate is refused as well.
  EXPECT_FALSE(DefineGameConstants(lang, {"unknown"}, {"nothing_here + 1"}));
  EXPECT_EQ(shown, "Value for constant unknown  is not valid.");
}

}  // namespace
}  // namespace zorvex
