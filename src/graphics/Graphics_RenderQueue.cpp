/*
 * Collects draws into one vertex and index list per primitive class and hands it to the attached
 * IRenderer as a single DrawBatch. Each vertex is tagged with a texture unit, so one batch can use
 * up to kBatchTextureUnits textures. State setters compare against state_ and report only real
 * changes to Change. Before any call whose result depends on what was already drawn, Flush sends
 * the pending batch; this covers clears, reads, copies, presents, target switches, buffer draws,
 * and uploads to or frees of a texture in use. Attach and Detach drop pending work and restart
 * state from defaults.
 */
#include "graphics/Graphics_RenderQueue.h"

#include <cstring>

namespace zorvex {

namespace {

// 32-bit indices: a batch ends at a state change, not at an index limit. The bound only keeps
// one batch's buffers within reason (262,144 quads, 40 MiB of vertices).
constexpr size_t kMaxBatchVertices = size_t{1} << 20;
// What the buffers hold from the start: a small scene's batches. They grow as larger ones need
// (doubling, a few times at most in a game's first frames) and keep their size.
constexpr size_t kInitialBatchVertices = 4096;

// Primitive class of each kind: what one batch may mix.
BatchMode ModeOfKind(int32_t kind) {
  // Lists, strips and fans all fall to triangles. Draw rejects kinds outside the range before
  // calling this.
  switch (kind) {
    case kPrimPointList:
      return BatchMode::kPoints;
    case kPrimLineList:
    case kPrimLineStrip:
      return BatchMode::kLines;
    default:
      return BatchMode::kTriangles;
  }
}

// The unit is the texture's slot in the current batch, or kNoTextureUnit.
inline CBatchVertex WithUnit(const CRenderVertex& s, uint32_t unit) {
  return {s.x, s.y, s.z, s.nx, s.ny, s.nz, s.color, s.u, s.v, unit};
}

}  // namespace

CRenderQueue::CRenderQueue() = default;

void CRenderQueue::Attach(IRenderer& renderer) {
  // Pending vertices are dropped, not drawn. They were meant for the previous renderer.
  Discard();
  wrap_deferred_ = false;
  applied_wrap_ = CRenderState().wrap;
  ++generation_;
  renderer_ = &renderer;
  state_ = CRenderState();
  // The viewport starts as the whole back buffer of the new renderer.
  state_.viewport_w = renderer.BackWidth();
  state_.viewport_h = renderer.BackHeight();
  target_ = 0;
  vertices_.reserve(kInitialBatchVertices);
  indices_.reserve(kInitialBatchVertices * 3 / 2);
}

void CRenderQueue::Detach() {
  Discard();
  wrap_deferred_ = false;
  applied_wrap_ = CRenderState().wrap;
  ++generation_;
  // renderer_ points at the null_ member, so calls made while detached go there instead of through
  // an empty pointer.
  renderer_ = &null_;
  state_ = CRenderState();
  target_ = 0;
}

// Drops pending work without drawing it and frees every texture unit.
void CRenderQueue::Discard() {
  vertices_.clear();
  indices_.clear();
  units_used_ = 0;
}

bool CRenderQueue::ResetBackBuffer(int width, int height, bool depth) {
  // Pending draws go to the old back buffer first. A failed reset leaves target and state as they
  // were.
  Flush();
  if (!renderer_->ResetBackBuffer(width, height, depth)) return false;
  target_ = 0;
  state_.viewport_x = state_.viewport_y = 0;
  state_.viewport_w = renderer_->BackWidth();
  state_.viewport_h = renderer_->BackHeight();
  return true;
}

// Handle 0 is ignored. Draws that sample the texture are sent first, and a texture being drawn
// into stops being the target before it goes.
void CRenderQueue::FreeTexture(TextureHandle texture) {
  if (texture == 0) return;
  FlushIfUses(texture);
  if (texture == target_) SetRenderTarget(0);
  renderer_->FreeTexture(texture);
}

bool CRenderQueue::UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                                 const uint32_t* pixels) {
  FlushIfUses(texture);  // pending draws must see the old contents
  return renderer_->UploadTexture(texture, x, y, width, height, pixels);
}

bool CRenderQueue::SetRenderTarget(TextureHandle target) {
  int w = 0, h = 0;
  // The size is checked first, so an invalid target fails without flushing. The size then becomes
  // the viewport: a 256 x 128 target gives 0, 0, 256, 128.
  if (!renderer_->TargetSize(target, w, h)) return false;
  if (target == target_) return true;
  Flush();  // also keeps a target from being sampled while drawn into
  if (!renderer_->SetRenderTarget(target)) return false;
  target_ = target;
  SetViewport(0, 0, w, h);
  return true;
}

