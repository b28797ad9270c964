/*
 * Parses RIFF WAVE bytes into the mixer's 16-bit PCM and writes the 44-byte header of 16-bit PCM
 * files. ReadWave walks the chunks and keeps the format from the fmt chunk. At the data chunk it
 * turns each sample into -1..1 through SampleAt and back into 16 bits through ToS16, folds more
 * than two channels to stereo, and passes the result to ResampleToMixRate. Both directions share
 * the little-endian readers and writers.
 */
#include "sound/Sound_Wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorvex {

namespace {

// Little-endian; the top byte is widened to unsigned before the 24-bit shift, so the value is
// built as uint32_t.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Format tags of the fmt chunk; ReadWave replaces the extensible tag with its sub-format's tag.
constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

// One sample as -1..1.
double SampleAt(const uint8_t* p, uint16_t format, uint16_t bits) {
  // Non-finite floats (NaN, infinities) become silence before they reach ToS16.
  if (format == kFormatFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return std::isfinite(f) ? f : 0.0;
    }
    double d;
    std::memcpy(&d, p, 8);
    return std::isfinite(d) ? d : 0.0;
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned around 128: byte 0 gives -1, 128 gives 0, and 255 gives about
      // 0.992.
      return (p[0] - 128) / 128.0;
    case 16:
      return static_cast<int16_t>(U16(p)) / 32768.0;
    case 24: {
      // Bytes 00 00 80 give 0x800000, which has the sign bit set and becomes -8388608, so -1.0.
      int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
      if (v & 0x800000) v -= 0x1000000;
      return v / 8388608.0;
    }
    // From ReadWave only 32 reaches here, since it admits integer PCM of 8, 16, 24 or 32 bits
    // only.
    default:
      return static_cast<int32_t>(U32(p)) / 2147483648.0;
  }
}

int16_t ToS16(double v) {
  // A full-scale 1.0 gives 32768, which clamps to 32767; -1.0 stays -32768.
  return static_cast<int16_t>(std::clamp(std::lround(v * 32768.0), -32768L, 32767L));
}

}  // namespace

std::vector<int16_t> ResampleToMixRate(const std::vector<int16_t>& in, int32_t channels,
                                       int32_t rate) {
  // The input comes back unchanged when no conversion is needed or none can be made.
  if (rate == kMixRate || channels <= 0 || in.empty()) return in;
  const int64_t frames = static_cast<int64_t>(in.size()) / channels;
  const int64_t out_frames = frames * kMixRate / rate;
  std::vector<int16_t> out(static_cast<size_t>(out_frames * channels));
  const double step = static_cast<double>(rate) / kMixRate;
  for (int64_t i = 0; i < out_frames; ++i) {
    // Linear interpolation: with rate at half the mix rate, step is 0.5 and output frame 3 sits at
    // 1.5, halfway between input frames 1 and 2.
    const double pos = i * step;
    const int64_t a = static_cast<int64_t>(pos);
    // The last input frame pairs with itself, so reads never pass the end.
    const int64_t b = std::min(a + 1, frames - 1);
    const double t = pos - static_cast<double>(a);
    for (int32_t c = 0; c < channels; ++c) {
      const double v = in[a * channels + c] * (1 - t) + in[b * channels + c] * t;
      out[i * channels + c] = static_cast<int16_t>(std::lround(v));
    }
  }
  return out;
}

bool LooksLikeWave(const uint8_t* data, size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool LooksLikeMidi(const uint8_t* data, size_t size) {
  return size >= 14 && std::memcmp(data, "MThd", 4) == 0;
}

bool ReadWave(const uint8_t* data, size_t size, CPcm& out, std::string& why) {
  if (!LooksLikeWave(data, size)) {
    why = "not a RIFF WAVE file";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0, block = 0;
  uint32_t rate = 0;
  bool have_format = false;
  size_t pos = 12;
  // Each chunk has a 4-byte id and a 4-byte length before its body; the walk stops where no full
  // chunk header fits.
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    const uint32_t length = U32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // A fmt chunk too short for its 16 basic bytes ends the walk.
      if (length < 16 || body + 16 > size) break;
      format = U16(data + body);
      channels = U16(data + body + 2);
      rate = U32(data + body + 4);
      block = U16(data + body + 12);
      bits = U16(data + body + 14);
      if (format == kFormatExtensible && length >= 40 && body + 26 <= size)
        format = U16(data + body + 24);  // the sub-format's first two bytes
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) {
        why = "data before format";
        return false;
      }
      const bool pcm_ok =
          format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool float_ok = format == kFormatFloat && (bits == 32 || bits == 64);
      // The block size must agree with the rest: stereo 16-bit needs 4 bytes a frame.
      if ((!pcm_ok && !float_ok) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
          block != channels * bits / 8) {
        why = "unsupported wave format";
        return false;
      }
      if (body + length > size) {
        why = "the data chunk ends early";
        return false;
      }
      // A trailing partial frame is dropped.
      const int64_t frames = length / block;
      // Mono stays mono; two or more channels come out as stereo.
      const int32_t out_channels = channels == 1 ? 1 : 2;
      std::vector<int16_t> pcm(static_cast<size_t>(frames * out_channels));
      const int bytes = bits / 8;
      for (int64_t f = 0; f < frames; ++f) {
        const uint8_t* frame = data + body + f * block;
        if (channels <= 2) {
          for (int c = 0; c < channels; ++c)
            pcm[f * out_channels + c] = ToS16(SampleAt(frame + c * bytes, format, bits));
        } else {
          // Even channels to the left, odd ones to the right.
          double l = 0, r = 0;
          for (int c = 0; c < channels; ++c)
            (c % 2 ? r : l) += SampleAt(frame + c * bytes, format, bits);
          // Both sides divide by the left's count. With 5 channels the left gets 3 and the right
          // 2, and n is 3 for both; 6 channels give 3 and 3.
          const double n = (channels + 1) / 2;
          pcm[f * 2] = ToS16(l / n);
          pcm[f * 2 + 1] = ToS16(r / n);
        }
      }
      out.channels = out_channels;
      out.samples = ResampleToMixRate(pcm, out_channels, static_cast<int32_t>(rate));
      return true;
    }
    // A body of odd length is followed by a pad byte.
    pos = body + length + (length & 1);
    if (pos < body) break;  // overflow
  }
  why = have_format ? "no data chunk" : "no format chunk";
  return false;
}

void MakeWaveHeader(uint8_t h[44], int32_t rate, int32_t channels, int64_t frames) {
  // Capped so that the RIFF size field, 36 plus this, still fits in 32 bits; 1000 stereo frames
  // give 4000 data bytes and a RIFF size of 4036.
  const uint32_t data_bytes =
      static_cast<uint32_t>(std::min<int64_t>(frames * channels * 2, 0xFFFFFFFFLL - 36));
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + data_bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, kFormatPcm);
  Put16(h + 22, static_cast<uint16_t>(channels));
  Put32(h + 24, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame, both at 16 bits.
  Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
  Put16(h + 32, static_cast<uint16_t>(channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, data_bytes);
}

}  // namespace zorvex
