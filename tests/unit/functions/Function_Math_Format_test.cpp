/*
 * Checks the conversions between reals and text. RealToString and AppendRealString give the
 * default form: whole numbers plain, fractions with two decimals, ten significant digits, and
 * scientific form past that. FormatRealFixed gives fixed notation with a width, a decimal count
 * and eighteen significant digits. ParseReal parses strictly, FormatRealFile and FormatRealGeneral
 * give the file notations, and IniParseReal reads leniently. Most expectations are digits worked
 * out by hand. Two loops over generated doubles check that the fixed form reads back through
 * ParseReal and that it matches snprintf.
 */
#include "functions/Function_Math_Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace zorvex {
namespace {

// The output starts as "unchanged", so a call that reports success without writing shows up in the
// comparison instead of passing silently.
std::string Fixed(double x, int64_t width, int64_t decimals) {
  std::string out = "unchanged";
  EXPECT_TRUE(FormatRealFixed(x, width, decimals, out));
  return out;
}

TEST(MathFormat, WholeNumbersPrintAsIntegers) {
  EXPECT_EQ(RealToString(3), "3");
  EXPECT_EQ(RealToString(-12), "-12");
  EXPECT_EQ(RealToString(0.0), "0");
  EXPECT_EQ(RealToString(-0.0), "0");
  EXPECT_EQ(RealToString(1e15), "1000000000000000");
  // -2^63 is the lowest 64-bit integer, so it still counts as whole and prints without an
  // exponent, while +2^63 on the next line does not fit.
  EXPECT_EQ(RealToString(-9223372036854775808.0), "-9223372036854775808");
  // Beyond 64 bits a whole number no longer equals its rounded value: the scientific form.
  EXPECT_EQ(RealToString(9223372036854775808.0), "9.223372037E+18");
  // The scientific form always has one digit before the point, nine after it, and a signed
  // exponent after "E".
  EXPECT_EQ(RealToString(1e20), "1.000000000E+20");
  EXPECT_EQ(RealToString(-1e20), "-1.000000000E+20");
  EXPECT_EQ(RealToString(1.5e308), "1.500000000E+308");
}

TEST(MathFormat, FractionsGetTwoDecimalsRoundedHalfAwayFromZero) {
  EXPECT_EQ(RealToString(0.125), "0.13");  // an exact half goes away from zero
  EXPECT_EQ(RealToString(-0.125), "-0.13");
  EXPECT_EQ(RealToString(0.375), "0.38");
  EXPECT_EQ(RealToString(2.0 / 3.0), "0.67");
  EXPECT_EQ(RealToString(1.0 / 3.0), "0.33");
  EXPECT_EQ(RealToString(-1.5), "-1.50");
  EXPECT_EQ(RealToString(0.1), "0.10");
  // The decision is taken on the exact value of the double, not on its short decimal form.
  EXPECT_EQ(RealToString(0.005), "0.01");   // 0.00500000000000000010...
  EXPECT_EQ(RealToString(0.015), "0.01");   // 0.01499999999999999944...
  EXPECT_EQ(RealToString(1.005), "1.00");   // 1.00499999999999989...
  EXPECT_EQ(RealToString(2.675), "2.67");   // 2.67499999999999982...
  EXPECT_EQ(RealToString(8.345), "8.35");   // 8.34500000000000063...
  EXPECT_EQ(RealToString(9.999), "10.00");  // carry into a new digit
}

TEST(MathFormat, TenSignificantDigitsLimitTheDecimals) {
  // Nine integer digits leave one of the ten significant digits for decimals: 876543210.456
  // becomes 876543210.5, then it is padded with a zero to two decimals.
  EXPECT_EQ(RealToString(876543210.456), "876543210.50");
  EXPECT_EQ(RealToString(123456789.125), "123456789.10");
  // Ten integer digits leave no decimals, and the half rounds away from zero to 1234567891. On the
  // next line the carry gives eleven digits but the form stays fixed.
  EXPECT_EQ(RealToString(1234567890.5), "1234567891.00");
  EXPECT_EQ(RealToString(9999999999.5), "10000000000.00");
  EXPECT_EQ(RealToString(12345678.125), "12345678.13");
}

TEST(MathFormat, LongIntegerPartsSwitchToScientificForm) {
  // Eleven integer digits exceed the ten significant digits, so the value switches to scientific
  // form.
  EXPECT_EQ(RealToString(12345678901.5), "1.234567890E+10");
  EXPECT_EQ(RealToString(-12345678906.5), "-1.234567891E+10");
  EXPECT_EQ(RealToString(99999999999.5), "1.000000000E+11");
  EXPECT_EQ(RealToString(1234567890123.25), "1.234567890E+12");
}

TEST(MathFormat, ZeroAndTinyValuesCarryNoSign) {
  // The sign is dropped whenever the rounded text is zero. -0.005 is stored slightly beyond the
  // half (as 0.005 is above), so it rounds to -0.01 and keeps its sign.
  EXPECT_EQ(RealToString(-0.001), "0.00");
  EXPECT_EQ(RealToString(1e-5), "0.00");
  EXPECT_EQ(RealToString(-0.004999), "0.00");
  EXPECT_EQ(RealToString(-0.005), "-0.01");
  EXPECT_EQ(RealToString(5e-324), "0.00");
}

TEST(MathFormat, NonFiniteValues) {
  EXPECT_EQ(RealToString(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(RealToString(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(RealToString(std::nan("")), "nan");
  // Non-finite values are right-aligned to the width like numbers: "inf" gets two spaces to reach
  // width 5.
  EXPECT_EQ(Fixed(std::numeric_limits<double>::infinity(), 5, 2), "  inf");
}

TEST(MathFormat, AppendKeepsWhatIsThere) {
  std::string s = "score: ";
  // Each call appends to what the string already holds: 42 adds "42" and 0.5 adds "0.50".
  AppendRealString(s, 42);
  AppendRealString(s, 0.5);
  EXPECT_EQ(s, "score: 420.50");
}

TEST(MathFormat, FixedNotationWidthAndDecimals) {
  // The width counts every character, including the point and a minus sign, and pads with spaces
  // on the left.
  EXPECT_EQ(Fixed(3.14159, 8, 3), "   3.142");
  EXPECT_EQ(Fixed(3.14159, 2, 3), "3.142");  // never cut
  EXPECT_EQ(Fixed(123, 2, 0), "123");
  EXPECT_EQ(Fixed(5, 3, -1), "  5");  // a negative decimal count means none
  // A negative width means no padding at all.
  EXPECT_EQ(Fixed(5, -4, 2), "5.00");
  EXPECT_EQ(Fixed(-7.5, 7, 2), "  -7.50");
  EXPECT_EQ(Fixed(0, 0, 3), "0.000");
  EXPECT_EQ(Fixed(-0.0, 0, 1), "0.0");
  // -0.001 rounds to 0.00, loses its sign, and is then padded to width 6.
  EXPECT_EQ(Fixed(-0.001, 6, 2), "  0.00");
}

TEST(MathFormat, FixedNotationRoundsHalvesAwayFromZero) {
  EXPECT_EQ(Fixed(2.5, 0, 0), "3");
  EXPECT_EQ(Fixed(-2.5, 0, 0), "-3");
  EXPECT_EQ(Fixed(0.5, 0, 0), "1");
  EXPECT_EQ(Fixed(-0.4, 0, 0), "0");
  EXPECT_EQ(Fixed(0.125, 0, 2), "0.13");
  EXPECT_EQ(Fixed(1.45, 0, 1), "1.4");  // 1.44999999999999995...
  EXPECT_EQ(Fixed(0.045, 0, 2), "0.04");
  // The carry from 99.96 lengthens the integer part to three digits.
  EXPECT_EQ(Fixed(99.96, 0, 1), "100.0");
}

TEST(MathFormat, FixedNotationKeepsEighteenSignificantDigits) {
  // 1/3 is 0.333333333333333314829...; 18 digits round up at the 8 that follows them.
  EXPECT_EQ(Fixed(1.0 / 3.0, 0, 20), "0.33333333333333331500");
  // 1e20 is exact in a double, and only its first digit is nonzero, so the eighteen-digit limit
  // changes nothing.
  EXPECT_EQ(Fixed(1e20, 0, 2), "100000000000000000000.00");
  // 123456789012345683968 keeps 123456789012345684 and zeros.
  EXPECT_EQ(Fixed(123456789012345678901.0, 0, 0), "123456789012345684000");
  // 2^63 is 9223372036854775808. The nineteenth digit, 8, rounds the eighteenth up to 1, and the
  // remaining place becomes 0.
  EXPECT_EQ(Fixed(9223372036854775808.0, 0, 0), "9223372036854775810");
  // The smallest double, 4.94065645841246544...e-324, to 330 decimals.
  EXPECT_EQ(Fixed(5e-324, 0, 330), "0." + std::string(323, '0') + "4940656");
  EXPECT_EQ(Fixed(0.1, 0, 25), "0.1000000000000000060000000");  // 0.10000000000000000555...
}

TEST(MathFormat, FixedNotationRefusesHugeTexts) {
  std::string out = "kept";
  // A width or a decimal count of a billion is refused before any text is built, so out keeps its
  // old value.
  EXPECT_FALSE(FormatRealFixed(1, 1000000000, 0, out));
  EXPECT_FALSE(FormatRealFixed(1, 0, 1000000000, out));
  EXPECT_FALSE(FormatRealFixed(1, 0, INT64_MAX, out));
  EXPECT_EQ(out, "kept");
  // 100000 decimals are still accepted: "1." plus 100000 zeros is 100002 characters.
  EXPECT_EQ(Fixed(1, 0, 100000).size(), 100002u);
}

// Eighteen significant digits identify every double, so the fixed form reads back exactly.
TEST(MathFormat, FixedNotationReadsBackExactly) {
  // A fixed starting state makes the run repeatable. Each step shifts and xors the state, and its
  // raw bits are read as a double, so all exponents, including subnormals, are reached.
  uint64_t bits = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // Infinities and NaN are skipped, since ParseReal refuses "inf" and "nan".
    if (!std::isfinite(x)) continue;
    std::string text;
    // 1100 decimals reach past the smallest subnormal's digits, so every finite double keeps all
    // eighteen significant digits.
    ASSERT_TRUE(FormatRealFixed(x, 0, 1100, text));
    double back = 0;
    ASSERT_TRUE(ParseReal(text, back)) << text;
    ASSERT_EQ(back, x) << text;
  }
}

// Away from exact halves (where C rounds to even) and within 18 digits, the fixed form is what
// C's own conversion prints.
TEST(MathFormat, AgreesWithPrintfAwayFromHalves) {
  uint64_t bits = 0x243F6A8885A308D3ull;
  char buf[64];
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
    // The top 53 bits divided by 2^53 give a value in [0, 1). Shifting and scaling spreads it over
    // (-1e6, 1e6).
    double x = (static_cast<double>(bits >> 11) / 9007199254740992.0 - 0.5) * 2e6;
    // The decimal count varies from 0 to 6.
    int decimals = static_cast<int>(bits % 7);
    double scaled = std::fabs(x) * std::pow(10.0, decimals);
    // This skips values whose scaled fraction is exactly one half in double arithmetic, because
    // printf rounds those to even while FormatRealFixed rounds them away from zero.
    if (scaled - std::floor(scaled) == 0.5) continue;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string expected = buf;
    // printf keeps a minus on a value that rounds to zero, such as "-0.00", while the formatter
    // drops it. The expected text is adjusted to match.
    if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
      expected.erase(0, 1);  // no sign on zero
    ASSERT_EQ(Fixed(x, 0, decimals), expected) << x;
    // Whole numbers print without decimals in RealToString, so only fractions are compared against
    // "%.2f".
    if (std::fabs(x) < 1e7 && x != std::nearbyint(x)) {
      std::snprintf(buf, sizeof buf, "%.2f", x);
      expected = buf;
      if (expected == "-0.00") expected = "0.00";
      ASSERT_EQ(RealToString(x), expected) << x;
    }
  }
}

TEST(MathFormat, ParsesNumbers) {
  // The lambda starts v at -1 and turns a refusal into nullopt, so a wrong success can't look like
  // the expected value.
  auto parse = [](const std::string& s) -> std::optional<double> {
    double v = -1;
    if (!ParseReal(s, v)) return std::nullopt;
    return v;
  };
  EXPECT_EQ(parse(" 12.5 "), 12.5);
  EXPECT_EQ(parse("1e3"), 1000);
  EXPECT_EQ(parse("-.5"), -0.5);
  EXPECT_EQ(parse("+5."), 5);
  EXPECT_EQ(parse("2.5E-1"), 0.25);
  EXPECT_EQ(parse("7e+2"), 700);
  EXPECT_EQ(parse("0.1"), 0.1);
  EXPECT_EQ(parse("\t3\r\n"), 3);  // bytes of code 32 or less are blanks
  // Empty or all-blank text is accepted as 0 rather than refused.
  EXPECT_EQ(parse(""), 0);
  EXPECT_EQ(parse("   "), 0);
  // A NUL byte counts as a blank, since its code is below 32.
  EXPECT_EQ(parse(std::string("\0 4", 3)), 4);
  EXPECT_EQ(parse("1e-400"), 0);  // too small is zero
  // An underflow is accepted and gives 0, unlike the overflows refused below.
  EXPECT_EQ(parse("0.000000000000000000000000000000000000001e-300"), 0);
  EXPECT_EQ(parse("00000000000000000000000000012"), 12);
  EXPECT_EQ(parse("5e-324"), 5e-324);
  EXPECT_EQ(parse("1.7976931348623157e308"), 1.7976931348623157e308);
}

TEST(MathFormat, RefusesWhatIsNotANumber) {
  double v = 42;
  // The list covers missing digits, embedded blanks, stray characters, hex and the special words,
  // and overflow such as "1e400" or "1000e306", which is refused where underflow is not.
  for (const char* s : {"abc", "1,5", ".", "-", "+", "e5", "1e", "1e+", "- 5", "5 5", "1.2.3",
                        "0x10", "inf", "nan", "5a", "1e400", "-1e400", "1000e306", "..5"}) {
    EXPECT_FALSE(ParseReal(s, v)) << s;
  }
  // No refusal writes to v.
  EXPECT_EQ(v, 42);
}

// The notations of the file functions, worked out by hand.
TEST(MathFormat, FileAndIniNotations) {
  // FormatRealFile prints four decimals within ten significant digits. For 1234567.12345, seven
  // integer digits leave three decimals, giving 1234567.123, which is padded to 1234567.1230.
  struct Fixed {
    double x;
    const char* text;
  } fixed[] = {
      {3, "3.0000"},
      {-0.5, "-0.5000"},
      {2.5, "2.5000"},
      {0.00004, "0.0000"},
      {-0.00004, "0.0000"},
      {0.00005, "0.0001"},
      {1234567.12345, "1234567.1230"},  // 10 significant digits come first
      {9999999999.0, "9999999999.0000"},
      {12345678901.0, "1.234567890E+10"},
  };
  for (const Fixed& f : fixed)
    EXPECT_EQ(FormatRealFile(f.x), f.text) << f.x;
  // FormatRealGeneral keeps fifteen significant digits and drops trailing zeros. Exponents from -5
  // to 14 print plainly, and others print as "E" with the exponent and no plus sign.
  struct General {
    double x;
    const char* text;
  } general[] = {
      {0, "0"},
      {3, "3"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {0.00001, "0.00001"},
      {0.0000015, "1.5E-6"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {-1234567890123456789.0, "-1.23456789012346E18"},
      {999999999999999.9, "1E15"},  // rounds to 15 digits first
  };
  for (const General& g : general)
    EXPECT_EQ(FormatRealGeneral(g.x), g.text) << g.x;
  // IniParseReal is lenient, as the table shows: a minus flips the sign even after digits ("1-2"
  // is -12, "--7" is 7), a plus stops the reading, a comma acts as the decimal point, and a blank,
  // a second point or a second exponent ends the number.
  struct Parse {
    const char* text;
    double x;
  } parses[] = {
      {"2e3", 2000}, {"-1.5E-2", -0.015}, {"1-2", -12},   {"+5", 0},
      {"1,5", 1.5},  {"1.5", 1.5},        {"", 0},        {"abc", 0},
      {"12 34", 12}, {"1.2.3", 1.2},      {"5e2e3", 500}, {"-", 0},
      {"--7", 7},    {"1E20", 1e20},
  };
  // EXPECT_DOUBLE_EQ allows last-bit differences, for values such as -1.5E-2 whose parsed form may
  // not equal the -0.015 literal bit for bit.
  for (const Parse& p : parses)
    EXPECT_DOUBLE_EQ(IniParseReal(p.text), p.x) << p.text;
}

}  // namespace
}  // namespace zorvex