void CRenderQueue::SetViewport(int x, int y, int width, int height) {
  CRenderState& s = state_;
  // An unchanged viewport costs nothing, not even a batch break.
  if (x == s.viewport_x && y == s.viewport_y && width == s.viewport_w && height == s.viewport_h) {
    return;
  }
  s.viewport_x = x;
  s.viewport_y = y;
  s.viewport_w = width;
  s.viewport_h = height;
  Change(kStateViewport);
}

// The matrices share one shape: a change is a different 16 floats.
#define ZV_RENDER_MATRIX(Setter, field, part)                           \
  void CRenderQueue::Setter(const float m[16]) {                        \
    if (std::memcmp(state_.field, m, sizeof state_.field) == 0) return; \
    std::memcpy(state_.field, m, sizeof state_.field);                  \
    Change(part);                                                       \
  }
// The compare is bytewise, so -0.0 against 0.0 counts as a change.
ZV_RENDER_MATRIX(SetWorld, world, kStateWorld)
ZV_RENDER_MATRIX(SetView, view, kStateView)
ZV_RENDER_MATRIX(SetProjection, projection, kStateProjection)
#undef ZV_RENDER_MATRIX

void CRenderQueue::SetBlend(int32_t src, int32_t dest) {
  // An out-of-range factor on either side leaves the blend as it was.
  if (src < kBlendZero || src > kBlendSrcAlphaSat) return;
  if (dest < kBlendZero || dest > kBlendSrcAlphaSat) return;
  if (src == state_.blend_src && dest == state_.blend_dest) return;
  state_.blend_src = src;
  state_.blend_dest = dest;
  Change(kStateBlend);
}

// The on/off settings share one shape: send the batch and the value only on a change.
#define ZV_RENDER_FLAG(Setter, field, part) \
  void CRenderQueue::Setter(bool on) {      \
    if (on == state_.field) return;         \
    state_.field = on;                      \
    Change(part);                           \
  }
// Each flag setter returns early when the value is unchanged, so repeated calls keep the batch
// open.
ZV_RENDER_FLAG(SetCulling, cull, kStateCull)
ZV_RENDER_FLAG(SetLighting, lighting, kStateLighting)
ZV_RENDER_FLAG(SetFlatShading, flat, kStateFlat)
ZV_RENDER_FLAG(SetDepthTest, depth_test, kStateDepthTest)
ZV_RENDER_FLAG(SetAlphaTest, alpha_test, kStateAlphaTest)
ZV_RENDER_FLAG(SetLinearFilter, linear, kStateFilter)
ZV_RENDER_FLAG(SetModulate, modulate, kStateModulate)
#undef ZV_RENDER_FLAG

// Textured shapes turn repeat on around each shape and back after it, so a scene of
// textured blocks would send a batch per block. A change while a batch is pending is held until
// the next primitive (or anything that sends the batch): a change undone before then costs
// nothing.
void CRenderQueue::SetWrap(bool on) {
  if (on == state_.wrap) return;
  state_.wrap = on;
  // With nothing pending there is no batch to save, so the change goes out at once.
  if (indices_.empty()) {
    Change(kStateWrap);
    return;
  }
  wrap_deferred_ = true;
}

void CRenderQueue::SetLight(int index, const CRenderLight& light) {
  // Indices outside 0..7 are ignored. Light values and switches all mark the single lights part.
  if (index < 0 || index >= 8 || state_.lights[index] == light) return;
  state_.lights[index] = light;
  Change(kStateLights);
}

void CRenderQueue::EnableLight(int index, bool on) {
  if (index < 0 || index >= 8 || state_.light_on[index] == on) return;
  state_.light_on[index] = on;
  Change(kStateLights);
}

void CRenderQueue::SetFog(bool on, uint32_t color, float start, float end) {
  CRenderState& s = state_;
  // Each float is compared exactly, so any difference in start or end is a change.
  if (on == s.fog && color == s.fog_color && start == s.fog_start && end == s.fog_end) return;
  s.fog = on;
  s.fog_color = color;
  s.fog_start = start;
  s.fog_end = end;
  Change(kStateFog);
}

