/*
 * Splits media command strings into words and drives named devices. Each device is a sound-system
 * sample together with the frames needed to work out its position from RenderedFrames, so the
 * position is never queried directly. A play restarts the sample at a frame. Stop, pause and seek
 * first store the position in `stopped`, and resume or a play without "from" continues from that
 * stored position. Replies are cut to the buffer size; "cdaudio" commands go unparsed to the
 * drive.
 */
#include "sound/Sound_Media.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zorvex {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Words separated by blanks; a double-quoted word keeps its blanks.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
      ++i;
    if (i >= text.size()) break;
    std::string w;
    if (text[i] == '"') {
      const size_t end = text.find('"', i + 1);
      w = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
        w += text[i++];
    }
    words.push_back(w);
  }
  return words;
}

bool Has(const std::vector<std::string>& words, size_t from, const char* word) {
  for (size_t i = from; i < words.size(); ++i)
    if (Lower(words[i]) == word) return true;
  return false;
}

// The word after `key`, or "".
std::string After(const std::vector<std::string>& words, size_t from, const char* key) {
  // Stopping at size - 1 means a key that is the last word yields "".
  for (size_t i = from; i + 1 < words.size(); ++i)
    if (Lower(words[i]) == key) return words[i + 1];
  return {};
}

bool Number(const std::string& s, int64_t& value) {
  // The 12-digit limit keeps stoll within range. A sign, blank or decimal point makes the text not
  // a number.
  if (s.empty() || s.size() > 12 ||
      !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::stoll(s);
  return true;
}

constexpr int64_t kRate = kMixRate;

}  // namespace

int64_t CMediaCommands::PositionFrames(const CDevice& d) const {
  if (!sound_.IsPlaying(d.sample)) return d.stopped;
  // Forcing the length to at least 1 keeps the modulo below from dividing by zero.
  const int64_t length =
      std::max<int64_t>(const_cast<CSoundSystem&>(sound_).LengthFrames(d.sample), 1);
  // Example: playing from frame 1000, started at rendered frame 5000, now at 7000, gives 3000.
  // When looping over a length of 2500 that becomes 500; otherwise it is capped at the length.
  const int64_t at = d.from + std::max<int64_t>(sound_.RenderedFrames() - d.start, 0);
  return d.loop ? at % length : std::min(at, length);
}

void CMediaCommands::PlayFrom(CDevice& d, int64_t frame, bool loop) {
  // The sample is stopped first, so a second play restarts it instead of adding a second voice.
  sound_.StopSample(d.sample);
  sound_.Play(d.sample, loop, frame);
  d.loop = loop;
  d.paused = false;
  d.from = frame;
  d.start = sound_.RenderedFrames();
}

void CMediaCommands::Halt(CDevice& d) {
  // The position is taken before stopping; once the sample no longer plays, PositionFrames would
  // return the old `stopped`.
  d.stopped = PositionFrames(d);
  sound_.StopSample(d.sample);
}

std::string CMediaCommands::Send(const std::string& command) {
  const std::vector<std::string> w = Words(command);
  if (w.size() < 2) return {};
  const std::string verb = Lower(w[0]);
  std::string device = Lower(w[1]);
  std::string reply;
  if (device == "cdaudio") {
    // This finds the first occurrence of the device word in the raw command, so `rest` keeps its
    // original case and spacing, leading blank included.
    const size_t rest = command.find(w[1]) + w[1].size();
    reply = drive_.Command(verb, rest < command.size() ? command.substr(rest) : "");
  } else if (verb == "open") {
    const std::string alias = Lower(After(w, 2, "alias"));
    // Devices are keyed by the lower-cased alias when there is one, otherwise by the lower-cased
    // file word. The path itself keeps its case.
    const std::string name = alias.empty() ? device : alias;
    // A name that is already open answers empty and leaves the existing device as it is.
    if (devices_.count(name)) return {};
    const std::string path = translate_path ? translate_path(w[1]) : w[1];
    CDevice d;
    d.sample = sound_.FromMediaFile(path);
    if (d.sample < 0) return {};
    devices_[name] = d;
    reply = "1";
  } else if (verb == "close" && device == "all") {
    CloseAll();
  } else {
    auto it = devices_.find(device);
    if (it == devices_.end()) return {};
    CDevice& d = it->second;
    const int64_t length = sound_.LengthFrames(d.sample);
    if (verb == "play") {
      int64_t from_ms = 0;
      const bool has_from = Number(After(w, 2, "from"), from_ms);
      // Without "from" a play goes on from where the device stands.
      const int64_t from = has_from ? from_ms * kRate / 1000 : (d.stopped < length ? d.stopped : 0);
      PlayFrom(d, from, Has(w, 2, "repeat"));
    } else if (verb == "stop" || verb == "pause") {
      Halt(d);
      // Stop and pause differ only in this flag, and resume acts only when it is set.
      d.paused = verb == "pause";
    } else if (verb == "resume") {
      if (d.paused) PlayFrom(d, d.stopped, d.loop);
    } else if (verb == "seek") {
      Halt(d);
      d.paused = false;
      int64_t to_ms = 0;
      const std::string to = Lower(After(w, 2, "to"));
      // "to end" stores the length, a number of milliseconds is capped at the length, and anything
      // else ("start" included) stores 0.
      d.stopped = to == "end"         ? length
                  : Number(to, to_ms) ? std::min(to_ms * kRate / 1000, length)
                                      : 0;
    } else if (verb == "close") {
      sound_.Free(d.sample);
      devices_.erase(it);
    } else if (verb == "set") {
      // Time formats other than milliseconds are not kept; the command is taken.
    } else if (verb == "status" && w.size() >= 3) {
      const std::string what = Lower(w[2]);
      if (what == "mode")
        reply = sound_.IsPlaying(d.sample) ? "playing" : d.paused ? "paused" : "stopped";
      else if (what == "length")
        reply = std::to_string(length * 1000 / kRate);
      else if (what == "position")
        reply = std::to_string(PositionFrames(d) * 1000 / kRate);
      else if (what == "ready")
        reply = "true";
      else
        return {};
    } else {
      return {};
    }
  }
  // Replies are cut to 254 characters, which leaves room in the 255-character buffer for the
  // terminator.
  if (reply.size() > kReplyCapacity - 1) reply.resize(kReplyCapacity - 1);
  return reply;
}

void CMediaCommands::CloseAll() {
  // Every device's sample is freed before the map is emptied.
  for (auto& [name, d] : devices_)
    sound_.Free(d.sample);
  devices_.clear();
}

}  // namespace zorvex
