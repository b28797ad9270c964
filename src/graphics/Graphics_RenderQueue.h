// Everything drawing sends to the renderer passes through here. The queue keeps the renderer's
// state, so that only real changes reach it, and gathers consecutive draws into batches: draws
// with different textures share one batch (up to eight textures), while any change of state,
// target or primitive class, a clear, a read or a present sends the pending batch first.
//
// There is always a renderer: the null renderer until a device attaches one, so callers never
// ask whether a device exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Graphics_Renderer.h"

namespace zorvex {

// The parts in which two states differ.
RenderStateMask RenderStateChanges(const CRenderState& a, const CRenderState& b);

// Counters since the last ResetStats.
struct CRenderStats {
  int64_t draw_calls = 0;  // batches sent
  int64_t vertices = 0;
};

class CRenderQueue {
 public:
  CRenderQueue();
  CRenderQueue(const CRenderQueue&) = delete;
  CRenderQueue& operator=(const CRenderQueue&) = delete;

  // Drawing goes to `renderer` from now on. It must be in its starting state: CRenderState,
  // drawing into the back buffer with a viewport covering it. A pending batch is dropped.
  void Attach(IRenderer& renderer);
  // Back to the null renderer.
  void Detach();
  // Changes with every attach and detach: what was made on an earlier renderer (a buffer kept
  // by its handle) is gone.
  uint32_t generation() const { return generation_; }

  bool ResetBackBuffer(int width, int height, bool depth);
  int BackWidth() const { return renderer_->BackWidth(); }
  int BackHeight() const { return renderer_->BackHeight(); }
  void SetSwapInterval(bool sync) { renderer_->SetSwapInterval(sync); }

  int MaxTextureSize() const { return renderer_->MaxTextureSize(); }
  TextureHandle CreateTexture(int width, int height, bool render_target, bool depth = false) {
    return renderer_->CreateTexture(width, height, render_target, depth);
  }
  void FreeTexture(TextureHandle texture);
  bool UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                     const uint32_t* pixels);

  // A new target gets a viewport covering all of it, as the old device did. Freeing the current
  // target sends drawing back to the back buffer.
  bool SetRenderTarget(TextureHandle target);
  TextureHandle RenderTarget() const { return target_; }

  void SetViewport(int x, int y, int width, int height);
  void SetWorld(const float m[16]);
  void SetView(const float m[16]);
  void SetProjection(const float m[16]);
  // Factors outside 1..11 are ignored (the previous pair stays), as the old device ignored
  // factors it did not know.
  void SetBlend(int32_t src, int32_t dest);
  void SetCulling(bool cull_ccw);
  void SetLighting(bool on);
  void SetLight(int index, const CRenderLight& light);
  void EnableLight(int index, bool on);
  void SetFlatShading(bool flat);
  void SetDepthTest(bool on);
  void SetAlphaTest(bool on);
  void SetFog(bool on, uint32_t color, float start, float end);
  void SetLinearFilter(bool linear);
  void SetWrap(bool wrap);
  void SetModulate(bool modulate);
  const CRenderState& state() const { return state_; }
  // Everything at once (a state kept earlier comes back): the parts that differ reach the
  // renderer in one call.
  void SetState(const CRenderState& state);

  void Clear(uint32_t color, bool target, bool depth);
  // Adds a primitive to the batch (kinds 1..6; others are ignored). `texture` 0 draws
  // untextured.
  void Draw(int32_t kind, const CRenderVertex* vertices, int count, TextureHandle texture);
  // A quad given top-left, top-right, bottom-right, bottom-left, as a fan of two triangles.
  void DrawQuad(const CRenderVertex vertices[4], TextureHandle texture);
  // Sends the pending batch.
  void Flush();
  // Drops the pending batch unsent: for the device's end, after which nothing drawn is shown
  // (sending it cost the software renderer a shader variant for nothing).
  void DiscardPending() { Discard(); }

  // Vertex buffers kept on the GPU (see IRenderer). A draw sends the pending batch first and
  // counts as a draw call; kinds outside 1..6 and empty ranges are ignored.
  BufferHandle CreateBuffer(int vertex_count) { return renderer_->CreateBuffer(vertex_count); }
  bool UpdateBuffer(BufferHandle buffer, int first, const CRenderVertex* vertices, int count) {
    return renderer_->UpdateBuffer(buffer, first, vertices, count);
  }
  void DrawBuffer(BufferHandle buffer, int32_t kind, int first, int count, TextureHandle texture);
  void FreeBuffer(BufferHandle buffer) { renderer_->FreeBuffer(buffer); }

  bool ReadPixels(TextureHandle source, int x, int y, int width, int height, uint32_t* out);
  bool CopyTextureRect(TextureHandle dest, int dx, int dy, TextureHandle src, int sx, int sy,
                       int width, int height);
  bool Present(int src_width, int src_height, int dest_x, int dest_y, int dest_width,
               int dest_height, uint32_t window_color);
  void WindowSize(int& width, int& height) const { renderer_->WindowSize(width, height); }

  const CRenderStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = CRenderStats(); }

 private:
  // Room for `count` more vertices of `mode`, sending the batch first when it cannot take them.
  void Reserve(BatchMode mode, size_t count);
  // The unit `texture` is sampled from in the pending batch, adding it when needed.
  uint32_t UnitFor(TextureHandle texture);
  // Sends the pending batch when it samples `texture`.
  void FlushIfUses(TextureHandle texture);
  void Discard();
  // Called once state_ holds a change: sends the pending batch (the renderer still has the old
  // state) and hands the change on.
  void Change(RenderStateMask part) {
    Flush();
    renderer_->ApplyState(state_, part);
    if (part & kStateWrap) applied_wrap_ = state_.wrap;
  }

  CNullRenderer null_;
  IRenderer* renderer_ = &null_;
  CRenderState state_;
  TextureHandle target_ = 0;
  uint32_t generation_ = 0;
  // A change of texture repeat while a batch is pending waits for the next primitive (see
  // SetWrap): until then state_.wrap may differ from applied_wrap_, the renderer's.
  bool wrap_deferred_ = false;
  bool applied_wrap_ = CRenderState().wrap;

  std::vector<CBatchVertex> vertices_;
  std::vector<uint32_t> indices_;
  BatchMode mode_ = BatchMode::kTriangles;
  TextureHandle units_[kBatchTextureUnits] = {};
  int units_used_ = 0;

  CRenderStats stats_;
};

}  // namespace zorvex
