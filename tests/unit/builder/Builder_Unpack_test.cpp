// Unpacking a game file into a project folder and building it again gives back every record:
// on the checked-in projects and on a game with every kind of resource, names that are no file
// names and parts the text form cannot say.
#include <gtest/gtest.h>

#include "Builder_Test_Project.h"
#include "zorvex-build/Builder_Record.h"
#include "zorvex-build/Builder_Unpack.h"

namespace zorvex {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<CGame> LoadFile(const fs::path& file) {
  auto game = std::make_unique<CGame>();
  std::string error;
  if (!LoadGameAsStored(file, *game, error)) return nullptr;
  return game;
}

std::vector<uint8_t> Section(const CResources& r, SectionId id) {
  CStream s;
  r.WriteSection(id, s);
  return s.Bytes();
}

// Builds `project` to a file, unpacks it, builds the folder and compares both games record by
// record, resource by resource; returns the unpacked folder.
fs::path RoundTrip(const CProject& project, const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / ("unpack_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string error;
  EXPECT_TRUE(WriteGameFile(project, dir / "a.exe", error)) << error;
  EXPECT_TRUE(UnpackGame(dir / "a.exe", dir / "project", false, error)) << name << ": " << error;
  CProject again;
  EXPECT_TRUE(ReadProject(dir / "project", again, error)) << name << ": " << error;
  // The header's support library block comes back as it was, name and bytes.
  EXPECT_EQ(again.support_library_name, project.support_library_name) << name;
  EXPECT_EQ(again.support_library, project.support_library) << name;
  EXPECT_TRUE(WriteGameFile(again, dir / "b.exe", error)) << error;
  auto a = LoadFile(dir / "a.exe");
  auto b = LoadFile(dir / "b.exe");
  if (!a || !b) {
    ADD_FAILURE() << name << ": a game does not load";
    return dir / "project";
  }
  EXPECT_EQ(a->game_id, b->game_id) << name;
  EXPECT_EQ(a->game_guid, b->game_guid) << name;
  CStream sa, sb;
  WriteSettings(sa, a->settings);
  WriteSettings(sb, b->settings);
  EXPECT_EQ(sa.Bytes(), sb.Bytes()) << name << ": settings";
  CStream ia, ib;
  WriteGameInformation(ia, a->information);
  WriteGameInformation(ib, b->information);
  EXPECT_EQ(ia.Bytes(), ib.Bytes()) << name << ": game information";
  for (const ProjectKindInfo& k : kProjectKinds) {
    for (int32_t i = 0;; ++i) {
      std::vector<uint8_t> ra, rb;
      const bool in_a = ResourceRecord(a->resources, k.kind, i, ra);
      const bool in_b = ResourceRecord(b->resources, k.kind, i, rb);
      EXPECT_EQ(in_a, in_b) << name << ": " << k.noun << " " << i;
      if (!in_a) break;
      EXPECT_EQ(ra, rb) << name << ": " << k.noun << " " << i;
    }
  }
  for (SectionId id :
       {SectionId::kSounds, SectionId::kSprites, SectionId::kBackgrounds, SectionId::kPaths,
        SectionId::kScripts, SectionId::kFonts, SectionId::kTimeLines, SectionId::kObjects,
        SectionId::kRooms, SectionId::kIncludedFiles, SectionId::kExtensionPackages,
        SectionId::kLibraryInitCode, SectionId::kRoomOrder})
    EXPECT_EQ(Section(a->resources, id), Section(b->resources, id))
        << name << ": section " << static_cast<int>(id);
  return dir / "project";
}

TEST(BuilderUnpack, CheckedInProjectsComeBackRecordByRecord) {
  std::vector<fs::path> projects = {fs::path(ZORVEX_TEST_DATA_DIR) / "../examples/demo"};
  // A game test of an example links to its project; the example itself is listed there.
  for (const auto& e : fs::directory_iterator(fs::path(ZORVEX_TEST_DATA_DIR) / "games")) {
    if (!e.is_directory()) continue;
    const fs::path link = e.path() / "project";
    projects.push_back(fs::exists(link) ? link : e.path());
  }
  for (const fs::path& dir : projects) {
    CProject p;
    std::string error;
    ASSERT_TRUE(ReadProject(dir, p, error)) << error;
    const fs::path out =
        RoundTrip(p, (dir.filename() == "project" ? dir.parent_path() : dir).filename().string());
    // The resources written as text come back as text: none needed a kept record.
    for (const auto& e : fs::recursive_directory_iterator(out))
      if (e.path().parent_path() != out) {
        EXPECT_NE(e.path().extension(), kRecordExtension) << e.path();
      }
  }
}

TEST(BuilderUnpack, NamesAndPartsWithoutTextAreKept) {
  CTestProject t("unpack_kept");
  t.WriteSolidPng("sprites/spr_a/0.png", 4, 4, 0xFF102030);
  t.Write("scripts/scr_two_lines.zvs", "a = 1;\r\nreturn a;");
  t.Write("scripts/scr_gone.zvs", "");
  t.Write("objects/obj_a.json", R"({"sprite": "spr_a", "events": {
      "create": ["x = 1;", {"library": 1, "action": 101, "function": "action_move",
                            "args": ["000100000", "4"], "arg_kinds": [1, 0]}],
      "draw": {"kind": "variable", "args": ["y", "2"], "relative": true}}})");
  t.Write("rooms/room_main.json",
          R"({"instances": [{"object": "obj_a", "x": 3, "y": 4, "creation_code": "hp = 2;"}]})");
  CProject p;
  std::string error;
  ASSERT_TRUE(t.Read(p, error)) << error;
  // Names a folder cannot hold, and an event the text form has no key for.
  p.resources->sprites.SetName(0, "spr a");
  p.resources->scripts.SetName(1, "1st");
  p.resources->scripts.Delete(0);  // an empty slot keeps its number
  p.resources->objects.SetName(0, "");
  p.resources->rooms.SetName(0, "spr_a");
  CEvent* odd = nullptr;
  {
    CObject* o = p.resources->objects.Get(0);
    o->Events(8).push_back(CEventEntry{5, std::make_unique<CEvent>()});
    odd = o->Events(8).back().event.get();
    odd->AddCodeAction("draw_self();");
  }
  // A game's own support library block, which no text says.
  p.support_library_name = "Support Lib.dll";
  p.support_library = {0x4D, 0x5A, 0, 1, 2, 0xFF};
  const fs::path out = RoundTrip(p, "kept");
  EXPECT_TRUE(fs::exists(out / kSupportLibraryRecordFile));
  Json game;
  ASSERT_TRUE(LoadJsonFile(out / "game.json", "game.json", game, error)) << error;
  EXPECT_EQ(game["stored_names"].dump(),
            R"({"sprites":{"spr_a":"spr a"},"scripts":{"_1st":"1st"},"objects":{"object":""},)"
            R"("rooms":{"spr_a_2":"spr_a"}})");
  EXPECT_EQ(game["resource_order"]["scripts"].dump(), R"([null,"_1st"])");
  EXPECT_TRUE(fs::exists(out / "objects/object.record"));
  EXPECT_TRUE(fs::exists(out / "scripts/_1st.zvs"));
  EXPECT_FALSE(fs::exists(out / "sprites/spr_a.record"));
}

}  // namespace
}  // namespace zorvex
