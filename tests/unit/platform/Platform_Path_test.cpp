#include "platform/Platform_Path.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace zorvex {
namespace {

namespace fs = std::filesystem;

// Game text is Windows-1252: e acute is E9, E acute C9, the euro sign 80. Names on disk are
// UTF-8: e acute is C3 A9, E acute C3 89, the euro sign E2 82 AC.
class PlatformPath : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of this process: the tests of this fixture may run side by side.
    root_ = fs::path(testing::TempDir()) / ("platform_path_tree_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Saves");
    std::ofstream(root_ / "Saves" / "Slot1.SAV") << "1";
    fs::create_directories(root_ /
                           "Donn\xC3\xA9"
                           "es");
    std::ofstream(root_ /
                  "Donn\xC3\xA9"
                  "es" /
                  "Niveau.txt")
        << "2";
    std::ofstream(root_ /
                  "\xE2\x82\xAC"
                  "uro.txt")
        << "3";
    fs::create_directories(root_ / "\xC3\x89T\xC3\x89");
    fs::create_directories(root_ / "both");
    std::ofstream(root_ / "both" / "Readme") << "4";
    std::ofstream(root_ / "both" / "README") << "5";
    old_cwd_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(root_);
  }

  fs::path root_, old_cwd_;
};

TEST_F(PlatformPath, TranslatesSeparatorsDrivesCaseDotsAndText) {
  const std::string r = root_.string();  // contains no letters that need converting
  const std::string g = ToGamePath(r);   // the same folder as a game writes it
  struct Case {
    std::string game;
    std::string linux_path;
  };
  const Case cases[] = {
      // Separators, either kind, doubled, trailing.
      {"saves\\slot1.sav", "Saves/Slot1.SAV"},
      {"SAVES/SLOT1.sav", "Saves/Slot1.SAV"},
      {"saves\\\\slot1.sav", "Saves/Slot1.SAV"},
      {"saves\\", "Saves/"},
      {"", ""},
      // Missing names keep the game's case; nothing below a missing folder is matched.
      {"saves\\New.sav", "Saves/New.sav"},
      {"nothere\\Slot1.SAV", "nothere/Slot1.SAV"},
      // Windows-1252 letters become UTF-8 and match in either case.
      {"donn\xE9"
       "es\\niveau.TXT",
       "Donn\xC3\xA9"
       "es/Niveau.txt"},
      {"DONN\xC9"
       "ES\\NIVEAU.txt",
       "Donn\xC3\xA9"
       "es/Niveau.txt"},
      {"\x80URO.TXT",
       "\xE2\x82\xAC"
       "uro.txt"},
      {"\xE9t\xE9", "\xC3\x89T\xC3\x89"},
      {"caf\xE9.txt", "caf\xC3\xA9.txt"},
      // Of two names that differ only in case, the first in byte order; an exact name first.
      {"both\\readme", "both/README"},
      {"both\\Readme", "both/Readme"},
      // A drive without a separator is the working directory; with one, the root.
      {"C:saves\\slot1.sav", "Saves/Slot1.SAV"},
      {"c:", "."},
      {"C:\\", "/"},
      {"C:" + g + "\\SAVES\\slot1.sav", r + "/Saves/Slot1.SAV"},
      {"d:" + g + "\\saves\\", r + "/Saves/"},
      // "." and ".." by the text, never above the root.
      {"saves\\..\\saves\\slot1.sav", "Saves/Slot1.SAV"},
      {"missing\\..\\saves\\.\\slot1.sav", "Saves/Slot1.SAV"},
      {".\\saves\\..", "."},
      {"..\\zorvex-no-such", "../zorvex-no-such"},
      {"a\\..\\..\\..\\b", "../../b"},
      {g + "\\saves\\..\\..\\" + root_.filename().string() + "\\SAVES", r + "/Saves"},
      {"\\..\\..\\" + g.substr(1) + "\\saves", r + "/Saves"},
      // A network name has no meaning here: it is read from the root.
      {"\\\\server\\share\\x", "/server/share/x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TranslatePath(c.game), c.linux_path) << "game path: " << c.game;
}

TEST(PlatformPathText, GameFormAndNameComparison) {
  EXPECT_EQ(ToGamePath("/home/u/Donn\xC3\xA9"
                       "es/"),
            "\\home\\u\\Donn\xE9"
            "es\\");
  EXPECT_EQ(ToGamePath("\xE2\x82\xAC.txt"), "\x80.txt");
  EXPECT_EQ(ToGamePath("\xE6\x97\xA5\xE6\x9C\xAC"), "??");  // no Windows-1252 form

  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Saves", "sAVES", true},
      {"\xC5\x92uvre", "\xC5\x93UVRE", true},  // OE ligature, upper and lower
      {"\xC5\xB8", "\xC3\xBF", true},          // Y and y with diaeresis
      {"\xC5\xA0"
       "a",
       "\xC5\xA1"
       "A",
       true},                           // S with caron
      {"\xC3\x97", "\xC3\xB7", false},  // multiplication and division signs
      {"\xC3\x9F", "ss", false},        // sharp s has no upper case here
      {"a", "ab", false},
      {"\xFF", "\xFF", true},  // not UTF-8: byte for byte
      {"\xFF", "\xFE", false},
      {"\xC3", "\xC3\xA9", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameFileName(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(PlatformPathMask, WildcardsAsWindowsMatchThem) {
  struct Case {
    const char *mask, *name;
    bool match;
  } cases[] = {
      {"*.*", "readme", true},
      {"*.*", "a.b.c", true},
      {"*", ".hidden", true},
      {"*.txt", "NOTES.TXT", true},
      {"*.txt", "notes.txt.bak", false},
      {"a.*", "a", true},
      {"a.*", "ab", false},
      {"?.dat", "x.dat", true},
      {"?.dat", ".dat", false},
      {"??", "abc", false},
      {"*b*c", "aXbYbZc", true},
      {"*b*c", "aXbYbZ", false},
      {"", "", true},
      {"", "a", false},
      // e acute and E acute (UTF-8) are one letter in two cases; the euro sign has no case.
      {"\xC3\xA9t\xC3\xA9.*", "\xC3\x89T\xC3\x89.txt", true},
      {"?uro", "\xE2\x82\xACuro", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchFileMask(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

}  // namespace
}  // namespace zorvex
