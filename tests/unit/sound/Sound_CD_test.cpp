/*
 * Drives CCdAudio through a fake command channel that logs each command string and answers from a
 * lookup table, then checks both the parsed answers and the exact commands sent. An empty reply
 * stands for no disc, so every query falls to zero or false and playback commands are dropped,
 * while door commands still go out. A twelve-track table checks track clamping, time conversions
 * and the choice between seek and play by drive mode. The last test sends text commands through
 * CMediaCommands for a wave file that a CSoundSystem plays as the test pulls frames by hand.
 */
#include "sound/Sound_CD.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../resources/Resource_Test_Util.h"
#include "Sound_Test_Util.h"
#include "sound/Sound_Media.h"
#include "sound/Sound_Wave.h"

namespace zorvex {
namespace {

// A drive that records every command and answers from a table.
struct FakeDrive {
  std::map<std::string, std::string> replies;
  std::vector<std::string> sent;
  // Commands missing from the table get an empty reply, which the class reads as no disc or zero.
  CCdAudio cd{[this](const std::string& c) {
    sent.push_back(c);
    auto it = replies.find(c);
    return it == replies.end() ? std::string() : it->second;
  }};
  // The commands sent that are not opens, format changes or status questions.
  std::vector<std::string> Actions() const {
    std::vector<std::string> a;
    for (const std::string& c : sent)
      if (c.rfind("open", 0) != 0 && c.rfind("set cdaudio time", 0) != 0 &&
          c.rfind("status", 0) != 0)
        a.push_back(c);
    return a;
  }
};

FakeDrive Disc(const std::string& mode) {
  FakeDrive d;
  // The position is track 3, 2 min 15 s, frame 40; only minutes and seconds reach TrackPosition,
  // giving 2 * 60000 + 15 * 1000 = 135000.
  d.replies = {{"status cdaudio media present", "true"},
               {"status cdaudio number of tracks", "12"},
               {"status cdaudio mode", mode},
               {"status cdaudio position", "03:02:15:40"},
               {"status cdaudio length wait", "3600000"},
               {"status cdaudio length track 4", "245000"}};
  return d;
}

TEST(SoundCD, NoDisc) {
  FakeDrive d;
  EXPECT_FALSE(d.cd.Present());
  EXPECT_FALSE(d.cd.Playing());
  EXPECT_FALSE(d.cd.Paused());
  for (int64_t v : {d.cd.Number(), d.cd.Track(), d.cd.Length(), d.cd.Position(),
                    d.cd.TrackPosition(), d.cd.TrackLength(1)})
    EXPECT_EQ(v, 0);
  d.sent.clear();
  d.cd.Length();
  // Length switches to milliseconds and asks for presence; with no disc it restores the track
  // format without asking for the length.
  EXPECT_EQ(d.sent, (std::vector<std::string>{"open cdaudio", "set cdaudio time format ms wait",
                                              "open cdaudio", "status cdaudio media present",
                                              "set cdaudio time format tmsf wait"}));
  d.sent.clear();
  d.cd.Play(1, 2);
  d.cd.Stop();
  d.cd.Pause();
  d.cd.Resume();
  d.cd.SetPosition(1000);
  d.cd.SetTrackPosition(1000);
  EXPECT_TRUE(d.Actions().empty());
  // Door commands go out even with no disc.
  d.cd.OpenDoor();
  d.cd.CloseDoor();
  EXPECT_EQ(d.Actions(),
            (std::vector<std::string>{"set cdaudio door open", "set cdaudio door closed"}));
}

TEST(SoundCD, TwelveTrackDisc) {
  FakeDrive d = Disc("stopped");
  EXPECT_TRUE(d.cd.Present());
  EXPECT_EQ(d.cd.Number(), 12);
  EXPECT_EQ(d.cd.Track(), 3);
  EXPECT_EQ(d.cd.TrackPosition(), 135000);
  EXPECT_EQ(d.cd.Length(), 3600000);
  EXPECT_EQ(d.cd.TrackLength(4), 245000);
  EXPECT_TRUE(d.cd.Paused());  // stopped counts as paused
  EXPECT_FALSE(d.cd.Playing());
  d.sent.clear();
  // Tracks outside 1..12 give 0.
  EXPECT_EQ(d.cd.TrackLength(0), 0);
  EXPECT_EQ(d.cd.TrackLength(13), 0);
  for (const std::string& c : d.sent)
    EXPECT_EQ(c.find("milliseconds"), std::string::npos) << c;
  d.sent.clear();
  d.cd.Play(3, 5);
  d.cd.Play(3, 12);
  d.cd.Play(3, 40);
  d.cd.Play(0, 2);
  d.cd.Play(5, 3);
  d.cd.SetTrackPosition(75500);  // the fake's position says track 3
  d.cd.SetPosition(4000);
  // The end track is sent one past (5 becomes 6); an end at or past the last track drops the end;
  // a start below 1 becomes 1; a start after the end sends nothing. 75500 ms becomes 1:15 in the
  // current track, with the half second dropped.
  EXPECT_EQ(d.Actions(),
            (std::vector<std::string>{"play cdaudio from 3 to 6", "play cdaudio from 3",
                                      "play cdaudio from 3", "play cdaudio from 1 to 3",
                                      "seek cdaudio to 3:1:15", "seek cdaudio to 4000"}));
  // After a millisecond seek the format is switched back to tracks.
  EXPECT_EQ(d.sent.back(), "set cdaudio time format tmsf");
  FakeDrive playing = Disc("playing");
  playing.cd.SetTrackPosition(75500);
  // While playing, moving within the track restarts play from there instead of seeking.
  EXPECT_EQ(playing.Actions(), (std::vector<std::string>{"play cdaudio from 3:1:15"}));
  EXPECT_FALSE(playing.cd.Paused());
  // Non-digits are skipped, so the digits join into one number.
  EXPECT_EQ(CCdAudio::ReplyNumber("a1b2:3"), 123);
  EXPECT_EQ(CCdAudio::ReplyNumber("none"), 0);
}

TEST(SoundMedia, CommandsOnAMediaFileAndTheEmptyDrive) {
  testing::TempDir dir;
  // Half a second of a tone as a wave file.
  auto tone = testing_sound::Tone(440, 22050, 0.5);
  std::vector<uint8_t> file(44);
  MakeWaveHeader(file.data(), kMixRate, 1, 22050);
  const auto* bytes = reinterpret_cast<const uint8_t*>(tone->samples.data());
  // 22050 16-bit mono samples at two bytes each, which the status reports as 500 ms.
  file.insert(file.end(), bytes, bytes + 2 * 22050);
  const std::string path = dir.File("tune.wav");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);

