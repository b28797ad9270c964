#pragma once
// ffmpeg's decoders and scaler for sound files and videos, as a table of functions loaded when
// first needed. Linked in, ffmpeg's libraries and everything they pull in (over a hundred shared
// objects) would be mapped and relocated at the start of every run, most of which play no media.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <initializer_list>

namespace zorvex {

#define ZV_AVUTIL(X)           \
  X(av_log_set_level)          \
  X(av_strerror)               \
  X(av_rescale_rnd)            \
  X(av_channel_layout_default) \
  X(av_frame_alloc)            \
  X(av_frame_free)             \
  X(av_frame_unref)            \
  X(av_free)                   \
  X(av_mallocz)
#define ZV_AVCODEC(X)              \
  X(avcodec_alloc_context3)        \
  X(avcodec_free_context)          \
  X(avcodec_parameters_to_context) \
  X(avcodec_open2)                 \
  X(av_packet_alloc)               \
  X(av_packet_free)                \
  X(av_packet_unref)               \
  X(avcodec_send_packet)           \
  X(avcodec_receive_frame)         \
  X(avcodec_flush_buffers)
#define ZV_AVFORMAT(X)         \
  X(avformat_open_input)       \
  X(avformat_close_input)      \
  X(avformat_find_stream_info) \
  X(av_find_best_stream)       \
  X(av_read_frame)             \
  X(av_seek_frame)
#define ZV_SWRESAMPLE(X) \
  X(swr_alloc_set_opts2) \
  X(swr_init)            \
  X(swr_free)            \
  X(swr_get_delay)       \
  X(swr_convert)
#define ZV_SWSCALE(X)     \
  X(sws_getCachedContext) \
  X(sws_freeContext)      \
  X(sws_scale)

#define ZV_POINTER(name) decltype(&::name) name = nullptr;
#define ZV_LOOKUP(name)                                             \
  name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  ok = ok && name != nullptr;
// Opens the first library of the names that loads and looks up LIST's functions in it; `ok`
// falls when no library loads or a function is missing.
#define ZV_LOAD_LIBRARY(LIST, ...)                      \
  if (void* handle = OpenFirstLibrary({__VA_ARGS__})) { \
    LIST(ZV_LOOKUP)                                     \
  } else {                                              \
    ok = false;                                         \
  }

struct CFfmpeg {
  ZV_AVUTIL(ZV_POINTER)
  ZV_AVCODEC(ZV_POINTER)
  ZV_AVFORMAT(ZV_POINTER)
  ZV_SWRESAMPLE(ZV_POINTER)
  ZV_SWSCALE(ZV_POINTER)
  bool ok = true;
  CFfmpeg();
};

// Loaded once per process and never unloaded; null when a library or a function is missing.
const CFfmpeg* Ffmpeg();

// Opens the first library of the names that loads; null when none does.
void* OpenFirstLibrary(std::initializer_list<const char*> names);

}  // namespace zorvex
