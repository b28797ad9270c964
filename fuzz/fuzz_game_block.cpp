// The section readers on arbitrary decoded game-block bytes. The input is what follows the
// block's reserved word, game id and identifier: the sections themselves. The target wraps it
// as a game file has it (filler words, the seed, the scrambled rest, compressed, behind a header
// with default settings) and hands that to the loader, so that inputs get past the checksum of
// the compressed block and the descrambling, which fuzz_load's inputs almost never do.
//
// Every input must end in success or in one of the load messages (after the messages a reader
// may show on its way), never in a crash, a leak or another exception. A game that loads must
// write back to sections that read again and write the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/Game_Load.h"
#include "platform/Platform_Window.h"
#include "resources/Action_Class.h"
#include "runner/Option_Main.h"
#include "runner/Runner_Information.h"
#include "runner/Support_Stream.h"

namespace {

using namespace zorvex;

// A seed and filler counts as a builder might choose them.
constexpr int32_t kSeed = 1234567;
constexpr int32_t kPadBefore = 3;
constexpr int32_t kPadAfter = 5;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<uint8_t> GameData(const uint8_t* sections, size_t size) {
  CStream block;
  block.WriteInt(kPadBefore);
  block.WriteInt(kPadAfter);
  for (int32_t i = 0; i < kPadBefore; ++i)
    block.WriteInt(0x5A5A0000 + i);
  block.WriteInt(kSeed);
  for (int32_t i = 0; i < kPadAfter; ++i)
    block.WriteInt(0x3C3C0000 + i);
  const int64_t scrambled_from = static_cast<int64_t>(block.Position()) + 1;
  block.WriteInt(0);   // reserved
  block.WriteInt(77);  // game id
  const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  block.WriteBytes(guid, sizeof guid);
  block.WriteBytes(sections, size);
  Check(ScrambleBlock(block, kSeed, scrambled_from, 0));

  CStream out;
  out.WriteInt(kGameMagic);
  out.WriteInt(kGameVersion);
  out.WriteBool(false);
  WriteSettings(out, CSettings{});
  out.WriteString("D3DX8.dll");
  out.WriteCompressedBlock(nullptr, 0);
  out.WriteCompressedBlock(block);
  return std::move(out.Bytes());
}

bool IsLoadMessage(const std::string& m) {
  static const char* const kMessages[] = {
      "Error: Error in resource data.",
      "Failed to load the game data. File seems corrupted.",
  };
  for (const char* k : kMessages)
    if (m == k) return true;
  return false;
}

// Messages a reader shows on its way: unknown action functions (loading goes on) and the
// extension reader's own before the common one.
bool IsReaderMessage(const std::string& m) {
  return m.starts_with(kMissingActionFunctionMessage) || m == CExtensionPackages::kLoadErrorMessage;
}

// Every section of a loaded game, written as the builder writes them.
std::vector<uint8_t> WriteSections(const CResources& resources, const CGameInformation& info) {
  CStream out;
  for (const SectionFormat& f : kSectionFormats) {
    if (f.id == SectionId::kGameInformation)
      WriteGameInformation(out, info);
    else
      resources.WriteSection(f.id, out);
  }
  return std::move(out.Bytes());
}

void CheckRoundTrip(const CGame& game, const DisplayInfo& screen) {
  const std::vector<uint8_t> written = WriteSections(game.resources, game.information);
  CStream in(written);
  CResources resources;
  CGameInformation info;
  for (const SectionFormat& f : kSectionFormats) {
    if (f.id == SectionId::kGameInformation)
      Check(ReadGameInformation(in, info, screen.width, screen.height));
    else
      Check(resources.ReadSection(f.id, in));
  }
  Check(in.AtEnd());
  Check(WriteSections(resources, info) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const DisplayInfo screen = DesktopDisplay();
  CGame game;
  auto dialogs = std::make_unique<CScriptedDialogService>();
  CScriptedDialogService* shown = dialogs.get();
  game.dialogs = std::move(dialogs);
  game.options.headless = true;
  // Extension packages unpack into it; it goes with the game.
  game.temp.Create();
  CStream file(GameData(data, size));
  bool ok = false;
  try {
    ok = ReadGameHeader(game, file);
  } catch (const StreamReadError&) {
    // The one failure that is thrown; the loader turns it into this message.
    game.dialogs->ShowMessage(kApplicationTitle,
                              "Failed to load the game data. File seems corrupted.");
  }
  const auto& messages = shown->shown;
  // ZORVEX_FUZZ_VERBOSE=1 tells how the load ended (to check seeds).
  static const bool verbose = std::getenv("ZORVEX_FUZZ_VERBOSE") != nullptr;
  if (verbose)
    std::fprintf(stderr, "%s\n",
                 ok                 ? "loaded"
                 : messages.empty() ? "no message"
                                    : messages.back().text.c_str());
  for (size_t i = 0; i + (ok ? 0 : 1) < messages.size(); ++i)
    Check(IsReaderMessage(messages[i].text));
  if (!ok) {
    Check(!messages.empty() && IsLoadMessage(messages.back().text));
    return 0;
  }
  CheckRoundTrip(game, screen);
  return 0;
}
