// The miscellaneous family: running code given as text, variables by name, process and
// clipboard services, and the calendar.
#include "functions/Function_Misc.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "code/Code_Variable.h"
#include "functions/Function_Args.h"
#include "functions/Function_Math_Format.h"
#include "platform/Platform_Clipboard.h"
#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Process.h"
#include "platform/Platform_Text.h"
#include "runner/Support_Date.h"

namespace zorvex {

// The two outputs are independent: in debug mode without the option only the sinks see the text,
// with the option outside debug mode only standard output does, and with both off the call has no
// effect.
void ShowDebugMessage(CGameCore& game, std::string_view text) {
  // In debug mode the modules' sinks get it (the debugger's messages window); --debug-messages
  // writes every text to standard output, one line each, in any mode.
  if (game.debug_mode)
    for (MessageSink sink : game.run.hooks.message_sinks)
      sink(game, text);
  // The sinks get the text as it came, in Windows-1252; only the copy for standard output is
  // converted, so this early return skips just that copy.
  if (!game.options.debug_messages) return;
  std::string line = Cp1252ToUtf8(text);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Flushing after each line keeps the output current when standard output is a pipe or file,
  // which the C library buffers fully by default.
  std::fflush(stdout);
}

// Copies the given arguments into a fresh frame, compiles the text and runs it with self and
// other; on a compile failure nothing runs and result is left as the caller passed it.
void ExecuteCodeText(CGameCore& game, CInstanceCore* self, CInstanceCore* other,
                     std::string_view text, const RValue* args, int count,
                     std::string_view compile_prefix, RValue& result) {
  CLanguage& lang = game.language;
  // The code gets an argument array of its own; the caller's comes back afterwards.
  if (count > kArgumentCount) count = kArgumentCount;
  // The scope is held until the function returns, so the frame stays in place through both
  // compilation and execution.
  CArgumentScope scope(lang.exec);
  CArgumentFrame& frame = scope.frame;
  for (int i = 0; i < count; ++i)
    frame.values[i] = args[i];
  // Slots not given are set to real 0 rather than keeping earlier values: with count 2, argument2
  // onward read as 0.
  for (int i = count; i < kArgumentCount; ++i)
    frame.values[i].SetReal(0);
  // dirty records how many slots came from the caller, 0 when there were no extra arguments.
  frame.dirty = count;
  CArgumentsInUse in_use(lang, frame);
  CCode code(text, false);
  // The compiler leaves its message in lang.error.message, which is copied before ClearError below
  // runs.
  if (!code.CompileWithin(lang, kMaxRunTimeCodeLength)) {
    // For execute_string the delivered text is "COMPILATION ERROR in string to be executed", then
    // a carriage return, then the compiler's message.
    std::string message(compile_prefix);
    message += '\r';
    message += lang.error.message;
    // Shown, so no longer pending: the calling code may record errors of its own again.
    ClearError(lang);
    game.errors.Deliver(message, false);
  } else {
    code.ExecuteAndReport(lang, self, other, result);
  }
}

namespace {

// Time of day as a fraction of a day, summed in integer seconds before one division: 18:00:00
// gives 64800 / 86400 = 0.75.
double TimeValue(int64_t hour, int64_t minute, int64_t second) {
  return static_cast<double>((hour * 60 + minute) * 60 + second) / 86400.0;
}

// A NaN difference compares false both ways and so gives 0, the same as equal values.
double Sign(double v) {
  return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0);
}

// Two values closer than a millisecond are the same moment.
double CompareWithin(double a, double b) {
  double diff = a - b;
  // Values count days, so 1 / kMsPerDay is one millisecond in those units; a smaller gap gives 0,
  // otherwise the sign of a - b, which is 1 when a is the later.
  return std::fabs(diff) < 1.0 / static_cast<double>(kMsPerDay) ? 0.0 : Sign(diff);
}

// Calls f with the decoded parts of args[0]; the result stays 0 for a value that is no date.
template <typename F>
void WithParts(const RValue* args, RValue& result, F f) {
  CDateTimeParts p;
  // result is written only when args[0] decodes, and the integer from f is converted to a real.
  if (DecodeDateTime(args[0].real, p)) result.SetReal(static_cast<double>(f(p)));
}

// Code execution.

constexpr const char* kStringCompileError = "COMPILATION ERROR in string to be executed";
constexpr const char* kFileCompileError = "COMPILATION ERROR in file to be executed";

// args[0] is the code and every later argument shifts down by one: execute_string(s, 5, "x") runs
// s with argument0 = 5 and argument1 = "x". Called with no arguments it does nothing.
ZV_HANDLER(F_execute_string) {
  if (argc < 1) return;
  ExecuteCodeText(game, self, other, args[0].str, args + 1, argc - 1, kStringCompileError, result);
}

// The lines of a text file (CR LF, LF or CR ends a line), each followed by a carriage return.
bool ReadCodeFile(const std::string& path, std::string& out) {
  std::string bytes;
  // Any result other than kOk, whatever the reason, becomes false and so the caller's missing-file
  // error.
  if (ReadWholeFile(path, bytes, kMaxStringLength) != FileResult::kOk) return false;
  out.clear();
  // Each break of one or two bytes becomes one CR, and only a final unterminated line gains a
  // byte, so the text never grows past size + 1.
  out.reserve(bytes.size() + 1);
  const size_t n = bytes.size();
  size_t i = 0;
  // Traced: "a", CR, LF, "b" becomes "a", CR, "b", CR; "a" then LF becomes "a", CR with no empty
  // line after it; an empty file gives empty text.
  while (i < n) {
    size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string::npos) end = n;
    out.append(bytes, i, end - i);
    out.push_back('\r');
    // Stopping here at the end of the bytes keeps the loop from adding a second CR after the final
    // line.
    if (end == n) break;
    i = end + 1;
    // A CR followed by LF is one break; LF then CR counts as two, giving an empty line between.
    if (bytes[end] == '\r' && i < n && bytes[i] == '\n') ++i;
  }
  return true;
}

