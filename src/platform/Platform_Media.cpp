#include "platform/Platform_Media.h"

#include "platform/Platform_Ffmpeg.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace zorvex {

namespace {

#define ZV_FLUIDSYNTH(X)         \
  X(new_fluid_settings)          \
  X(delete_fluid_settings)       \
  X(fluid_settings_setnum)       \
  X(fluid_settings_setint)       \
  X(fluid_settings_setstr)       \
  X(new_fluid_synth)             \
  X(delete_fluid_synth)          \
  X(fluid_synth_sfload)          \
  X(fluid_synth_get_sfont_by_id) \
  X(fluid_synth_add_sfont)       \
  X(fluid_synth_remove_sfont)    \
  X(new_fluid_player)            \
  X(delete_fluid_player)         \
  X(fluid_player_add_mem)        \
  X(fluid_player_play)           \
  X(fluid_player_get_status)     \
  X(fluid_player_set_loop)       \
  X(fluid_player_set_tempo)      \
  X(fluid_synth_write_s16)       \
  X(fluid_set_log_function)

struct CFluidSynth {
  ZV_FLUIDSYNTH(ZV_POINTER)
  bool ok = true;
  CFluidSynth() { ZV_LOAD_LIBRARY(ZV_FLUIDSYNTH, "libfluidsynth.so.3", "libfluidsynth.so") }
};

// Loaded once per process and never unloaded; the library keeps no state of ours. Never
// destroyed either: the synthesizer's loading thread may still use it while the process ends.
const CFluidSynth* FluidSynth() {
  static const CFluidSynth* api = new CFluidSynth;
  return api->ok ? api : nullptr;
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
             std::vector<int16_t>& out) {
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
  return got >= 0;
}

// The first audio stream of a file, decoded and converted a packet at a time.
class CMediaDecoder {
 public:
  int32_t channels = 2;  // of the output: 1 for a mono file, else 2

  bool Open(const std::string& path, int32_t rate, std::string& why) {
    if (!Ffmpeg()) return why = "ffmpeg's libraries are not installed", false;
    Ffmpeg()->av_log_set_level(AV_LOG_QUIET);
    rate_ = rate;
    AVFormatContext* raw = nullptr;
    int err = Ffmpeg()->avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (err < 0) return why = AvError(err), false;
    format_.reset(raw);
    if ((err = Ffmpeg()->avformat_find_stream_info(format_.get(), nullptr)) < 0)
      return why = AvError(err), false;
    const AVCodec* codec = nullptr;
    stream_ = Ffmpeg()->av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return why = "no audio stream", false;
    decoder_.reset(Ffmpeg()->avcodec_alloc_context3(codec));
    if (!decoder_ ||
        Ffmpeg()->avcodec_parameters_to_context(decoder_.get(),
                                                format_->streams[stream_]->codecpar) < 0 ||
        Ffmpeg()->avcodec_open2(decoder_.get(), codec, nullptr) < 0)
      return why = "the decoder does not open", false;
    if (decoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      Ffmpeg()->av_channel_layout_default(&decoder_->ch_layout, decoder_->ch_layout.nb_channels);
    in_rate_ = decoder_->sample_rate;
    if (in_rate_ <= 0 || decoder_->ch_layout.nb_channels <= 0)
      return why = "no sample rate or channels", false;
    // Mono stays one channel: the resampler would lower it by 3 dB on each side.
    channels = decoder_->ch_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout out_layout = AV_CHANNEL_LAYOUT_STEREO;
    if (channels == 1) out_layout = AV_CHANNEL_LAYOUT_MONO;
    SwrContext* swr_raw = nullptr;
    if (Ffmpeg()->swr_alloc_set_opts2(&swr_raw, &out_layout, AV_SAMPLE_FMT_S16, rate,
                                      &decoder_->ch_layout, decoder_->sample_fmt, in_rate_, 0,
                                      nullptr) < 0 ||
        Ffmpeg()->swr_init(swr_raw) < 0) {
      Ffmpeg()->swr_free(&swr_raw);
      return why = "no resampler", false;
    }
    swr_.reset(swr_raw);
    packet_.reset(Ffmpeg()->av_packet_alloc());
    frame_.reset(Ffmpeg()->av_frame_alloc());
    return packet_ && frame_ ? true : (why = "out of memory", false);
  }

  // Appends the samples of the next packets; false once the stream is done and nothing came.
  bool Next(std::vector<int16_t>& out) {
    const size_t before = out.size();
    while (!done_ && out.size() == before) {
      if (Ffmpeg()->av_read_frame(format_.get(), packet_.get()) >= 0) {
        if (packet_->stream_index == stream_ &&
            Ffmpeg()->avcodec_send_packet(decoder_.get(), packet_.get()) >= 0)
          Drain(out);
        Ffmpeg()->av_packet_unref(packet_.get());
        continue;
      }
      Ffmpeg()->avcodec_send_packet(decoder_.get(), nullptr);
      Drain(out);
      Convert(swr_.get(), nullptr, rate_, in_rate_, channels, out);
      done_ = true;
    }
    return out.size() > before;
  }

 private:
  void Drain(std::vector<int16_t>& out) {
    while (Ffmpeg()->avcodec_receive_frame(decoder_.get(), frame_.get()) >= 0) {
      Convert(swr_.get(), frame_.get(), rate_, in_rate_, channels, out);
      Ffmpeg()->av_frame_unref(frame_.get());
    }
  }

  std::unique_ptr<AVFormatContext, FormatCloser> format_;
  std::unique_ptr<AVCodecContext, CodecCloser> decoder_;
  std::unique_ptr<SwrContext, SwrCloser> swr_;
  std::unique_ptr<AVPacket, PacketCloser> packet_;
  std::unique_ptr<AVFrame, FrameCloser> frame_;
  int stream_ = -1;
  int32_t rate_ = 0, in_rate_ = 0;
  bool done_ = false;
};

class CFfmpegReader final : public CMediaReader {
 public:
  CFfmpegReader(std::string path, int32_t rate) : path_(std::move(path)), rate_(rate) {}

