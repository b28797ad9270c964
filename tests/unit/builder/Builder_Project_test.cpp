/*
 * Tests reading game.json into a CProject, reading a whole project folder, and building the game
 * file. ReadGameJsonText parses JSON text only: it checks types, ranges, unknown or repeated keys
 * and linked files, and reports each failure as file, field path and reason. ReadProject reads a
 * folder, loads the pictures and text that game.json names, and resolves room_order against the
 * rooms it finds. One folder is reused across several cases by rewriting game.json between calls.
 * BuildGameFile is checked for zero filler before kGameDataOffset, the header values after it, and
 * identical bytes from identical projects.
 */
#include "zorvex-build/Builder_Project.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "runner/Support_Image.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_Game.h"

namespace zorvex {
namespace {

namespace fs = std::filesystem;

// The folder is the temp directory, so relative file fields such as loading_image are looked up
// there and fail when the file is absent; the JSON is printed if parsing unexpectedly succeeds.
std::string Error(const std::string& json) {
  CProject p;
  p.folder = testing::TempDir();
  std::string error;
  EXPECT_FALSE(ReadGameJsonText(json, p, error)) << json;
  return error;
}

TEST(BuilderProject, BadFieldsNameTheFileAndTheField) {
  EXPECT_EQ(Error(R"({"scaling": "big"})"), "game.json: field \"scaling\": expected an integer");
  // 1.5 is rejected as not whole, while 3000000000 is whole but larger than 2147483647, so it gets
  // the range message instead.
  EXPECT_EQ(Error(R"({"scaling": 1.5})"), "game.json: field \"scaling\": expected an integer");
  EXPECT_EQ(Error(R"({"scaling": 3000000000})"),
            "game.json: field \"scaling\": out of the 32-bit range");
  // Booleans are strict: 1 is not accepted as true.
  EXPECT_EQ(Error(R"({"esc_ends_game": 1})"),
            "game.json: field \"esc_ends_game\": expected true or false");
  EXPECT_EQ(Error(R"({"loading_alpha": 256})"),
            "game.json: field \"loading_alpha\": expected 0 to 255");
  EXPECT_EQ(Error(R"({"resolution": 7})"), "game.json: field \"resolution\": expected 0 to 6");
  // A near-miss key gets a suggestion of the known field it most likely means.
  EXPECT_EQ(Error(R"({"scalling": 100})"),
            "game.json: field \"scalling\": unknown field (did you mean \"scaling\"?)");
  // "#12345" has only five hex digits.
  EXPECT_EQ(Error(R"({"window_color": "#12345"})"),
            "game.json: field \"window_color\": expected a colour: an integer 0xBBGGRR or a "
            "string \"#RRGGBB\"");
  // Only the count of hex digits matters here; the braced, dashed GUID below is accepted.
  EXPECT_EQ(Error(R"({"guid": "1234"})"),
            "game.json: field \"guid\": expected 32 hexadecimal digits");
  EXPECT_EQ(Error(R"({"constants": {"A": [1]}})"),
            "game.json: field \"constants.A\": expected a string or a number");
  EXPECT_EQ(Error(R"({"game_information": {"width": "wide"}})"),
            "game.json: field \"game_information.width\": expected an integer");
  EXPECT_EQ(Error(R"({"game_information": {"colour": 1}})"),
            "game.json: field \"game_information.colour\": unknown field");
  // text and text_file cannot both be given, and the error names the second one.
  EXPECT_EQ(Error(R"({"game_information": {"text": "a", "text_file": "b"}})"),
            "game.json: field \"game_information.text_file\": give either \"text\" or "
            "\"text_file\", not both");
  // Only a negative index fails at this stage; index 3 passes below even with no rooms, because
  // existence is checked by ReadProject.
  EXPECT_EQ(Error(R"({"room_order": [0, -1]})"),
            "game.json: field \"room_order[1]\": expected a room name or a room index");
  EXPECT_EQ(Error(R"({"loading_image": "missing.png"})"),
            "game.json: field \"loading_image\": missing.png: cannot be read");
  EXPECT_EQ(Error("[1]"), "game.json: expected a JSON object at the top");
  // A key given twice would lose one of its values.
  EXPECT_EQ(Error(R"({"scaling": 1, "game_information": {"top": 1}, "scaling": 2})"),
            "game.json: field \"scaling\": given twice in one object");
  // A repeated key inside a nested object is reported by its bare name, not as
  // "game_information.top".
  EXPECT_EQ(Error(R"({"game_information": {"top": 1, "left": 2, "top": 3}, "scaling": 2})"),
            "game.json: field \"top\": given twice in one object");
  // Only the start of the parse message is pinned.
  EXPECT_EQ(Error("{").rfind("game.json: not valid JSON", 0), 0u);
}

TEST(BuilderProject, FieldsReachTheProject) {
  CProject p;
  p.folder = "/some/where/mygame";
  std::string error;
  ASSERT_TRUE(ReadGameJsonText(R"({
    "game_id": 99, "guid": "{00112233-4455-6677-8899-AABBCCDDEEFF}", "debug_mode": true,
    "window_color": "#102030", "scaling": -1, "show_cursor": false, "f9_screenshot": false,
    "constants": {"B": "x + 1", "A": 2.5},
    "game_information": {"background_color": 255, "caption": "Help", "left": 10,
                         "text": "Line {1}\nLine \\2"},
    "room_order": [3, "start"]
  })",
                               p, error))
      << error;
  EXPECT_EQ(p.game_id, 99);
  // The 32 digits fill guid in the order they are written, so the first byte is 0x00 and the last
  // is 0xFF.
  EXPECT_EQ(p.guid[0], 0x00);
  EXPECT_EQ(p.guid[15], 0xFF);
  EXPECT_TRUE(p.debug_mode);
  // "#102030" gives R=0x10, G=0x20, B=0x30, stored as 0x302010.
  EXPECT_EQ(p.settings.window_color, 0x302010);  // red in the low byte
  EXPECT_EQ(p.settings.scaling, -1);
  EXPECT_FALSE(p.settings.show_cursor);
  EXPECT_FALSE(p.settings.f9_screenshot);
  EXPECT_TRUE(p.settings.esc_ends_game);  // untouched fields keep their defaults
  // Constants keep the order they are written in.
  EXPECT_EQ(p.settings.constant_names, (std::vector<std::string>{"B", "A"}));
  // The number 2.5 is kept as the text "2.5".
  EXPECT_EQ(p.settings.constant_values, (std::vector<std::string>{"x + 1", "2.5"}));
  EXPECT_EQ(p.information.caption, "Help");
  EXPECT_EQ(p.information.left, 10);
  // Plain text becomes RTF: it is wrapped in {\rtf1\ansi ...}, braces and backslashes get a
  // backslash, and each newline becomes \par followed by a newline.
  EXPECT_EQ(p.information.text, "{\\rtf1\\ansi Line \\{1\\}\\par\nLine \\\\2}");
  // The refs keep index 3 and the name "start" unresolved; the resolved list is room_order, filled
  // by ReadProject.
  ASSERT_EQ(p.room_order_refs.size(), 2u);
  EXPECT_EQ(p.room_order_refs[0].index, 3);
  EXPECT_EQ(p.room_order_refs[1].name, "start");