ZV_HANDLER(F_execute_file) {
  if (argc < 1) return;
  std::string text;
  // The script's path goes through TranslatePath before it is read; on failure the error is
  // reported in the current context and result is untouched.
  if (!ReadCodeFile(TranslatePath(args[0].str), text)) {
    game.errors.ReportInContext("Trying to execute non-existing file.", false);
    return;
  }
  ExecuteCodeText(game, self, other, text, args + 1, argc - 1, kFileCompileError, result);
}

// Variables by name. Reading a name that no code has used finds nothing, as the variable
// cannot exist; only writing adds the name to the name table.

int32_t FindVariableId(const CLanguage& lang, const std::string& name) {
  // Built-in names are tried first, so a name shared with a built-in always resolves to the
  // built-in's id; a negative id from both lookups means unknown.
  int32_t id = lang.builtins.Find(name);
  return id >= 0 ? id : lang.names.Find(name);
}

// One written index: 0 to 31999, else the error and false.
bool IndexArgument(CGameCore& game, const RValue& v, int64_t& out) {
  out = RoundToInt64(v.real);
  // Both bounds are checked, though the message names only the upper one: an index rounding to -1
  // also reports "Array index >= 32000".
  if (out >= 0 && out < 32000) return true;
  game.errors.ReportInContext("Array index >= 32000", false);
  return false;
}

// Flattens up to two indices into one: [i] is i, [i, j] is i * 32000 + j, so [2, 5] gives 64005,
// and no index gives 0. Both are range-checked first, so the largest result, 1023999999, fits
// easily.
bool CombinedIndex(CGameCore& game, const RValue* args, int n, int64_t& out) {
  out = 0;
  if (n == 0) return true;
  int64_t i;
  // When the first index fails the second is never checked, so only one error is reported.
  if (!IndexArgument(game, args[0], i)) return false;
  if (n == 1) {
    out = i;
    return true;
  }
  int64_t j;
  if (!IndexArgument(game, args[1], j)) return false;
  out = i * 32000 + j;
  return true;
}