  bool Open(std::string& why) {
    decoder_ = std::make_unique<CMediaDecoder>();
    pending_.clear();
    at_ = 0;
    since_open_ = 0;
    return decoder_->Open(path_, rate_, why);
  }

  int32_t Read(int16_t* stereo, int32_t frames) override {
    int32_t written = 0;
    while (written < frames) {
      if (at_ == pending_.size()) {
        pending_.clear();
        at_ = 0;
        if (!decoder_ || !decoder_->Next(pending_)) {
          // Looping starts the file again, unless it gave nothing since it was opened.
          std::string why;
          if (!loop_ || since_open_ == 0 || !Open(why)) {
            decoder_.reset();
            return written;
          }
          continue;
        }
      }
      const int32_t ch = decoder_->channels;
      const int32_t n =
          static_cast<int32_t>(std::min<size_t>(frames - written, (pending_.size() - at_) / ch));
      const int16_t* src = pending_.data() + at_;
      int16_t* dst = stereo + 2 * written;
      if (ch == 2) {
        std::memcpy(dst, src, sizeof(int16_t) * 2 * n);
      } else {
        for (int32_t i = 0; i < n; ++i)
          dst[2 * i] = dst[2 * i + 1] = src[i];
      }
      at_ += static_cast<size_t>(n) * ch;
      written += n;
      since_open_ += n;
    }
    return written;
  }
  void SetLoop(bool loop) override { loop_ = loop; }

