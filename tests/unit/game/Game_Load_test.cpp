/*
 * Builds game files from a CProject with the builder functions and reads them back through
 * ReadGameFile or LoadAndRunGame, checking the loaded fields, the progress reports and the dialog
 * messages shown. Loader bundles a headless CGame, a scripted dialog service and a recorder of
 * every progress callback, and installs CompletedTable. In that table, section readers the game's
 * own table lacks are replaced by ones that accept the empty sections the builder writes, and the
 * room order goes to a recorder in g_room_order. FileOf puts the game data after kGameDataOffset
 * zero bytes, so the corruption cases can change bytes at offsets counted from there. The last
 * tests cover the preparation that follows loading: progress values, window set-up, the
 * colour-depth question and where the support library is written.
 */
#include "game/Game_Load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/Game.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_Game.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {
namespace {

// Readers for the sections whose resource kinds are read elsewhere: they take the empty forms
// the builder writes, so the walk can be followed to its end.
template <SectionId kId>
bool ReadEmptySection(CGame&, CStream& s) {
  // The version is read first, then a count that must be 0; when the version differs, && stops and
  // the count is left unread.
  return s.ReadInt() == SectionVersion(kId) && s.ReadInt() == 0;
}
bool ReadEmptyRooms(CGame&, CStream& s) {
  if (s.ReadInt() != SectionVersion(SectionId::kRooms) || s.ReadInt() != 0) return false;
  // The rooms section writes two more words after its zero count; reading them leaves the stream
  // at the next section.
  s.ReadInt();
  s.ReadInt();
  return true;
}
// Global, so it keeps the last order read across tests; it is cleared only once a count of at
// least 1 has been read.
std::vector<int32_t> g_room_order;  // what the test room-order reader saw
bool ReadTestRoomOrder(CGame&, CStream& s) {
  if (s.ReadInt() != SectionVersion(SectionId::kRoomOrder)) return false;
  int32_t n = s.ReadInt();
  // A count of 0 or below refuses the section, which ends the walk with an error (see the empty
  // room order below).
  if (n < 1) return false;
  g_room_order.clear();
  for (int32_t i = 0; i < n; ++i)
    g_room_order.push_back(s.ReadInt());
  return true;
}

// The game's own table, with the missing readers filled in by the ones above and the room order
// read by the recorder (the demo project names rooms it does not have).
std::vector<SectionEntry> CompletedTable() {
  // A copy, so the game's own table stays as it is for the test that uses it directly.
  std::vector<SectionEntry> t(SectionTable().begin(), SectionTable().end());
  // Indexed by section position. A null entry gives no reader, so that slot keeps whatever the
  // game's table holds.
  SectionReader fill[kSectionCount] = {
      ReadEmptySection<SectionId::kExtensionPackages>,
      ReadEmptySection<SectionId::kSounds>,
      ReadEmptySection<SectionId::kSprites>,
      ReadEmptySection<SectionId::kBackgrounds>,
      ReadEmptySection<SectionId::kPaths>,
      ReadEmptySection<SectionId::kScripts>,
      ReadEmptySection<SectionId::kFonts>,
      ReadEmptySection<SectionId::kTimeLines>,
      ReadEmptySection<SectionId::kObjects>,
      ReadEmptyRooms,
      ReadEmptySection<SectionId::kIncludedFiles>,
      nullptr,
      ReadEmptySection<SectionId::kLibraryInitCode>,
      ReadTestRoomOrder,
  };
  // Only slots without a reader are filled; every reader the game supplies is kept.
  for (int i = 0; i < kSectionCount; ++i)
    if (t[static_cast<size_t>(i)].reader == nullptr) t[static_cast<size_t>(i)].reader = fill[i];
  // The room order is replaced even though the game has its own reader, because the demo's order
  // names rooms 2 and 0 that the empty rooms section never holds.
  t[static_cast<size_t>(SectionId::kRoomOrder)].reader = ReadTestRoomOrder;
  return t;
}

CProject DemoProject() {
  CProject p;
  p.game_id = 4711;
  for (int i = 0; i < 16; ++i)
    p.guid[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 17);
  p.debug_mode = true;
  p.settings.scaling = 200;
  p.settings.constant_names = {"A"};
  p.settings.constant_values = {"1"};
  p.information.caption = "About";
  p.information.text = "{\\rtf1 x}";
  p.room_order = {2, 0};
  return p;
}

struct Loader {
  CGame game;
  CScriptedDialogService* dialogs;
  std::vector<std::pair<int32_t, std::string>> progress;
  // Initialised before the constructor body runs, so the body can copy it into game.sections.
  std::vector<SectionEntry> table = CompletedTable();

