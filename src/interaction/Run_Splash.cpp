/*
 * Shows a splash of an image, rich text or video, either in a CSideForm window of its own or
 * inside the game window as a modal overlay. SplashFit and SplashWindowSetup size the content and
 * the window. CSplashOverlay keeps the splash's geometry, text scroll and video frames, and ends
 * on a key, a click, the end of a non-looping video or a delay. ShowSplash loads the file, picks
 * where to show it and waits when the settings ask it to. When no window of its own can be opened,
 * the same overlay is taken back and drawn as a framed window inside the game window.
 */
#include "interaction/Run_Splash.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "code/Code_Round.h"
#include "graphics/Graphics_Main.h"
#include "graphics/Graphics_Texture.h"
#include "interaction/Run_Dialog.h"
#include "interaction/Run_Information.h"
#include "interaction/Run_Interaction.h"
#include "interaction/Run_SideForm.h"
#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Video.h"
#include "platform/Platform_Window.h"
#include "resources/Graphics_Bitmap32.h"
#include "resources/Graphics_Picture.h"
#include "run/Run_Game.h"

namespace zorvex {

void SplashFit(double scale, int32_t w, int32_t h, int32_t aw, int32_t ah, int32_t& out_w,
               int32_t& out_h) {
  double factor = scale;
  // A positive scale is used as it is. Otherwise the content is fitted inside aw × ah keeping its
  // proportions: 800 × 600 in 400 × 400 gives min(400/600, 400/800) = 0.5, so 400 × 300. A zero
  // content size gives factor 1, and the negated test also sends a NaN scale to the fitting path.
  if (!(factor > 0))
    factor =
        w > 0 && h > 0 ? std::min(static_cast<double>(ah) / h, static_cast<double>(aw) / w) : 1.0;
  out_w = static_cast<int32_t>(RoundToInt64(w * factor));
  out_h = static_cast<int32_t>(RoundToInt64(h * factor));
}

CSideWindowSetup SplashWindowSetup(const CSplashSettings& s, int32_t screen_w, int32_t screen_h,
                                   int32_t content_w, int32_t content_h) {
  CSideWindowSetup setup;
  setup.caption = s.caption;
  setup.stay_on_top = s.top;
  // Full screen ignores the set size and border; the window covers the screen from its corner.
  if (s.fullscreen) {
    setup.border = BorderKind::kNone;
    setup.left = setup.top = 0;
    setup.width = screen_w;
    setup.height = screen_h;
    return setup;
  }
  setup.border = s.border ? BorderKind::kFixed : BorderKind::kNone;
  setup.left = kSplashLeft;
  setup.top = kSplashTop;
  // Sizes are kept at least 1 before fitting, so there is an area to fit into, and again after,
  // since rounding tiny content can give 0.
  setup.width = std::max(1, s.width);
  setup.height = std::max(1, s.height);
  if (s.adapt && content_w > 0 && content_h > 0)
    SplashFit(s.scale, content_w, content_h, setup.width, setup.height, setup.width, setup.height);
  setup.width = std::max(1, setup.width);
  setup.height = std::max(1, setup.height);
  return setup;
}

namespace {

constexpr int32_t kTextMargin = 6;

class CSplashOverlay final : public ISideContent {
 public:
  CSplashOverlay(CGameCore& game, SplashKind kind, int32_t delay)
      : game_(game), s_(game.Get<CInteraction>().splash), kind_(kind), painter_(game) {
    start_ = game.loop.clock().NowMicros();
    // The delay is in milliseconds; 0 or less gives -1, which Done treats as no time limit.
    delay_us_ = delay > 0 ? int64_t{delay} * 1000 : -1;
  }

