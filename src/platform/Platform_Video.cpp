/*
 * Plays the video stream of a file through the ffmpeg functions in the table returned by Ffmpeg().
 * Open finds the best video stream, opens its decoder, and sets up a frame, a packet and a padded
 * BGRA buffer. It installs them in impl_ only when every step succeeds, so a failed Open leaves an
 * earlier video in place. FrameAt decodes ahead until the next frame is not yet due, holding that
 * frame as pending for a later call. It converts due frames to BGRA and copies them into the
 * caller's pixels. Rewind seeks back to the start and flushes the decoder.
 */
#include "platform/Platform_Video.h"

#include <cstring>

#include "platform/Platform_Ffmpeg.h"

namespace zorvex {

struct CVideo::Impl {
  const CFfmpeg* ff = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  double time_base = 0;
  bool pending = false;  // `frame` holds a decoded frame not yet shown
  int64_t pending_us = 0;
  // swscale writes whole vector blocks: it gets a padded buffer of its own.
  uint8_t* converted = nullptr;
  int stride = 0;

  // Open's early returns destroy a partly filled Impl here, so any of these members may still be
  // null.
  ~Impl() {
    ff->av_free(converted);
    ff->sws_freeContext(scaler);
    ff->av_frame_free(&frame);
    ff->av_packet_free(&packet);
    ff->avcodec_free_context(&codec);
    ff->avformat_close_input(&format);
  }

  // The next decoded frame into `frame`; false at the end or on an error.
  bool Decode() {
    // EAGAIN means the decoder wants input, so packets are read until one of this stream is
    // accepted; packets of other streams are dropped. At end of file a null packet puts the
    // decoder into draining, and the buffered frames come out before receive reports an error and
    // Decode returns false.
    for (;;) {
      const int r = ff->avcodec_receive_frame(codec, frame);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN)) return false;
      bool sent = false;
      while (!sent) {
        if (ff->av_read_frame(format, packet) < 0) {
          ff->avcodec_send_packet(codec, nullptr);  // drain what is left
          sent = true;
          break;
        }
        if (packet->stream_index == stream) sent = ff->avcodec_send_packet(codec, packet) >= 0;
        ff->av_packet_unref(packet);
      }
    }
  }
};

CVideo::CVideo() = default;
CVideo::~CVideo() = default;

bool CVideo::Open(const std::string& path) {
  const CFfmpeg* ff = Ffmpeg();
  if (!ff) return false;
  auto impl = std::make_unique<Impl>();
  impl->ff = ff;
  if (ff->avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr) < 0) return false;
  if (ff->avformat_find_stream_info(impl->format, nullptr) < 0) return false;
  const AVCodec* decoder = nullptr;
  impl->stream = ff->av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || !decoder) return false;
  AVStream* st = impl->format->streams[impl->stream];
  impl->codec = ff->avcodec_alloc_context3(decoder);
  if (!impl->codec || ff->avcodec_parameters_to_context(impl->codec, st->codecpar) < 0 ||
      ff->avcodec_open2(impl->codec, decoder, nullptr) < 0)
    return false;
  // Sizes outside 1 to 16384 are refused before any buffer is sized from them.
  if (impl->codec->width <= 0 || impl->codec->height <= 0 || impl->codec->width > 16384 ||
      impl->codec->height > 16384)
    return false;
  // time_base is seconds per timestamp unit, used below to turn timestamps into microseconds.
  impl->time_base = av_q2d(st->time_base);
  impl->frame = ff->av_frame_alloc();
  impl->packet = ff->av_packet_alloc();
  if (!impl->frame || !impl->packet) return false;
  // Each row is rounded up to a multiple of 64 bytes, so a width of 100 gives 400 bytes and a
  // stride of 448. The allocation adds two rows and 64 bytes of slack beyond height*stride.
  impl->stride = (impl->codec->width * 4 + 63) / 64 * 64;
  impl->converted = static_cast<uint8_t*>(
      ff->av_mallocz(static_cast<size_t>(impl->stride) * (impl->codec->height + 2) + 64));
  if (!impl->converted) return false;
  width_ = impl->codec->width;
  height_ = impl->codec->height;
  impl_ = std::move(impl);
  ended_ = false;
  return true;
}

// Returns true when at least one frame became due and was converted. For frames at 0, 40000 and
// 80000 µs and micros 50000, the first two are converted in turn, pixels ends with the 40000 one,
// and the 80000 frame stays pending.
bool CVideo::FrameAt(int64_t micros, std::vector<uint32_t>& pixels) {
  if (!impl_ || ended_) return false;
  Impl& v = *impl_;
  bool shown = false;
  for (;;) {
    if (!v.pending) {
      if (!v.Decode()) {
        ended_ = true;
        return shown;
      }
      const int64_t pts = v.frame->best_effort_timestamp;
      // A frame without a timestamp counts as time 0, so it is due at once.
      v.pending_us = pts == AV_NOPTS_VALUE ? 0 : static_cast<int64_t>(pts * v.time_base * 1e6);
      v.pending = true;
    }
    // A frame that is not yet due stays in `frame`, and a later call shows it without decoding
    // again.
    if (v.pending_us > micros) return shown;
    // Frames fall due in order; only the last one due is converted.
    v.pending = false;
    v.scaler = v.ff->sws_getCachedContext(
        v.scaler, v.frame->width, v.frame->height, static_cast<AVPixelFormat>(v.frame->format),
        width_, height_, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!v.scaler) {
      ended_ = true;
      return false;
    }
    uint8_t* dst[4] = {v.converted, nullptr, nullptr, nullptr};
    int dst_stride[4] = {v.stride, 0, 0, 0};
    v.ff->sws_scale(v.scaler, v.frame->data, v.frame->linesize, 0, v.frame->height, dst,
                    dst_stride);
    pixels.resize(static_cast<size_t>(width_) * height_);
    // Rows are copied one by one to drop the stride padding, so pixels is packed at width_ per
    // row.
    for (int y = 0; y < height_; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * width_],
                  v.converted + static_cast<size_t>(y) * v.stride, sizeof(uint32_t) * width_);
    shown = true;
  }
}

// The seek goes back to the keyframe at or before 0, and the flush drops frames still held in the
// decoder. Clearing pending and ended_ lets FrameAt decode from the start again.
void CVideo::Rewind() {
  if (!impl_) return;
  impl_->ff->av_seek_frame(impl_->format, impl_->stream, 0, AVSEEK_FLAG_BACKWARD);
  impl_->ff->avcodec_flush_buffers(impl_->codec);
  impl_->pending = false;
  ended_ = false;
}

}  // namespace zorvex
