/*
 * Converts the mixer's float stereo frames to 16-bit samples and writes them into a hidden
 * temporary file created beside the target, after a wave header that first says zero frames.
 * Finish rewrites that header with the counted frames, then syncs, closes and renames the
 * temporary file over the target. A failed write only sets failed_, which stops further writes and
 * makes Finish remove the temporary file.
 */
#include "sound/Sound_Record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound/Sound_Pcm.h"
#include "sound/Sound_Wave.h"

namespace zorvex {

namespace {

// Retries writes interrupted by a signal and carries on after partial writes; any other zero or
// negative result counts as failure.
bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

CAudioRecorder::~CAudioRecorder() {
  if (IsOpen()) Finish();
}

bool CAudioRecorder::Open(const std::string& path, std::string& why) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // mkstemp fills in the six X's in place, so temp holds the real name afterwards; the leading dot
  // hides the file beside the target.
  std::string temp = folder + "/." + name + ".XXXXXX";
  fd_ = ::mkstemp(temp.data());
  if (fd_ < 0) {
    why = std::strerror(errno);
    return false;
  }
  path_ = path;
  temp_ = temp;
  uint8_t header[44];
  MakeWaveHeader(header, kMixRate, 2, 0);
  failed_ = !WriteAll(fd_, header, sizeof header);
  return true;
}

void CAudioRecorder::Write(const float* lr, int32_t frames) {
  if (!IsOpen() || frames <= 0) return;
  buffer_.resize(static_cast<size_t>(frames) * 2);
  for (size_t i = 0; i < buffer_.size(); ++i)
    buffer_[i] = static_cast<int16_t>(std::clamp(std::lrint(lr[i] * 32768.0f), -32768L, 32767L));
  if (!failed_) failed_ = !WriteAll(fd_, buffer_.data(), buffer_.size() * sizeof(int16_t));
  frames_ += frames;
}

bool CAudioRecorder::Finish() {
  if (!IsOpen()) return false;
  uint8_t header[44];
  MakeWaveHeader(header, kMixRate, 2, frames_);
  bool ok = !failed_ && ::pwrite(fd_, header, sizeof header, 0) == sizeof header;
  ok = ok && ::fchmod(fd_, 0644) == 0 && ::fsync(fd_) == 0;
  // The descriptor is closed even after an earlier failure, and fd_ is reset so IsOpen turns false
  // either way.
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  ok = ok && ::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) {
    ::unlink(temp_.c_str());
    std::fprintf(stderr, "zorvex-run: cannot write the audio recording %s\n", path_.c_str());
  }
  return ok;
}

void CAudioRecorder::Abort() {
  if (!IsOpen()) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
}

}  // namespace zorvex
