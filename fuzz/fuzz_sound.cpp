// Feeds arbitrary bytes to the sound readers: our wave reader, and the sound system's making of
// a sample from a file image (wave files, and MIDI files through the synthesizer). The first
// byte picks the kind and whether the sample loops. Nothing may crash; a sample that is made
// plays through the mixer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/Sound_System.h"
#include "sound/Sound_Wave.h"

namespace zorvex {
namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace
}  // namespace zorvex

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorvex;
  if (size < 1) return 0;
  CPcm pcm;
  std::string why;
  if (ReadWave(data + 1, size - 1, pcm, why)) {
    Check(pcm.channels == 1 || pcm.channels == 2);
    Check(pcm.samples.size() % pcm.channels == 0);
  }
  // Rendering a MIDI file takes as long as the music; long inputs stop at the wave reader.
  if (size > 4096) return 0;
  CSoundSystem sound;
  sound.Start(CSoundOutput{});
  std::vector<uint8_t> image(data + 1, data + size);
  const int32_t id = sound.FromMemory(image, data[0] % 3);
  if (id >= 0) {
    sound.Play(id, (data[0] & 2) != 0);
    sound.Pull(4096);
  }
  return 0;
}