  // Inside the game window: the place of the splash area and of what it shows, for content of
  // w x h (0 x 0 for text). Outside it, when no window of its own could be made, the splash is
  // drawn as a window inside the game window.
  void Place(int32_t w, int32_t h) {
    const int32_t rw = game_.graphics.window.region_width;
    const int32_t rh = game_.graphics.window.region_height;
    // Framed means drawing a window of its own inside the game window; a main or full-screen
    // splash uses the whole region.
    framed_ = !s_.main && !s_.fullscreen;
    if (!framed_) {
      area_ = {0, 0, rw, rh};
    } else {
      const int32_t frame = s_.border ? CMessageDialog::kFrame : 0;
      const int32_t bar = s_.border ? CMessageDialog::kCaptionBar : 0;
      // The client size is the set window size minus the frame on both sides and the caption bar,
      // at least 1.
      area_ = {0, 0, std::max(1, s_.width - 2 * frame), std::max(1, s_.height - 2 * frame - bar)};
    }
    if (w > 0 && h > 0) {
      // Content is fitted into the area and centred. With adapt, a framed splash shrinks its area
      // to the content so no margin remains.
      SplashFit(s_.scale, w, h, area_.w, area_.h, content_.w, content_.h);
      content_.x = (area_.w - content_.w) / 2;
      content_.y = (area_.h - content_.h) / 2;
      if (framed_ && s_.adapt) {
        area_.w = content_.w;
        area_.h = content_.h;
        content_.x = content_.y = 0;
      }
    } else {
      content_ = {0, 0, area_.w, area_.h};
    }
    if (framed_) {
      const int32_t frame = s_.border ? CMessageDialog::kFrame : 0;
      const int32_t bar = s_.border ? CMessageDialog::kCaptionBar : 0;
      // The framed window is centred in the region, and the area starts inside its frame and
      // caption bar.
      window_ = {(rw - area_.w - 2 * frame) / 2, (rh - area_.h - 2 * frame - bar) / 2,
                 area_.w + 2 * frame, area_.h + 2 * frame + bar};
      area_.x = window_.x + frame;
      area_.y = window_.y + frame + bar;
    }
    // Content offsets were relative to the area until now; this turns them into region
    // coordinates.
    content_.x += area_.x;
    content_.y += area_.y;
  }

  // In a window of its own the splash area is the client area, w x h; content that the window
  // was adapted to fills it.
  void Resize(int32_t w, int32_t h) override {
    // From here on the splash counts as in a window of its own, which also makes Input handle Esc.
    own_ = true;
    area_ = {0, 0, w, h};
    if (natural_w > 0 && natural_h > 0) {
      // A client size equal to the adapted one means the window was made to fit the content, so
      // the content fills it. Any other size, such as after the user resizes the window, refits
      // and centres the content.
      if (adapted_w == w && adapted_h == h) {
        content_ = area_;
      } else {
        SplashFit(s_.scale, natural_w, natural_h, w, h, content_.w, content_.h);
        content_.x = (w - content_.w) / 2;
        content_.y = (h - content_.h) / 2;
      }
    } else {
      content_ = area_;
    }
    // Text must be laid out again for the new width.
    laid_out_ = false;
  }

  CBitmap32 picture;
  std::vector<CRichParagraph> paragraphs;
  std::unique_ptr<CVideo> video;
  bool loop = false;
  // The size of the picture or video (0 x 0 for text), and the client size a window of its
  // own was given for it (0 x 0 when not adapted).
  int32_t natural_w = 0, natural_h = 0;
  int32_t adapted_w = 0, adapted_h = 0;

  void Input(const InputMessage& m, int32_t mx, int32_t my) override {
    // A click ends the splash only inside the splash area, so clicks on the drawn frame do
    // nothing.
    if (m.kind == InputKind::kMouseDown && s_.stop_mouse && area_.Contains(mx, my)) done_ = true;
    // In the game window Esc arrives through the input handlers as a key-up (SplashKey).
    if ((framed_ || own_) && m.kind == InputKind::kKeyDown && m.code == 27 && s_.stop_key)
      done_ = true;
    if (kind_ == SplashKind::kText && m.kind == InputKind::kKeyDown) {
      // Codes 38 and 40 scroll text by 16 pixels; DrawText later limits how far down it can go.
      if (m.code == 38) scroll_ = std::max(0, scroll_ - 16);
      if (m.code == 40) scroll_ += 16;
    }
    if (kind_ == SplashKind::kText && m.kind == InputKind::kWheelUp)
      scroll_ = std::max(0, scroll_ - 48);
    if (kind_ == SplashKind::kText && m.kind == InputKind::kWheelDown) scroll_ += 48;
  }
  void Key(int32_t code) {
    // Code 0 ends the splash whatever stop_key says.
    if (code == 0 || (code == 27 && s_.stop_key)) done_ = true;
  }

  void Draw(CGraphics&) override {
    if (framed_) {
      painter_.Fill(window_.x, window_.y, window_.w, window_.h, 0x504030, 1);
      if (s_.border) {
        painter_.Frame(window_.x, window_.y, window_.w, window_.h, 0xB4A08C, 1);
        painter_.Fill(window_.x + CMessageDialog::kFrame, window_.y + CMessageDialog::kFrame,
                      window_.w - 2 * CMessageDialog::kFrame, CMessageDialog::kCaptionBar, 0x8E5A2F,
                      1);
        const CFont& cf = painter_.Font("MS Sans Serif", 8, 1);
        painter_.Text(cf, window_.x + CMessageDialog::kFrame + 6,
                      window_.y + CMessageDialog::kFrame +
                          (CMessageDialog::kCaptionBar - cf.LineHeight()) / 2,
                      s_.caption, -1, 0xFFFFFF, 1);
      }
    }
    painter_.Fill(area_.x, area_.y, area_.w, area_.h, s_.color, 1);
    switch (kind_) {
      case SplashKind::kImage:
        painter_.Stretch(picture, content_.x, content_.y, content_.w, content_.h, 1);
        break;
      case SplashKind::kText:
        DrawText();
        break;
      case SplashKind::kVideo:
        DrawVideo();
        break;
    }
  }