// Reads through the global list or the self instance; false when the variable is not there.
bool ReadByName(CGameCore& game, CInstanceCore* self, bool global, const std::string& name,
                int64_t index, RValue& out) {
  CLanguage& lang = game.language;
  int32_t id = FindVariableId(lang, name);
  if (id < 0) {
    // Never named, so missing: only the setting makes it real 0.
    if (!lang.uninitialised_as_zero) return false;
    out.SetReal(0);
    return true;
  }
  // Globals ignore self; the uninitialised setting is passed through to the global list.
  if (global) return lang.globals.Get(id, index, out, lang.uninitialised_as_zero);
  // A local read with no self instance fails for any known name, even with the setting on.
  return self != nullptr && ReadInstanceVariable(lang, self, id, index, out);
}

template <bool kGlobal, int kIndices>
void GetByName(CGameCore& game, CInstanceCore* self, RValue* args, RValue& result) {
  int64_t index;
  if (!CombinedIndex(game, args + 1, kIndices, index)) return;
  RValue v;
  // result changes only on success; a bad index or a missing variable leaves it as it came, with
  // any index error already reported.
  if (ReadByName(game, self, kGlobal, args[0].str, index, v)) result = std::move(v);
}

template <bool kGlobal, int kIndices>
void SetByName(CGameCore& game, CInstanceCore* self, RValue* args) {
  int64_t index;
  if (!CombinedIndex(game, args + 1, kIndices, index)) return;
  CLanguage& lang = game.language;
  // Writing resolves the name through ResolveVariableName, which per the note above adds an
  // unknown name to the table, so a later read finds it.
  int32_t id = ResolveVariableName(lang, args[0].str);
  // The value follows the name and the indices: variable_global_array2_set(name, i, j, v) takes v
  // from args[3].
  const RValue& value = args[1 + kIndices];
  if (kGlobal) {
    lang.globals.Set(id, index, value);
  } else if (self != nullptr) {
    WriteInstanceVariable(lang, self, id, index, value);
  }
}

ZV_HANDLER(F_variable_global_exists) {
  RValue v;
  // Reads element 0 and discards the value; with uninitialised_as_zero on, a never-used name
  // counts as existing because ReadByName then succeeds.
  result.SetReal(ReadByName(game, self, true, args[0].str, 0, v) ? 1.0 : 0.0);
}
ZV_HANDLER(F_variable_global_get) {
  GetByName<true, 0>(game, self, args, result);
}
ZV_HANDLER(F_variable_global_array_get) {
  GetByName<true, 1>(game, self, args, result);
}
ZV_HANDLER(F_variable_global_array2_get) {
  GetByName<true, 2>(game, self, args, result);
}
ZV_HANDLER(F_variable_global_set) {
  SetByName<true, 0>(game, self, args);
}
ZV_HANDLER(F_variable_global_array_set) {
  SetByName<true, 1>(game, self, args);
}
ZV_HANDLER(F_variable_global_array2_set) {
  SetByName<true, 2>(game, self, args);
}
ZV_HANDLER(F_variable_local_exists) {
  RValue v;
  result.SetReal(ReadByName(game, self, false, args[0].str, 0, v) ? 1.0 : 0.0);
}
ZV_HANDLER(F_variable_local_get) {
  GetByName<false, 0>(game, self, args, result);
}
ZV_HANDLER(F_variable_local_array_get) {
  GetByName<false, 1>(game, self, args, result);
}
ZV_HANDLER(F_variable_local_array2_get) {
  GetByName<false, 2>(game, self, args, result);
}
ZV_HANDLER(F_variable_local_set) {
  SetByName<false, 0>(game, self, args);
}
ZV_HANDLER(F_variable_local_array_set) {
  SetByName<false, 1>(game, self, args);
}
ZV_HANDLER(F_variable_local_array2_set) {
  SetByName<false, 2>(game, self, args);
}