  Loader() {
    auto d = std::make_unique<CScriptedDialogService>();
    // The raw pointer is taken before the dialog service moves into game; game keeps owning it for
    // as long as the Loader lives.
    dialogs = d.get();
    game.dialogs = std::move(d);
    game.options.headless = true;
    game.sections = table;
    game.on_load_progress = [this](int32_t p, const std::string& t) { progress.push_back({p, t}); };
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const auto& s : dialogs->shown)
      m.push_back(s.text);
    return m;
  }
};

std::vector<uint8_t> FileOf(const CProject& p, ScrambleChoice choice,
                            std::span<const SectionWriterEntry> writers = SectionWriters()) {
  // The stream starts with kGameDataOffset zero bytes and writing begins there, so the game data
  // sits at that offset as the reader expects.
  CStream out(std::vector<uint8_t>(kGameDataOffset, 0));
  out.Seek(kGameDataOffset);
  std::string error;
  // On failure the test is marked, but the bytes written so far are still returned.
  EXPECT_TRUE(WriteGameData(p, choice, writers, out, error)) << error;
  return out.Bytes();
}

TEST(GameLoad, BuiltGameWalksEverySectionWithItsProgress) {
  Loader l;
  CProject p = DemoProject();
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(BuildGameFile(p, file, error)) << error;
  ASSERT_TRUE(ReadGameFile(l.game, file));
  EXPECT_TRUE(l.dialogs->shown.empty());
  const std::vector<std::pair<int32_t, std::string>> want = {
      {0, "Loading"},
      {1, "Reading data"},
      {0, "Loading extension packages"},
      {5, "Loading sounds"},
      {10, "Loading sprites"},
      {23, "Loading backgrounds"},
      {30, "Loading paths"},
      {32, "Loading scripts"},
      {34, "Loading fonts"},
      {36, "Loading time lines"},
      {38, "Loading objects"},
      {40, "Loading rooms"},
      {43, "Loading included files"},
      {45, "Loading help"},
      {47, "Loading library init code"},
      {49, "Loading room order"},
  };
  // Each section reports its own value and label before it is read, so this list also shows that
  // every section was reached in order.
  EXPECT_EQ(l.progress, want);
  EXPECT_EQ(l.game.game_id, 4711);
  EXPECT_EQ(l.game.game_guid[1], 17);
  EXPECT_EQ(l.game.game_guid[15], 255);
  EXPECT_TRUE(l.game.debug_mode);
  EXPECT_EQ(l.game.settings.scaling, 200);
  EXPECT_EQ(l.game.settings.constant_names, p.settings.constant_names);
  EXPECT_EQ(l.game.information.caption, "About");
  EXPECT_EQ(l.game.information.text, "{\\rtf1 x}");
  EXPECT_EQ(g_room_order, (std::vector<int32_t>{2, 0}));
  // Debug mode shows the step label; the settings reached the error path.
  EXPECT_TRUE(l.game.load_form.label_visible);
  EXPECT_EQ(l.game.load_form.label, "Loading room order");
  EXPECT_EQ(l.game.load_form.full_bar.width, 139);
  EXPECT_TRUE(l.game.errors.settings.show_errors);
  // The support library's work is the runner's own: "loading" it succeeded.
  EXPECT_TRUE(l.game.graphics.support_library_started);
}

