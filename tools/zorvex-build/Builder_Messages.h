// Messages in the form editors and CI jump to: "FILE:LINE:COLUMN: error: MESSAGE", where FILE is
// the project file as found from the current folder and the field stays in the message.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zorvex {

struct TextPosition {
  int line = 0;  // 0: not found
  int column = 0;
  size_t offset = 0;
};

// Where a field ("events.alarm:3[1].move.set_motion[1]", keys may hold dots) starts in JSON
// text: its key, or for an array element the element itself.
TextPosition FindJsonField(std::string_view text, std::string_view field);

// One builder message ("objects/obj_a.json: field \"sprite\": no sprite named ...",
// "scripts/s.zvs:2:5: ...", or one without a file) in the located form, its file under
// `folder`. `severity` is "error" or "warning".
std::string LocateMessage(const std::filesystem::path& folder, std::string_view message,
                          std::string_view severity = "error");

// Every line of `messages` located.
std::string LocateMessages(const std::filesystem::path& folder, std::string_view messages,
                           std::string_view severity = "error");

// " (did you mean \"NAME\"?)" for the candidate closest to `name` when it is one or two edits
// away (one for names of up to four characters); empty otherwise.
std::string DidYouMean(std::string_view name, std::span<const std::string> candidates);

}  // namespace zorvex
