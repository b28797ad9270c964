// Extension packages at run time: constants and functions prepared, functions called by script
// and by library (the tests' shared object, ZORVEX_TEST_LIBRARY, carried as a package file),
// secure mode, and the initialisation and finalisation functions.
#include "extensions/Extension_Run.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../run/RunTestSupport.h"
#include "Test_Library.h"
#include "resources/Extension_Main.h"

namespace zorvex {
namespace {

namespace fs = std::filesystem;

CExtensionFunction Fn(std::string name, int32_t id, int32_t argc, std::string code = "",
                      std::string external = "") {
  CExtensionFunction f;
  f.name = std::move(name);
  f.external_name = external.empty() ? f.name : std::move(external);
  f.id = id;
  f.argument_count = argc;
  f.code = std::move(code);
  return f;
}

CExtensionFile ScriptFile(std::string name, std::vector<CExtensionFunction> functions) {
  CExtensionFile file;
  file.file_name = std::move(name);
  file.kind = CExtensionFile::kScript;
  file.functions = std::move(functions);
  return file;
}

class Extensions : public testing::RunGameTest {
 protected:
  Extensions() {
    WireExtensions(game);
    game.language.show_message = [this](const std::string& m) { messages.push_back(m); };
    // A folder of this process: the tests of this fixture may run side by side.
    temp = fs::path(::testing::TempDir()) / ("extensions_test_" + std::to_string(::getpid()));
    fs::remove_all(temp);
    fs::create_directories(temp / "tools");
    game.resources.extensions.temp_directory = temp.string();
  }
  ~Extensions() override {
    std::error_code ignored;
    fs::remove_all(temp, ignored);
  }
  CExtensionPackages& Packages() { return game.resources.extensions; }
  CExtensionRuntime& Runtime() { return game.Get<CExtensionRuntime>(); }

  // A package "Tools" with a script file and, when the test library is there, the library
  // under a .dll name beside it.
  void AddToolsPackage() {
    CExtensionPackage p;
    p.name = "Tools";
    p.folder_name = "tools";
    CExtensionFile script =
        ScriptFile("util.zvs", {Fn("twice", 0, -1, "return argument0 * 2 + argument1"),
                                Fn("nocode", 1, 0), Fn("broken", 2, 0, "return nosuch")});
    script.constants = {
        {"TOOLS_LEVEL", "3 * 4"}, {"1bad", "0"}, {"TOOLS_TWICE", "TOOLS_LEVEL * 2"}};
    p.files.push_back(std::move(script));
    const std::string library = testing::TestLibraryPath();
    if (!library.empty()) {
      fs::copy_file(library, temp / "tools" / "native.dll");
      CExtensionFile lib;
      lib.file_name = "native.dll";
      lib.kind = CExtensionFile::kLibrary;
      CExtensionFunction answer = Fn("nat_answer", 4, 0, "", "nt_answer");
      answer.call_kind = CExtensionFunction::kCdecl;
      CExtensionFunction mix = Fn("nat_mix", 5, 4, "", "nt_mix");
      mix.argument_kinds[1] = mix.argument_kinds[3] = CExtensionFunction::kString;
      CExtensionFunction join = Fn("nat_join", 7, 2, "", "nt_join");
      join.argument_kinds[0] = join.argument_kinds[1] = CExtensionFunction::kString;
      join.result_kind = CExtensionFunction::kString;
      // More than 4 arguments are reals, whatever kind one declares.
      CExtensionFunction sum11 = Fn("nat_sum11", 9, 11, "", "nt_sum11");
      sum11.argument_kinds[3] = CExtensionFunction::kString;
      lib.functions = {answer,
                       mix,
                       Fn("nat_sum16", 6, 16, "", "nt_sum16"),
                       join,
                       Fn("nat_missing", 8, 0, "", "nt_missing"),
                       sum11};
      p.files.push_back(std::move(lib));
    }
    Packages().packages.push_back(std::move(p));
  }