// Process and clipboard.

ZV_HANDLER(F_window_handle) {
  result.SetReal(static_cast<double>(SystemWindowHandle(game.window.Handle())));
}
ZV_HANDLER(F_show_debug_message) {
  ShowDebugMessage(game, args[0].str);
}
ZV_HANDLER(F_set_program_priority) {
  SetProgramPriority(RoundToInt32(args[0].real));
}
ZV_HANDLER(F_clipboard_has_text) {
  result.SetReal(ClipboardHasText() ? 1.0 : 0.0);
}
ZV_HANDLER(F_clipboard_get_text) {
  result.SetString(ClipboardText());
}
ZV_HANDLER(F_clipboard_set_text) {
  SetClipboardText(args[0].str);
}

// The calendar.

// Now and its parts.

ZV_HANDLER(F_date_current_datetime) {
  result.SetReal(CurrentDateTime());
}
ZV_HANDLER(F_date_current_date) {
  // A date value is days with the time of day as its fraction, so floor gives the date and the
  // rest the time: 45000.75 splits into 45000 and 0.75, that is 18:00.
  result.SetReal(std::floor(CurrentDateTime()));
}
ZV_HANDLER(F_date_current_time) {
  double now = CurrentDateTime();
  result.SetReal(now - std::floor(now));
}

// Creation and validity.

ZV_HANDLER(F_date_create_datetime) {
  // Arguments are read before validation; an invalid date or time leaves result untouched, and the
  // narrowing casts happen only after IsValidDate has accepted month and day.
  int64_t y = L(args, 0), mo = L(args, 1), d = L(args, 2);
  int64_t h = L(args, 3), mi = L(args, 4), s = L(args, 5);
  if (!IsValidDate(y, mo, d) || !IsValidTime(h, mi, s)) return;
  result.SetReal(static_cast<double>(DayNumber(y, static_cast<int>(mo), static_cast<int>(d))) +
                 TimeValue(h, mi, s));
}
ZV_HANDLER(F_date_create_date) {
  int64_t y = L(args, 0), mo = L(args, 1), d = L(args, 2);
  if (!IsValidDate(y, mo, d)) return;
  result.SetReal(static_cast<double>(DayNumber(y, static_cast<int>(mo), static_cast<int>(d))));
}
ZV_HANDLER(F_date_create_time) {
  int64_t h = L(args, 0), mi = L(args, 1), s = L(args, 2);
  if (IsValidTime(h, mi, s)) result.SetReal(TimeValue(h, mi, s));
}
ZV_HANDLER(F_date_valid_datetime) {
  result.SetReal(IsValidDate(L(args, 0), L(args, 1), L(args, 2)) &&
                         IsValidTime(L(args, 3), L(args, 4), L(args, 5))
                     ? 1.0
                     : 0.0);
}
ZV_HANDLER(F_date_valid_date) {
  result.SetReal(IsValidDate(L(args, 0), L(args, 1), L(args, 2)) ? 1.0 : 0.0);
}
ZV_HANDLER(F_date_valid_time) {
  result.SetReal(IsValidTime(L(args, 0), L(args, 1), L(args, 2)) ? 1.0 : 0.0);
}

// Moving a date.

