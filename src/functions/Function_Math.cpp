// Value tests, the random generator, rounding, arithmetic and trigonometry, statistics over
// argument lists, conversions between reals and strings, string manipulation and the 2-D
// distance and direction helpers.
#include "functions/Function_Math.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "code/Code_Function.h"
#include "code/Code_RealForm.h"
#include "code/Code_Round.h"
#include "functions/Function_Args.h"
#include "functions/Function_Math_Format.h"

namespace zorvex {

namespace {

// Errors are shown with the action context and the result stays real 0.
void Fail(CGameCore& game, std::string_view message) {
  // Handlers write `return Fail(...)` before any SetReal, so nothing is stored into the result on
  // an error path.
  game.errors.ReportInContext(message, false);
}

// An IEEE fault of a computation: a NaN from inputs that are not NaN (invalid operation), or
// an infinity from finite inputs (overflow, division by zero).
bool Faulted(double r, double a, double b = 0.0) {
  // A NaN counts as a fault only when no input was NaN, so a NaN argument passes through without
  // an error: exp(NaN) gives NaN silently.
  if (std::isnan(r)) return !std::isnan(a) && !std::isnan(b);
  // exp(1000) is infinite from a finite 1000 and is a fault; exp(inf) is infinite from an infinite
  // input and is returned as is.
  if (std::isinf(r)) return std::isfinite(a) && std::isfinite(b);
  return false;
}

double DegToRad(double x) {
  return x * std::numbers::pi / 180.0;
}
double RadToDeg(double x) {
  return x * 180.0 / std::numbers::pi;
}

// Snaps a length component that lies within 0.0001 of a whole number onto it, so that
// lengthdir_x(10, 90) is exactly 0.
double Snap(double v) {
  // nearbyint rounds to whole without raising the inexact flag; adding 0.0 turns a snapped -0.0
  // into +0.0, so lengthdir_y(10, 0), which computes -0 * 10, gives 0 and not -0.
  double r = std::nearbyint(v);
  return std::fabs(v - r) < 0.0001 ? r + 0.0 : v;
}

// Makes result an empty string to be built in place.
std::string& StringResult(RValue& result) {
  // The string is cleared, so it can be built in place, and real is zeroed so no stale number
  // remains beside it.
  result.kind = RValue::kString;
  result.real = 0.0;
  result.str.clear();
  return result.str;
}

// Value tests and the random generator.

ZV_HANDLER(F_is_real) {
  result.SetReal(args[0].IsReal() ? 1.0 : 0.0);
}
ZV_HANDLER(F_is_string) {
  result.SetReal(args[0].IsString() ? 1.0 : 0.0);
}
ZV_HANDLER(F_random) {
  result.SetReal(game.random.NextReal() * args[0].real);
}
ZV_HANDLER(F_random_set_seed) {
  // Casting through uint64_t keeps the low 32 bits of the rounded value, so -1 seeds 0xFFFFFFFF
  // and 2^32 + 5 seeds 5.
  game.random.SetSeed(static_cast<uint32_t>(static_cast<uint64_t>(RoundToInt64(args[0].real))));
}
ZV_HANDLER(F_random_get_seed) {
  // Reading the seed back as int32_t makes seeds from 2^31 upward negative, so a seed set from -1
  // reads back as -1.
  result.SetReal(static_cast<double>(static_cast<int32_t>(game.random.seed())));
}
ZV_HANDLER(F_randomize) {
  game.random.SeedFromClock();
}

// Rounding and arithmetic.

// The functions of one real that read no state are written once, as their real form
// (RealForm, the commonest in code/Code_RealForm.h), which both the handler and the
// interpreter's fast call use.
template <RealForm Form>
void OfReal(const RValue* args, RValue& result) {
  double r;
  // A form that returns false leaves the result as the caller passed it in.
  if (Form(args[0].real, r)) result.SetReal(r);
}

ZV_HANDLER(F_abs) {
  OfReal<RealAbs>(args, result);
}
ZV_HANDLER(F_round) {
  OfReal<RealRound>(args, result);
}
ZV_HANDLER(F_floor) {
  OfReal<RealFloor>(args, result);
}
ZV_HANDLER(F_ceil) {
  OfReal<RealCeil>(args, result);
}
ZV_HANDLER(F_sign) {
  OfReal<RealSign>(args, result);
}
ZV_HANDLER(F_frac) {
  OfReal<RealFrac>(args, result);
}
ZV_HANDLER(F_sqrt) {
  // The negative check runs before RealSqrt so the error is reported; a NaN argument fails the
  // comparison and goes on to RealSqrt.
  if (args[0].real < 0) return Fail(game, "Cannot apply sqrt to negative number.");
  OfReal<RealSqrt>(args, result);
}
ZV_HANDLER(F_sqr) {
  OfReal<RealSqr>(args, result);
}
ZV_HANDLER(F_exp) {
  double x = args[0].real;
  double r = std::exp(x);
  // exp(-1000) underflows to 0, which Faulted does not count, so it is returned as 0.
  if (Faulted(r, x)) return Fail(game, "Error in function exp().");
  result.SetReal(r);
}

template <double (*Log)(double)>
void Logarithm(CGameCore& game, double x, RValue& result, std::string_view message) {
  double r = Log(x);
  // The logarithm is taken before the checks; a NaN x passes both tests, so ln(NaN) returns NaN
  // without an error.
  if (x <= 0 || Faulted(r, x)) return Fail(game, message);
  result.SetReal(r);
}
// Each wrapper gives one std logarithm a single address to pass as the template argument, since
// the std functions are overloaded.
double Ln(double x) {
  return std::log(x);
}
double Log2(double x) {
  return std::log2(x);
}
double Log10(double x) {
  return std::log10(x);
}
ZV_HANDLER(F_ln) {
  Logarithm<Ln>(game, args[0].real, result, "Error in function ln().");
}
ZV_HANDLER(F_log2) {
  Logarithm<Log2>(game, args[0].real, result, "Error in function log2().");
}
ZV_HANDLER(F_log10) {
  Logarithm<Log10>(game, args[0].real, result, "Error in function log10().");
}

// Trigonometry (radians).

bool RealSin(double x, double& r) {
  r = std::sin(x);
  return true;
}
bool RealCos(double x, double& r) {
  r = std::cos(x);
  return true;
}
bool RealTan(double x, double& r) {
  r = std::tan(x);
  return true;
}
ZV_HANDLER(F_sin) {
  OfReal<RealSin>(args, result);
}
ZV_HANDLER(F_cos) {
  OfReal<RealCos>(args, result);
}
ZV_HANDLER(F_tan) {
  OfReal<RealTan>(args, result);
}
ZV_HANDLER(F_arcsin) {
  double x = args[0].real;
  // asin is computed as atan2(x, sqrt(1 - x²)), which gives ±pi/2 at x = ±1; NaN fails both
  // comparisons and yields NaN.
  if (x > 1 || x < -1) return Fail(game, "Error in function arcsin().");
  result.SetReal(std::atan2(x, std::sqrt(1.0 - x * x)));
}
ZV_HANDLER(F_arccos) {
  double x = args[0].real;
  if (x > 1 || x < -1) return Fail(game, "Error in function arccos().");
  // The first atan2 argument is never negative, so the result lies in [0, pi]: 0 at x = 1 and pi
  // at x = -1.
  result.SetReal(std::atan2(std::sqrt(1.0 - x * x), x));
}
ZV_HANDLER(F_arctan) {
  double x = args[0].real;
  double r = std::atan(x);
  if (Faulted(r, x)) return Fail(game, "Error in function arctan().");
  result.SetReal(r);
}
ZV_HANDLER(F_arctan2) {
  double y = args[0].real;
  double x = args[1].real;
  // y comes first, as in std::atan2: arctan2(1, 0) is pi/2.
  double r = std::atan2(y, x);
  if (Faulted(r, y, x)) return Fail(game, "Error in function arctan2().");
  result.SetReal(r);
}
bool RealDegToRad(double x, double& r) {
  r = DegToRad(x);
  return true;
}
bool RealRadToDeg(double x, double& r) {
  r = RadToDeg(x);
  return true;
}
ZV_HANDLER(F_degtorad) {
  OfReal<RealDegToRad>(args, result);
}
ZV_HANDLER(F_radtodeg) {
  OfReal<RealRadToDeg>(args, result);
}

// Powers are worked out in extended precision and rounded once, so whole powers up to 2^64
// come out exact (power(3, 40)) and negative exponents are true reciprocals (power(10, -2) is
// 0.01).
ZV_HANDLER(F_power) {
  constexpr std::string_view kMessage = "Error in function power().";
  double x = args[0].real;
  double n = args[1].real;
  // A zero exponent gives 1 before any other test, so power(0, 0) and power(NaN, 0) are both 1.
  if (n == 0) return result.SetReal(1.0);
  // A zero base with a positive exponent gives 0 whether n is whole or not, so power(0, 0.5) never
  // reaches the logarithm branch.
  if (x == 0 && n > 0) return result.SetReal(0.0);
  double r;
  // Whole exponents up to 2147483647 in magnitude use repeated squaring; other exponents,
  // including NaN, go through exp(n · ln x).
  if (n == std::trunc(n) && std::fabs(n) <= 2147483647.0) {
    if (x == 0) return Fail(game, kMessage);  // the reciprocal of zero
    // The magnitude fits uint32_t because it is at most 2^31 - 1; the sign is applied after the
    // loop.
    auto e = static_cast<uint32_t>(std::fabs(n));
    long double base = x;
    long double acc = 1.0L;
    // For e = 5 (binary 101): acc = x, base = x², then base = x⁴ and acc = x · x⁴ = x⁵; the last
    // squaring is skipped so base is not squared beyond need.
    while (e != 0) {
      if (e & 1u) acc *= base;
      e >>= 1;
      if (e != 0) base *= base;
    }
    // Checking before the reciprocal means a negative exponent whose positive power overflows is
    // reported instead of becoming 0.
    if (std::isinf(acc) && std::isfinite(x)) return Fail(game, kMessage);
    if (n < 0) acc = 1.0L / acc;
    r = static_cast<double>(acc);
  } else {
    if (x <= 0) return Fail(game, kMessage);  // no logarithm
    r = static_cast<double>(
        std::exp(static_cast<long double>(n) * std::log(static_cast<long double>(x))));
  }
  // Catches results that overflow when narrowed to double and NaNs from the exp-log branch.
  if (Faulted(r, x, n)) return Fail(game, kMessage);
  result.SetReal(r);
}

ZV_HANDLER(F_logn) {
  double n = args[0].real;
  double x = args[1].real;
  // Base 1 is refused because log2(1) is 0; logn(2, 8) is log2(8) / log2(2) = 3.
  if (x <= 0 || n <= 0 || n == 1) return Fail(game, "Error in function logn().");
  double r = static_cast<double>(std::log2(static_cast<long double>(x)) /
                                 std::log2(static_cast<long double>(n)));
  if (Faulted(r, n, x)) return Fail(game, "Error in function logn().");
  result.SetReal(r);
}

// Statistics over argument lists.

// A real result takes a later argument whose real part beats it; a string result one whose
// string part beats it by byte order. Ties keep the earlier argument.
void MinMax(int argc, const RValue* args, RValue& result, bool want_max) {
  // With no arguments the result is left as passed in.
  if (argc <= 0) return;
  int best = 0;
  for (int i = 1; i < argc; ++i) {
    const RValue& b = args[i];
    // The kind of the current best picks the comparison, not the kind of b; max(2, 5, 3) takes 5
    // over 2, then keeps 5 over 3.
    if (args[best].IsReal() && (want_max ? b.real > args[best].real : b.real < args[best].real))
      best = i;
    if (args[best].IsString() && (want_max ? b.str > args[best].str : b.str < args[best].str))
      best = i;
  }
  // The whole RValue is copied, so a string best yields a string result.
  result = args[best];
}
ZV_HANDLER(F_min) {
  MinMax(argc, args, result, false);
}
ZV_HANDLER(F_max) {
  MinMax(argc, args, result, true);
}
ZV_HANDLER(F_min3) {
  // min3 and max3 always read exactly three arguments, matching their registered count.
  MinMax(3, args, result, false);
}
ZV_HANDLER(F_max3) {
  MinMax(3, args, result, true);
}
ZV_HANDLER(F_mean) {
  // An empty list leaves the result untouched rather than dividing by zero.
  if (argc <= 0) return;
  double sum = 0.0;
  for (int i = 0; i < argc; ++i)
    sum += args[i].real;
  // mean(1, 2, 6) is 9 / 3 = 3; each argument contributes its real field.
  result.SetReal(sum / argc);
}
// The first argument with fewer than n/2 arguments below it and at least n/2 at or below it:
// the lower middle value for an even count.
ZV_HANDLER(F_median) {
  // For (4, 1, 3, 2) half is 2: 4 has 3 below it, 1 has only 1 at or below it, 3 has 2 below it,
  // and 2 has 1 below and 2 at or below, so 2 is chosen; with no arguments nothing is written.
  double half = argc / 2.0;
  for (int i = 0; i < argc; ++i) {
    int less = 0;
    int less_or_equal = 0;
    for (int j = 0; j < argc; ++j) {
      if (args[j].real < args[i].real) ++less;
      if (args[j].real <= args[i].real) ++less_or_equal;
    }
    if (less < half && less_or_equal >= half) {
      result = args[i];
      return;
    }
  }
}
ZV_HANDLER(F_choose) {
  if (argc <= 0) return;
  // The generator's NextBelow value indexes the arguments directly.
  result = args[game.random.NextBelow(static_cast<uint32_t>(argc))];
}

// Conversions.

ZV_HANDLER(F_real) {
  if (args[0].IsReal()) return result.SetReal(args[0].real);
  double v = 0.0;
  // ParseReal reads blank or empty text as 0 and rejects trailing text or a value too large to
  // hold.
  if (!ParseReal(args[0].str, v)) return Fail(game, "Error in function real().");
  result.SetReal(v);
}
ZV_HANDLER(F_string) {
  if (args[0].IsString()) return result.SetString(args[0].str);
  // AppendRealString writes whole values without a point and other values with two decimals, so
  // 2.5 becomes 2.50.
  AppendRealString(StringResult(result), args[0].real);
}
ZV_HANDLER(F_string_format) {
  if (args[0].IsString()) return result.SetString(args[0].str);
  if (!FormatRealFixed(args[0].real, RoundToInt64(args[1].real), RoundToInt64(args[2].real),
                       StringResult(result))) {
    // StringResult has already turned the result into an empty string, so it is set back to real 0
    // before the error is reported.
    result.SetReal(0.0);
    Fail(game, "Error in function string_format().");
  }
}
ZV_HANDLER(F_chr) {
  // Only the low byte of the rounded code is kept: chr(321) gives byte 65, 'A', and chr(-1) gives
  // byte 255.
  char c = static_cast<char>(static_cast<uint64_t>(RoundToInt64(args[0].real)) & 0xFFu);
  result.SetString(std::string_view(&c, 1));
}
ZV_HANDLER(F_ord) {
  const std::string& s = args[0].str;
  // The first byte is read as unsigned, so bytes above 127 give 128 to 255; an empty string gives
  // 0.
  result.SetReal(s.empty() ? 0.0 : static_cast<unsigned char>(s[0]));
}

// Strings. Positions are 1-based byte positions.

ZV_HANDLER(F_string_length) {
  result.SetReal(static_cast<double>(args[0].str.size()));
}
ZV_HANDLER(F_string_pos) {
  const std::string& sub = args[0].str;
  const std::string& s = args[1].str;
  // Neither an empty sub nor a miss writes the result; a hit is returned 1-based, so
  // string_pos("b", "abc") is 2.
  if (sub.empty()) return;
  size_t p = s.find(sub);
  if (p != std::string::npos) result.SetReal(static_cast<double>(p + 1));
}

// The part of s of `count` bytes from `start`: a start below 1 counts as 1, a start beyond the
// end or a negative count give nothing, a count past the end is cut there.
std::string_view CopyPart(std::string_view s, int64_t start, int64_t count) {
  auto len = static_cast<int64_t>(s.size());
  if (start < 1) start = 1;
  if (start > len || count < 0) return {};
  // string_copy("hello", 4, 10) keeps start 4 and cuts the count to 5 - 4 + 1 = 2, giving "lo".
  if (count > len - start + 1) count = len - start + 1;
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}
ZV_HANDLER(F_string_copy) {
  result.SetString(CopyPart(args[0].str, RoundToInt64(args[1].real), RoundToInt64(args[2].real)));
}
ZV_HANDLER(F_string_char_at) {
  result.SetString(CopyPart(args[0].str, RoundToInt64(args[1].real), 1));
}
ZV_HANDLER(F_string_delete) {
  const std::string& s = args[0].str;
  auto len = static_cast<int64_t>(s.size());
  int64_t start = RoundToInt64(args[1].real);
  int64_t count = RoundToInt64(args[2].real);
  std::string& out = StringResult(result);
  out = s;
  // The copy is made first, so an out-of-range start or a count below 1 returns s unchanged;
  // string_delete("hello", 2, 3) gives "ho".
  if (start < 1 || start > len || count <= 0) return;
  if (count > len - start + 1) count = len - start + 1;
  out.erase(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}
ZV_HANDLER(F_string_insert) {
  const std::string& sub = args[0].str;
  const std::string& s = args[1].str;
  auto len = static_cast<int64_t>(s.size());
  int64_t pos = RoundToInt64(args[2].real);
  // pos is clamped to [1, len + 1], so string_insert("X", "abc", 9) appends to give "abcX".
  if (pos < 1) pos = 1;
  if (pos > len + 1) pos = len + 1;
  std::string& out = StringResult(result);
  out.reserve(s.size() + sub.size());
  out.append(s, 0, static_cast<size_t>(pos - 1));
  out += sub;
  out.append(s, static_cast<size_t>(pos - 1));
}
ZV_HANDLER(F_string_lower) {
  std::string& out = StringResult(result);
  out = args[0].str;
  // Only ASCII letters change; all other bytes, including those above 127, are copied unchanged.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}
ZV_HANDLER(F_string_upper) {
  std::string& out = StringResult(result);
  out = args[0].str;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}
ZV_HANDLER(F_string_repeat) {
  const std::string& s = args[0].str;
  int64_t n = RoundToInt64(args[1].real);
  // The limit is checked before building, in division form so that n times the size cannot
  // overflow.
  if (n > 0 && !s.empty() && static_cast<uint64_t>(n) > kMaxStringLength / s.size())
    return Fail(game, "Error in function string_repeat().");
  std::string& out = StringResult(result);
  // A count below 1 or an empty s gives an empty string.
  if (n <= 0 || s.empty()) return;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i)
    out += s;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetterOrDigit(char c) {
  return IsLetter(c) || IsDigit(c);
}
template <bool (*Keep)(char)>
void Filter(const std::string& s, RValue& result) {
  std::string& out = StringResult(result);
  for (char c : s)
    if (Keep(c)) out.push_back(c);
}
ZV_HANDLER(F_string_letters) {
  Filter<IsLetter>(args[0].str, result);
}
ZV_HANDLER(F_string_digits) {
  Filter<IsDigit>(args[0].str, result);
}
ZV_HANDLER(F_string_lettersdigits) {
  Filter<IsLetterOrDigit>(args[0].str, result);
}

ZV_HANDLER(F_string_replace) {
  const std::string& s = args[0].str;
  const std::string& from = args[1].str;
  const std::string& to = args[2].str;
  size_t p = from.empty() ? std::string::npos : s.find(from);
  // Only the first occurrence is replaced; the check uses the final size s - from + to, which
  // cannot wrap because a found from fits inside s.
  if (p != std::string::npos && s.size() - from.size() + to.size() > kMaxStringLength)
    return Fail(game, "Error in function string_replace().");
  std::string& out = StringResult(result);
  out = s;
  if (p != std::string::npos) out.replace(p, from.size(), to);
}

// Occurrences of sub in s, found left to right without overlap; 0 for an empty sub.
size_t CountOccurrences(const std::string& s, const std::string& sub) {
  if (sub.empty()) return 0;
  size_t n = 0;
  // Searching resumes after each match, so "aaaa" holds "aa" twice, not three times.
  for (size_t p = s.find(sub); p != std::string::npos; p = s.find(sub, p + sub.size()))
    ++n;
  return n;
}
ZV_HANDLER(F_string_replace_all) {
  const std::string& s = args[0].str;
  const std::string& from = args[1].str;
  const std::string& to = args[2].str;
  size_t n = CountOccurrences(s, from);
  // Only growing replacements are checked: the growth per match times n must fit below
  // kMaxStringLength, tested by division to avoid overflowing the product.
  if (n > 0 && to.size() > from.size() &&
      (to.size() - from.size()) > (kMaxStringLength - s.size()) / n)
    return Fail(game, "Error in function string_replace_all().");
  std::string& out = StringResult(result);
  if (n == 0) {
    out = s;
    return;
  }
  // The exact final size is reserved, since the match count and the change per match are both
  // known.
  out.reserve(s.size() - n * from.size() + n * to.size());
  size_t at = 0;
  // Searches run over s, resuming at `at` just past each match, so inserted copies of `to` are
  // never searched.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, at)) {
    out.append(s, at, p - at);
    out += to;
    at = p + from.size();
  }
  out.append(s, at);
}
ZV_HANDLER(F_string_count) {
  // string_count takes the substring first, so the two arguments are swapped for CountOccurrences.
  result.SetReal(static_cast<double>(CountOccurrences(args[1].str, args[0].str)));
}

// Distance and direction in the plane, y pointing down.

ZV_HANDLER(F_point_distance) {
  double dx = args[2].real - args[0].real;
  double dy = args[3].real - args[1].real;
  result.SetReal(std::sqrt(dx * dx + dy * dy));
}
ZV_HANDLER(F_point_direction) {
  double dx = args[2].real - args[0].real;
  double dy = args[3].real - args[1].real;
  // Vertical lines are handled apart: with y pointing down, a target below (dy > 0) is 270, one
  // above is 90, and equal points give 0.
  if (dx == 0) return result.SetReal(dy > 0 ? 270.0 : (dy < 0 ? 90.0 : 0.0));
  double a = RadToDeg(std::atan2(dy, dx));
  // Because y points down, the angle is flipped to count anticlockwise on screen: dx = 1, dy = -1
  // gives a = -45 and a result of 45, while dx = 1, dy = 1 gives 360 - 45 = 315.
  result.SetReal(a > 0 ? 360.0 - a : 0.0 - a);
}
ZV_HANDLER(F_lengthdir_x) {
  result.SetReal(Snap(std::cos(DegToRad(args[1].real)) * args[0].real));
}
ZV_HANDLER(F_lengthdir_y) {
  // The sine is negated because screen y points down, so lengthdir_y(10, 90) is -10.
  result.SetReal(Snap(-std::sin(DegToRad(args[1].real)) * args[0].real));
}

// One table entry: the name, the handler, the argument count and a real form for the fast call,
// null where none is given.
struct MathFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
  RealForm real = nullptr;
};

constexpr int32_t kAny = kAnyArgumentCount;

// Registration order fixes the function ids.
constexpr MathFunction kMathFunctions[] = {
    {"is_real", F_is_real, 1},
    {"is_string", F_is_string, 1},
    {"random", F_random, 1},
    {"random_set_seed", F_random_set_seed, 1},
    {"random_get_seed", F_random_get_seed, 0},
    {"randomize", F_randomize, 0},
    {"abs", F_abs, 1, RealAbs},
    {"round", F_round, 1, RealRound},
    {"floor", F_floor, 1, RealFloor},
    {"ceil", F_ceil, 1, RealCeil},
    {"sign", F_sign, 1, RealSign},
    {"frac", F_frac, 1, RealFrac},
    {"sqrt", F_sqrt, 1, RealSqrt},
    {"sqr", F_sqr, 1, RealSqr},
    {"exp", F_exp, 1},
    {"ln", F_ln, 1},
    {"log2", F_log2, 1},
    {"log10", F_log10, 1},
    {"sin", F_sin, 1, RealSin},
    {"cos", F_cos, 1, RealCos},
    {"tan", F_tan, 1, RealTan},
    {"arcsin", F_arcsin, 1},
    {"arccos", F_arccos, 1},
    {"arctan", F_arctan, 1},
    {"arctan2", F_arctan2, 2},
    {"degtorad", F_degtorad, 1, RealDegToRad},
    {"radtodeg", F_radtodeg, 1, RealRadToDeg},
    {"power", F_power, 2},
    {"logn", F_logn, 2},
    {"min", F_min, kAny},
    {"max", F_max, kAny},
    {"min3", F_min3, 3},
    {"max3", F_max3, 3},
    {"mean", F_mean, kAny},
    {"median", F_median, kAny},
    {"choose", F_choose, kAny},
    {"real", F_real, 1},
    {"string", F_string, 1},
    {"string_format", F_string_format, 3},
    {"chr", F_chr, 1},
    {"ord", F_ord, 1},
    {"string_length", F_string_length, 1},
    {"string_pos", F_string_pos, 2},
    {"string_copy", F_string_copy, 3},
    {"string_char_at", F_string_char_at, 2},
    {"string_delete", F_string_delete, 3},
    {"string_insert", F_string_insert, 3},
    {"string_lower", F_string_lower, 1},
    {"string_upper", F_string_upper, 1},
    {"string_repeat", F_string_repeat, 2},
    {"string_letters", F_string_letters, 1},
    {"string_digits", F_string_digits, 1},
    {"string_lettersdigits", F_string_lettersdigits, 1},
    {"string_replace", F_string_replace, 3},
    {"string_replace_all", F_string_replace_all, 3},
    {"string_count", F_string_count, 2},
    {"point_distance", F_point_distance, 4},
    {"point_direction", F_point_direction, 4},
    {"lengthdir_x", F_lengthdir_x, 2},
    {"lengthdir_y", F_lengthdir_y, 2},
};
// Any change to the number of entries fails to compile, since each entry's position fixes its id.
static_assert(std::size(kMathFunctions) == 60);

}  // namespace

void RegisterMathFunctions(CFunctionTable& table) {
  // Entries are registered in table order, each with its real form, or null where the entry gives
  // none.
  for (const MathFunction& f : kMathFunctions)
    table.Register(f.name, f.handler, f.argc, f.real);
}

}  // namespace zorvex
