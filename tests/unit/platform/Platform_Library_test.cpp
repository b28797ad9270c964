// The search for the library a game names, and calls through the tests' shared object
// (tests/native/test_native.c, found through ZORVEX_TEST_LIBRARY).
#include "platform/Platform_Library.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Test_Library.h"
#include "platform/Platform_Path.h"

namespace zorvex {
namespace {

namespace fs = std::filesystem;

using testing::TestLibraryPath;

class PlatformLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this process: the tests of this fixture may run side by side.
    root_ = fs::path(::testing::TempDir()) / ("platform_library_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"game", "work", "temp", "game/Sub", "game/gone.dll"})
      fs::create_directories(root_ / dir);
    folders_ = {Dir("game"), Dir("work"), Dir("temp")};
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Dir(const std::string& name) const { return (root_ / name).string(); }
  void Touch(const std::string& name, const std::string& text = "x") const {
    std::ofstream(root_ / name, std::ios::binary) << text;
  }

  fs::path root_;
  std::vector<std::string> folders_;
};

TEST_F(PlatformLibrary, TriesTheNameThenStemSoThenLibStemSoInEveryFolderWhateverTheCase) {
  Touch("game/Tools.DLL");
  Touch("temp/tools.so");
  Touch("work/LIBTOOLS.SO");
  Touch("game/libtools.so");
  Touch("game/Sub/libx.so");
  Touch("temp/plain");
  const std::string game = Dir("game"), work = Dir("work"), temp = Dir("temp");
  struct Case {
    std::string name;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"tools.dll",
       {game + "/Tools.DLL", temp + "/tools.so", game + "/libtools.so", work + "/LIBTOOLS.SO"}},
      // Without ".dll" the stem is the name itself.
      {"TOOLS", {temp + "/tools.so", game + "/libtools.so", work + "/LIBTOOLS.SO"}},
      {"tools.so", {temp + "/tools.so", game + "/libtools.so", work + "/LIBTOOLS.SO"}},
      {"plain", {temp + "/plain"}},
      {"missing.dll", {}},
      // A folder of that name is no library.
      {"gone.dll", {}},
      // With a folder: only there, found through the game's path rules.
      {ToGamePath(game) + "\\SUB\\X.dll", {game + "/Sub/libx.so"}},
      {ToGamePath(game) + "\\sub\\tools.dll", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LibraryCandidates(c.name, folders_), c.found) << c.name;
}

TEST_F(PlatformLibrary, LoadsTheFirstCandidateThatIsASharedObjectOfThisMachine) {
  const std::string library = TestLibraryPath();
  if (library.empty()) GTEST_SKIP() << "ZORVEX_TEST_LIBRARY is not set";
  // A Windows DLL under the name as given is passed over for the shared object.
  Touch("game/native.dll", std::string("MZ\x90\0\3\0\0\0", 8) + "This program cannot be run");
  fs::copy_file(library, root_ / "temp" / "libNative.so");
  EXPECT_EQ(LoadLibraryFile(Dir("game") + "/native.dll"), nullptr);
  void* lib = LoadLibraryByName("NATIVE.DLL", folders_);
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(LibrarySymbol(lib, "nt_answer"), nullptr);
  // Symbols go by their exact name.
  EXPECT_EQ(LibrarySymbol(lib, "NT_ANSWER"), nullptr);
  EXPECT_EQ(LibrarySymbol(lib, ""), nullptr);
  EXPECT_EQ(LibrarySymbol(nullptr, "nt_answer"), nullptr);
  FreeLibrary(lib);
  EXPECT_EQ(LoadLibraryByName("absent.dll", folders_), nullptr);
  // Only the game's folders are searched, never the system's library path.
  EXPECT_EQ(LoadLibraryByName("libc.so.6", folders_), nullptr);
}

TEST_F(PlatformLibrary, CallsWithRealsAndStringsAndReadsEitherKindOfResult) {
  const std::string library = TestLibraryPath();
  if (library.empty()) GTEST_SKIP() << "ZORVEX_TEST_LIBRARY is not set";
  void* lib = LoadLibraryFile(library);
  ASSERT_NE(lib, nullptr);
  constexpr NativeKind R = NativeKind::kReal, S = NativeKind::kString;
  struct Case {
    const char* symbol;
    std::vector<NativeKind> kinds;
    std::vector<NativeValue> values;
    NativeKind result;
    double real;
    const char* text;  // null: a null address
  };
  auto reals = [](int n, double step) {
    std::vector<NativeValue> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      v[static_cast<size_t>(i)].real = step * (i + 1);
    return v;
  };
  NativeValue abc{.string = "abc"}, big_a{.string = "A"}, two{.real = 2}, five{.real = 5};
  const Case cases[] = {
      {"nt_answer", {}, {}, R, 42, nullptr},
      // 1000 * 2 + 100 * length("abc") + 10 * 5 + 'A'
      {"nt_mix", {R, S, R, S}, {two, abc, five, big_a}, R, 2415, nullptr},
      // sums of i * a_i: with a_i = i, 1 + 4 + ... + 121 = 506 and up to 256: 1496
      {"nt_sum11", std::vector<NativeKind>(11, R), reals(11, 1), R, 506, nullptr},
      {"nt_sum16", std::vector<NativeKind>(16, R), reals(16, 1), R, 1496, nullptr},
      {"nt_sum16", std::vector<NativeKind>(16, R), reals(16, 0.5), R, 748, nullptr},
      {"nt_join", {S, S}, {abc, big_a}, S, 0, "abc+A"},
      {"nt_text_of", {R}, {five}, S, 0, "<5>"},
      {"nt_nothing", {}, {}, S, 0, nullptr},
  };
  for (const Case& c : cases) {
    CNativeCall call;
    ASSERT_TRUE(call.Prepare(LibrarySymbol(lib, c.symbol), c.kinds, c.result)) << c.symbol;
    EXPECT_EQ(call.ArgumentCount(), static_cast<int>(c.kinds.size()));
    double real = -1;
    const char* text = "unset";
    call.Call(c.values.data(), real, text);
    EXPECT_EQ(real, c.real) << c.symbol;
    if (c.text)
      EXPECT_STREQ(text, c.text) << c.symbol;
    else
      EXPECT_EQ(text, nullptr) << c.symbol;
  }
  // Prepared once, called as often as needed.
  CNativeCall add;
  ASSERT_TRUE(add.Prepare(LibrarySymbol(lib, "nt_add4"), std::vector<NativeKind>(4, R), R));
  for (int i = 0; i < 3; ++i) {
    std::vector<NativeValue> v = reals(4, i);
    double real = 0;
    const char* text = nullptr;
    add.Call(v.data(), real, text);
    EXPECT_EQ(real, 10.0 * i);
  }
  // What cannot be called is refused, and an unprepared call does nothing.
  CNativeCall refused;
  EXPECT_FALSE(refused.Prepare(nullptr, {}, R));
  EXPECT_FALSE(refused.Prepare(LibrarySymbol(lib, "nt_answer"), std::vector<NativeKind>(17, R), R));
  EXPECT_FALSE(refused.Prepared());
  double real = 7;
  const char* text = "x";
  refused.Call(nullptr, real, text);
  EXPECT_EQ(real, 0);
  EXPECT_EQ(text, nullptr);
  FreeLibrary(lib);
}

}  // namespace
}  // namespace zorvex