// The mask of parts in which a and b differ. All 8 lights and switches fold into the one
// kStateLights bit.
RenderStateMask RenderStateChanges(const CRenderState& a, const CRenderState& b) {
  auto same = [](const float* x, const float* y) { return std::memcmp(x, y, 16 * sizeof *x) == 0; };
  RenderStateMask m = 0;
  if (a.viewport_x != b.viewport_x || a.viewport_y != b.viewport_y ||
      a.viewport_w != b.viewport_w || a.viewport_h != b.viewport_h) {
    m |= kStateViewport;
  }
  if (!same(a.world, b.world)) m |= kStateWorld;
  if (!same(a.view, b.view)) m |= kStateView;
  if (!same(a.projection, b.projection)) m |= kStateProjection;
  if (a.blend_src != b.blend_src || a.blend_dest != b.blend_dest) m |= kStateBlend;
  if (a.cull != b.cull) m |= kStateCull;
  if (a.lighting != b.lighting) m |= kStateLighting;
  for (int i = 0; i < 8; ++i) {
    if (!(a.lights[i] == b.lights[i]) || a.light_on[i] != b.light_on[i]) m |= kStateLights;
  }
  if (a.flat != b.flat) m |= kStateFlat;
  if (a.depth_test != b.depth_test) m |= kStateDepthTest;
  if (a.alpha_test != b.alpha_test) m |= kStateAlphaTest;
  if (a.fog != b.fog || a.fog_color != b.fog_color || a.fog_start != b.fog_start ||
      a.fog_end != b.fog_end) {
    m |= kStateFog;
  }
  if (a.linear != b.linear) m |= kStateFilter;
  if (a.wrap != b.wrap) m |= kStateWrap;
  if (a.modulate != b.modulate) m |= kStateModulate;
  return m;
}

// Replaces the whole state but reports only the parts that differ. Wrap is not deferred on this
// path.
void CRenderQueue::SetState(const CRenderState& state) {
  const RenderStateMask changed = RenderStateChanges(state_, state);
  if (changed == 0) return;
  state_ = state;
  Change(changed);
}

void CRenderQueue::Clear(uint32_t color, bool target, bool depth) {
  // Clearing neither buffer returns early and keeps the batch open.
  if (!target && !depth) return;
  Flush();
  renderer_->Clear(color, target, depth);
}

void CRenderQueue::Reserve(BatchMode mode, size_t count) {
  // A held wrap change breaks the batch only if wrap still differs from what the renderer has.
  // Turning wrap on and then off again between two quads leaves applied_wrap_ equal and drops the
  // hold.
  if (wrap_deferred_) {
    if (state_.wrap != applied_wrap_)
      Flush();  // applies it
    else
      wrap_deferred_ = false;
  }
  // The batch also ends at a class change or the vertex cap. For example, 1,048,570 pending
  // vertices plus 8 would pass 2^20, so the batch is sent first.
  if (mode != mode_ || vertices_.size() + count > kMaxBatchVertices) {
    Flush();
    mode_ = mode;
  }
}

// Texture 0 means untextured. A texture already in the batch reuses its unit. When all units are
// taken, the batch is sent and the texture takes unit 0 of a fresh one.
uint32_t CRenderQueue::UnitFor(TextureHandle texture) {
  if (texture == 0) return kNoTextureUnit;
  for (int i = 0; i < units_used_; ++i) {
    if (units_[i] == texture) return static_cast<uint32_t>(i);
  }
  if (units_used_ == kBatchTextureUnits) Flush();
  units_[units_used_] = texture;
  return static_cast<uint32_t>(units_used_++);
}

void CRenderQueue::FlushIfUses(TextureHandle texture) {
  for (int i = 0; i < units_used_; ++i) {
    if (units_[i] == texture) {
      Flush();
      return;
    }
  }
}

