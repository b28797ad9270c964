// The game's volume, pan and master-volume numbers as hundredths of a decibel (mB), and the
// linear gains the mixer multiplies by.
#pragma once

#include <cstdint>

namespace zorvex {

inline constexpr int32_t kSilenceMb = -10000;  // this or lower is silence

// Gain of a level in hundredths of a decibel: 10^(mB / 2000); 0 at -10000 mB and below.
double MbToGain(double mb);
// A sound's volume 0..1 as the level of its path: round(v * 9600) - 9600.
int32_t VolumeToMb(double volume);
// A pan -1..1 as round(p * 10000).
int32_t PanToMb(double pan);
// The global volume: round(v * 11000 - 10000) within -10000..1000.
int32_t MasterToMb(double volume);
// The level the global volume has at the start (a volume of 1).
inline constexpr int32_t kStartMasterMb = 1000;
// The gain the mixer gives the global volume: its level relative to the start level,
// 10^((mB - 1000) / 2000), so every change is heard as that many decibels and the start level,
// the highest, never makes a full mix clip.
double MasterGain(int32_t mb);
// The tempo factor kept within 0.01..100.
double ClampTempo(double factor);
// Channel gains of a pan in mB: a positive pan lowers only the left channel by that many mB, a
// negative one only the right.
void PanGains(int32_t pan_mb, float& left, float& right);
// The outside volume of a 3D cone: round(v * 10000 - 10000).
int32_t ConeOutsideToMb(double voutside);

// A level moving linearly in mB from where it stands to a target over a number of frames.
struct CFade {
  double mb = 0;
  double target = 0;
  double step = 0;  // mB per frame
  int64_t frames_left = 0;

  void Set(double target_mb, int64_t frames);
  // Advances one frame and gives the level.
  double Next() {
    if (frames_left > 0) {
      mb += step;
      if (--frames_left == 0) mb = target;
    }
    return mb;
  }
  bool Moving() const { return frames_left > 0; }
};

}  // namespace zorvex
