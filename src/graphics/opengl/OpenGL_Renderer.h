// The OpenGL renderer behind the graphics device: a GL 3.3 core context, one shader that
// reproduces the fixed-function stages games rely on, a streaming vertex buffer that takes the
// batches of the render queue, textures, render targets and the back buffer as framebuffer
// objects stored top row first, read-back and present.
//
// The renderer adds the correction from Direct3D's clip space to GL's itself. No GL type
// appears here, so the game, which builds the renderer, never includes GL's headers; the context
// and its window are the platform's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Graphics_Renderer.h"

namespace zorvex {

class CGLContext;

// Texture handles are GL texture names.
class CGLRenderer final : public IRenderer {
 public:
  CGLRenderer();
  ~CGLRenderer() override;
  CGLRenderer(const CGLRenderer&) = delete;
  CGLRenderer& operator=(const CGLRenderer&) = delete;

  // Starts drawing in `context` (made current, kept until Destroy). The back buffer is an RGB8
  // framebuffer object of the given size, with a 16-bit depth buffer when `depth` is set.
  // Returns false with a reason in `error`.
  bool Create(std::unique_ptr<CGLContext> context, int back_width, int back_height, bool depth,
              std::string* error);
  void Destroy();
  bool Created() const;
  bool HasDepth() const;

  // Textures and render targets survive.
  bool ResetBackBuffer(int back_width, int back_height, bool depth) override;
  int BackWidth() const override;
  int BackHeight() const override;
  void SetSwapInterval(bool sync) override;

  int MaxTextureSize() const override;
  TextureHandle CreateTexture(int width, int height, bool render_target, bool depth) override;
  void FreeTexture(TextureHandle texture) override;
  bool UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                     const uint32_t* pixels) override;

  // Drawing into a render-target texture drops the back buffer's depth buffer until the next
  // ResetBackBuffer; a target's own depth buffer stays.
  bool SetRenderTarget(TextureHandle target) override;
  bool TargetSize(TextureHandle target, int& width, int& height) const override;

  void ApplyState(const CRenderState& state, RenderStateMask changed) override;

  // Handles are GL buffer names; each buffer has a vertex array of its own.
  BufferHandle CreateBuffer(int vertex_count) override;
  bool UpdateBuffer(BufferHandle buffer, int first, const CRenderVertex* vertices,
                    int count) override;
  void DrawBuffer(BufferHandle buffer, int32_t kind, int first, int count,
                  TextureHandle texture) override;
  void FreeBuffer(BufferHandle buffer) override;

  void Clear(uint32_t color, bool target, bool depth) override;
  void DrawBatch(const CRenderBatch& batch) override;

  bool ReadPixels(TextureHandle source, int x, int y, int width, int height,
                  uint32_t* out) override;
  bool CopyTextureRect(TextureHandle dest, int dx, int dy, TextureHandle src, int sx, int sy,
                       int width, int height) override;

  bool Present(int src_width, int src_height, int dest_x, int dest_y, int dest_width,
               int dest_height, uint32_t window_color) override;
  void WindowSize(int& width, int& height) const override;

 private:
  bool DrawRunsOfOneTexture(const CRenderBatch& batch, int units);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zorvex