TEST(GameLoad, TheGamesOwnTableRefusesARoomOrderThatNamesNoRoom) {
  Loader l;
  l.game.sections = SectionTable();
  // With the game's own room-order reader, the order {2, 0} names rooms that are not there. The
  // last progress shows that the walk got as far as the room order.
  ASSERT_FALSE(ReadGameFile(l.game, FileOf(DemoProject(), {77, 1, 1})));
  EXPECT_EQ(l.Messages(), std::vector<std::string>{"Error: Error in resource data."});
  EXPECT_EQ(l.progress.back(), (std::pair<int32_t, std::string>{49, "Loading room order"}));
}

TEST(GameLoad, SeedAndPadsAreFoundAndTheByteAfterThemIsNotScrambled) {
  CProject p = DemoProject();
  for (ScrambleChoice c :
       {ScrambleChoice{0, 0, 0}, ScrambleChoice{-64249, 3, 2}, ScrambleChoice{2000000, 11, 0}}) {
    CStream block;
    std::string error;
    ASSERT_TRUE(WriteGameBlock(p, c, SectionWriters(), block, error));
    // With 3 pad words before, the seed is at 8 + 12 = 20; with 2 after, the reserved word starts
    // at 20 + 4 + 8 = 32.
    const size_t seed_at = 8 + 4 * static_cast<size_t>(c.pad_before);
    const size_t after = seed_at + 4 + 4 * static_cast<size_t>(c.pad_after);
    block.Seek(seed_at);
    EXPECT_EQ(block.ReadInt(), c.seed);
    // The reserved word is 0; its first byte is stored as it is, the rest is scrambled.
    EXPECT_EQ(block.Bytes()[after], 0);
    Substitution t;
    ASSERT_TRUE(BuildSubstitution(c.seed, t));
    // The position is cast to uint8_t, so the substitution index wraps every 256 bytes.
    EXPECT_EQ(block.Bytes()[after + 1], t.forward[static_cast<uint8_t>(after + 1)]);

    Loader l;
    // Whatever the seed and pads, the whole file must read back.
    ASSERT_TRUE(ReadGameFile(l.game, FileOf(p, c))) << c.seed;
    EXPECT_EQ(l.game.game_id, 4711);
  }
}

struct Corruption {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> change;
  const char* message;
  // Set when ReadGameFile throws StreamReadError instead of returning false.
  bool thrown;  // caught by the trap around reading the file
};

// Writes v as four bytes, low byte first, over bytes already in the file.
void PutInt(std::vector<uint8_t>& f, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    f[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(GameLoad, EveryFailureEndsWithItsMessage) {
  const size_t h = kGameDataOffset;
  // h is the magic word, h + 4 the version, and h + 12 the first word of the settings, after the
  // magic, the version and the flag word.
  const std::vector<Corruption> cases = {
      {"short", [](std::vector<uint8_t>& f) { f.resize(kGameDataOffset - 1); },
       "Error: Not a valid game file.", false},
      {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, "Error: Not a valid game file.", false},
      {"magic", [&](std::vector<uint8_t>& f) { PutInt(f, h, 1234320); },
       "Error: Not a valid game file.", false},
      {"version", [&](std::vector<uint8_t>& f) { PutInt(f, h + 4, 701); },
       "Error: Wrong version number.", false},
      {"settings", [&](std::vector<uint8_t>& f) { PutInt(f, h + 12, 703); },
       "Error: Error in resource data.", false},
      {"nothing after the offset", [](std::vector<uint8_t>& f) { f.resize(kGameDataOffset); },
       "Failed to load the game data. File seems corrupted.", true},
      {"truncated", [](std::vector<uint8_t>& f) { f.resize(f.size() - 10); },
       "Failed to load the game data. File seems corrupted.", true},
      {"corrupt game block", [](std::vector<uint8_t>& f) { f[f.size() - 30] ^= 0xFF; },
       "Failed to load the game data. File seems corrupted.", true},
  };
  for (const Corruption& c : cases) {
    std::vector<uint8_t> file = FileOf(DemoProject(), {5, 0, 0});
    c.change(file);
    Loader l;
    bool ok = true;
    // Thrown cases are checked twice: the exception straight from ReadGameFile, then the same
    // bytes run from a file through LoadAndRunGame, which must show the message and return false.
    if (c.thrown) {
      EXPECT_THROW(ReadGameFile(l.game, file), StreamReadError) << c.what;
      // LoadAndRunGame turns it into its message.
      std::string path = testing::TempDir() + "/corrupt.exe";
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()),
                 static_cast<std::streamsize>(file.size()));
      l.game.options.game_path = path;
      ok = LoadAndRunGame(l.game);
    } else {
      ok = ReadGameFile(l.game, file);
    }
    EXPECT_FALSE(ok) << c.what;
    EXPECT_EQ(l.Messages(), std::vector<std::string>{c.message}) << c.what;
  }
}

