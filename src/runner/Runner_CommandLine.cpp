/*
 * Parses zorvex-run's arguments into CRunOptions, reading the --input, --answers and
 * --debug-watches files on the spot so every problem is found before the game starts. Scripted
 * input goes line by line through Words and ParseEventLine, both driven by the kEvents table,
 * which also names the events in error messages. FormatInputLine writes events back in the same
 * form from the same table and key names. Errors come back as one-line text in the caller's
 * string, and the input parser leaves no events on failure.
 */
#include "runner/Runner_CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/Platform_File.h"
#include "runner/Runner_KeyNames.h"

namespace zorvex {

namespace {

// Accepts an optional leading '+', which from_chars does not, and fails unless every character is
// consumed, so "12x" and "" are rejected; values outside int64_t fail through from_chars's error.
bool ParseInteger(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  if (text[0] == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits on spaces and tabs only, skipping runs of them: "  3\tclose " gives "3" and "close". The
// views point into line, which must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
      ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// One row per input event: the word that names it, the message kind it makes, and how many words
// must follow it.
struct EventSyntax {
  const char* name;
  InputKind kind;
  int argc;          // words after the name
  const char* args;  // as the help shows them
};

// The order here is the order EventList shows; each kind appears once, which lets FormatInputLine
// append a single name.
constexpr EventSyntax kEvents[] = {
    {"key_down", InputKind::kKeyDown, 1, " KEY"},
    {"key_up", InputKind::kKeyUp, 1, " KEY"},
    {"char", InputKind::kChar, 1, " CODE"},
    {"mouse_move", InputKind::kMouseMove, 2, " X Y"},
    {"mouse_down", InputKind::kMouseDown, 1, " BUTTON"},
    {"mouse_up", InputKind::kMouseUp, 1, " BUTTON"},
    {"wheel_up", InputKind::kWheelUp, 0, ""},
    {"wheel_down", InputKind::kWheelDown, 0, ""},
    {"close", InputKind::kClose, 0, ""},
};

// Indexed by the button constants themselves, so kButtonNames[kMouseRight] is "right".
constexpr const char* kButtonNames[] = {"", "left", "right", "middle"};

// "key_down KEY, key_up KEY, ..., close"
std::string EventList() {
  std::string list;
  for (const EventSyntax& s : kEvents)
    list += (list.empty() ? "" : ", ") + std::string(s.name) + s.args;
  return list;
}

// A key: a code 0 to 255 or its vk_ name.
bool ParseKey(std::string_view w, int32_t& code) {
  int64_t v;
  if (ParseInteger(w, v)) {
    // A number is tried before a name; an out-of-range number fails rather than falling through to
    // the name table.
    if (v < 0 || v > 255) return false;
    code = static_cast<int32_t>(v);
    return true;
  }
  return KeyCodeByName(w, code);
}

bool ParseButton(std::string_view w, int32_t& button) {
  for (int32_t b : {kMouseLeft, kMouseRight, kMouseMiddle}) {
    if (w == kButtonNames[b]) {
      button = b;
      return true;
    }
  }
  return false;
}

bool ParseEventLine(std::string_view line, ScriptedInput& ev, std::string& why) {
  // The caller skips blank lines, so w always holds at least the step word here.
  std::vector<std::string_view> w = Words(line);
  int64_t step;
  if (!ParseInteger(w[0], step) || step < 1) {
    why = "the step must be a whole number from 1 up";
    return false;
  }
  ev.step = step;
  if (w.size() < 2) {
    why = "an event must follow the step";
    return false;
  }
  const EventSyntax* syntax = nullptr;
  for (const EventSyntax& s : kEvents)
    if (w[1] == s.name) syntax = &s;
  if (syntax == nullptr) {
    why = "unknown event \"" + std::string(w[1]) + "\" (the events are " + EventList() + ")";
    return false;
  }
  // Example: "5 mouse_move 10" has one word after the name, so the reason is "mouse_move takes 2
  // arguments (mouse_move X Y)".
  if (static_cast<int>(w.size()) - 2 != syntax->argc) {
    why = std::string(syntax->name) + " takes " + std::to_string(syntax->argc) +
          (syntax->argc == 1 ? " argument" : " arguments") + " (" + syntax->name + syntax->args +
          ")";
    return false;
  }
  // Fields a kind does not use stay zero, and events without arguments need nothing more.
  ev.message = InputMessage{syntax->kind, 0, 0, 0};
  switch (syntax->kind) {
    case InputKind::kKeyDown:
    case InputKind::kKeyUp:
      if (!ParseKey(w[2], ev.message.code)) {
        why =
            "a key is a virtual-key code 0 to 255 or its vk_ name (vk_left, vk_space, vk_f1, "
            "...), not \"" +
            std::string(w[2]) + "\"";
        return false;
      }
      break;
    case InputKind::kChar: {
      int64_t v;
      if (!ParseInteger(w[2], v) || v < 0 || v > 255) {
        why = "a character code is 0 to 255";
        return false;
      }
      ev.message.code = static_cast<int32_t>(v);
      break;
    }
    case InputKind::kMouseMove: {
      int64_t x, y;
      // The 64-bit parse plus range check turns an overflowing coordinate into this reason instead
      // of a silent wrap.
      if (!ParseInteger(w[2], x) || !ParseInteger(w[3], y) || x < INT32_MIN || x > INT32_MAX ||
          y < INT32_MIN || y > INT32_MAX) {
        why = "mouse_move takes two whole numbers";
        return false;
      }
      ev.message.x = static_cast<int32_t>(x);
      ev.message.y = static_cast<int32_t>(y);
      break;
    }
    case InputKind::kMouseDown:
    case InputKind::kMouseUp:
      if (!ParseButton(w[2], ev.message.code)) {
        why = "the button is left, right or middle";
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

std::string FileFailureReason(const std::string& path, FileResult result) {
  // errno is saved first because the is_directory call below may change it.
  const int err = errno;
  std::error_code ec;
  switch (result) {
    case FileResult::kOk:
      return {};
    case FileResult::kNotRegularFile:
      return std::filesystem::is_directory(path, ec) ? "is a folder" : "is not a regular file";
    case FileResult::kTooLarge:
      return "is too large";
    case FileResult::kCannotOpen:
    case FileResult::kReadFailed:
      break;
  }
  // Open and read failures use the system's text for the saved errno, or a generic phrase when it
  // is zero.
  return err != 0 ? std::strerror(err) : "cannot be read";
}

std::string FormatInputLine(const ScriptedInput& event) {
  const InputMessage& m = event.message;
  std::string line = std::to_string(event.step) + " ";
  // Appends the kind's name from kEvents; a kind absent from the table leaves only the step.
  for (const EventSyntax& s : kEvents)
    if (s.kind == m.kind) line += s.name;
  switch (m.kind) {
    case InputKind::kKeyDown:
    case InputKind::kKeyUp: {
      const std::string name = KeyNameOf(m.code);
      // Codes without a vk_ name are written as numbers, which ParseKey also accepts.
      return line + " " + (name.empty() ? std::to_string(m.code) : name);
    }
    case InputKind::kChar:
      return line + " " + std::to_string(m.code);
    case InputKind::kMouseMove:
      return line + " " + std::to_string(m.x) + " " + std::to_string(m.y);
    case InputKind::kMouseDown:
    case InputKind::kMouseUp:
      return line + " " +
             (m.code >= kMouseLeft && m.code <= kMouseMiddle ? kButtonNames[m.code] : "left");
    default:
      return line;
  }
}

bool ParseInputScript(std::string_view text, std::vector<ScriptedInput>& events,
                      std::string& error) {
  events.clear();
  int line_number = 0;
  size_t pos = 0;
  // The <= lets the text after the last newline be a line too, and pos is set past the end on that
  // line to stop the loop: "a\nb" gives "a" and "b", while "a\n" gives "a" and an empty line that
  // is skipped.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_number;
    // Without this, the last word of a CRLF line would end in '\r' and fail to parse.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> words = Words(line);
    // Only the first word's first character marks a comment, so blanks before '#' are allowed;
    // words[0] is never empty.
    if (words.empty() || words[0][0] == '#') continue;
    ScriptedInput ev;
    std::string why;
    if (!ParseEventLine(line, ev, why)) {
      error = "line " + std::to_string(line_number) + ": " + why;
      // Events parsed before the bad line are dropped, so a failure leaves an empty list.
      events.clear();
      return false;
    }
    events.push_back(ev);
  }
  // The stable sort keeps file order among events of the same step, so "3 key_down 65" before "3
  // key_up 65" stays in that order.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.step < b.step; });
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, CRunOptions& o, std::string& error) {
  // Starts from defaults so options from an earlier call never carry over.
  o = CRunOptions();
  bool only_files = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as this option's value and moves i past it; an option given last
    // fails with "X needs a value".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // After "--", the first plain argument is still the game file when none was given, and
    // everything after it goes to the game: "a.gmk -- x y" and "-- a.gmk x y" both play a.gmk with
    // x and y.
    if (only_files && !o.game_path.empty()) {
      o.game_parameters.push_back(a);
    } else if (only_files || a.empty() || a[0] != '-' || a == "-") {
      if (!o.game_path.empty()) {
        error = "only one game file can be given (\"" + o.game_path + "\" and \"" + a + "\")";
        return false;
      }
      o.game_path = a;
    } else if (a == "--") {
      only_files = true;
    } else if (a == "--help" || a == "-h") {
      o.show_help = true;
    } else if (a == "--version") {
      o.show_version = true;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--record-input") {
      if (!value(o.record_input)) return false;
      if (o.record_input.empty()) {
        error = "--record-input needs a file name";
        return false;
      }
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--debug-messages") {
      o.debug_messages = true;
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--debug-watches") {
      if (!value(v)) return false;
      if (const FileResult r = ReadWholeFile(v, o.debug_watches); r != FileResult::kOk) {
        error = v + ": cannot read the watch file: " + FileFailureReason(v, r);
        o.error_names_file = true;
        return false;
      }
    } else if (a == "--secure") {
      o.secure = true;
    } else if (a == "--max-steps") {
      if (!value(v)) return false;
      if (!ParseInteger(v, o.max_steps) || o.max_steps < 0) {
        error = "--max-steps needs a whole number of 0 or more, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // The range takes both signed and unsigned 32-bit readings: -2147483648 and 4294967295 are
      // both accepted.
      if (!ParseInteger(v, o.seed) || o.seed < INT32_MIN || o.seed > UINT32_MAX) {
        error = "--seed needs a 32-bit whole number, not \"" + v + "\"";
        return false;
      }
      o.has_seed = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      size_t colon = v.find(':');
      ScreenshotRequest r;
      // The split is at the first colon, so the file name may hold colons: "12:a:b.png" gives step
      // 12 and file "a:b.png", while "12:" and "0:x.png" fail.
      if (colon == std::string::npos ||
          !ParseInteger(std::string_view(v).substr(0, colon), r.step) || r.step < 1 ||
          colon + 1 >= v.size()) {
        error = "--screenshot needs STEP:FILE with a step from 1 up, not \"" + v + "\"";
        return false;
      }
      r.file = v.substr(colon + 1);
      o.screenshots.push_back(std::move(r));
    } else if (a == "--input") {
      if (!value(o.input_path)) return false;
      std::string text, why;
      if (const FileResult r = ReadWholeFile(o.input_path, text); r != FileResult::kOk) {
        error =
            o.input_path + ": cannot read the input file: " + FileFailureReason(o.input_path, r);
        o.error_names_file = true;
        return false;
      }
      if (!ParseInputScript(text, o.input, why)) {
        // "line N: WHY" becomes "FILE:N: error: WHY", the form editors jump to.
        const size_t colon = why.find(": ");
        error = o.input_path + ":" + why.substr(5, colon - 5) + ": error: " + why.substr(colon + 2);
        o.error_names_file = true;
        return false;
      }
    } else if (a == "--record-audio") {
      if (!value(o.record_audio)) return false;
      if (o.record_audio.empty()) {
        error = "--record-audio needs a file name";
        return false;
      }
    } else if (a == "--answers") {
      if (!value(o.answers_path)) return false;
      std::string text;
      if (const FileResult r = ReadWholeFile(o.answers_path, text); r != FileResult::kOk) {
        error = o.answers_path +
                ": cannot read the answers file: " + FileFailureReason(o.answers_path, r);
        o.error_names_file = true;
        return false;
      }
      std::istringstream lines(text);
      std::string line;
      // getline drops each newline and still yields a last line without one; an empty file gives
      // no answers, while a blank line gives an empty answer.
      while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        o.answers.push_back(line);
      }
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // Checked after the loop because --watch may come before the project path.
  if (o.watch && o.game_path.empty()) {
    error = "--watch needs a project folder to play";
    return false;
  }
  return true;
}

const char* UsageText() {
  return "usage: zorvex-run [GAME | PROJECT] [OPTION]... [-- PARAMETER...]\n"
         "Plays a game file, or builds a project folder in memory and plays it. Without GAME\n"
         "the runner plays the game carried at the end of its own executable.\n"
         "\n"
         "  --watch             with a PROJECT: start the game again whenever the project\n"
         "                      changes and builds (a failed build is reported, the game goes on)\n"
         "  --headless          no window and no sound device; dialogs print to standard error\n"
         "                      and take their default answer\n"
         "  --max-steps N       end the game, as by game_end(), after N steps\n"
         "  --fast              run the steps back to back (the game's clock is unchanged)\n"
         "  --seed N            start the random generator from N\n"
         "  --debug-messages    also print every show_debug_message text to standard output\n"
         "  --screenshot STEP:FILE  write the drawing region after step STEP as a PNG file\n"
         "  --input FILE        scripted input, one event a line: STEP EVENT [ARGS]\n"
         "  --record-input FILE write the player's input in the --input form\n"
         "  --answers FILE      answers to headless dialogs, one a line\n"
         "  --record-audio FILE write everything played as a 16-bit stereo wave file\n"
         "  --secure            run in secure mode whatever the stored preference\n"
         "  --debug             start the game in debug mode (the debugger window)\n"
         "  --debug-watches FILE  load the debugger's watch expressions, one a line; with\n"
         "                      --debug-messages each refresh prints [watch] lines\n"
         "  --help, --version   print this help or the version and stop\n"
         "\n"
         "Input events (delivered before step STEP runs; lines starting with # are skipped):\n"
         "  key_down KEY, key_up KEY   KEY is a virtual-key code 0-255 or its vk_ name (vk_left)\n"
         "  char CODE                  a typed character, 0-255\n"
         "  mouse_move X Y             window coordinates\n"
         "  mouse_down BUTTON, mouse_up BUTTON   left, right or middle\n"
         "  wheel_up, wheel_down, close\n"
         "\n"
         "Exit status: 0 the game ended normally; 1 the game could not be loaded or prepared\n"
         "(or the project did not build); 2 bad arguments; 3 a screenshot was not written.\n";
}

}  // namespace zorvex
