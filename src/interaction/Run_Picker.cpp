/*
 * Shows the colour, file and folder pickers. With an overlay, a CPicker renders into a pixel
 * buffer each frame; the buffer becomes a texture drawn centred in the region, and mouse
 * coordinates are shifted into the picker's own space. Without one, the question goes to
 * PromptAnswer and the typed text is used. Results are read from the picker after the modal loop
 * ends.
 */
#include "interaction/Run_Picker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "graphics/Graphics_Main.h"
#include "graphics/Graphics_Texture.h"
#include "interaction/Run_Dialog.h"
#include "platform/Platform_Path.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

class CPickerOverlay final : public IModalOverlay {
 public:
  CPickerOverlay(CGameCore& game, CPicker& picker, int32_t w, int32_t h)
      : game_(game), picker_(picker), w_(w), h_(h) {
    x_ = (game.graphics.window.region_width - w) / 2;
    y_ = (game.graphics.window.region_height - h) / 2;
  }
  // Draw keeps the last frame's texture alive, so it is freed here.
  ~CPickerOverlay() override {
    if (texture_ >= 0) TextureFree(game_.graphics, texture_);
  }
  void Input(const InputMessage& m, int32_t mx, int32_t my) override {
    picker_.Input(m, mx - x_, my - y_);
  }
  void Draw(CGraphics& g) override {
    if (!picker_.Render(pixels_)) {
      // A failed render cancels the picker, so the modal loop ends and no stale image is drawn.
      picker_.Cancel();
      return;
    }
    // The previous frame's texture is freed before a new one is made, so only one exists at a
    // time.
    if (texture_ >= 0) TextureFree(g, texture_);
    texture_ = TextureFromImage(g, w_, h_, pixels_.data());
    if (texture_ >= 0) TextureDrawExt(g, texture_, 0xFFFFFF, 0, 0, x_, y_, 1, 1, 0, 1);
  }
  bool Done() const override { return picker_.done(); }
  void Cancel() override { picker_.Cancel(); }

 private:
  CGameCore& game_;
  CPicker& picker_;
  int32_t w_, h_, x_ = 0, y_ = 0;
  int texture_ = -1;
  std::vector<uint32_t> pixels_;
};

// The picker's size: comfortable where the game window allows, smaller where it is small.
void PickerSize(const CGameCore& game, PickerKind kind, int32_t& w, int32_t& h) {
  const int32_t rw = game.graphics.window.region_width, rh = game.graphics.window.region_height;
  // In a 400x300 region the colour picker gets w=min(360,384)=360 and h=min(380,284)=284. It never
  // goes below 160x120.
  w = std::max(160, std::min(kind == PickerKind::kColor ? 360 : 480, rw - 16));
  h = std::max(120, std::min(kind == PickerKind::kColor ? 380 : 360, rh - 16));
}

}  // namespace

int32_t ShowColorPicker(CGameCore& game, int32_t color) {
  if (!OverlayAvailable(game)) {
    std::string answer;
    if (!PromptAnswer(game, "Color", std::to_string(color), answer)) return color;
    char* end = nullptr;
    const long long v = std::strtoll(answer.c_str(), &end, 10);
    // The whole answer must be a decimal number inside int32. Otherwise, as when the prompt fails,
    // the starting colour comes back, not -1.
    if (end == answer.c_str() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return color;
    return static_cast<int32_t>(v);
  }
  int32_t w = 0, h = 0;
  PickerSize(game, PickerKind::kColor, w, h);
  CPicker picker(PickerKind::kColor, "Color", w, h);
  picker.SetColor(color);
  CPickerOverlay overlay(game, picker, w, h);
  RunModalOverlay(game, overlay);
  return picker.accepted() ? picker.color() : -1;
}

std::string ShowPathPicker(CGameCore& game, PickerKind kind, const std::string& caption,
                           const std::string& filter, const std::string& start) {
  if (!OverlayAvailable(game)) {
    std::string answer;
    return PromptAnswer(game, caption, start, answer) ? answer : std::string();
  }
  int32_t w = 0, h = 0;
  PickerSize(game, kind, w, h);
  CPicker picker(kind, caption, w, h);
  picker.SetFilter(filter);
  if (kind == PickerKind::kFolder) {
    // start is a game path and is translated before use.
    if (!start.empty()) picker.SetFolder(TranslatePath(start));
  } else {
    // A proposed name with a folder opens in that folder.
    const size_t cut = start.find_last_of("\\/:");
    if (cut != std::string::npos) picker.SetFolder(TranslatePath(start.substr(0, cut + 1)));
    picker.SetFileName(cut == std::string::npos ? start : start.substr(cut + 1));
  }
  CPickerOverlay overlay(game, picker, w, h);
  RunModalOverlay(game, overlay);
  // The chosen path goes back as a game path. Cancelling gives "".
  return picker.accepted() ? ToGamePath(picker.path()) : std::string();
}

}  // namespace zorvex
