#include "platform/Platform_Media.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/macros.h>
#include <libavutil/opt.h>
#include <libavutil/version.h>
#include <libswresample/swresample.h>
#include <libswresample/version.h>
}

namespace zorvex {

namespace {

// The decoders are loaded when first needed, not at start: linked in, ffmpeg's libraries and
// everything they pull in (over a hundred shared objects) would be mapped into every run.
#define ZV_AVUTIL(X)           \
  X(av_log_set_level)          \
  X(av_strerror)               \
  X(av_rescale_rnd)            \
  X(av_channel_layout_default) \
  X(av_frame_alloc)            \
  X(av_frame_free)             \
  X(av_frame_unref)
#define ZV_AVCODEC(X)              \
  X(avcodec_alloc_context3)        \
  X(avcodec_free_context)          \
  X(avcodec_parameters_to_context) \
  X(avcodec_open2)                 \
  X(av_packet_alloc)               \
  X(av_packet_free)                \
  X(av_packet_unref)               \
  X(avcodec_send_packet)           \
  X(avcodec_receive_frame)
#define ZV_AVFORMAT(X)         \
  X(avformat_open_input)       \
  X(avformat_close_input)      \
  X(avformat_find_stream_info) \
  X(av_find_best_stream)       \
  X(av_read_frame)
#define ZV_SWRESAMPLE(X) \
  X(swr_alloc_set_opts2) \
  X(swr_init)            \
  X(swr_free)            \
  X(swr_get_delay)       \
  X(swr_convert)
#define ZV_FLUIDSYNTH(X)     \
  X(new_fluid_settings)      \
  X(delete_fluid_settings)   \
  X(fluid_settings_setnum)   \
  X(fluid_settings_setint)   \
  X(fluid_settings_setstr)   \
  X(new_fluid_synth)         \
  X(delete_fluid_synth)      \
  X(fluid_synth_sfload)      \
  X(new_fluid_player)        \
  X(delete_fluid_player)     \
  X(fluid_player_add_mem)    \
  X(fluid_player_play)       \
  X(fluid_player_get_status) \
  X(fluid_synth_write_s16)   \
  X(fluid_set_log_function)

#define ZV_POINTER(name) decltype(&::name) name = nullptr;
#define ZV_LOOKUP(name)                                             \
  name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  ok = ok && name != nullptr;

// Opens the first library of the names that loads; null when none does.
void* OpenLibrary(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (void* h = dlopen(n, RTLD_NOW | RTLD_LOCAL)) return h;
  return nullptr;
}

#define ZV_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

struct CFfmpeg {
  ZV_AVUTIL(ZV_POINTER)
  ZV_AVCODEC(ZV_POINTER)
  ZV_AVFORMAT(ZV_POINTER)
  ZV_SWRESAMPLE(ZV_POINTER)
  bool ok = true;
  CFfmpeg() {
    void* handle = OpenLibrary({ZV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), "libavutil.so"});
    ok = handle != nullptr;
    if (handle) {
      ZV_AVUTIL(ZV_LOOKUP)
    }
    handle = OpenLibrary({ZV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), "libavcodec.so"});
    ok = ok && handle != nullptr;
    if (handle) {
      ZV_AVCODEC(ZV_LOOKUP)
    }
    handle = OpenLibrary({ZV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), "libavformat.so"});
    ok = ok && handle != nullptr;
    if (handle) {
      ZV_AVFORMAT(ZV_LOOKUP)
    }
    handle =
        OpenLibrary({ZV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR), "libswresample.so"});
    ok = ok && handle != nullptr;
    if (handle) {
      ZV_SWRESAMPLE(ZV_LOOKUP)
    }
  }
};

struct CFluidSynth {
  ZV_FLUIDSYNTH(ZV_POINTER)
  bool ok = true;
  CFluidSynth() {
    void* handle = OpenLibrary({"libfluidsynth.so.3", "libfluidsynth.so"});
    ok = handle != nullptr;
    if (handle) {
      ZV_FLUIDSYNTH(ZV_LOOKUP)
    }
  }
};

// Loaded once per process and never unloaded; the libraries keep no state of ours.
const CFfmpeg* Ffmpeg() {
  static const CFfmpeg api;
  return api.ok ? &api : nullptr;
}
const CFluidSynth* FluidSynth() {
  static const CFluidSynth api;
  return api.ok ? &api : nullptr;
}

