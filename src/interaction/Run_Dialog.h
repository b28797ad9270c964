// The overlay framework of the dialogs of a running game: modal overlays inside the game window
// (the frame the game drew stays frozen underneath, the overlay is drawn over it by our renderer,
// and the wait pump keeps running until the overlay is done), the painter of their fonts and
// pictures, the keeper of the game's drawing state, and the built-in pictures. Headless runs,
// and runs without a device, print the dialog and take a scripted answer instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Graphics_Draw.h"
#include "graphics/Graphics_Mapping.h"
#include "graphics/Graphics_RenderQueue.h"
#include "interaction/Support_Message.h"
#include "platform/Platform_Input.h"

namespace zorvex {

class CGameCore;
class CGraphics;
class CFont;

// What one modal overlay does; coordinates are region pixels.
class IModalOverlay {
 public:
  virtual ~IModalOverlay() = default;
  // Every input message while it is open (the game's input handlers get it too).
  virtual void Input(const InputMessage& message, int32_t mouse_x, int32_t mouse_y) = 0;
  virtual void Draw(CGraphics& g) = 0;
  virtual bool Done() const = 0;
  // The window's close button: the overlay closes without a choice.
  virtual void Cancel() = 0;
};

// The mouse in region pixels, from the last move message.
CPoint RegionMouse(const CGameCore& game);

// Whether dialogs are drawn (a device and a player) rather than printed.
bool OverlayAvailable(const CGameCore& game);
// Keeps the render state, the render target, the drawing colour, alpha and text alignment of
// the game while a dialog draws, and puts them back when it goes.
class CRenderKeeper {
 public:
  explicit CRenderKeeper(CGameCore& game);
  ~CRenderKeeper();
  CRenderKeeper(const CRenderKeeper&) = delete;
  CRenderKeeper& operator=(const CRenderKeeper&) = delete;

 private:
  CGameCore& game_;
  CRenderState saved_;
  TextureHandle saved_target_;
  CDrawState saved_draw_;
  int32_t saved_halign_, saved_valign_;
};

// The 2D state dialogs draw with, over w x h pixels of the current target.
void PrepareOverlayDrawing(CGraphics& g, int32_t w, int32_t h);
// Draws with `draw` into a picture of w x h off the back buffer and reads it back (0xAARRGGBB,
// top row first); the game's drawing state is as it was afterwards. False without a device.
bool DrawOffscreen(CGameCore& game, int32_t w, int32_t h, const std::function<void()>& draw,
                   std::vector<uint32_t>& out);

// Runs the overlay until it is done. While it waits for the player, scripted input (--input)
// of the coming steps is delivered, one step's worth at a time, so tests can drive it.
void RunModalOverlay(CGameCore& game, IModalOverlay& overlay);

// A dialog without a player: "[dialog] CAPTION: TEXT" through the dialog service and the next
// scripted answer; false when there is none (the caller takes its default).
bool PromptAnswer(CGameCore& game, const std::string& caption, const std::string& text,
                  std::string& answer);

// Fonts and pictures of one showing, made on the device and freed with it.
class CDialogPainter {
 public:
  explicit CDialogPainter(CGameCore& game);
  ~CDialogPainter();
  CDialogPainter(const CDialogPainter&) = delete;
  CDialogPainter& operator=(const CDialogPainter&) = delete;

  // The font for a dialog font (characters 32-255); made on first use.
  const CFont& Font(const std::string& name, int32_t size, int32_t style);
  const CFont& Font(const CDialogFont& f) { return Font(f.name, f.size, f.style); }
  // A texture of the picture; made on first use of that picture object.
  int Picture(const CBitmap32& picture);

  // Drawing in region pixels; colours are script colours, alpha 0-1.
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color, double alpha);
  void Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t color, double alpha);
  void Stretch(const CBitmap32& picture, int32_t x, int32_t y, int32_t w, int32_t h, double alpha);
  // Text from (x, y), wrapped at w when w >= 0; "#" is an ordinary character.
  void Text(const CFont& font, int32_t x, int32_t y, const std::string& text, int32_t w,
            int32_t color, double alpha);
  int32_t TextHeight(const CFont& font, const std::string& text, int32_t w);
  int32_t TextWidth(const CFont& font, const std::string& text);

 private:
  struct MadeFont;
  struct MadePicture {
    const CBitmap32* picture;
    int texture;
  };
  CGameCore& game_;
  std::vector<MadeFont*> fonts_;
  std::vector<MadePicture> pictures_;
  std::string scratch_;
};

// The built-in look: the 320 x 140 background and the 80 x 25 button in its three states.
CBitmap32 BuiltInDialogBackground();
CBitmap32 BuiltInDialogButton(int32_t state);

// The caption printed for a dialog without one of its own.
std::string DialogCaption(const std::string& caption, const char* kind);

}  // namespace zorvex