  // Without an id, the folder's name gives the same one every time.
  CProject a, b;
  // With no game_id or guid, both come from the folder's name, so two reads of the same folder
  // agree.
  a.folder = b.folder = "/x/samegame";
  ASSERT_TRUE(ReadGameJsonText("{}", a, error));
  ASSERT_TRUE(ReadGameJsonText("{}", b, error));
  EXPECT_EQ(a.game_id, b.game_id);
  EXPECT_EQ(a.guid, b.guid);
}

// The folder is emptied and recreated, so files from an earlier run cannot leak into this one.
fs::path Folder(const std::string& name) {
  fs::path p = fs::path(testing::TempDir()) / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

TEST(BuilderProject, FoldersWithPicturesAndRoomNames) {
  fs::path dir = Folder("projectpics");
  CImage bmp(2, 1);
  bmp.Set(0, 0, 0xFF112233);
  bmp.Set(1, 0, 0xFF445566);
  std::vector<uint8_t> bytes = EncodeBmp(bmp, false);
  std::ofstream(dir / "back.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A 1 x 2 PNG with a see-through pixel.
  png_image png{};
  // With BGRA bytes, each uint32 on a little-endian machine reads as 0xAARRGGBB, the layout the
  // loaded pixels are compared in below.
  png.version = PNG_IMAGE_VERSION;
  png.width = 1;
  png.height = 2;
  png.format = PNG_FORMAT_BGRA;
  const uint32_t pixels[2] = {0x80FF0000, 0xFF00FF00};
  // A row stride of 0 lets libpng work out the stride from the width and format.
  ASSERT_TRUE(png_image_write_to_file(&png, (dir / "load.png").c_str(), 0, pixels, 0, nullptr));
  std::ofstream(dir / "info.txt") << "Hello";
  fs::create_directories(dir / "rooms");
  std::ofstream(dir / "rooms" / "start.json") << "{}";
  std::ofstream(dir / "game.json") << R"({"loading_image": "load.png",
    "progress_back_image": "back.bmp", "game_information": {"text_file": "info.txt"},
    "room_order": [0]})";
  CProject p;
  std::string error;
  ASSERT_TRUE(ReadProject(dir, p, error)) << error;
  // A PNG and a BMP both load, so the format is taken from the file, not from a field.
  ASSERT_NE(p.settings.loading_image, nullptr);
  EXPECT_EQ(p.settings.loading_image->pixels, (std::vector<uint32_t>{0x80FF0000, 0xFF00FF00}));
  ASSERT_NE(p.settings.progress_back_image, nullptr);
  EXPECT_EQ(p.settings.progress_back_image->pixels, bmp.pixels);
  EXPECT_EQ(p.information.text, "{\\rtf1\\ansi Hello}");
  // room_order [0] is resolved against the one room the folder holds, start.json.
  EXPECT_EQ(p.room_order, std::vector<int32_t>{0});

  // Each trunc rewrite replaces game.json, and the same CProject p is read again.
  std::ofstream(dir / "game.json", std::ios::trunc) << R"({"room_order": ["nowhere"]})";
  EXPECT_FALSE(ReadProject(dir, p, error));
  EXPECT_EQ(error, "game.json: field \"room_order[0]\": no room named \"nowhere\"");
  std::ofstream(dir / "game.json", std::ios::trunc) << R"({"room_order": ["start", 1]})";
  EXPECT_FALSE(ReadProject(dir, p, error));
  // With a single room the valid range is 0 to 0, so index 1 fails.
  EXPECT_EQ(error, "game.json: field \"room_order[1]\": there is no room 1 (the rooms are 0 to 0)");
  std::ofstream(dir / "game.json", std::ios::trunc) << R"({"loading_image": "info.txt"})";
  EXPECT_FALSE(ReadProject(dir, p, error));
  // A text file named as a picture is rejected by its content.
  EXPECT_EQ(error, "game.json: field \"loading_image\": info.txt: neither a PNG nor a BMP picture");
  EXPECT_FALSE(ReadProject(dir / "nothing", p, error));
  // Without game.json every setting keeps its default; one that cannot be read stops the build.
  fs::remove(dir / "game.json");
  // A missing game.json is not an error.
  ASSERT_TRUE(ReadProject(dir, p, error)) << error;
  EXPECT_EQ(p.settings.scaling, CSettings().scaling);
  EXPECT_TRUE(p.information.text.empty());
  // A directory named game.json exists but cannot be read, and that stops the build.
  fs::create_directory(dir / "game.json");
  EXPECT_FALSE(ReadProject(dir, p, error));
  EXPECT_EQ(error, "game.json: cannot be read");
}

TEST(BuilderGame, FileStartsWithTheFillerAndTheHeader) {
  CProject p;
  p.game_id = 12;
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(BuildGameFile(p, file, error));
  ASSERT_GT(file.size(), kGameDataOffset + 12);
  // Zero filler is sampled every 4099 bytes rather than checked byte by byte.
  for (size_t i = 0; i < kGameDataOffset; i += 4099)
    EXPECT_EQ(file[i], 0);
  CStream s(file);
  s.Seek(kGameDataOffset);
  EXPECT_EQ(s.ReadInt(), 1234321);
  EXPECT_EQ(s.ReadInt(), 700);
  EXPECT_FALSE(s.ReadBool());
  EXPECT_EQ(s.ReadInt(), 702);
  // Same project, same bytes.
  std::vector<uint8_t> again;
  // A second build of the same project must give the same bytes.
  ASSERT_TRUE(BuildGameFile(p, again, error));
  EXPECT_EQ(file, again);
  ScrambleChoice c = ChooseScramble(p);
  // Only the bounds the test knows are checked: a valid seed, pad_before not negative, and
  // pad_after below 12.
  EXPECT_TRUE(SeedIsValid(c.seed));
  EXPECT_GE(c.pad_before, 0);
  EXPECT_LT(c.pad_after, 12);
}

}  // namespace
}  // namespace zorvex