struct FormatCloser {
  void operator()(AVFormatContext* c) const { Ffmpeg()->avformat_close_input(&c); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { Ffmpeg()->avcodec_free_context(&c); }
};
struct SwrCloser {
  void operator()(SwrContext* c) const { Ffmpeg()->swr_free(&c); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { Ffmpeg()->av_packet_free(&p); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { Ffmpeg()->av_frame_free(&f); }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Ffmpeg()->av_strerror(code, text, sizeof text);
  return text;
}

// Converts one decoded frame (or flushes with null) and appends the result.
bool Convert(SwrContext* swr, const AVFrame* frame, int32_t rate, int32_t in_rate, int32_t channels,
             std::vector<int16_t>& out, size_t limit) {
  const int in_samples = frame ? frame->nb_samples : 0;
  const int capacity =
      static_cast<int>(Ffmpeg()->av_rescale_rnd(Ffmpeg()->swr_get_delay(swr, in_rate) + in_samples,
                                                rate, in_rate, AV_ROUND_UP)) +
      16;
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(capacity) * channels);
  uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + start);
  const int got = Ffmpeg()->swr_convert(
      swr, &dst, capacity, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
      in_samples);
  out.resize(start + static_cast<size_t>(std::max(got, 0)) * channels);
  if (out.size() > limit) out.resize(limit);
  return got >= 0;
}

}  // namespace

bool DecodeMediaFile(const std::string& path, int32_t rate, std::vector<int16_t>& stereo,
                     int32_t& channels, std::string& why) {
  if (!Ffmpeg()) {
    why = "ffmpeg's libraries are not installed";
    return false;
  }
  Ffmpeg()->av_log_set_level(AV_LOG_QUIET);
  stereo.clear();
  AVFormatContext* raw = nullptr;
  int err = Ffmpeg()->avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
  if (err < 0) {
    why = AvError(err);
    return false;
  }
  std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
  if ((err = Ffmpeg()->avformat_find_stream_info(format.get(), nullptr)) < 0) {
    why = AvError(err);
    return false;
  }
  const AVCodec* codec = nullptr;
  const int stream =
      Ffmpeg()->av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    why = "no audio stream";
    return false;
  }
  std::unique_ptr<AVCodecContext, CodecCloser> decoder(Ffmpeg()->avcodec_alloc_context3(codec));
  if (!decoder ||
      Ffmpeg()->avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) <
          0 ||
      Ffmpeg()->avcodec_open2(decoder.get(), codec, nullptr) < 0) {
    why = "the decoder does not open";
    return false;
  }
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    Ffmpeg()->av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);
  const int32_t in_rate = decoder->sample_rate;
  if (in_rate <= 0 || decoder->ch_layout.nb_channels <= 0) {
    why = "no sample rate or channels";
    return false;
  }
  channels = decoder->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout out_layout = AV_CHANNEL_LAYOUT_STEREO;
  if (channels == 1) out_layout = AV_CHANNEL_LAYOUT_MONO;
  SwrContext* swr_raw = nullptr;
  if (Ffmpeg()->swr_alloc_set_opts2(&swr_raw, &out_layout, AV_SAMPLE_FMT_S16, rate,
                                    &decoder->ch_layout, decoder->sample_fmt, in_rate, 0,
                                    nullptr) < 0 ||
      Ffmpeg()->swr_init(swr_raw) < 0) {
    Ffmpeg()->swr_free(&swr_raw);
    why = "no resampler";
    return false;
  }
  std::unique_ptr<SwrContext, SwrCloser> swr(swr_raw);
  std::unique_ptr<AVPacket, PacketCloser> packet(Ffmpeg()->av_packet_alloc());
  std::unique_ptr<AVFrame, FrameCloser> frame(Ffmpeg()->av_frame_alloc());
  const size_t limit = static_cast<size_t>(kMaxDecodedSeconds * rate * channels);
  auto drain = [&]() {
    while (Ffmpeg()->avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
      Convert(swr.get(), frame.get(), rate, in_rate, channels, stereo, limit);
      Ffmpeg()->av_frame_unref(frame.get());
    }
  };
  while (stereo.size() < limit && Ffmpeg()->av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream &&
        Ffmpeg()->avcodec_send_packet(decoder.get(), packet.get()) >= 0)
      drain();
    Ffmpeg()->av_packet_unref(packet.get());
  }
  Ffmpeg()->avcodec_send_packet(decoder.get(), nullptr);
  drain();
  Convert(swr.get(), nullptr, rate, in_rate, channels, stereo, limit);
  if (stereo.empty()) {
    why = "no audio decoded";
    return false;
  }
  return true;
}

