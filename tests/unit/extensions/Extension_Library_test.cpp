// The table of external functions against a loader of stand-ins: libraries are names, their
// functions are functions of this test, called through the real calls.
#include "extensions/Extension_Library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "code/Code_Round.h"

namespace zorvex {
namespace {

double Answer() {
  return 42;
}
// 1000 a + 100 length(s) + 10 b + the first byte of t.
double Mix(double a, const char* s, double b, const char* t) {
  return 1000 * a + 100 * static_cast<double>(std::strlen(s)) + 10 * b +
         static_cast<unsigned char>(t[0]);
}
double Sum5(double a, double b, double c, double d, double e) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e;
}
double Scribble(char* s) {
  const double n = static_cast<double>(std::strlen(s));
  if (n > 0) s[0] = '#';
  return n;
}
const char* Greet(const char* name) {
  static std::string text;
  text = "hi " + std::string(name);
  return text.c_str();
}
const char* Nothing() {
  return nullptr;
}

// Libraries by exact name; each load hands out a new handle and is counted.
class FakeLoader final : public IDllLoader {
 public:
  struct Counts {
    std::vector<std::string> loaded;
    int freed = 0;
  };
  explicit FakeLoader(Counts& counts) : counts_(counts) {}
  void* Load(std::string_view name) override {
    if (name != "lib.dll" && name != "LIB.DLL" && name != "Other.dll") return nullptr;
    counts_.loaded.emplace_back(name);
    return reinterpret_cast<void*>(counts_.loaded.size());
  }
  void* Symbol(void*, const std::string& name) override {
    static const std::map<std::string, void*> symbols = {
        {"answer", reinterpret_cast<void*>(Answer)},
        {"mix", reinterpret_cast<void*>(Mix)},
        {"sum5", reinterpret_cast<void*>(Sum5)},
        {"scribble", reinterpret_cast<void*>(Scribble)},
        {"greet", reinterpret_cast<void*>(Greet)},
        {"nothing", reinterpret_cast<void*>(Nothing)}};
    auto it = symbols.find(name);
    return it == symbols.end() ? nullptr : it->second;
  }
  void Free(void*) override { ++counts_.freed; }

 private:
  Counts& counts_;
};

class DllTable : public testing::Test {
 protected:
  DllTable() : table(std::make_unique<FakeLoader>(counts)) {}

  // external_define with these arguments: the id (or what it stayed) and the message.
  std::pair<double, std::string> Define(std::vector<RValue> args) {
    double id = 0;
    const std::string_view m =
        DefineFromArguments(table, args.data(), static_cast<int>(args.size()), id);
    return {id, std::string(m)};
  }
  RValue Call(double id, std::vector<RValue> args) {
    RValue result;
    result.SetReal(-7);  // what a call that does nothing leaves
    table.Call(RoundToInt64(id), args.data(), static_cast<int>(args.size()), result);
    return result;
  }

