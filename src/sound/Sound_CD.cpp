/*
 * Drives a CD through the media command interpreter by sending text commands through the injected
 * sender and reading its short replies. Most queries reopen the device and check Present first, so
 * they do not depend on Init. Queries that need milliseconds switch the time format, ask, then
 * switch back to track/minute/second/frame. Track and TrackPosition rely on that format when they
 * split the position reply into two-digit fields.
 */
#include "sound/Sound_CD.h"

namespace zorvex {

namespace {

constexpr const char* kOpen = "open cdaudio";
constexpr const char* kTmsf = "set cdaudio time format tmsf wait";

// Characters first..first+1 (counted from 1) of a reply as a number.
int64_t Field(const std::string& reply, size_t first) {
  // A reply shorter than first gives 0. For "03:02:15:40", first 1 gives 3, first 4 gives 2 and
  // first 7 gives 15.
  if (reply.size() < first) return 0;
  return CCdAudio::ReplyNumber(reply.substr(first - 1, 2));
}

}  // namespace

int64_t CCdAudio::ReplyNumber(const std::string& reply) {
  int64_t n = 0;
  for (char c : reply)
    if (c >= '0' && c <= '9' && n < (int64_t{1} << 58)) n = n * 10 + (c - '0');
  return n;
}

std::string CCdAudio::Send(const std::string& command) {
  std::string reply = send_ ? send_(command) : std::string();
  if (reply.size() > kReplyCapacity - 1) reply.resize(kReplyCapacity - 1);
  return reply;
}

void CCdAudio::Init() {
  Send("close cdaudio");
  Send(kOpen);
}

bool CCdAudio::Present() {
  Send(kOpen);
  return Send("status cdaudio media present") == "true";
}

int64_t CCdAudio::Number() {
  Send(kOpen);
  if (!Present()) return 0;
  return ReplyNumber(Send("status cdaudio number of tracks"));
}

bool CCdAudio::Playing() {
  Send(kOpen);
  if (!Present()) return false;
  return Send("status cdaudio mode") == "playing";
}

bool CCdAudio::Paused() {
  Send(kOpen);
  if (!Present()) return false;
  if (Send("status cdaudio mode") == "paused") return true;
  // A stopped disc also counts as paused here.
  return Send("status cdaudio mode") == "stopped";
}

int64_t CCdAudio::Track() {
  Send(kOpen);
  // Field's fixed offsets need the tt:mm:ss:ff reply that this format gives.
  Send(kTmsf);
  if (!Present()) return 0;
  return Field(Send("status cdaudio position"), 1);
}

int64_t CCdAudio::Length() {
  Send(kOpen);
  Send("set cdaudio time format ms wait");
  int64_t result = 0;
  if (Present()) result = ReplyNumber(Send("status cdaudio length wait"));
  Send(kTmsf);
  return result;
}

int64_t CCdAudio::TrackLength(int64_t n) {
  Send(kOpen);
  // Number gives 0 without media, so every n fails the check then.
  if (n <= 0 || n > Number()) return 0;
  Send("set cdaudio time format milliseconds wait");
  int64_t result = 0;
  if (Present()) result = ReplyNumber(Send("status cdaudio length track " + std::to_string(n)));
  Send(kTmsf);
  return result;
}

int64_t CCdAudio::Position() {
  Send(kOpen);
  Send("set cdaudio time format milliseconds wait");
  int64_t result = 0;
  if (Present()) result = ReplyNumber(Send("status cdaudio position"));
  Send(kTmsf);
  return result;
}

int64_t CCdAudio::TrackPosition() {
  Send(kOpen);
  Send(kTmsf);
  if (!Present()) return 0;
  const std::string reply = Send("status cdaudio position");
  // Minutes and seconds within the track, frames ignored: "03:02:15:40" gives 2*60000 + 15*1000 =
  // 135000.
  return Field(reply, 4) * 60000 + Field(reply, 7) * 1000;
}

void CCdAudio::Play(int64_t first, int64_t last) {
  if (!Present()) return;
  Send(kTmsf);
  if (first > last) return;
  if (first < 1) first = 1;
  // In this format a bare number is a track, so "to last+1" stops at the start of the next track.
  // On a 10-track disc, Play(2, 4) sends "from 2 to 5", and Play(2, 10) plays to the end.
  if (last < Number())
    Send("play cdaudio from " + std::to_string(first) + " to " + std::to_string(last + 1));
  else
    Send("play cdaudio from " + std::to_string(first));
}

void CCdAudio::Stop() {
  if (Present()) Send("stop cdaudio");
}
void CCdAudio::Pause() {
  if (Present()) Send("pause cdaudio");
}
void CCdAudio::Resume() {
  if (Present()) Send("play cdaudio");
}

void CCdAudio::SetPosition(int64_t ms) {
  if (!Present()) return;
  Send("set cdaudio time format milliseconds wait");
  // A playing disc is restarted from the new place so it keeps playing; otherwise seek only moves
  // there.
  if (Playing())
    Send("play cdaudio from " + std::to_string(ms));
  else
    Send("seek cdaudio to " + std::to_string(ms));
  Send("set cdaudio time format tmsf");
}

void CCdAudio::SetTrackPosition(int64_t ms) {
  if (!Present() || Track() <= 0) return;
  // Drops the part below a second: track 3 and 135500 ms give "3:2:15".
  const std::string target = std::to_string(Track()) + ":" + std::to_string(ms / 60000) + ":" +
                             std::to_string((ms % 60000) / 1000);
  Send(kTmsf);
  if (Playing())
    Send("play cdaudio from " + target);
  else
    Send("seek cdaudio to " + target);
  Send("set cdaudio time format tmsf");
}

void CCdAudio::OpenDoor() {
  Send(kOpen);
  Send("set cdaudio door open");
}
void CCdAudio::CloseDoor() {
  Send(kOpen);
  Send("set cdaudio door closed");
}

}  // namespace zorvex
