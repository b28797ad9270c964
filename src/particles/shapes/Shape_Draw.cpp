#include "particles/shapes/Shape_Draw.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "particles/Particle_Shape.h"

namespace zorvex {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSamples = 4;  // per axis, for smooth hard edges

using Coverage = std::function<double(double x, double y)>;

// Renders a coverage function of the offset from the centre (in pixels, y down) into grey
// levels, averaging kSamples x kSamples points per pixel.
std::vector<uint8_t> Render(const Coverage& f) {
  std::vector<uint8_t> out(kShapeSize * kShapeSize);
  for (int py = 0; py < kShapeSize; ++py) {
    for (int px = 0; px < kShapeSize; ++px) {
      double sum = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = px + (sx + 0.5) / kSamples - kShapeOrigin;
          const double y = py + (sy + 0.5) / kSamples - kShapeOrigin;
          sum += std::clamp(f(x, y), 0.0, 1.0);
        }
      }
      out[static_cast<size_t>(py * kShapeSize + px)] =
          static_cast<uint8_t>(std::lround(255 * sum / (kSamples * kSamples)));
    }
  }
  return out;
}

double Smooth(double edge0, double edge1, double v) {
  const double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Value noise from a fixed hash: the same clouds on every machine.
double Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 65535.0;
}

double Noise(double x, double y, int seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal noise in [0, 1].
double Fractal(double x, double y, int seed, int octaves) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, seed + i * 17);
    norm += amp;
    x *= 2;
    y *= 2;
    amp *= 0.5;
  }
  return sum / norm;
}

double Star(double x, double y, int points, double outer, double inner) {
  // Distance of the star's edge at this angle, between inner and outer radius.
  const double r = std::hypot(x, y);
  double a = std::atan2(-y, x) - kPi / 2;
  const double sector = 2 * kPi / points;
  a = std::fmod(std::fmod(a, sector) + sector, sector);
  const double t = std::fabs(a - sector / 2) / (sector / 2);  // 1 at a point, 0 between
  const double edge = inner + (outer - inner) * t * t;
  return r <= edge ? 1.0 : 0.0;
}

std::vector<uint8_t> Cloudy(double radius, double softness, double scale, int seed, double gain) {
  // A soft blob whose edge is broken up by fractal noise.
  std::vector<uint8_t> out(kShapeSize * kShapeSize);
  for (int py = 0; py < kShapeSize; ++py) {
    for (int px = 0; px < kShapeSize; ++px) {
      const double x = px + 0.5 - kShapeOrigin, y = py + 0.5 - kShapeOrigin;
      const double n = Fractal((x + 64) / scale, (y + 64) / scale, seed, 5);
      const double r = std::hypot(x, y) / radius;
      const double falloff = 1 - Smooth(1 - softness, 1, r + (n - 0.5) * 0.6);
      // Nothing may reach the cell's border: the atlas neighbours are filtered against it.
      const double border = 1 - Smooth(28, 31.5, std::hypot(x, y));
      const double v = std::clamp(falloff * (0.35 + gain * n) * border, 0.0, 1.0);
      out[static_cast<size_t>(py * kShapeSize + px)] = static_cast<uint8_t>(std::lround(255 * v));
    }
  }
  return out;
}

}  // namespace

std::vector<uint8_t> DrawShapeGrey(int shape) {
  switch (shape) {
    case 0:  // pixel: a small soft dot
      return Render([](double x, double y) { return 1 - Smooth(1.5, 3.0, std::hypot(x, y)); });
    case 1:  // disk
      return Render([](double x, double y) { return std::hypot(x, y) <= 30 ? 1.0 : 0.0; });
    case 2:  // square
      return Render([](double x, double y) {
        return std::fabs(x) <= 27.5 && std::fabs(y) <= 27.5 ? 1.0 : 0.0;
      });
    case 3:  // line: a thin horizontal bar, soft at both ends
      return Render([](double x, double y) {
        return (1 - Smooth(1.5, 3.0, std::fabs(y))) * (1 - Smooth(24, 31, std::fabs(x)));
      });
    case 4:  // star: five points
      return Render([](double x, double y) { return Star(x, y, 5, 30, 12); });
    case 5:  // circle: a thin outline
      return Render(
          [](double x, double y) { return std::fabs(std::hypot(x, y) - 28.5) <= 1.5 ? 1.0 : 0.0; });
    case 6:  // ring: a broad soft band
      return Render([](double x, double y) {
        const double r = std::hypot(x, y), d = (r - 24) / 5;
        return std::exp(-d * d) * (1 - Smooth(28, 31.5, r));
      });
    case 7:  // sphere: lit from the top left, fading to the rim
      return Render([](double x, double y) {
        const double r = std::hypot(x, y) / 30;
        if (r > 1) return 0.0;
        const double z = std::sqrt(1 - r * r);
        const double light = std::clamp((-x / 30 * 0.4 - y / 30 * 0.4 + z * 0.82), 0.0, 1.0);
        return (0.25 + 0.75 * light) * (1 - Smooth(0.92, 1.0, r));
      });
    case 8:  // flare: a glow with a bright core and four faint rays
      return Render([](double x, double y) {
        const double r = std::hypot(x, y);
        const double glow = std::exp(-r * r / (2 * 9.0 * 9.0));
        const double core = std::exp(-r * r / (2 * 3.0 * 3.0));
        const double rays =
            (std::exp(-y * y / 2) + std::exp(-x * x / 2)) * 0.5 * (1 - Smooth(10, 31, r));
        return glow * 0.7 + core * 0.5 + rays;
      });
    case 9:  // spark: four sharp rays
      return Render([](double x, double y) {
        const double r = std::hypot(x, y);
        const double w = 2.2 * (1 - r / 31);
        if (w <= 0) return 0.0;
        const bool ray = std::fabs(x) <= w || std::fabs(y) <= w;
        return (ray ? 1.0 : 0.0) + std::exp(-r * r / 18) * 0.6;
      });
    case 10:  // explosion: a dense noisy fireball
      return Cloudy(27, 0.45, 9, 3, 0.9);
    case 11:  // cloud: broad and soft
      return Cloudy(29, 0.7, 14, 11, 0.7);
    case 12:  // smoke: thin and wispy
      return Cloudy(26, 0.8, 7, 29, 0.55);
    case 13:  // snow: a six-armed flake with side branches
      return Render([](double x, double y) {
        const double r = std::hypot(x, y);
        if (r > 29) return 0.0;
        double a = std::atan2(y, x);
        a = std::fmod(std::fmod(a, kPi / 3) + kPi / 3, kPi / 3);
        if (a > kPi / 6) a = kPi / 3 - a;
        const double along = r * std::cos(a), across = r * std::sin(a);
        if (across <= 1.6) return 1.0;
        // Branches leave the arm at 60 degrees a third and two thirds of the way out.
        for (double at : {11.0, 19.0}) {
          const double bx = along - at, by = across;
          const double len = std::hypot(bx, by);
          if (bx > 0 && len < 8 && std::fabs(by - bx * std::sqrt(3.0)) <= 3.0) return 1.0;
        }
        return r < 4 ? 1.0 : 0.0;
      });
    default:
      return {};
  }
}

}  // namespace zorvex
