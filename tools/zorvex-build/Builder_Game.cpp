/*
 * Builds the game file in memory and then writes it in one step. The file holds a plain header
 * with the settings and the compressed support library, then a compressed game block with the game
 * id, the guid and each section writer's output, scrambled. ChooseScramble takes the seed and the
 * padding counts from the game id alone, so rebuilding a project gives the same layout.
 * WriteGameBlock puts the padding and the seed ahead of the scrambled part, and BuildGameFile
 * places all the data at kGameDataOffset.
 */
#include "zorvex-build/Builder_Game.h"

#include "platform/Platform_File.h"
#include "runner/Option_Main.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_Project.h"

namespace zorvex {

namespace {
uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}
}  // namespace

ScrambleChoice ChooseScramble(const CProject& project) {
  uint32_t h = Mix(static_cast<uint32_t>(project.game_id) + 0x9E3779B9u);
  ScrambleChoice c;
  // h % 2000000 runs from 0 to 1999999, so the seed runs from 1 to 2000000; a remainder of 0 gives
  // seed 1.
  c.seed = static_cast<int32_t>(h % 2000000u) + 1;  // always a seed the runner accepts
  // Each pad count is 0 to 11 ints, taken from further mixes of the same hash.
  c.pad_before = static_cast<int32_t>(Mix(h) % 12u);
  c.pad_after = static_cast<int32_t>(Mix(h + 1) % 12u);
  return c;
}

bool WriteGameBlock(const CProject& project, const ScrambleChoice& scramble,
                    std::span<const SectionWriterEntry> writers, CStream& block,
                    std::string& error) {
  // The filler is a chain of Mix calls starting from the seed, so the same seed always writes the
  // same filler ints.
  uint32_t filler = Mix(static_cast<uint32_t>(scramble.seed));
  block.WriteInt(scramble.pad_before);
  block.WriteInt(scramble.pad_after);
  for (int32_t i = 0; i < scramble.pad_before; ++i)
    block.WriteInt(static_cast<int32_t>(filler = Mix(filler)));
  block.WriteInt(scramble.seed);
  for (int32_t i = 0; i < scramble.pad_after; ++i)
    block.WriteInt(static_cast<int32_t>(filler = Mix(filler)));
  // The scrambled range starts after the counts, the filler and the seed, so these stay plain; the
  // offset passed is one past the reserved int's position.
  const int64_t scrambled_from = static_cast<int64_t>(block.Position()) + 1;
  block.WriteInt(0);  // reserved
  block.WriteInt(project.game_id);
  block.WriteBytes(project.guid.data(), project.guid.size());
  for (const SectionWriterEntry& w : writers)
    if (!w.write(project, block, error)) return false;
  if (scrambled_from < static_cast<int64_t>(block.Size()) &&
      !ScrambleBlock(block, scramble.seed, scrambled_from, 0)) {
    error = "the seed " + std::to_string(scramble.seed) + " cannot scramble a game block";
    return false;
  }
  return true;
}

bool WriteGameData(const CProject& project, const ScrambleChoice& scramble,
                   std::span<const SectionWriterEntry> writers, CStream& out, std::string& error) {
  out.WriteInt(kGameMagic);
  out.WriteInt(kGameVersion);
  out.WriteBool(project.debug_mode);
  WriteSettings(out, project.settings);
  out.WriteString(project.support_library_name);
  out.WriteCompressedBlock(project.support_library.data(), project.support_library.size());
  CStream block;
  if (!WriteGameBlock(project, scramble, writers, block, error)) return false;
  out.WriteCompressedBlock(block);
  return true;
}

bool BuildGameFile(const CProject& project, std::vector<uint8_t>& file, std::string& error) {
  // The stream begins as kGameDataOffset zero bytes and writing starts there, so every byte before
  // the offset stays zero.
  CStream out(std::vector<uint8_t>(kGameDataOffset, 0));
  out.Seek(kGameDataOffset);
  if (!WriteGameData(project, ChooseScramble(project), SectionWriters(), out, error)) return false;
  file = std::move(out.Bytes());
  return true;
}

bool WriteGameFile(const CProject& project, const std::filesystem::path& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!BuildGameFile(project, bytes, error)) return false;
  // A failed build never leaves half a game where the last good one was.
  if (!WriteFileAtomically(path.string(), bytes)) {
    error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace zorvex