  bool Advance() override {
    if (kind_ != SplashKind::kVideo || !video || done_) return false;
    // Time is measured from construction, and restarted_ moves the video's own clock back to 0
    // after each loop.
    const int64_t now = game_.loop.clock().NowMicros() - start_;
    // True means a new frame was written into frame_.
    if (video->FrameAt(now - restarted_, frame_)) return true;
    if (video->Ended()) {
      if (!loop) {
        done_ = true;
        return false;
      }
      // Rewinding and counting video time from now makes the next call ask for the frame at 0.
      video->Rewind();
      restarted_ = now;
    }
    return false;
  }

  bool Done() const override {
    // The delay is checked against the clock on every call, so it ends the splash even when
    // nothing else does.
    return done_ || (delay_us_ > 0 && game_.loop.clock().NowMicros() - start_ >= delay_us_);
  }
  void Cancel() override { done_ = true; }

 private:
  void DrawText() {
    painter_.Fill(area_.x, area_.y, area_.w, area_.h, 0xFFFFFF, 1);
    if (!laid_out_) {
      // Layout depends on the area width, so it is redone only after Resize clears laid_out_.
      lines_ = LayoutRichText(painter_, paragraphs, area_.w - 2 * kTextMargin);
      laid_out_ = true;
    }
    int32_t total = 0;
    for (const CRichLine& l : lines_)
      total += l.height;
    // Limits scrolling so the last line plus both margins ends at the bottom of the area. 500
    // pixels of lines in a 300-pixel area allow at most 500 + 12 − 300 = 212.
    scroll_ = std::min(scroll_, std::max(0, total + 2 * kTextMargin - area_.h));
    int32_t y = area_.y + kTextMargin - scroll_;
    for (const CRichLine& l : lines_) {
      for (const CRichPiece& p : l.pieces) {
        const int32_t py = y + l.ascent_room - p.font->LineHeight();
        // A piece is drawn only when its whole line height lies inside the area, so partly visible
        // lines are left out rather than clipped.
        if (py >= area_.y && py + p.font->LineHeight() <= area_.y + area_.h)
          painter_.Text(*p.font, area_.x + kTextMargin + p.x, py, p.text, -1, p.color, 1);
      }
      y += l.height;
    }
  }

  void DrawVideo() {
    CGraphics& g = game_.graphics;
    if (!video) return;
    // In the game window each turn of the loop draws; a window of its own advances on its tick.
    if (!own_) Advance();
    if (frame_.empty()) return;
    // Each draw makes a new texture from the current frame, freeing the previous one first. The
    // scale factors stretch the video to the content rectangle.
    if (texture_ >= 0) TextureFree(g, texture_);
    texture_ = TextureFromImage(g, video->Width(), video->Height(), frame_.data());
    if (texture_ >= 0)
      TextureDrawExt(g, texture_, 0xFFFFFF, 0, 0, content_.x, content_.y,
                     static_cast<double>(content_.w) / video->Width(),
                     static_cast<double>(content_.h) / video->Height(), 0, 1);
  }

 public:
  ~CSplashOverlay() override {
    // Frees the last texture DrawVideo made.
    if (texture_ >= 0) TextureFree(game_.graphics, texture_);
  }

