// Decoding media files (MP3, OGG, WAV and whatever else ffmpeg knows) and rendering MIDI files
// with fluidsynth and a General MIDI soundfont, both into 16-bit stereo at one rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvex {

// At most this much audio is decoded from one file (the rest is dropped).
inline constexpr int64_t kMaxDecodedSeconds = 30 * 60;

// Decodes the first audio stream of a file into interleaved 16-bit samples at `rate`: mono stays
// one channel (at full level), everything else becomes stereo. False with the reason when the
// file cannot be opened or holds no decodable audio.
bool DecodeMediaFile(const std::string& path, int32_t rate, std::vector<int16_t>& samples,
                     int32_t& channels, std::string& why);

// Plays a standard MIDI file through the synthesizer into interleaved 16-bit stereo at `rate`,
// including the notes' release after the last event. False when there is no soundfont or the
// file does not play.
bool RenderMidi(const uint8_t* data, size_t size, int32_t rate, std::vector<int16_t>& stereo,
                std::string& why);

// Sound made a piece at a time, as the mixer needs it: interleaved 16-bit stereo at the rate it
// was opened with. Used by one thread at a time.
class CMediaReader {
 public:
  virtual ~CMediaReader() = default;
  // Writes up to `frames` frames; fewer only at the end (then 0 on every later call).
  virtual int32_t Read(int16_t* stereo, int32_t frames) = 0;
  // Whether the end starts it again; set before the first Read.
  virtual void SetLoop(bool loop) = 0;
  // The speed of musical time (MIDI only: notes come sooner, their pitch stays).
  virtual void SetTempo(double factor) { (void)factor; }
};

// A reader of a standard MIDI file played through the synthesizer. Played once, the end
// includes the notes' release (until a silent block of 512 frames, at most 2 s). The first
// block is rendered at once, so a file that holds no music fails here.
std::unique_ptr<CMediaReader> OpenMidiReader(std::shared_ptr<const std::vector<uint8_t>> data,
                                             int32_t rate, std::string& why);
// MIDI needs the synthesizer's library and a soundfont, a tenth of a second and more to load.
// StartMidiSynthesis begins loading them on a thread of its own and returns at once (later calls
// do nothing); MidiSynthesisWorks waits for that load and tells whether MIDI files can be played
// here at all, which is what a first block (OpenMidiReader) would show of any file with a MIDI
// header, with the soundfont the environment names now. Called on one thread (the game's).
void StartMidiSynthesis(int32_t rate);
bool MidiSynthesisWorks(int32_t rate);
// A reader of the first audio stream of a media file (a mono file gives both channels at full
// level); looping opens the file again at its end.
std::unique_ptr<CMediaReader> OpenMediaReader(const std::string& path, int32_t rate,
                                              std::string& why);

// The soundfont used for MIDI: $ZORVEX_SOUNDFONT, else Debian's General MIDI fonts; empty when
// none is installed.
std::string MidiSoundFontPath();

}  // namespace zorvex
