// external_define, external_call and external_free with their fixed-count forms, on the tests'
// shared object (ZORVEX_TEST_LIBRARY) as the game finds it: by a .dll name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../functions/Function_Test_Call.h"
#include "Test_Library.h"
#include "extensions/Extension_Library.h"
#include "platform/Platform_Path.h"

namespace zorvex {
namespace {

using testing::FunctionCaller;

class ExternalFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = testing::TestLibraryPath();
    if (path.empty()) GTEST_SKIP() << "ZORVEX_TEST_LIBRARY is not set";
    // libzorvex_test_native.so as a game names it: its folder, then zorvex_test_native.dll.
    lib =
        ToGamePath(std::filesystem::path(path).parent_path().string()) + "\\ZORVEX_test_native.DLL";
  }
  double Define(std::string_view fn, std::initializer_list<RValue> args) {
    return f.Real(fn, args);
  }

  FunctionCaller f;
  std::string lib;
};

TEST_F(ExternalFunctions, EveryFormDefinesAndCallsWithItsKinds) {
  const RValue R = 0.0, S = 1.0;
  struct Case {
    const char* define;
    std::vector<RValue> define_args;  // after the library
    const char* call;
    std::vector<RValue> call_args;  // after the id
    RValue result;
  };
  const Case cases[] = {
      {"external_define0", {"nt_answer", R}, "external_call0", {}, 42.0},
      {"external_define1", {"nt_text_of", R, S}, "external_call1", {2.5}, "<2.5>"},
      {"external_define2", {"nt_join", S, S, S}, "external_call2", {"a", "b"}, "a+b"},
      // 1000 * 2 + 100 * 3 + 10 * 5 + 'A'
      {"external_define4",
       {"nt_mix", R, S, R, S, R},
       "external_call4",
       {2.0, "abc", 5.0, "A"},
       2415.0},
      // Weighted sums (argument i counts i times) show every place.
      {"external_define5", {"nt_sum5", R}, "external_call5", {1.0, 1.0, 1.0, 1.0, 2.0}, 20.0},
      {"external_define8",
       {"nt_sum8", R},
       "external_call8",
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
       36.0},
      {"external_define",
       {"nt_sum11", 0.0, R, 11.0, R, R, R, R, R, R, R, R, R, R, R},
       "external_call",
       {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5},
       60.5},
      {"external_define", {"nt_nothing", 1.0, S, 0.0}, "external_call", {}, ""},
      {"external_define3", {"nt_join", S, S, R, S}, "external_call3", {"x", "y", 7.0}, "x+y"},
  };
  for (const Case& c : cases) {
    std::vector<RValue> d = {lib};
    d.insert(d.end(), c.define_args.begin(), c.define_args.end());
    RValue args[16];
    std::copy(d.begin(), d.end(), args);
    RValue id;
    const FunctionEntry* define = f.game.functions.Entry(f.game.functions.Find(c.define));
    ASSERT_NE(define, nullptr) << c.define;
    define->handler(f.game, nullptr, nullptr, static_cast<int>(d.size()), args, id);
    ASSERT_GE(id.real, 0) << c.define << " " << c.define_args[0].str;
    EXPECT_EQ(f.TakeError(), "");
    std::vector<RValue> k = {id};
    k.insert(k.end(), c.call_args.begin(), c.call_args.end());
    std::copy(k.begin(), k.end(), args);
    RValue result;
    const FunctionEntry* call = f.game.functions.Entry(f.game.functions.Find(c.call));
    call->handler(f.game, nullptr, nullptr, static_cast<int>(k.size()), args, result);
    EXPECT_EQ(result, c.result) << c.define << " " << c.define_args[0].str;
  }
  // The fixed forms are cdecl; external_define takes the call kind given.
  EXPECT_EQ(GameLibraries(f.game).Entry(0)->call_kind, kDllCdecl);
  EXPECT_EQ(GameLibraries(f.game).Entry(6)->call_kind, kDllCdecl);
  EXPECT_EQ(GameLibraries(f.game).Entry(7)->call_kind, kDllStdcall);
  // One library for them all.
  for (int32_t i = 1; i < GameLibraries(f.game).Count(); ++i)
    EXPECT_EQ(GameLibraries(f.game).Entry(i)->handle, GameLibraries(f.game).Entry(0)->handle);
}

TEST_F(ExternalFunctions, FailuresAndFreedLibrariesGiveTheirResults) {
  EXPECT_EQ(Define("external_define0", {lib, "nt_missing", 0.0}), -1);
  EXPECT_EQ(f.TakeError(), "Error defining an external function.");
  EXPECT_EQ(Define("external_define0", {"no_such_library.dll", "nt_answer", 0.0}), -1);
  EXPECT_EQ(f.TakeError(), "Error defining an external function.");
  EXPECT_EQ(Define("external_define", {lib, "nt_sum5", 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0}), 0);
  EXPECT_EQ(f.TakeError(), "DLL functions with more than 4 arguments cannot have string arguments");
  EXPECT_EQ(Define("external_define", {lib, "nt_answer", 0.0, 0.0, 1.0}), 0);
  EXPECT_EQ(f.TakeError(), "Wrong number of arguments to external_define()");

  const double count = Define("external_define0", {lib, "nt_count", 0.0});
  const double first = f.Real("external_call0", {count});
  // The library keeps its state between calls.
  EXPECT_EQ(f.Real("external_call", {count}), first + 1);
  // A call with another count does nothing and says nothing.
  EXPECT_EQ(f.Real("external_call1", {count, 5.0}), 0);
  EXPECT_EQ(f.Real("external_call", {count + 1}), 0);
  EXPECT_EQ(f.Real("external_call", {-1.0}), 0);
  EXPECT_EQ(f.TakeError(), "");
  // Freed by name in any letter case: its entries fall silent, and defining again loads it anew
  // (a library that stays loaded elsewhere keeps its state).
  EXPECT_EQ(f.Real("external_free", {lib.substr(0, lib.size() - 4) + ".dll"}), 0);
  EXPECT_EQ(GameLibraries(f.game).Entry(0)->handle, nullptr);
  EXPECT_EQ(f.Real("external_call0", {count}), 0);
  const double again = Define("external_define0", {lib, "nt_count", 0.0});
  EXPECT_GT(f.Real("external_call0", {again}), 0);
  EXPECT_EQ(f.TakeError(), "");
}

TEST_F(ExternalFunctions, SecureModeRefusesEveryOneBeforeAnythingElse) {
  f.game.SetSecureMode(true);
  for (int32_t id = f.game.functions.Find("external_define");
       id <= f.game.functions.Find("external_free"); ++id) {
    const FunctionEntry* e = f.game.functions.Entry(id);
    RValue args[16] = {lib, "nt_answer", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    RValue result;
    e->handler(f.game, nullptr, nullptr, e->argc < 0 ? 5 : e->argc, args, result);
    EXPECT_EQ(result, RValue(0.0)) << e->name;
    EXPECT_EQ(f.TakeError(), "In secure mode you cannot use DLLs") << e->name;
  }
  EXPECT_EQ(GameLibraries(f.game).Count(), 0);
}

}  // namespace
}  // namespace zorvex