TEST(GameLoad, CorruptSupportLibraryBlockFailsTheLoad) {
  // The support library block follows the settings and its name; break its zlib header.
  CProject p = DemoProject();
  CStream header;
  WriteSettings(header, p.settings);
  std::vector<uint8_t> file = FileOf(p, {5, 0, 0});
  // The library name follows the magic, version and flag words (12 bytes) and the settings,
  // measured by writing them to a separate stream.
  const size_t name_at = kGameDataOffset + 12 + header.Size();
  // Skips the name's 4-byte length and its 9 characters.
  const size_t block_at = name_at + 4 + std::string("D3DX8.dll").size();
  // The block's first word comes before its zlib header; the assertion makes sure the offsets
  // above land on it.
  ASSERT_EQ(file[block_at + 4], 0x78);  // zlib header
  file[block_at + 4] = 0x00;
  Loader l;
  EXPECT_THROW(ReadGameFile(l.game, file), StreamReadError);
}

TEST(GameLoad, UnreadableFileAndInvalidSeed) {
  Loader l;
  l.game.options.game_path = "/nonexistent/game.exe";
  EXPECT_FALSE(LoadAndRunGame(l.game));
  EXPECT_EQ(l.Messages(), std::vector<std::string>{"Error: Cannot read the game file."});

  Loader m;
  // -64250 + 250 = -64000 is still accepted as a seed.
  std::vector<uint8_t> file = FileOf(DemoProject(), {-64250 + 250, 0, 0});  // still valid
  EXPECT_TRUE(ReadGameFile(m.game, file));
  // A seed no game uses cannot be descrambled: corrupt data.
  CProject p = DemoProject();
  CStream block;
  std::string error;
  ASSERT_TRUE(WriteGameBlock(p, {5, 0, 0}, SectionWriters(), block, error));
  // With no pad words before it, the seed is the word at offset 8; it is overwritten with -64250.
  block.Seek(8);
  block.WriteInt(-64250);
  // The file is put together by hand: magic, version, a false flag, settings, library name, an
  // empty library block, then the altered game block.
  CStream out(std::vector<uint8_t>(kGameDataOffset, 0));
  out.Seek(kGameDataOffset);
  out.WriteInt(kGameMagic);
  out.WriteInt(kGameVersion);
  out.WriteBool(false);
  WriteSettings(out, p.settings);
  out.WriteString("D3DX8.dll");
  out.WriteCompressedBlock(nullptr, 0);
  out.WriteCompressedBlock(block);
  Loader n;
  EXPECT_THROW(ReadGameFile(n.game, out.Bytes()), StreamReadError);
}

