// Model files: any input loads without a crash or a count beyond the reader's bound; whatever
// loaded saves, and the saved text loads back to the same commands at four decimals. The model
// then draws twice on a recording renderer: every upload and draw within its buffer, and both
// draws alike (kept models from their buffer, those past their budget in chunks).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "d3d/D3D_Model.h"
#include "game/Game.h"
#include "graphics/Graphics_Recording.h"

namespace {

struct CDrawing {
  CDrawing() {
    auto recorder = std::make_unique<zorvex::CRecordingRenderer>(64, 64);
    rec = recorder.get();
    game.graphics.device.Start(std::move(recorder), 64, 64);
  }
  zorvex::CGame game;
  zorvex::CRecordingRenderer* rec = nullptr;
};

// The buffer draws of one draw of `model`, each checked against its buffer.
std::vector<zorvex::CRenderRecord> DrawOnce(CDrawing& d, zorvex::C3DModel& model,
                                            zorvex::C3DModelStream& stream) {
  using zorvex::RenderCall;
  model.Draw(d.game.graphics, d.game.Get<zorvex::C3DState>().primitive, stream, 1, 2, 3, -1);
  d.game.graphics.device.render().Flush();
  std::vector<zorvex::CRenderRecord> draws;
  for (const zorvex::CRenderRecord& r : d.rec->Take()) {
    if (r.call != RenderCall::kUpdateBuffer && r.call != RenderCall::kDrawBuffer) continue;
    const auto* contents = d.rec->BufferContents(static_cast<zorvex::BufferHandle>(r.arg[0]));
    const int first = r.arg[r.call == RenderCall::kDrawBuffer ? 2 : 1];
    const int count = r.arg[r.call == RenderCall::kDrawBuffer ? 3 : 2];
    if (!contents || first < 0 || count < 1 ||
        static_cast<size_t>(first) + static_cast<size_t>(count) > contents->size()) {
      std::abort();
    }
    if (r.call == RenderCall::kDrawBuffer) draws.push_back(r);
  }
  return draws;
}

}  // namespace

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

  static CDrawing drawing;
  static zorvex::C3DModelStream stream;
  const std::vector<zorvex::CRenderRecord> first = DrawOnce(drawing, model, stream);
  const std::vector<zorvex::CRenderRecord> second = DrawOnce(drawing, model, stream);
  if (first.size() != second.size()) std::abort();
  for (size_t i = 0; i < first.size(); ++i) {
    // The same ranges (a kept model's buffer may move only if the model changed).
    for (int k = 1; k < 4; ++k)
      if (first[i].arg[k] != second[i].arg[k]) std::abort();
  }
  model.FreeBuffer(drawing.game.graphics.device.render());
  stream.FreeBuffer(drawing.game.graphics.device.render());
  drawing.rec->Take();
  return 0;
}