std::string MidiSoundFontPath() {
  struct stat st {};
  if (const char* env = std::getenv("ZORVEX_SOUNDFONT")) return stat(env, &st) == 0 ? env : "";
  for (const char* p :
       {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2"})
    if (stat(p, &st) == 0) return p;
  return "";
}

namespace {

void QuietLog(int, const char*, void*) {}

struct SettingsCloser {
  void operator()(fluid_settings_t* s) const { FluidSynth()->delete_fluid_settings(s); }
};
struct SynthCloser {
  void operator()(fluid_synth_t* s) const { FluidSynth()->delete_fluid_synth(s); }
};
struct PlayerCloser {
  void operator()(fluid_player_t* p) const { FluidSynth()->delete_fluid_player(p); }
};

}  // namespace

bool RenderMidi(const uint8_t* data, size_t size, int32_t rate, std::vector<int16_t>& stereo,
                std::string& why) {
  stereo.clear();
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) {
    why = "not a standard MIDI file";
    return false;
  }
  if (!FluidSynth()) {
    why = "fluidsynth is not installed";
    return false;
  }
  const std::string font = MidiSoundFontPath();
  if (font.empty()) {
    why = "no General MIDI soundfont installed";
    return false;
  }
  for (int level = 0; level < LAST_LOG_LEVEL; ++level)
    FluidSynth()->fluid_set_log_function(level, QuietLog, nullptr);
  std::unique_ptr<fluid_settings_t, SettingsCloser> settings(FluidSynth()->new_fluid_settings());
  if (!settings) return why = "no synthesizer settings", false;
  FluidSynth()->fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
  FluidSynth()->fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
  // The synthesizer's default level leaves music far quieter than sampled sounds.
  FluidSynth()->fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
  // The player's clock is the samples we render, so the music keeps time with the mix.
  FluidSynth()->fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
  std::unique_ptr<fluid_synth_t, SynthCloser> synth(FluidSynth()->new_fluid_synth(settings.get()));
  if (!synth || FluidSynth()->fluid_synth_sfload(synth.get(), font.c_str(), 1) == FLUID_FAILED) {
    why = "the soundfont does not load";
    return false;
  }
  std::unique_ptr<fluid_player_t, PlayerCloser> player(FluidSynth()->new_fluid_player(synth.get()));
  if (!player || FluidSynth()->fluid_player_add_mem(player.get(), data, size) != FLUID_OK ||
      FluidSynth()->fluid_player_play(player.get()) != FLUID_OK) {
    why = "the MIDI file does not play";
    return false;
  }
  constexpr int kBlock = 512;
  const size_t limit = static_cast<size_t>(kMaxDecodedSeconds * rate * 2);
  int16_t block[kBlock * 2];
  while (FluidSynth()->fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING &&
         stereo.size() < limit) {
    if (FluidSynth()->fluid_synth_write_s16(synth.get(), kBlock, block, 0, 2, block, 1, 2) !=
        FLUID_OK)
      break;
    stereo.insert(stereo.end(), block, block + kBlock * 2);
  }
  // The release of the last notes and the effects' tail: until a block is silent, at most 2 s.
  for (int i = 0; i < 2 * rate / kBlock && !stereo.empty(); ++i) {
    if (FluidSynth()->fluid_synth_write_s16(synth.get(), kBlock, block, 0, 2, block, 1, 2) !=
        FLUID_OK)
      break;
    bool silent = true;
    for (int16_t v : block)
      silent = silent && v == 0;
    if (silent) break;
    stereo.insert(stereo.end(), block, block + kBlock * 2);
  }
  if (stereo.empty()) {
    why = "the MIDI file holds no music";
    return false;
  }
  return true;
}

}  // namespace zorvex