ZV_HANDLER(F_date_inc_year) {
  int64_t years = L(args, 1);
  constexpr int64_t kLimit = INT64_MAX / 12;
  // Guards years * 12 against int64 overflow; a count beyond INT64_MAX / 12 in either direction
  // returns with no result.
  if (years > kLimit || years < -kLimit) return;
  result.SetReal(IncMonths(args[0].real, years * 12));
}
ZV_HANDLER(F_date_inc_month) {
  // Only years and months go through IncMonths; the steps below add a fixed fraction of a day, so
  // 6 hours adds 6 / 24 = 0.25.
  result.SetReal(IncMonths(args[0].real, L(args, 1)));
}
ZV_HANDLER(F_date_inc_week) {
  result.SetReal(args[0].real + static_cast<double>(L(args, 1)) * 7.0);
}
ZV_HANDLER(F_date_inc_day) {
  result.SetReal(args[0].real + static_cast<double>(L(args, 1)));
}
ZV_HANDLER(F_date_inc_hour) {
  result.SetReal(args[0].real + static_cast<double>(L(args, 1)) / 24.0);
}
ZV_HANDLER(F_date_inc_minute) {
  result.SetReal(args[0].real + static_cast<double>(L(args, 1)) / 1440.0);
}
ZV_HANDLER(F_date_inc_second) {
  result.SetReal(args[0].real + static_cast<double>(L(args, 1)) / 86400.0);
}

// Parts of a date.

ZV_HANDLER(F_date_get_year) {
  WithParts(args, result, [](const CDateTimeParts& p) { return p.year; });
}
ZV_HANDLER(F_date_get_month) {
  WithParts(args, result, [](const CDateTimeParts& p) { return p.month; });
}
ZV_HANDLER(F_date_get_day) {
  WithParts(args, result, [](const CDateTimeParts& p) { return p.day; });
}
ZV_HANDLER(F_date_get_hour) {
  WithParts(args, result, [](const CDateTimeParts& p) { return p.hour; });
}
ZV_HANDLER(F_date_get_minute) {
  WithParts(args, result, [](const CDateTimeParts& p) { return p.minute; });
}
ZV_HANDLER(F_date_get_second) {
  WithParts(args, result, [](const CDateTimeParts& p) { return p.second; });
}
ZV_HANDLER(F_date_get_week) {
  WithParts(args, result, [](const CDateTimeParts& p) { return IsoWeek(p.day_number); });
}
ZV_HANDLER(F_date_get_weekday) {
  WithParts(args, result, [](const CDateTimeParts& p) { return Weekday(p.day_number); });
}
ZV_HANDLER(F_date_get_day_of_year) {
  WithParts(args, result, [](const CDateTimeParts& p) { return DayOfYear(p.day_number); });
}
int64_t HourOfYear(const CDateTimeParts& p) {
  // Day of year starts at 1, so 2 January 00:30 is hour 24 and minute 24 * 60 + 30 = 1470 of the
  // year; int64_t{1} keeps the arithmetic in 64 bits.
  return (DayOfYear(p.day_number) - int64_t{1}) * 24 + p.hour;
}
ZV_HANDLER(F_date_get_hour_of_year) {
  WithParts(args, result, HourOfYear);
}
ZV_HANDLER(F_date_get_minute_of_year) {
  WithParts(args, result, [](const CDateTimeParts& p) { return HourOfYear(p) * 60 + p.minute; });
}
ZV_HANDLER(F_date_get_second_of_year) {
  WithParts(args, result, [](const CDateTimeParts& p) {
    return (HourOfYear(p) * 60 + p.minute) * 60 + p.second;
  });
}

// Spans: the absolute difference in days, scaled.

double SpanDays(const RValue* args) {
  // The difference is absolute, so argument order does not matter; months use 365.25 / 12 =
  // 30.4375 days, so 730.5 days is 2 years or 24 months.
  return std::fabs(args[0].real - args[1].real);
}
ZV_HANDLER(F_date_year_span) {
  result.SetReal(SpanDays(args) / 365.25);
}
ZV_HANDLER(F_date_month_span) {
  result.SetReal(SpanDays(args) / 30.4375);
}
ZV_HANDLER(F_date_week_span) {
  result.SetReal(SpanDays(args) / 7.0);
}
ZV_HANDLER(F_date_day_span) {
  result.SetReal(SpanDays(args));
}
ZV_HANDLER(F_date_hour_span) {
  result.SetReal(SpanDays(args) * 24.0);
}
ZV_HANDLER(F_date_minute_span) {
  result.SetReal(SpanDays(args) * 1440.0);
}
ZV_HANDLER(F_date_second_span) {
  result.SetReal(SpanDays(args) * 86400.0);
}

