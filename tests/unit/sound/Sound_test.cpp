/*
 * Tests the sound table: a write and read of its section keeps every field, and a changed section
 * or record version makes the read fail. It also checks that sound data moves into a temporary
 * file under a name not yet taken, that file types able to leave the temporary directory give no
 * suffix, and that adding or replacing a sound from a file finds the file regardless of case and
 * leaves the table unchanged on failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../resources/Resource_Test_Util.h"
#include "sound/Sound_File.h"

namespace zorvex {
namespace {

// Every field differs from its default, so the equality after the round trip checks each one.
CSound Sample() {
  CSound s;
  s.kind = CSound::kMultimedia;
  s.file_type = ".mid";
  s.file_name = "theme.mid";
  s.has_data = true;
  s.data = {'M', 'T', 'h', 'd', 0, 1, 2};
  s.effects = 64 | 2;
  s.volume = 0.25;
  s.pan = -0.5;
  s.preload = false;
  return s;
}

TEST(SoundRecord, RoundTripAndVersions) {
  CSoundTable t;
  t.Append(std::make_unique<CSound>(Sample()), "snd_theme");
  // A null sound keeps its slot, so after reading back slot 1 is absent while slot 2 keeps its
  // index.
  t.Append(nullptr, "");
  auto nodata = std::make_unique<CSound>();
  nodata->kind = 0;
  t.Append(std::move(nodata), "snd_silent");
  CStream s;
  t.WriteSection(s);
  s.Seek(0);
  CSoundTable back;
  ASSERT_TRUE(back.ReadSection(s));
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(*back.Get(0), Sample());
  EXPECT_FALSE(back.Exists(1));
  EXPECT_EQ(back.Get(2)->kind, 0);
  EXPECT_FALSE(back.Get(2)->has_data);
  EXPECT_EQ(back.Name(2), "snd_silent");

  CStream list(s.Bytes());
  // The section's first integer is replaced with 401, and ReadSection must reject it.
  list.WriteInt(401);
  list.Seek(0);
  EXPECT_FALSE(back.ReadSection(list));
  CStream record(s.Bytes());
  // The offset skips four integers and the nine bytes of "snd_theme" to reach the first record's
  // version.
  record.Seek(4 + 4 + 4 + 4 + 9);  // the first record's version
  EXPECT_EQ(record.ReadInt(), 600);
  record.Seek(record.Position() - 4);
  record.WriteInt(601);
  record.Seek(0);
  EXPECT_FALSE(back.ReadSection(record));
}

TEST(SoundFiles, DataGoesToAFreshTemporaryFileAndIsDropped) {
  testing::TempDir dir;
  CSoundTable t;
  t.temp_directory = dir.Path();
  t.Append(std::make_unique<CSound>(Sample()), "snd");
  // a0.mid already exists, so the data must go to the next free name, a1.mid.
  std::ofstream(dir.File("a0.mid")) << "taken";
  ASSERT_TRUE(WriteSoundTempFile(t, 0));
  const CSound& s = *t.Get(0);
  EXPECT_EQ(s.temp_file, dir.File("a1.mid"));
  EXPECT_FALSE(s.has_data);
  EXPECT_TRUE(s.data.empty());
  std::vector<uint8_t> written;
  std::ifstream in(s.temp_file, std::ios::binary);
  written.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(written, Sample().data);
  // After a write, has_data is false, so a second write has nothing to do; index 5 names no sound.
  EXPECT_FALSE(WriteSoundTempFile(t, 0));  // nothing left to write
  EXPECT_FALSE(WriteSoundTempFile(t, 5));
}

TEST(SoundFiles, FileTypesThatLeadOutOfTheTemporaryDirectoryAreNotUsed) {
  CSound s;
  s.file_type = ".wav";
  EXPECT_EQ(SoundTempFileSuffix(s), ".wav");
  for (const char* bad : {"/../../x", "\\..\\x", "..", "a/b"}) {
    s.file_type = bad;
    EXPECT_EQ(SoundTempFileSuffix(s), "") << bad;
  }
}

TEST(SoundFiles, AddAndReplaceFromFiles) {
  testing::TempDir dir;
  // The file on disk is "Boom.WAV", and the lookup by "boom.wav" must find it; the stored file
  // type and name keep the case found on disk.
  std::ofstream(dir.File("Boom.WAV"), std::ios::binary) << "RIFF";
  CSoundTable t;
  EXPECT_EQ(AddSoundFromFile(t, dir.File("missing.wav"), 0, true), -1);
  EXPECT_EQ(t.Count(), 0);
  ASSERT_EQ(AddSoundFromFile(t, dir.File("boom.wav"), 2, false),
            0);  // found without regard to case
  const CSound& s = *t.Get(0);
  EXPECT_EQ(t.Name(0), "__newsound0");
  EXPECT_EQ(s.file_type, ".WAV");
  EXPECT_EQ(s.file_name, "Boom.WAV");
  EXPECT_EQ(s.kind, 2);
  EXPECT_FALSE(s.preload);
  EXPECT_EQ(s.data, (std::vector<uint8_t>{'R', 'I', 'F', 'F'}));
  EXPECT_FALSE(ReplaceSoundFromFile(t, 0, dir.File("missing.wav"), 1, true));
  EXPECT_EQ(t.Get(0)->kind, 2);  // a failed replacement changes nothing
  EXPECT_FALSE(ReplaceSoundFromFile(t, 3, dir.File("Boom.WAV"), 1, true));
}

}  // namespace
}  // namespace zorvex