TEST(GameLoad, ASectionWithAnotherVersionStopsTheWalk) {
  Loader l;
  CProject p = DemoProject();
  std::vector<SectionWriterEntry> writers(SectionWriters().begin(), SectionWriters().end());
  writers[static_cast<size_t>(SectionId::kGameInformation)].write = [](const CProject& project,
                                                                       CStream& out, std::string&) {
    CStream s;
    WriteGameInformation(s, project.information);
    s.Seek(0);
    // Overwrites the section's leading version word with 601, so the reader sees another version.
    s.WriteInt(601);
    out.WriteBytes(s.Data(), s.Size());
    return true;
  };
  EXPECT_FALSE(ReadGameFile(l.game, FileOf(p, {9, 1, 0}, writers)));
  EXPECT_EQ(l.Messages(), std::vector<std::string>{"Error: Error in resource data."});
  // The game information section reports as "Loading help", and the walk stops there.
  EXPECT_EQ(l.progress.back().second, "Loading help");

  // A room order of no rooms fails the same way.
  Loader m;
  p.room_order.clear();
  // The test room-order reader refuses a count below 1.
  EXPECT_FALSE(ReadGameFile(m.game, FileOf(p, {9, 1, 0})));
  EXPECT_EQ(m.Messages(), std::vector<std::string>{"Error: Error in resource data."});
}

TEST(GameLoad, PreparationShowsItsStepsAndSetsUpTheWindow) {
  Loader l;
  l.game.settings.no_window_border = false;
  l.game.settings.allow_resize = true;
  l.game.settings.stay_on_top = true;
  l.game.settings.window_color = 0x0000FF;
  SetUpLoadForm(l.game, false);
  // Cleared so only the progress of PrepareGame is checked.
  l.progress.clear();
  ASSERT_TRUE(PrepareGame(l.game));
  std::vector<int32_t> values;
  for (const auto& p : l.progress)
    values.push_back(p.first);
  EXPECT_EQ(values, (std::vector<int32_t>{50, 54, 56, 58, 70, 72, 80, 90, 100}));
  EXPECT_EQ(l.progress[1].second, "Preparing extension pacakges");
  EXPECT_EQ(l.progress.back().second, "Ready");
  EXPECT_FALSE(l.game.load_form.visible);
  EXPECT_EQ(l.game.window.Border(), BorderKind::kSizeable);
  EXPECT_TRUE(l.game.window.StayOnTop());
  EXPECT_EQ(l.game.window.Color(), 0x0000FF);
}

TEST(GameLoad, DesktopDepthQuestion) {
  Loader l;
  // Answers are used in order: the first question gets No, the second Yes.
  l.dialogs->answers = {false, true};
  EXPECT_TRUE(PrepareDisplayMode(l.game, 32));
  // 16 and 32 bits are accepted without asking.
  EXPECT_TRUE(PrepareDisplayMode(l.game, 16));
  EXPECT_TRUE(l.dialogs->shown.empty());
  EXPECT_FALSE(PrepareDisplayMode(l.game, 24));  // answered No
  EXPECT_TRUE(PrepareDisplayMode(l.game, 24));   // answered Yes
  ASSERT_EQ(l.dialogs->shown.size(), 2u);
  EXPECT_EQ(l.dialogs->shown[0].kind, CScriptedDialogService::Shown::kQuestion);
  EXPECT_EQ(l.dialogs->shown[0].text,
            "This application requires 16-bit or 32-bit color mode. Should I switch to a valid "
            "color mode?");
  // A depth asked for by the settings means no question.
  l.game.settings.change_display_mode = true;
  l.game.settings.color_depth = 1;
  l.game.settings.resolution = 2;
  // With change_display_mode set, preparation switches the display itself instead of asking, so
  // the shown count stays at 2 and a display mode is now set.
  EXPECT_TRUE(PrepareDisplayMode(l.game, 24));
  EXPECT_EQ(l.dialogs->shown.size(), 2u);
  EXPECT_TRUE(l.game.window.HasDisplayMode());
}

TEST(GameLoad, SupportLibraryIsWrittenOnlyInsideTheTemporaryDirectory) {
  Loader l;
  // Gives the game a temporary directory under the test's own, so the library file is written
  // where the test can check it.
  ASSERT_TRUE(l.game.temp.CreateUnder({testing::TempDir()}));
  CProject p = DemoProject();
  std::vector<uint8_t> file = FileOf(p, {5, 0, 0});
  ASSERT_TRUE(ReadGameFile(l.game, file));
  EXPECT_TRUE(std::filesystem::exists(l.game.temp.Path() + "/D3DX8.dll"));
}

}  // namespace
}  // namespace zorvex