// Comparison and splitting.

ZV_HANDLER(F_date_compare_datetime) {
  result.SetReal(CompareWithin(args[0].real, args[1].real));
}
ZV_HANDLER(F_date_compare_date) {
  // Whole days are compared exactly, without the millisecond tolerance: 10.1 and 10.9 are equal,
  // while 10.9 and 11.0 give -1.
  result.SetReal(Sign(std::floor(args[0].real) - std::floor(args[1].real)));
}
ZV_HANDLER(F_date_compare_time) {
  double a = args[0].real;
  double b = args[1].real;
  // Only the fractions are compared, so 3.25 and 7.25 give 0.
  result.SetReal(CompareWithin(a - std::floor(a), b - std::floor(b)));
}
ZV_HANDLER(F_date_date_of) {
  result.SetReal(std::floor(args[0].real));
}
ZV_HANDLER(F_date_time_of) {
  result.SetReal(args[0].real - std::floor(args[0].real));
}

// Text.

ZV_HANDLER(F_date_datetime_string) {
  result.SetString(DateTimeString(args[0].real));
}
ZV_HANDLER(F_date_date_string) {
  result.SetString(DateString(args[0].real));
}
ZV_HANDLER(F_date_time_string) {
  result.SetString(TimeString(args[0].real));
}

// The calendar of a date.

ZV_HANDLER(F_date_days_in_month) {
  WithParts(args, result, [](const CDateTimeParts& p) { return DaysInMonth(p.year, p.month); });
}
ZV_HANDLER(F_date_days_in_year) {
  WithParts(args, result, [](const CDateTimeParts& p) { return IsLeapYear(p.year) ? 366 : 365; });
}
ZV_HANDLER(F_date_leap_year) {
  WithParts(args, result, [](const CDateTimeParts& p) { return IsLeapYear(p.year) ? 1 : 0; });
}
ZV_HANDLER(F_date_is_today) {
  CDateTimeParts p;
  CDateTimeParts now;
  // Both the argument and the current moment must decode, or result stays untouched; comparing day
  // numbers ignores the time of day.
  if (DecodeDateTime(args[0].real, p) && DecodeDateTime(CurrentDateTime(), now))
    result.SetReal(p.day_number == now.day_number ? 1.0 : 0.0);
}

// Registration order fixes the function ids: code execution, the external-library functions
// (the extensions module's, between the two), then the variables and the rest.
constexpr BuiltinSpec kCodeFunctions[] = {
    {"execute_string", F_execute_string, kAnyArgumentCount},
    {"execute_file", F_execute_file, kAnyArgumentCount},
};

// Argument counts include the name and indices: the array2 setters take the name, two indices and
// the value, four in all.
constexpr BuiltinSpec kMiscFunctions[] = {
    {"variable_global_exists", F_variable_global_exists, 1},
    {"variable_global_get", F_variable_global_get, 1},
    {"variable_global_array_get", F_variable_global_array_get, 2},
    {"variable_global_array2_get", F_variable_global_array2_get, 3},
    {"variable_global_set", F_variable_global_set, 2},
    {"variable_global_array_set", F_variable_global_array_set, 3},
    {"variable_global_array2_set", F_variable_global_array2_set, 4},
    {"variable_local_exists", F_variable_local_exists, 1},
    {"variable_local_get", F_variable_local_get, 1},
    {"variable_local_array_get", F_variable_local_array_get, 2},
    {"variable_local_array2_get", F_variable_local_array2_get, 3},
    {"variable_local_set", F_variable_local_set, 2},
    {"variable_local_array_set", F_variable_local_array_set, 3},
    {"variable_local_array2_set", F_variable_local_array2_set, 4},
    {"window_handle", F_window_handle, 0},
    {"show_debug_message", F_show_debug_message, 1},
    {"set_program_priority", F_set_program_priority, 1},
    {"clipboard_has_text", F_clipboard_has_text, 0},
    {"clipboard_get_text", F_clipboard_get_text, 0},
    {"clipboard_set_text", F_clipboard_set_text, 1},
};