  fs::path temp;
  std::vector<std::string> messages;
};

TEST_F(Extensions, PreparedFunctionsRunByScriptAndByLibrary) {
  AddToolsPackage();
  // A later package with a function of the same name, and a library that is no shared object
  // of this machine.
  CExtensionPackage later;
  later.name = later.folder_name = "later";
  fs::create_directories(temp / "later");
  std::ofstream(temp / "later" / "broken.dll", std::ios::binary) << "MZ not for this machine";
  CExtensionFile unloadable;
  unloadable.file_name = "broken.dll";
  unloadable.kind = CExtensionFile::kLibrary;
  unloadable.functions = {Fn("broken_fn", 11, 0, "", "nt_answer")};
  later.files = {ScriptFile("later.zvs", {Fn("twice", 10, -1, "return -1")}), unloadable};
  Packages().packages.push_back(later);
  ASSERT_TRUE(PrepareExtensions(game)) << Errors();
  // The library is defined as -1, without a message, and its calls give 0.
  EXPECT_EQ(Runtime().library_ids[11], -1);
  EXPECT_EQ(Eval("return broken_fn()"), RValue(0.0));
  // A constant that fails shows its message and the others are defined.
  EXPECT_EQ(messages, std::vector<std::string>{"Constant name 1bad  is not valid."});
  EXPECT_EQ(Eval("return TOOLS_TWICE"), RValue(24.0));
  // The first package's twice; the script gets its own arguments (the rest 0) and the caller
  // keeps its own.
  EXPECT_EQ(Eval("argument0 = 5; argument1 = 7; return twice(21) + argument0 * argument1"),
            RValue(42 + 35.0));
  EXPECT_EQ(Eval("return nocode()"), RValue(0.0));
  const RValue broken = Eval("return broken()");
  EXPECT_EQ(broken.str.rfind("!In extension function broken:\r", 0), 0u) << broken.str;
  if (testing::TestLibraryPath().empty()) return;
  EXPECT_EQ(Eval("return nat_answer()"), RValue(42.0));
  EXPECT_EQ(Eval("return nat_mix(2, 'abc', 5, 'A')"), RValue(2415.0));
  EXPECT_EQ(Eval("return nat_sum16(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)"),
            RValue(1496.0));
  EXPECT_EQ(Eval("return nat_join('p', 'q')"), RValue("p+q"));
  EXPECT_EQ(Eval("return nat_sum11(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"), RValue(66.0));
  // A function the library lacks was defined as -1, silently, and gives 0.
  EXPECT_EQ(Runtime().library_ids[8], -1);
  EXPECT_EQ(Eval("return nat_missing()"), RValue(0.0));
  // Call kind 12 is cdecl, any other stdcall.
  EXPECT_EQ(GameLibraries(game).Entry(Runtime().library_ids[4])->call_kind, kDllCdecl);
  EXPECT_EQ(GameLibraries(game).Entry(Runtime().library_ids[5])->call_kind, kDllStdcall);
  EXPECT_EQ(Errors(), "");
}

TEST_F(Extensions, SecureModeDefinesNoLibraryAndRefusesEveryCall) {
  game.SetSecureMode(true);
  AddToolsPackage();
  ASSERT_TRUE(PrepareExtensions(game));
  EXPECT_EQ(GameLibraries(game).Count(), 0);
  for (int32_t id : Runtime().library_ids)
    EXPECT_EQ(id, -1);
  EXPECT_EQ(Errors(), "");
  EXPECT_EQ(Eval("return twice(1, 2)"),
            RValue("!In secure mode you cannot use extension packages."));
  // The constants are still there.
  EXPECT_EQ(Eval("return TOOLS_LEVEL"), RValue(12.0));
}

TEST_F(Extensions, ACompilationErrorStopsThePreparation) {
  CExtensionPackage p;
  p.name = "Broken Pack";
  p.folder_name = "tools";
  p.files.push_back(ScriptFile("a.zvs", {Fn("fine", 0, 0, "return 1"), Fn("bad", 1, 0, "x = ")}));
  Packages().packages.push_back(std::move(p));
  EXPECT_FALSE(PrepareExtensions(game));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("COMPILATION ERROR in extension package Broken Pack\r", 0), 0u)
      << errors[0];
  EXPECT_TRUE(fatal[0]);
}

// A fresh game per case: a fatal error ends a game for good.
struct Fresh : Extensions {
  void TestBody() override {}
  using Extensions::errors;
  using Extensions::Errors;
  using Extensions::fatal;
  using Extensions::game;
  using Extensions::TakeCalls;
};

TEST(ExtensionTurns, InitialisationAndFinalisationFunctionsOfTheirOwnFile) {
  struct Case {
    std::string init, final;
    bool secure;
    bool init_ok, final_ok;
    std::vector<std::string> calls;
    std::string error;  // the one fatal error, its beginning
  };
  const Case cases[] = {
      {"start", "stop", false, true, true, {"start 0 0", "stop 0 0"}, ""},
      {"", "", false, true, true, {}, ""},
      // Found by exact name, in the same file only.
      {"Start", "stop", false, false, true, {}, "Could not locate initialization function Start"},
      {"other", "", false, false, true, {}, "Could not locate initialization function other"},
      {"start",
       "gone",
       false,
       true,
       false,
       {"start 0 0"},
       "Could not locate finalization function gone"},
      {"fails", "", false, false, true, {}, "In extension function fails:\r"},
      {"start",
       "stop",
       true,
       false,
       false,
       {},
       "In secure mode you cannot use extension packages."},
      // Secure mode touches only files that name a function.
      {"", "", true, true, true, {}, ""},
  };
  for (const Case& c : cases) {
    Fresh t;
    CExtensionPackage p;
    p.name = "P";
    p.folder_name = "tools";
    CExtensionFile a = ScriptFile("a.zvs", {Fn("start", 0, 0, "rec('start', id, object_index)"),
                                            Fn("stop", 1, 0, "rec('stop', id, object_index)"),
                                            Fn("fails", 2, 0, "return nosuch")});
    a.init_function = c.init;
    a.final_function = c.final;
    p.files = {a, ScriptFile("b.zvs", {Fn("other", 3, 0, "rec('other')")})};
    t.game.resources.extensions.packages = {p};
    t.game.SetSecureMode(c.secure);
    ASSERT_TRUE(PrepareExtensions(t.game));
    t.TakeCalls();
    EXPECT_EQ(RunExtensionInitialisation(t.game), c.init_ok) << c.init;
    // After a fatal error nothing more is shown, so the finalisation's error is seen alone.
    if (c.init_ok) {
      EXPECT_EQ(RunExtensionFinalisation(t.game), c.final_ok) << c.final;
    }
    // Called with a temporary instance (id 0, object 0) as self.
    EXPECT_EQ(t.TakeCalls(), c.calls) << c.init << "/" << c.final;
    if (c.error.empty()) {
      EXPECT_TRUE(t.errors.empty()) << t.Errors();
      continue;
    }
    ASSERT_EQ(t.errors.size(), 1u) << t.Errors();
    EXPECT_EQ(t.errors[0].rfind(c.error, 0), 0u) << t.errors[0];
    EXPECT_TRUE(t.fatal[0]);
  }
}

TEST_F(Extensions, AFailedInitialisationKeepsTheGameFromStarting) {
  const int32_t sprite = AddSprite("s", 4, 4);
  const int32_t o = AddObject("o", -1, sprite);
  Code(o, kEventCreate, 0, "rec('created')");
  AddRoom("r", {{o}});
  CExtensionPackage p;
  p.name = "P";
  p.folder_name = "tools";
  CExtensionFile a = ScriptFile("a.zvs", {});
  a.init_function = "missing";
  p.files = {a};
  Packages().packages = {p};
  ASSERT_TRUE(PrepareExtensions(game));
  Start();
  EXPECT_EQ(game.run.current, nullptr);
  EXPECT_EQ(game.run.request, kRequestAbort);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
  EXPECT_EQ(Errors(), "Could not locate initialization function missing\n");
}

}  // namespace
}  // namespace zorvex
