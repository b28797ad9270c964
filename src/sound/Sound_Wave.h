// RIFF WAVE files: reading them into mixer PCM, and the header of the files we write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sound/Sound_Pcm.h"

namespace zorvex {

// True when the bytes begin like a RIFF WAVE file.
bool LooksLikeWave(const uint8_t* data, size_t size);
// True when the bytes begin like a standard MIDI file.
bool LooksLikeMidi(const uint8_t* data, size_t size);

// Reads PCM (8, 16, 24 or 32 bits), 32/64-bit float and extensible wave files of 1 to 8
// channels at any rate up to 384 kHz; more than two channels are folded to stereo. False with a
// reason for anything else, and for a file whose data chunk ends early.
bool ReadWave(const uint8_t* data, size_t size, CPcm& out, std::string& why);

// The 44-byte header of a 16-bit PCM wave file with the given rate, channels and frame count.
void MakeWaveHeader(uint8_t header[44], int32_t rate, int32_t channels, int64_t frames);

}  // namespace zorvex