void CRenderQueue::Draw(int32_t kind, const CRenderVertex* v, int count, TextureHandle texture) {
  if (count <= 0 || kind < kPrimPointList || kind > kPrimTriangleFan) return;
  // Longer input is cut to the cap, and the vertices past it are dropped.
  if (static_cast<size_t>(count) > kMaxBatchVertices) count = static_cast<int>(kMaxBatchVertices);
  Reserve(ModeOfKind(kind), static_cast<size_t>(count));
  // This must run before base is read: a flush inside UnitFor empties vertices_.
  const uint32_t unit = UnitFor(texture);
  const size_t base = vertices_.size();
  for (int i = 0; i < count; ++i)
    vertices_.push_back(WithUnit(v[i], unit));
  auto idx = [&](int i) { return static_cast<uint32_t>(base + static_cast<size_t>(i)); };
  switch (kind) {
    case kPrimPointList:
      for (int i = 0; i < count; ++i)
        indices_.push_back(idx(i));
      break;
    case kPrimLineList:
      // Leftover vertices of an incomplete primitive are stored but never indexed. Five vertices
      // in a line list give two lines.
      for (int i = 0; i + 1 < count; i += 2) {
        indices_.push_back(idx(i));
        indices_.push_back(idx(i + 1));
      }
      break;
    case kPrimLineStrip:
      for (int i = 0; i + 1 < count; ++i) {
        indices_.push_back(idx(i));
        indices_.push_back(idx(i + 1));
      }
      break;
    case kPrimTriangleList:
      for (int i = 0; i + 2 < count; i += 3) {
        indices_.push_back(idx(i));
        indices_.push_back(idx(i + 1));
        indices_.push_back(idx(i + 2));
      }
      break;
    case kPrimTriangleStrip:
      // Odd triangles are reordered to keep one winding; each starts at its first vertex so
      // that flat shading takes the colour the old pipeline took.
      for (int i = 0; i + 2 < count; ++i) {
        indices_.push_back(idx(i));
        indices_.push_back(idx(i % 2 == 0 ? i + 1 : i + 2));
        indices_.push_back(idx(i % 2 == 0 ? i + 2 : i + 1));
      }
      break;
    case kPrimTriangleFan:
      // (v0, vi, vi+1) rotated to start at vi: same winding, flat colour of vi.
      for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(idx(i));
        indices_.push_back(idx(i + 1));
        indices_.push_back(idx(0));
      }
      break;
  }
}

void CRenderQueue::DrawQuad(const CRenderVertex v[4], TextureHandle texture) {
  Reserve(BatchMode::kTriangles, 4);
  const uint32_t unit = UnitFor(texture);
  const uint32_t b = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(WithUnit(v[i], unit));
  // Two triangles, (1, 2, 0) and (2, 3, 0): the same split as a four-vertex fan, each starting
  // away from v0.
  const uint32_t q[6] = {b + 1, b + 2, b, b + 2, b + 3, b};
  indices_.insert(indices_.end(), q, q + 6);
}

void CRenderQueue::DrawBuffer(BufferHandle buffer, int32_t kind, int first, int count,
                              TextureHandle texture) {
  // Pending draws are sent first so the buffer draw keeps its place in drawing order. first is not
  // checked here.
  if (buffer == 0 || count <= 0 || kind < kPrimPointList || kind > kPrimTriangleFan) return;
  Flush();
  renderer_->DrawBuffer(buffer, kind, first, count, texture);
  stats_.draw_calls++;
  stats_.vertices += count;
}

void CRenderQueue::Flush() {
  // No indices means no draw call. Stored vertices that were never indexed are still thrown away.
  if (!indices_.empty()) {
    CRenderBatch batch;
    batch.mode = mode_;
    batch.vertices = vertices_.data();
    batch.vertex_count = static_cast<int>(vertices_.size());
    batch.indices = indices_.data();
    batch.index_count = static_cast<int>(indices_.size());
    batch.textures = units_;
    batch.texture_count = units_used_;
    renderer_->DrawBatch(batch);
    stats_.draw_calls++;
    // Counts every stored vertex, including ones left unindexed.
    stats_.vertices += static_cast<int64_t>(vertices_.size());
  }
  // Each batch numbers its units from 0, so the renderer can use its smallest program.
  Discard();
  if (wrap_deferred_) {
    wrap_deferred_ = false;
    // The held wrap is sent after the batch, so the batch drew with the wrap it was built under.
    // Only the wrap part is applied.
    if (state_.wrap != applied_wrap_) {
      renderer_->ApplyState(state_, kStateWrap);
      applied_wrap_ = state_.wrap;
    }
  }
}

bool CRenderQueue::ReadPixels(TextureHandle source, int x, int y, int width, int height,
                              uint32_t* out) {
  // Reads see everything queued before them.
  Flush();
  return renderer_->ReadPixels(source, x, y, width, height, out);
}

bool CRenderQueue::CopyTextureRect(TextureHandle dest, int dx, int dy, TextureHandle src, int sx,
                                   int sy, int width, int height) {
  // The copy must come after pending draws into either texture.
  Flush();
  return renderer_->CopyTextureRect(dest, dx, dy, src, sx, sy, width, height);
}

bool CRenderQueue::Present(int src_width, int src_height, int dest_x, int dest_y, int dest_width,
                           int dest_height, uint32_t window_color) {
  // Pending draws must reach the back buffer before it is shown.
  Flush();
  return renderer_->Present(src_width, src_height, dest_x, dest_y, dest_width, dest_height,
                            window_color);
}

}  // namespace zorvex