 private:
  CGameCore& game_;
  const CSplashSettings& s_;
  SplashKind kind_;
  CDialogPainter painter_;
  int64_t start_ = 0;
  int64_t delay_us_ = -1;
  int64_t restarted_ = 0;
  bool framed_ = false;
  bool own_ = false;
  CDialogRect window_, area_, content_;
  bool done_ = false;
  bool laid_out_ = false;
  std::vector<CRichLine> lines_;
  int32_t scroll_ = 0;
  std::vector<uint32_t> frame_;
  int texture_ = -1;
};

}  // namespace

SplashResult ShowSplash(CGameCore& game, SplashKind kind, const std::string& file, int32_t delay,
                        bool loop) {
  const std::string path = TranslatePath(file);
  std::string bytes;
  // Images and text must be readable as a whole file. A video is only checked to be a regular file
  // with a name under 127 characters, and is opened later.
  if (kind != SplashKind::kVideo && ReadWholeFile(path, bytes) != FileResult::kOk)
    return SplashResult::kMissing;
  std::error_code ec;
  if (kind == SplashKind::kVideo &&
      (file.size() >= 127 || !std::filesystem::is_regular_file(path, ec)))
    return SplashResult::kMissing;
  CSplashSettings& s = game.Get<CInteraction>().splash;
  if (kind == SplashKind::kVideo) s.loop = loop;
  auto overlay = std::make_unique<CSplashOverlay>(game, kind, delay);
  overlay->loop = loop;
  if (kind == SplashKind::kImage) {
    CPicture pic;
    // A file that reads but does not decode as a picture counts as unreadable rather than missing.
    if (!DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pic))
      return SplashResult::kUnreadable;
    overlay->picture = CBitmap32::FromPicture(pic, true, false, false);
    overlay->natural_w = overlay->picture.width();
    overlay->natural_h = overlay->picture.height();
  } else if (kind == SplashKind::kText) {
    overlay->paragraphs = ParseRichText(bytes);
  } else {
    overlay->video = std::make_unique<CVideo>();
    if (!overlay->video->Open(path)) return SplashResult::kUnreadable;
    overlay->natural_w = overlay->video->Width();
    overlay->natural_h = overlay->video->Height();
  }
  if (!OverlayAvailable(game)) {
    // A window of its own without interrupt would not wait: nothing to tell or ask.
    if (!s.main && !s.interrupt) return SplashResult::kShown;
    std::string answer;
    // The prompt only names the file for the player to acknowledge; the answer is not used.
    PromptAnswer(game, DialogCaption(s.caption, "Splash"), file, answer);
    return SplashResult::kShown;
  }
  std::unique_ptr<CSideForm>& form = game.Get<CInteraction>().splash_form;
  if (!s.main) {
    // The form is made once and kept in the interaction state for later splashes and for
    // CloseSideForms.
    if (!form) form = std::make_unique<CSideForm>(game);
    const DisplayInfo screen = DesktopDisplay();
    const CSideWindowSetup setup =
        SplashWindowSetup(s, screen.width, screen.height, overlay->natural_w, overlay->natural_h);
    // The adapted size is recorded only when the window was fitted to the content, so Resize can
    // tell it apart from a size the user chose.
    if (s.adapt && !s.fullscreen && overlay->natural_w > 0 && overlay->natural_h > 0) {
      overlay->adapted_w = setup.width;
      overlay->adapted_h = setup.height;
    }
    std::unique_ptr<ISideContent> content = std::move(overlay);
    // The window keeps the place it has, except that full screen puts it at the corner.
    if (form->Open(setup, !s.fullscreen, false, content, !s.cursor)) {
      // Only with interrupt does the caller wait; otherwise the window stays up while the game
      // goes on, until the content is done.
      if (s.interrupt) form->RunModal();
      return SplashResult::kShown;
    }
    // No window of its own can be made: the splash is drawn inside the game window.
    overlay.reset(static_cast<CSplashOverlay*>(content.release()));
  } else if (form) {
    // The splash area moves into the game window; its own window has nothing left to show.
    form->Close();
  }
  // Lays the splash out for its natural size; text has 0 × 0 and fills the area.
  overlay->Place(overlay->natural_w, overlay->natural_h);
  CInputState& in = game.input;
  const int32_t saved_colour = game.graphics.window.color;
  const int32_t saved_cursor = game.window.Cursor();
  // -1 hides the cursor; the saved cursor is put back after the splash.
  if (!s.cursor) game.window.SetCursor(-1);
  CSplashOverlay& shown = *overlay;
  if (s.main) {
    in.splash_shown = true;
    // While a main splash shows, the game's input handlers send keys and close requests to this
    // overlay. The hooks hold it by reference, so they are cleared after the loop, before the
    // overlay is destroyed on return.
    in.splash_key = [&shown](int32_t code) { shown.Key(code); };
    in.splash_close = [&shown]() { shown.Cancel(); };
    // The game window's colour becomes the splash colour for the duration and is restored
    // afterwards.
    game.graphics.window.color = s.color;
  }
  RunModalOverlay(game, shown);
  if (!s.cursor) game.window.SetCursor(saved_cursor);
  if (s.main) {
    in.splash_shown = false;
    in.splash_key = nullptr;
    in.splash_close = nullptr;
    game.graphics.window.color = saved_colour;
  }
  return SplashResult::kShown;
}

}  // namespace zorvex
