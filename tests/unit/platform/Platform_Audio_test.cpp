// The audio device on SDL's dummy driver: a close stops the callback at once and leaves the
// device playing silence until the next open closes it.
#include "platform/Platform_Audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace zorvex {
namespace {

struct Counter {
  std::atomic<int> calls{0};
  static void Fill(void* user, float* out, int32_t frames) {
    for (int32_t i = 0; i < 2 * frames; ++i)
      out[i] = 0.25f;
    static_cast<Counter*>(user)->calls.fetch_add(1);
  }
};

// Waits (at most five seconds) until the callback has run `n` times.
bool CalledAtLeast(const Counter& c, int n) {
  for (int i = 0; i < 500 && c.calls.load() < n; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return c.calls.load() >= n;
}

TEST(PlatformAudio, CloseStopsTheCallbackAndTheNextOpenClosesTheDeviceLeftOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto first = std::make_unique<Counter>();
  std::string why;
  {
    CAudioDevice device;
    ASSERT_TRUE(device.Open(44100, &Counter::Fill, first.get(), why)) << why;
    EXPECT_TRUE(device.IsOpen());
    ASSERT_TRUE(CalledAtLeast(*first, 2));
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(AudioDevicesLeftOpen());
    device.Close();  // a second close changes nothing
    EXPECT_TRUE(AudioDevicesLeftOpen());
  }
  // The device plays on, but never again through the fill: its user may go.
  const int calls = first->calls.load();
  first.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // six buffers of the driver

  Counter second;
  CAudioDevice device;
  ASSERT_TRUE(device.Open(44100, &Counter::Fill, &second, why)) << why;
  EXPECT_FALSE(AudioDevicesLeftOpen());
  EXPECT_GT(calls, 1);
  EXPECT_TRUE(CalledAtLeast(second, 2));
  device.Close();
  const int after = second.calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(second.calls.load(), after);
  EXPECT_TRUE(AudioDevicesLeftOpen());
}

}  // namespace
}  // namespace zorvex