 private:
  std::string path_;
  int32_t rate_;
  bool loop_ = false;
  std::unique_ptr<CMediaDecoder> decoder_;
  std::vector<int16_t> pending_;
  size_t at_ = 0;
  int64_t since_open_ = 0;
};

}  // namespace

bool DecodeMediaFile(const std::string& path, int32_t rate, std::vector<int16_t>& stereo,
                     int32_t& channels, std::string& why) {
  stereo.clear();
  CMediaDecoder decoder;
  if (!decoder.Open(path, rate, why)) return false;
  channels = decoder.channels;
  const size_t limit = static_cast<size_t>(kMaxDecodedSeconds * rate * channels);
  while (stereo.size() < limit && decoder.Next(stereo)) {
  }
  if (stereo.size() > limit) stereo.resize(limit);
  if (stereo.empty()) return why = "no audio decoded", false;
  return true;
}

std::unique_ptr<CMediaReader> OpenMediaReader(const std::string& path, int32_t rate,
                                              std::string& why) {
  auto reader = std::make_unique<CFfmpegReader>(path, rate);
  if (!reader->Open(why)) return nullptr;
  return reader;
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

// The synthesizer renders in blocks of this many frames; the end is found block by block.
constexpr int32_t kMidiBlock = 512;

fluid_settings_t* NewSynthSettings(int32_t rate) {
  fluid_settings_t* settings = FluidSynth()->new_fluid_settings();
  if (!settings) return nullptr;
  FluidSynth()->fluid_settings_setnum(settings, "synth.sample-rate", rate);
  FluidSynth()->fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // The synthesizer's default level leaves music far quieter than sampled sounds.
  FluidSynth()->fluid_settings_setnum(settings, "synth.gain", 0.5);
  // The player's clock is the frames we render, so the music keeps time with the mix.
  FluidSynth()->fluid_settings_setstr(settings, "player.timing-source", "sample");
  // The soundfont's samples are read as its instruments are chosen, not all at once: a piece
  // uses a few of the font's 6 MB, and loading the rest took most of a start's tenth of a
  // second. The music is the same sample for sample.
  FluidSynth()->fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  return settings;
}

// A soundfont is read once per process, not once per MIDI sound and play: it took a fifth of a
// second and its own copy of the samples each time. A synthesizer of its own loads it and lives
// as long as the process (a synthesizer deletes the fonts it loaded); the players' synthesizers
// put it on their stacks and take it off before they go. Null when it does not load.
fluid_sfont_t* SharedSoundFont(const std::string& path, int32_t rate) {
  struct Loaded {
    std::string path;
    fluid_sfont_t* font;
  };
  // Both live as long as the process: the loading thread may hold them while it ends.
  static std::mutex& mutex = *new std::mutex;
  static std::vector<Loaded>* loaded = new std::vector<Loaded>;
  std::lock_guard<std::mutex> lock(mutex);
  for (const Loaded& l : *loaded)
    if (l.path == path) return l.font;
  for (int level = 0; level < LAST_LOG_LEVEL; ++level)
    FluidSynth()->fluid_set_log_function(level, QuietLog, nullptr);
  fluid_settings_t* settings = NewSynthSettings(rate);
  if (settings) {
    // The owner only holds the font and never renders: one voice and no effects, which took a
    // synthesizer from 4.7 MB to 2 MB.
    FluidSynth()->fluid_settings_setint(settings, "synth.polyphony", 1);
    FluidSynth()->fluid_settings_setint(settings, "synth.reverb.active", 0);
    FluidSynth()->fluid_settings_setint(settings, "synth.chorus.active", 0);
  }
  fluid_synth_t* owner = settings ? FluidSynth()->new_fluid_synth(settings) : nullptr;
  const int id = owner ? FluidSynth()->fluid_synth_sfload(owner, path.c_str(), 0) : FLUID_FAILED;
  fluid_sfont_t* font =
      id == FLUID_FAILED ? nullptr : FluidSynth()->fluid_synth_get_sfont_by_id(owner, id);
  if (!font) {
    if (owner) FluidSynth()->delete_fluid_synth(owner);
    if (settings) FluidSynth()->delete_fluid_settings(settings);
    return nullptr;
  }
  loaded->push_back({path, font});
  return font;
}

// The synthesizer's library and a soundfont, loaded on a thread of their own from the first MIDI
// sound prepared on, so that neither the load nor the game waits for them unless a MIDI sound
// is used before they are ready. One per soundfont name (the environment names it); joined as
// the process ends. Used on the game thread only.
struct CMidiStart {
  std::string font;
  int32_t rate = 0;
  std::thread thread;
  bool settled = false;
  bool works = false;  // written by the thread; read once it is joined
  ~CMidiStart() {
    if (thread.joinable()) thread.join();
  }
  void Load() { works = !font.empty() && FluidSynth() && SharedSoundFont(font, rate); }
};

CMidiStart& MidiStart(int32_t rate) {
  static std::list<CMidiStart> starts;
  const std::string font = MidiSoundFontPath();
  for (CMidiStart& s : starts)
    if (s.font == font && s.rate == rate) return s;
  CMidiStart& s = starts.emplace_back();
  s.font = font;
  s.rate = rate;
  try {
    s.thread = std::thread([&s] { s.Load(); });
  } catch (const std::system_error&) {
    // No thread to spare: the first use loads them (MidiSynthesisWorks).
  }
  return s;
}

// The shared soundfont reads and frees its samples as synthesizers choose and drop instruments
// (at a font's addition and removal, and at program changes while rendering), which fluidsynth
// does without a lock of its own: the synthesizers that use it take turns. They run on the
// feeder's thread, and on the game thread for a media command's MIDI file.
std::mutex& SharedFontUse() {
  static std::mutex& use = *new std::mutex;  // lives as long as the process
  return use;
}

class CMidiReader final : public CMediaReader {
 public:
  ~CMidiReader() override {
    std::lock_guard<std::mutex> lock(SharedFontUse());
    player_.reset();
    if (synth_ && font_) FluidSynth()->fluid_synth_remove_sfont(synth_.get(), font_);
    synth_.reset();
  }

  bool Open(std::shared_ptr<const std::vector<uint8_t>> data, int32_t rate, std::string& why) {
    data_ = std::move(data);
    rate_ = rate;
    if (!data_ || data_->size() < 14 || std::memcmp(data_->data(), "MThd", 4) != 0)
      return why = "not a standard MIDI file", false;
    if (!FluidSynth()) return why = "fluidsynth is not installed", false;
    const std::string font = MidiSoundFontPath();
    if (font.empty()) return why = "no General MIDI soundfont installed", false;
    font_ = SharedSoundFont(font, rate);
    if (!font_) return why = "the soundfont does not load", false;
    settings_.reset(NewSynthSettings(rate));
    if (!settings_) return why = "no synthesizer settings", false;
    synth_.reset(FluidSynth()->new_fluid_synth(settings_.get()));
    std::lock_guard<std::mutex> lock(SharedFontUse());
    if (!synth_ || FluidSynth()->fluid_synth_add_sfont(synth_.get(), font_) == FLUID_FAILED) {
      font_ = nullptr;
      return why = "the soundfont does not load", false;
    }
    player_.reset(FluidSynth()->new_fluid_player(synth_.get()));
    if (!player_ ||
        FluidSynth()->fluid_player_add_mem(player_.get(), data_->data(), data_->size()) !=
            FLUID_OK ||
        FluidSynth()->fluid_player_play(player_.get()) != FLUID_OK)
      return why = "the MIDI file does not play", false;
    if (!NextBlock()) return why = "the MIDI file holds no music", false;
    return true;
  }

  int32_t Read(int16_t* stereo, int32_t frames) override {
    std::lock_guard<std::mutex> lock(SharedFontUse());
    int32_t written = 0;
    while (written < frames) {
      if (at_ == length_ && !NextBlock()) break;
      const int32_t n = std::min(frames - written, length_ - at_);
      std::memcpy(stereo + 2 * written, block_ + 2 * at_, sizeof(int16_t) * 2 * n);
      at_ += n;
      written += n;
    }
    return written;
  }
  void SetLoop(bool loop) override {
    FluidSynth()->fluid_player_set_loop(player_.get(), loop ? -1 : 1);
  }
  void SetTempo(double factor) override {
    FluidSynth()->fluid_player_set_tempo(player_.get(), FLUID_PLAYER_TEMPO_INTERNAL, factor);
  }

 private:
  // Renders the next block: the music while the player plays, then the release of the last
  // notes until a silent block or 2 s. False at the end.
  bool NextBlock() {
    at_ = length_ = 0;
    if (ended_) return false;
    if (!tail_ && FluidSynth()->fluid_player_get_status(player_.get()) != FLUID_PLAYER_PLAYING)
      tail_ = true;
    if (tail_ && (!played_ || tail_blocks_++ >= 2 * rate_ / kMidiBlock))
      return ended_ = true, false;
    if (FluidSynth()->fluid_synth_write_s16(synth_.get(), kMidiBlock, block_, 0, 2, block_, 1, 2) !=
        FLUID_OK)
      return ended_ = true, false;
    if (tail_ && std::all_of(block_, block_ + 2 * kMidiBlock, [](int16_t v) { return v == 0; }))
      return ended_ = true, false;
    played_ = true;
    length_ = kMidiBlock;
    return true;
  }

  std::shared_ptr<const std::vector<uint8_t>> data_;  // the player reads it while it plays
  std::unique_ptr<fluid_settings_t, SettingsCloser> settings_;
  std::unique_ptr<fluid_synth_t, SynthCloser> synth_;
  std::unique_ptr<fluid_player_t, PlayerCloser> player_;
  fluid_sfont_t* font_ = nullptr;  // shared: taken off the stack, never deleted, by this reader
  int32_t rate_ = 0;
  int16_t block_[2 * kMidiBlock] = {};
  int32_t at_ = 0, length_ = 0;
  bool tail_ = false, played_ = false, ended_ = false;
  int32_t tail_blocks_ = 0;
};

}  // namespace

std::unique_ptr<CMediaReader> OpenMidiReader(std::shared_ptr<const std::vector<uint8_t>> data,
                                             int32_t rate, std::string& why) {
  auto reader = std::make_unique<CMidiReader>();
  if (!reader->Open(std::move(data), rate, why)) return nullptr;
  return reader;
}

void StartMidiSynthesis(int32_t rate) {
  MidiStart(rate);
}

bool MidiSynthesisWorks(int32_t rate) {
  CMidiStart& s = MidiStart(rate);
  if (!s.settled) {
    if (s.thread.joinable())
      s.thread.join();
    else
      s.Load();
    s.settled = true;
  }
  return s.works;
}

bool RenderMidi(const uint8_t* data, size_t size, int32_t rate, std::vector<int16_t>& stereo,
                std::string& why) {
  stereo.clear();
  std::unique_ptr<CMediaReader> reader =
      OpenMidiReader(std::make_shared<const std::vector<uint8_t>>(data, data + size), rate, why);
  if (!reader) return false;
  const size_t limit = static_cast<size_t>(kMaxDecodedSeconds * rate * 2);
  int16_t block[2 * kMidiBlock];
  while (stereo.size() < limit) {
    const int32_t n = reader->Read(block, kMidiBlock);
    stereo.insert(stereo.end(), block, block + 2 * n);
    if (n < kMidiBlock) break;
  }
  return true;
}

}  // namespace zorvex
