#include "sound/Sound_System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../resources/Resource_Test_Util.h"
#include "Sound_Test_Util.h"
#include "sound/Sound_Game.h"
#include "sound/Sound_Wave.h"

namespace zorvex {
namespace {

std::vector<uint8_t> WaveBytes(int64_t frames) {
  auto tone = testing_sound::Tone(440, frames, 0.5);
  std::vector<uint8_t> file(44);
  MakeWaveHeader(file.data(), kMixRate, 1, frames);
  const auto* bytes = reinterpret_cast<const uint8_t*>(tone->samples.data());
  file.insert(file.end(), bytes, bytes + 2 * frames);
  return file;
}

// A sound of the game's with its file image.
std::unique_ptr<CSound> SoundWithData(int32_t kind, const char* file_type,
                                      std::vector<uint8_t> data) {
  auto snd = std::make_unique<CSound>();
  snd->kind = kind;
  snd->file_type = file_type;
  snd->has_data = true;
  snd->data = std::move(data);
  return snd;
}

TEST(SoundSystem, PlayingAsSeenByTheGameBeforeAndAfterTheMixerTakesCommands) {
  CSoundSystem s;
  s.Start(CSoundOutput{});
  const int32_t a = s.FromMemory(WaveBytes(1000), 1);
  const int32_t b = s.FromMemory(WaveBytes(1000), 1);
  const int32_t n = s.FromMemory(WaveBytes(1000), 0);
  EXPECT_EQ(s.FromMemory({'I', 'D', '3', 0}, 0), -1);  // not a segment: only the player could
  EXPECT_EQ(s.FromMemory(WaveBytes(10), 3), -1);
  ASSERT_EQ(std::vector<int32_t>({a, b, n}), std::vector<int32_t>({0, 1, 2}));
  s.Play(a, false);
  EXPECT_TRUE(s.IsPlaying(a));  // still in the ring
  s.Play(b, false);
  EXPECT_FALSE(s.IsPlaying(a));  // replaced before the mixer even heard of it
  s.Play(n, false);
  s.StopSample(n);
  EXPECT_FALSE(s.IsPlaying(n));
  s.Pull(999);
  EXPECT_TRUE(s.IsPlaying(b));
  EXPECT_FALSE(s.IsPlaying(a));
  s.Pull(1);
  EXPECT_FALSE(s.IsPlaying(b));  // ended
  s.Play(n, true);
  s.Pull(5000);
  EXPECT_TRUE(s.IsPlaying(n));
  s.StopAll();
  EXPECT_FALSE(s.IsPlaying(n));
  s.Free(n);
  EXPECT_EQ(s.Kind(n), -1);
  EXPECT_EQ(s.FromMemory(WaveBytes(10), 2), n);  // a free slot is used first
}

TEST(SoundSystem, GameTimeFramesAndFallBackOfWhatTheMixerCannotLoad) {
  CSoundSystem s;
  s.Start(CSoundOutput{});
  // 44100 / 30 = 1470 a step; at speed 11 each step adds 4009 1/11, kept exact.
  s.Step(30);
  EXPECT_EQ(s.PulledFrames(), 1470);
  for (int i = 0; i < 11; ++i)
    s.Step(11);
  EXPECT_EQ(s.PulledFrames(), 1470 + 44100);
  s.Step(7);
  s.Step(11);
  EXPECT_EQ(s.PulledFrames(), 1470 + 44100 + 6300 + 4009);

  testing::TempDir dir;
  CSoundTable sounds;
  sounds.temp_directory = dir.Path();
  auto truncated = SoundWithData(CSound::kNormal, ".wav", WaveBytes(1000));
  truncated->data.resize(500);  // the data chunk ends early
  sounds.Append(std::move(truncated), "snd_cut");
  auto fine = std::make_unique<CSound>();
  fine->kind = CSound::k3D;
  fine->has_data = true;
  fine->data = WaveBytes(100);
  fine->effects = 2;
  sounds.Append(std::move(fine), "snd_fine");
  PrepareAllSounds(sounds, s);
  const CSound& cut = *sounds.Get(0);
  EXPECT_EQ(cut.kind, CSound::kMultimedia);
  EXPECT_FALSE(cut.has_data);
  EXPECT_EQ(cut.temp_file, dir.File("a0.wav"));
  EXPECT_EQ(s.Kind(cut.sample_id), CSound::kMultimedia);
  s.Play(cut.sample_id, false);  // whatever the decoder makes of it, nothing breaks
  s.Pull(2000);
  EXPECT_FALSE(s.IsPlaying(cut.sample_id));
  EXPECT_EQ(sounds.Get(1)->kind, CSound::k3D);
  EXPECT_EQ(s.Kind(sounds.Get(1)->sample_id), CSound::k3D);
  // The player refuses a file name of 127 characters or more, with its message.
  std::string long_name = dir.File(std::string(127 - dir.Path().size() - 1 - 4, 'x') + ".wav");
  ASSERT_EQ(long_name.size(), 127u);
  FILE* f = std::fopen(long_name.c_str(), "wb");
  const std::vector<uint8_t> bytes = WaveBytes(100);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  std::vector<std::string> shown;
  s.show_message = [&](const std::string& m) { shown.push_back(m); };
  const int32_t player = s.FromFile(long_name, 3);
  s.Play(player, false);
  EXPECT_FALSE(s.IsPlaying(player));
  EXPECT_EQ(shown, std::vector<std::string>{"Music file name too long for player."});
  DiscardSound(sounds, s, 1);
  EXPECT_EQ(sounds.Get(1)->sample_id, -1);
  EXPECT_GE(SoundSample(sounds, s, 1), 0);
  s.Stop();
}

// Whether MIDI can be synthesised is settled at a sound's first use: with the soundfont the
// environment names missing, the sound falls back to the player then (kind 3, its data in a
// temporary file), as preparing makes of what the mixer cannot load, and plays nothing.
TEST(SoundSystem, MidiSoundSettledAtFirstUseFallsBackWithoutASoundFont) {
  // One middle C for 96 ticks of 96 a beat at 120 beats a minute: half a second.
  const std::vector<uint8_t> midi = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                     0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                     60,  100, 96,  0x80, 60,  0,   0, 0xFF, 0x2F, 0};
  const char* before = std::getenv("ZORVEX_SOUNDFONT");
  const std::string saved = before ? before : "";
  struct CCase {
    const char* font;  // null: the installed one
    int32_t kind;
  } cases[] = {{nullptr, CSound::kNormal}, {"/nonexistent/zorvex.sf2", CSound::kMultimedia}};
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.font ? c.font : "installed font");
    if (c.font)
      setenv("ZORVEX_SOUNDFONT", c.font, 1);
    else if (before)
      setenv("ZORVEX_SOUNDFONT", saved.c_str(), 1);
    else
      unsetenv("ZORVEX_SOUNDFONT");
    testing::TempDir dir;
    CSoundSystem s;
    s.Start(CSoundOutput{});
    CSoundTable sounds;
    sounds.temp_directory = dir.Path();
    auto snd = SoundWithData(CSound::kNormal, ".mid", midi);
    snd->preload = true;
    sounds.Append(std::move(snd), "mus_c");
    PrepareAllSounds(sounds, s);
    const int32_t sample = SoundSample(sounds, s, 0);
    ASSERT_GE(sample, 0);
    EXPECT_EQ(sounds.Get(0)->kind, c.kind);
    EXPECT_EQ(s.Kind(sample), c.kind);
    EXPECT_EQ(sounds.Get(0)->temp_file, c.font ? dir.File("a0.mid") : "");
    s.Play(sample, false);
    s.Pull(4410);
    EXPECT_EQ(s.IsPlaying(sample), c.font == nullptr);
  }
  if (before)
    setenv("ZORVEX_SOUNDFONT", saved.c_str(), 1);
  else
    unsetenv("ZORVEX_SOUNDFONT");
}

}  // namespace
}  // namespace zorvex
