// Model files: any input loads without a crash or a count beyond the reader's bound; whatever
// loaded saves, and the saved text loads back to the same commands at four decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "d3d/D3D_Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zorvex::C3DModel model;
  model.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  if (static_cast<int64_t>(model.commands().size()) > zorvex::kMaxModelFileCommands) std::abort();
  const std::string saved = model.Save();
  zorvex::C3DModel again;
  again.Load(saved);
  if (again.commands().size() != model.commands().size()) std::abort();
  for (size_t i = 0; i < model.commands().size(); ++i) {
    const zorvex::C3DCommand &a = model.commands()[i], &b = again.commands()[i];
    if (a.kind != b.kind) std::abort();
    for (int k = 0; k < 10; ++k) {
      const double x = a.v[k], y = b.v[k];
      if (std::isnan(x) != std::isnan(y)) std::abort();
      // Four decimals, or ten significant digits for large values.
      if (std::isfinite(x) && std::fabs(x - y) > 5e-5 + std::fabs(x) * 1e-9) std::abort();
    }
  }
  // A second save is the first one, byte for byte.
  if (again.Save() != saved) std::abort();
  return 0;
}