  FakeLoader::Counts counts;
  CDllTable table;
};

TEST_F(DllTable, DefinitionChecksComeInTheirOrderWithTheirMessages) {
  auto with_kinds = [](std::string fn, double n, std::vector<RValue> kinds, double result = 0) {
    std::vector<RValue> a = {"lib.dll", std::move(fn), 0.0, result, n};
    a.insert(a.end(), kinds.begin(), kinds.end());
    return a;
  };
  const std::vector<RValue> reals17(17, RValue(0.0));
  struct Case {
    std::vector<RValue> args;
    double id;
    std::string message;
  };
  const Case cases[] = {
      {{"lib.dll", "answer", 0.0, 0.0}, 0, "Wrong number of arguments to external_define()"},
      {with_kinds("mix", 4, {0.0, 1.0, 0.0}), 0, "Wrong number of arguments to external_define()"},
      {with_kinds("mix", 2, {0.0, 1.0, 0.0}), 0, "Wrong number of arguments to external_define()"},
      // 17 kinds and 22 arguments in all: the count fits, the limit does not.
      {with_kinds("sum5", 17, reals17), 0, "DLL functions can have at most 16 arguments"},
      {with_kinds("sum5", 17, {0.0}), 0, "Wrong number of arguments to external_define()"},
      {with_kinds("sum5", 5, {0.0, 0.0, 0.0, 0.0, 1.0}), 0,
       "DLL functions with more than 4 arguments cannot have string arguments"},
      // More than 4: every kind must round to 0 (ty_real), so 2 is refused too.
      {with_kinds("sum5", 5, {0.0, 2.0, 0.0, 0.0, 0.0}), 0,
       "DLL functions with more than 4 arguments cannot have string arguments"},
      {with_kinds("sum5", 5, {0.0, 0.4, -0.5, 0.0, 0.0}), 0, ""},
      // Up to 4 kinds mix: 1 (and 1.4, rounding to 1) is a string, any other value a real.
      {with_kinds("mix", 4, {2.0, 1.4, -3.0, 1.0}), 1, ""},
      {with_kinds("answer", 0, {}), 2, ""},
      {with_kinds("missing", 0, {}), -1, "Error defining an external function."},
      {{"nolib.dll", "answer", 0.0, 0.0, 0.0}, -1, "Error defining an external function."},
  };
  for (const Case& c : cases) {
    const auto [id, message] = Define(c.args);
    EXPECT_EQ(id, c.id) << c.args[1].str << " " << c.args.size();
    EXPECT_EQ(message, c.message) << c.args[1].str << " " << c.args.size();
  }
  ASSERT_EQ(table.Count(), 3);
  const RFunction& mix = *table.Entry(1);
  EXPECT_EQ(mix.argument_count, 4);
  EXPECT_EQ(mix.argument_kinds[0], NativeKind::kReal);
  EXPECT_EQ(mix.argument_kinds[1], NativeKind::kString);
  EXPECT_EQ(mix.argument_kinds[2], NativeKind::kReal);
  EXPECT_EQ(mix.argument_kinds[3], NativeKind::kString);
  EXPECT_EQ(table.Entry(3), nullptr);
  // One library for every entry; the missing function left it loaded, the missing library
  // loaded nothing.
  EXPECT_EQ(counts.loaded, std::vector<std::string>{"lib.dll"});
}

TEST_F(DllTable, CallsPassEveryKindAndGiveRealZeroForWhatCannotBeCalled) {
  const double answer = table.Define("lib.dll", "answer", kDllCdecl, {}, NativeKind::kReal);
  const NativeKind R = NativeKind::kReal, S = NativeKind::kString;
  const NativeKind mix_kinds[] = {R, S, R, S};
  const double mix = table.Define("lib.dll", "mix", kDllStdcall, mix_kinds, R);
  const NativeKind five[] = {R, R, R, R, R};
  const double sum5 = table.Define("lib.dll", "sum5", kDllCdecl, five, R);
  const double scribble = table.Define("lib.dll", "scribble", kDllCdecl, std::span(&S, 1), R);
  const double greet = table.Define("lib.dll", "greet", kDllCdecl, std::span(&S, 1), S);
  const double nothing = table.Define("lib.dll", "nothing", kDllCdecl, {}, S);
  // The table refuses what the calls could not pass, however it is asked.
  const NativeKind mixed5[] = {R, R, R, R, S};
  EXPECT_EQ(table.Define("lib.dll", "sum5", kDllCdecl, mixed5, R), -1);
  EXPECT_EQ(table.Define("lib.dll", "sum5", kDllCdecl, std::vector<NativeKind>(17, R), R), -1);

  EXPECT_EQ(Call(answer, {}), RValue(42.0));
  EXPECT_EQ(Call(mix, {3.0, "four", 1.0, "B"}), RValue(3000 + 400 + 10 + 66.0));
  // A real given where a string is declared is passed as the empty string, and the other way
  // round as 0.
  EXPECT_EQ(Call(mix, {"x", 5.0, 2.0, ""}), RValue(20.0));
  EXPECT_EQ(Call(sum5, {1.0, 1.0, 1.0, 1.0, 2.0}), RValue(20.0));
  RValue mine("mine");
  EXPECT_EQ(Call(scribble, {mine}), RValue(4.0));
  EXPECT_EQ(mine.str, "mine");
  EXPECT_EQ(Call(greet, {"you"}), RValue("hi you"));
  EXPECT_EQ(Call(nothing, {}), RValue(""));
  // Another count, an unknown id, -1: nothing happens.
  for (const RValue& r : {Call(answer, {1.0}), Call(mix, {1.0, "a", 2.0}), Call(-1, {}),
                          Call(table.Count(), {}), Call(1e300, {})})
    EXPECT_EQ(r, RValue(-7.0));
}

TEST_F(DllTable, LibrariesAreSharedAndFreedByNameWhateverTheCase) {
  const double a = table.Define("lib.dll", "answer", kDllCdecl, {}, NativeKind::kReal);
  const double b = table.Define("LIB.DLL", "answer", kDllCdecl, {}, NativeKind::kReal);
  const double c = table.Define("Other.dll", "answer", kDllCdecl, {}, NativeKind::kReal);
  EXPECT_EQ(counts.loaded, (std::vector<std::string>{"lib.dll", "Other.dll"}));
  EXPECT_EQ(table.Entry(0)->handle, table.Entry(1)->handle);

  table.Free("Lib.Dll");
  EXPECT_EQ(counts.freed, 1);
  EXPECT_EQ(Call(a, {}), RValue(-7.0));
  EXPECT_EQ(Call(b, {}), RValue(-7.0));
  EXPECT_EQ(Call(c, {}), RValue(42.0));
  // Freed once: a second free finds nothing loaded.
  table.Free("lib.dll");
  table.Free("nolib.dll");
  EXPECT_EQ(counts.freed, 1);
  // Defining again loads the library again; the old entries stay silent.
  const double d = table.Define("lib.dll", "answer", kDllCdecl, {}, NativeKind::kReal);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(counts.loaded.size(), 3u);
  EXPECT_EQ(Call(d, {}), RValue(42.0));
  EXPECT_EQ(Call(a, {}), RValue(-7.0));
  // A library loaded for a missing function is kept to the end.
  EXPECT_EQ(table.Define("LIB.DLL", "missing", kDllCdecl, {}, NativeKind::kReal), -1);
  table.Free("Other.dll");
  EXPECT_EQ(counts.freed, 2);
  table.SetLoader(std::make_unique<FakeLoader>(counts));
  // The end released what was still loaded: lib.dll once.
  EXPECT_EQ(counts.freed, 3);
  EXPECT_EQ(table.Count(), 0);
}

TEST(DllTableEnd, EveryLibraryStillLoadedIsReleasedOnce) {
  FakeLoader::Counts counts;
  {
    CDllTable table(std::make_unique<FakeLoader>(counts));
    table.Define("lib.dll", "answer", kDllCdecl, {}, NativeKind::kReal);
    table.Define("LIB.DLL", "mix", kDllCdecl, {}, NativeKind::kReal);
    table.Define("Other.dll", "missing", kDllCdecl, {}, NativeKind::kReal);  // kept, no entry
    table.Define("Other.dll", "answer", kDllCdecl, {}, NativeKind::kReal);
  }
  EXPECT_EQ(counts.loaded.size(), 3u);
  EXPECT_EQ(counts.freed, 3);
}

}  // namespace
}  // namespace zorvex
