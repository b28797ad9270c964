#include "runner/Support_Ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zorvex {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const fs::path kGolden = fs::path(ZORVEX_TEST_DATA_DIR) / "data" / "ini";

// before.ini holds comments, a broken line, quotes, LF-only and unclosed lines, two sections of
// one name and no line end at the end; after.ini is what the changes below must give, byte for
// byte (worked out by hand: see the comments there).
TEST(SupportIni, ReadsAndRewritesAgainstGoldenFiles) {
  CIniDocument doc;
  doc.Parse(Slurp(kGolden / "before.ini"));
  EXPECT_EQ(doc.Text(), Slurp(kGolden / "before.ini"));  // untouched, byte for byte

  struct Case {
    const char *section, *key;
    bool found;
    const char* value;
  } reads[] = {
      {"player", "NAME", true, "Ann Lee"},  // blanks, then one pair of quotes off
      {"Player", "level", true, "3"},
      {"SOUND", "volume", true, "80"},  // single quotes too
      {" sound ", "music", true, "on"},
      {"Unclosed", "key", true, "u"},
      {"Player", "broken line without equals", false, ""},
      {"Player", "; settings of the game", false, ""},
      {"Empty", "x", false, ""},
      {"Missing", "x", false, ""},
      {"Last", "X", true, "1"},
  };
  for (const Case& c : reads) {
    std::string v = "unchanged";
    EXPECT_EQ(doc.Read(c.section, c.key, v), c.found) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_EQ(v, c.value) << c.section << "/" << c.key;
    }
  }
  EXPECT_TRUE(doc.SectionExists("EMPTY"));
  EXPECT_FALSE(doc.SectionExists("Nope"));
  EXPECT_TRUE(doc.KeyExists("old", "GONE"));

  doc.Write("PLAYER", "LEVEL", "4");
  doc.Write("player", "score", "1.5E-6");
  doc.Write("sound", "MUSIC", "off");
  EXPECT_TRUE(doc.DeleteKey("Sound", "VOLUME"));
  EXPECT_FALSE(doc.DeleteKey("Sound", "VOLUME"));
  doc.Write("empty", "first", "a\nb");
  EXPECT_TRUE(doc.DeleteSection("old"));
  EXPECT_FALSE(doc.DeleteSection("old"));
  doc.Write("Last", "y", "100000000000000");
  doc.Write("New", "k", "v");
  EXPECT_EQ(doc.Text(), Slurp(kGolden / "after.ini"));
}

// Names the reader cannot find again: each write replaces the line the first one made, and the
// lines around it keep reading as before.
TEST(SupportIni, UnreadableNamesAreWrittenOnce) {
  const std::string before = "[S]\r\nplain=1\r\n\r\n[T]\r\nt=2";
  const struct {
    const char *section, *key, *after;
  } cases[] = {
      {"S", "a=b", "[S]\r\nplain=1\r\na=b=999\r\n\r\n[T]\r\nt=2"},
      {"s", ";c", "[S]\r\nplain=1\r\n;c=999\r\n\r\n[T]\r\nt=2"},
      {"S", " #d", "[S]\r\nplain=1\r\n#d=999\r\n\r\n[T]\r\nt=2"},
      {"S", "[e", "[S]\r\nplain=1\r\n[e=999\r\n\r\n[T]\r\nt=2"},
      {"S", "", "[S]\r\nplain=1\r\n=999\r\n\r\n[T]\r\nt=2"},
      {"T", "  ", "[S]\r\nplain=1\r\n\r\n[T]\r\nt=2\r\n=999\r\n"},
      {"x]y", "k", "[S]\r\nplain=1\r\n\r\n[T]\r\nt=2\r\n[x]y]\r\nk=999\r\n"},
      {"new", "[z", "[S]\r\nplain=1\r\n\r\n[T]\r\nt=2\r\n[new]\r\n[z=999\r\n"},
  };
  for (const auto& c : cases) {
    CIniDocument doc;
    doc.Parse(before);
    for (int i = 0; i <= 999; ++i)
      ASSERT_TRUE(doc.Write(c.section, c.key, std::to_string(i)));
    EXPECT_EQ(doc.Text(), c.after) << c.section << "/" << c.key;
    std::string v;
    EXPECT_TRUE(doc.Read("S", "plain", v) && v == "1") << c.key;
    EXPECT_TRUE(doc.Read("T", "t", v) && v == "2") << c.key;
    // A plain key written afterwards still joins its own section.
    doc.Write("S", "later", "3");
    EXPECT_TRUE(doc.Read("S", "later", v) && v == "3") << c.key;
    EXPECT_LT(doc.Text().find("later=3\r\n"), doc.Text().find("[T]")) << c.key;
  }
}

TEST(SupportIni, WritesThroughAndSeesChangesOnDisk) {
  const fs::path dir = fs::path(::testing::TempDir()) / "support_ini";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "game.ini").string();
  CIniFile ini;
  std::string v;
  EXPECT_FALSE(ini.Read("a", "b", v));  // not open
  EXPECT_FALSE(ini.Write("a", "b", "c"));
  ini.Open(path);
  EXPECT_FALSE(ini.Read("a", "b", v));  // no file yet
  EXPECT_FALSE(ini.DeleteSection("a"));
  EXPECT_FALSE(fs::exists(path));  // deleting from nothing makes nothing
  EXPECT_TRUE(ini.Write("Game", "Lives", "3"));
  EXPECT_EQ(Slurp(path), "[Game]\r\nLives=3\r\n");
  // Someone else changes the file: the next read sees it.
  std::ofstream(path, std::ios::binary) << "[Game]\r\nLives=9\r\nExtra=1\r\n";
  EXPECT_TRUE(ini.Read("game", "lives", v));
  EXPECT_EQ(v, "9");
  EXPECT_TRUE(ini.Write("Game", "Sound", "1"));
  EXPECT_EQ(Slurp(path), "[Game]\r\nLives=9\r\nExtra=1\r\nSound=1\r\n");
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(ini.Write("Game", "a=b", std::to_string(i)));
  EXPECT_EQ(Slurp(path), "[Game]\r\nLives=9\r\nExtra=1\r\nSound=1\r\na=b=19\r\n");
  // What we wrote is what we hold; a change by someone else after it is still seen.
  std::ofstream(path, std::ios::binary) << "[Game]\r\nLives=77\r\nExtra=1\r\nSound=1\r\na=b=19\r\n";
  EXPECT_TRUE(ini.Read("game", "lives", v));
  EXPECT_EQ(v, "77");

  // A folder that cannot be written: the write fails and the file stays as it was.
  if (geteuid() != 0) {
    chmod(dir.c_str(), 0500);
    EXPECT_FALSE(ini.Write("Game", "Lives", "0"));
    chmod(dir.c_str(), 0700);
    EXPECT_TRUE(ini.Read("Game", "Lives", v));
    EXPECT_EQ(v, "9");
  }
  // A folder where the file should be: reads find nothing, writes fail.
  ini.Open(dir.string());
  EXPECT_FALSE(ini.Read("Game", "Lives", v));
  EXPECT_FALSE(ini.Write("Game", "Lives", "1"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zorvex
