// Decoding media files (MP3, OGG, WAV and whatever else ffmpeg knows) and rendering MIDI files
// with fluidsynth and a General MIDI soundfont, both into 16-bit stereo at one rate.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The soundfont used for MIDI: $ZORVEX_SOUNDFONT, else Debian's General MIDI fonts; empty when
// none is installed.
std::string MidiSoundFontPath();

}  // namespace zorvex
