#include "sound/Sound_Gain.h"

#include <algorithm>
#include <cmath>

namespace zorvex {

double MbToGain(double mb) {
  if (mb <= kSilenceMb) return 0.0;
  return std::pow(10.0, mb / 2000.0);
}

int32_t VolumeToMb(double volume) {
  return static_cast<int32_t>(std::nearbyint(volume * 9600.0)) - 9600;
}

int32_t PanToMb(double pan) {
  return static_cast<int32_t>(std::nearbyint(std::clamp(pan * 10000.0, -1e9, 1e9)));
}

int32_t MasterToMb(double volume) {
  const double mb = std::nearbyint(std::clamp(volume * 11000.0 - 10000.0, -1e9, 1e9));
  return static_cast<int32_t>(std::clamp(mb, -10000.0, 1000.0));
}

double MasterGain(int32_t mb) {
  return std::min(1.0, MbToGain(mb));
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
  return static_cast<int32_t>(std::nearbyint(std::clamp(voutside * 10000.0 - 10000.0, -1e9, 1e9)));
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
  step = (target_mb - mb) / static_cast<double>(frames);
}

}  // namespace zorvex
