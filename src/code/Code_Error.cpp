/*
 * Builds error messages prefixed with the current event context and delivers them: the optional
 * error window, input clearing, the log, the last message and occurred flag, and a game end on
 * fatal errors. ReportInContext adds ContextPrefix and then calls Deliver. Once a fatal error sets
 * terminating_, all later reports are dropped.
 */
#include "code/Code_Error.h"

#include <cstdio>

namespace zorvex {

namespace {
constexpr const char* kCrLf = "\r\n";
}

std::string CErrorReporter::ContextPrefix(bool fatal) const {
  if (context.event_type == kNoEventType) {
    std::string p = fatal ? "FATAL ERROR outside any event:" : "ERROR outside any event:";
    p += kCrLf;
    p += kCrLf;
    return p;
  }
  std::string p = fatal ? "FATAL ERROR in" : "ERROR in";
  p += kCrLf;
  // action_index is 0-based but shown 1-based, so index 0 prints "action number 1". Widening to
  // int64 keeps the +1 from overflowing.
  p += "action number " + std::to_string(int64_t{context.action_index} + 1) + kCrLf;
  if (context.event_type == kTimeLineEventType) {
    p += "at time step " + std::to_string(context.event_number) + kCrLf;
    p += "of time line " + (timeline_name ? timeline_name(context.object_index) : std::string());
  } else {
    p +=
        "of " + (event_name ? event_name(context.event_type, context.event_number) : std::string());
    p += kCrLf;
    p += "for object " + (object_name ? object_name(context.object_index) : std::string());
  }
  p += ":";
  p += kCrLf;
  p += kCrLf;
  return p;
}

void CErrorReporter::ReportInContext(std::string_view message, bool fatal) {
  if (terminating_) return;
  std::string m = ContextPrefix(fatal);
  m += message;
  Deliver(m, fatal);
}

void CErrorReporter::Deliver(std::string_view message, bool fatal) {
  if (terminating_) return;
  if (settings.abort_on_errors) fatal = true;
  std::string m(message);
  if (settings.show_errors && show_window) {
    // Ignoring is offered only for non-fatal errors. A true return means the player chose to
    // abort, which makes the error fatal.
    bool abort = show_window(m, !fatal);
    if (abort) fatal = true;
  }
  if (clear_input) clear_input();
  if (settings.log_errors) AppendToLog(m);
  last_message = m;
  occurred = true;
  if (fatal) {
    // This is set before end_game, so reports raised during shutdown stop at the guards above.
    terminating_ = true;
    if (end_game) end_game();
  }
}

void CErrorReporter::AppendToLog(std::string_view message) {
  // Truncated on the first write of a run, appended to afterwards.
  if (write_log) {
    // The flag clears only when the hook reports success, so a failed first write still truncates
    // on the next try.
    if (write_log(std::string(message) + "\r\n\r\n\r\n", first_log_write_))
      first_log_write_ = false;
    return;
  }
  FILE* f = std::fopen(log_path.c_str(), first_log_write_ ? "wb" : "ab");
  if (!f) return;
  std::fwrite(message.data(), 1, message.size(), f);
  std::fputs("\r\n\r\n\r\n", f);
  std::fclose(f);
  first_log_write_ = false;
}

}  // namespace zorvex