constexpr BuiltinSpec kCalendarFunctions[] = {
    {"date_current_datetime", F_date_current_datetime, 0},
    {"date_current_date", F_date_current_date, 0},
    {"date_current_time", F_date_current_time, 0},
    {"date_create_datetime", F_date_create_datetime, 6},
    {"date_create_date", F_date_create_date, 3},
    {"date_create_time", F_date_create_time, 3},
    {"date_valid_datetime", F_date_valid_datetime, 6},
    {"date_valid_date", F_date_valid_date, 3},
    {"date_valid_time", F_date_valid_time, 3},
    {"date_inc_year", F_date_inc_year, 2},
    {"date_inc_month", F_date_inc_month, 2},
    {"date_inc_week", F_date_inc_week, 2},
    {"date_inc_day", F_date_inc_day, 2},
    {"date_inc_hour", F_date_inc_hour, 2},
    {"date_inc_minute", F_date_inc_minute, 2},
    {"date_inc_second", F_date_inc_second, 2},
    {"date_get_year", F_date_get_year, 1},
    {"date_get_month", F_date_get_month, 1},
    {"date_get_day", F_date_get_day, 1},
    {"date_get_hour", F_date_get_hour, 1},
    {"date_get_minute", F_date_get_minute, 1},
    {"date_get_second", F_date_get_second, 1},
    {"date_get_week", F_date_get_week, 1},
    {"date_get_weekday", F_date_get_weekday, 1},
    {"date_get_day_of_year", F_date_get_day_of_year, 1},
    {"date_get_hour_of_year", F_date_get_hour_of_year, 1},
    {"date_get_minute_of_year", F_date_get_minute_of_year, 1},
    {"date_get_second_of_year", F_date_get_second_of_year, 1},
    {"date_year_span", F_date_year_span, 2},
    {"date_month_span", F_date_month_span, 2},
    {"date_week_span", F_date_week_span, 2},
    {"date_day_span", F_date_day_span, 2},
    {"date_hour_span", F_date_hour_span, 2},
    {"date_minute_span", F_date_minute_span, 2},
    {"date_second_span", F_date_second_span, 2},
    {"date_compare_datetime", F_date_compare_datetime, 2},
    {"date_compare_date", F_date_compare_date, 2},
    {"date_compare_time", F_date_compare_time, 2},
    {"date_date_of", F_date_date_of, 1},
    {"date_time_of", F_date_time_of, 1},
    {"date_datetime_string", F_date_datetime_string, 1},
    {"date_date_string", F_date_date_string, 1},
    {"date_time_string", F_date_time_string, 1},
    {"date_days_in_month", F_date_days_in_month, 1},
    {"date_days_in_year", F_date_days_in_year, 1},
    {"date_leap_year", F_date_leap_year, 1},
    {"date_is_today", F_date_is_today, 1},
};
// Pins the count, so adding or removing a calendar entry, which changes the ids fixed by
// registration order, fails to compile until the count is updated.
static_assert(std::size(kCalendarFunctions) == 47);

}  // namespace

// Must run before the extensions module registers its functions, with RegisterMiscFunctions after
// them, to keep the fixed ids.
void RegisterCodeExecutionFunctions(CFunctionTable& table) {
  table.Register(kCodeFunctions);
}

void RegisterMiscFunctions(CFunctionTable& table) {
  table.Register(kMiscFunctions);
  table.Register(kCalendarFunctions);
}

}  // namespace zorvex