  CSoundSystem sound;
  sound.Start(CSoundOutput{});
  CNoCdDrive drive;
  CMediaCommands mci(sound, drive);
  // Opening answers 1, and later commands match the alias regardless of case.
  EXPECT_EQ(mci.Send("open \"" + path + "\" type waveaudio alias Tune"), "1");
  EXPECT_EQ(mci.Send("status tune mode"), "stopped");
  EXPECT_EQ(mci.Send("status tune length"), "500");
  EXPECT_EQ(mci.Send("play tune"), "");
  EXPECT_EQ(mci.Send("status tune mode"), "playing");
  sound.Pull(4410);
  // 4410 pulled frames show as 100 ms.
  EXPECT_EQ(mci.Send("status tune position"), "100");
  EXPECT_EQ(mci.Send("stop tune"), "");
  sound.Pull(4410);
  EXPECT_EQ(mci.Send("status tune mode"), "stopped");
  // Stop holds the position rather than rewinding.
  EXPECT_EQ(mci.Send("status tune position"), "100");
  mci.Send("play tune from 400");
  // From 400 ms only 100 ms remain, less than the 200 ms pulled, so the sound ends and reports
  // stopped.
  sound.Pull(8820);  // to the end
  EXPECT_EQ(mci.Send("status tune mode"), "stopped");
  mci.Send("play tune repeat");
  sound.Pull(30000);
  // Repeat keeps it playing well past its length.
  EXPECT_EQ(mci.Send("status tune mode"), "playing");
  EXPECT_EQ(mci.Send("close tune"), "");
  EXPECT_EQ(mci.Send("status tune mode"), "");
  EXPECT_EQ(mci.Send("open \"" + dir.File("missing.wav") + "\" alias gone"), "");
  // With no CD drive, cdaudio commands answer empty, as do unknown commands.
  EXPECT_EQ(mci.Send("status cdaudio media present"), "");
  EXPECT_EQ(mci.Send("fly me to the moon"), "");
}

}  // namespace
}  // namespace zorvex
