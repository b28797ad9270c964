/*
 * Checks the conversions from user-facing levels to hundredths of a decibel and from those back to
 * linear gains. Expected values are worked from the formulas in the comments, covering rounding,
 * clamping and not-a-number input.
 */
#include "sound/Sound_Gain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvex {
namespace {

TEST(SoundGain, LevelsOfVolumePanMasterAndCone) {
  // round(v * 9600) - 9600
  const std::pair<double, int32_t> volume[] = {{1, 0},      {0.5, -4800},  {0, -9600},
                                               {0.9, -960}, {0.25, -7200}, {1.5, 4800}};
  for (auto [v, mb] : volume)
    EXPECT_EQ(VolumeToMb(v), mb) << v;
  // round(p * 10000), not clamped
  const std::pair<double, int32_t> pan[] = {
      {-1, -10000}, {0.5, 5000}, {1.5, 15000}, {-0.00004, 0}, {0.00026, 3}};
  for (auto [p, mb] : pan)
    EXPECT_EQ(PanToMb(p), mb) << p;
  // round(v * 11000 - 10000) within -10000..1000
  const std::pair<double, int32_t> master[] = {{1, 1000},    {2, 1000},    {0, -10000},
                                               {0.5, -4500}, {0.8, -1200}, {-1, -10000}};
  for (auto [v, mb] : master)
    EXPECT_EQ(MasterToMb(v), mb) << v;
  // round(v * 10000 - 10000)
  EXPECT_EQ(ConeOutsideToMb(1), 0);
  EXPECT_EQ(ConeOutsideToMb(0), -10000);
  EXPECT_EQ(ConeOutsideToMb(0.5), -5000);
  // Not a number is a level no path takes; the global volume falls to silence.
  EXPECT_LT(VolumeToMb(NAN), -9600);
  EXPECT_LT(PanToMb(NAN), -10000);
  EXPECT_EQ(MasterToMb(NAN), -10000);
}

TEST(SoundGain, GainsFromHundredthsOfADecibel) {
  const std::pair<double, double> gains[] = {
      {0, 1},      {-2000, 0.1}, {-6000, 0.001}, {-4800, 0.0039810717}, {1000, 3.1622777},
      {-10000, 0}, {-12000, 0}};
  for (auto [mb, g] : gains)
    EXPECT_NEAR(MbToGain(mb), g, g * 1e-6) << mb;
  // The global volume counts from the start level, +1000: 10^((mB - 1000) / 2000).
  const std::pair<int32_t, double> master[] = {
      {1000, 1}, {450, 0.53088444}, {-100, 0.28183829}, {-1200, 0.079432823}, {-10000, 0}};
  for (auto [mb, g] : master)
    EXPECT_NEAR(MasterGain(mb), g, 1e-8) << mb;
  float l, r;
  // A positive pan lowers only the left, by that many mB: 10^(-5000/2000) = 0.00316. A negative
  // pan lowers the right.
  PanGains(5000, l, r);
  EXPECT_NEAR(l, 0.0031622777, 1e-9);
  EXPECT_EQ(r, 1.0f);
  PanGains(-2000, l, r);
  EXPECT_EQ(l, 1.0f);
  EXPECT_NEAR(r, 0.1, 1e-7);
  // Tempo is clamped to 0.01..100.
  EXPECT_EQ(ClampTempo(0), 0.01);
  EXPECT_EQ(ClampTempo(200), 100);
  EXPECT_EQ(ClampTempo(1.5), 1.5);
}

}  // namespace
}  // namespace zorvex
