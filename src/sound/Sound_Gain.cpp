/*
 * Converts the game's volume, pan, master and cone values into hundredths of a decibel, rounded
 * and clamped, and converts those levels into the linear gains the mixer multiplies by. CFade
 * moves a level linearly toward a target, one frame per Next call.
 */
#include "sound/Sound_Gain.h"

#include <algorithm>
#include <cmath>

namespace zorvex {

double MbToGain(double mb) {
  // Anything at or below kSilenceMb is exactly 0, not the 10^-5 the formula would give; -2000 mB,
  // for example, gives 0.1.
  if (mb <= kSilenceMb) return 0.0;
  return std::pow(10.0, mb / 2000.0);
}

namespace {

// Rounds to the nearest whole number (ties to even) within +-1e9; NaN gives the low end, a
// level nothing accepts.
int32_t Whole(double v) {
  if (std::isnan(v)) return -1000000000;
  return static_cast<int32_t>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

}  // namespace

int32_t VolumeToMb(double volume) {
  return Whole(volume * 9600.0 - 9600.0);
}

int32_t PanToMb(double pan) {
  return Whole(pan * 10000.0);
}

int32_t MasterToMb(double volume) {
  return std::clamp(Whole(volume * 11000.0 - 10000.0), -10000, 1000);
}

double MasterGain(int32_t mb) {
  // Measured from the start level, so 1000 mB gives 10^0 = 1, 0 mB gives about 0.316, and -10000
  // gives 0 through MbToGain's floor.
  return MbToGain(mb - kStartMasterMb);
}

double ClampTempo(double factor) {
  if (std::isnan(factor)) return 1.0;
  return std::clamp(factor, 0.01, 100.0);
}

void PanGains(int32_t pan_mb, float& left, float& right) {
  left = right = 1.0f;
  if (pan_mb > 0) left = static_cast<float>(MbToGain(-pan_mb));
  if (pan_mb < 0) right = static_cast<float>(MbToGain(pan_mb));
}

int32_t ConeOutsideToMb(double voutside) {
  return Whole(voutside * 10000.0 - 10000.0);
}

void CFade::Set(double target_mb, int64_t frames) {
  target = target_mb;
  if (frames <= 0) {
    mb = target_mb;
    frames_left = 0;
    step = 0;
    return;
  }
  frames_left = frames;
  // The step is counted from the current mb. Going from -1000 to 0 over 100 frames gives 10 mB per
  // frame, and Next snaps to the target on the last frame.
  step = (target_mb - mb) / static_cast<double>(frames);
}

}  // namespace zorvex
