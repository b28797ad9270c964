/*
 * Implements the recorder. Each renderer call checks its arguments against the recorder's own
 * tables of textures and buffers, then appends a CRenderRecord through Add, which stamps the
 * target that drawing goes to at that moment. Bulky data (matrices, lights, batch vertices) goes
 * into side vectors, and the record keeps its index in ref. Textures and buffers take handle =
 * index + 1. A freed entry stays in its vector marked as not existing, so a handle is never given
 * out twice. The text helpers turn records into lines through the kCalls table, which is indexed
 * by RenderCall.
 */
#include "graphics/Graphics_Recording.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace zorvex {

namespace {

// The name printed for a call and how many leading arg values RecordText prints for it. Draw
// records ignore the count and use their own format.
struct CallInfo {
  const char* name;
  int args;  // how many of arg[] the call uses
};

// Indexed by RenderCall.
constexpr CallInfo kCalls[] = {
    {"reset", 3},         {"swap_interval", 1}, {"create", 4},       {"free", 0},
    {"upload", 4},        {"target", 0},        {"viewport", 4},     {"world", 0},
    {"view", 0},          {"projection", 0},    {"blend", 2},        {"cull", 1},
    {"lighting", 1},      {"light", 2},         {"light_enable", 2}, {"flat", 1},
    {"depth_test", 1},    {"alpha_test", 1},    {"fog", 2},          {"filter", 1},
    {"wrap", 1},          {"modulate", 1},      {"clear", 3},        {"draw", 3},
    {"read", 4},          {"copy", 6},          {"present", 7},      {"create_buffer", 2},
    {"update_buffer", 3}, {"draw_buffer", 4},   {"free_buffer", 1},
};
// This holds only while kFreeBuffer is the last enumerator. A call inserted before it without a
// row here fails to compile.
static_assert(sizeof kCalls / sizeof kCalls[0] == static_cast<size_t>(RenderCall::kFreeBuffer) + 1);

// Any value other than points or lines prints as "triangles", including values that are out of
// range.
const char* ModeName(int32_t mode) {
  switch (static_cast<BatchMode>(mode)) {
    case BatchMode::kPoints:
      return "points";
    case BatchMode::kLines:
      return "lines";
    default:
      return "triangles";
  }
}

}  // namespace

// All seven args are compared whatever the call uses, so unused ones must stay zero, as MakeRecord
// and Add leave them. Texture slots past texture_count are not compared, so a stale slot 0 on a
// back-buffer record does not matter. The floats in value must match exactly.
bool CRenderRecord::operator==(const CRenderRecord& o) const {
  return call == o.call && target == o.target && std::equal(arg, arg + 7, o.arg) &&
         value[0] == o.value[0] && value[1] == o.value[1] && texture_count == o.texture_count &&
         std::equal(textures, textures + texture_count, o.textures);
}

// Arguments past the seventh are dropped. The rest stay zero, the same as in the records the
// renderer builds through Add.
CRenderRecord MakeRecord(RenderCall call, std::initializer_list<int32_t> args,
                         TextureHandle target) {
  CRenderRecord r;
  r.call = call;
  r.target = target;
  std::copy_n(args.begin(), std::min<size_t>(args.size(), 7), r.arg);
  return r;
}

CRenderRecord MakeDrawRecord(BatchMode mode, int vertices, int indices,
                             std::initializer_list<TextureHandle> textures, TextureHandle target) {
  CRenderRecord r =
      MakeRecord(RenderCall::kDraw, {static_cast<int32_t>(mode), vertices, indices}, target);
  // The texture list is capped at kBatchTextureUnits, as DrawBatch caps it, so a hand-written
  // expectation compares like a recorded one.
  r.texture_count = static_cast<uint8_t>(std::min<size_t>(textures.size(), kBatchTextureUnits));
  std::copy_n(textures.begin(), r.texture_count, r.textures);
  return r;
}

// Example: a draw with mode lines, 4 vertices, 6 indices, textures {1, 2}, made while target 3 was
// set, gives "draw lines v=4 i=6 tex=[1 2] @3". Draw records always show tex=, even with no
// textures. A target of 0 (the back buffer) is left out.
std::string RecordText(const CRenderRecord& r) {
  const CallInfo& info = kCalls[static_cast<size_t>(r.call)];
  std::string s = info.name;
  if (r.call == RenderCall::kDraw) {
    s += std::string(" ") + ModeName(r.arg[0]) + " v=" + std::to_string(r.arg[1]) +
         " i=" + std::to_string(r.arg[2]);
  } else {
    for (int i = 0; i < info.args; ++i)
      s += " " + std::to_string(r.arg[i]);
  }
  // Fog's start and end live in value, not arg. std::to_string prints them with six decimals.
  if (r.call == RenderCall::kFog) {
    s += " " + std::to_string(r.value[0]) + " " + std::to_string(r.value[1]);
  }
  if (r.texture_count > 0 || r.call == RenderCall::kDraw) {
    s += " tex=[";
    for (int i = 0; i < r.texture_count; ++i)
      s += (i ? " " : "") + std::to_string(r.textures[i]);
    s += "]";
  }
  if (r.target != 0) s += " @" + std::to_string(r.target);
  return s;
}

std::string RecordsText(const std::vector<CRenderRecord>& records) {
  std::string s;
  for (const CRenderRecord& r : records)
    s += RecordText(r) + "\n";
  // An empty list still yields a line, so a failure message never shows blank.
  return s.empty() ? "(nothing)\n" : s;
}

void PrintTo(const CRenderRecord& record, std::ostream* out) {
  *out << RecordText(record);
}

CRecordingRenderer::CRecordingRenderer(int back_width, int back_height)
    : back_width_(back_width), back_height_(back_height) {}

// Only the record list is emptied. matrices_, lights_ and vertices_ keep growing, so the ref
// values in the taken records still index them.
std::vector<CRenderRecord> CRecordingRenderer::Take() {
  std::vector<CRenderRecord> taken;
  taken.swap(records_);
  return taken;
}

// ref of a kDraw record made by DrawBatch is its offset into vertices_. A hand-made record has ref
// 0 and points at the first vertex ever recorded.
const CBatchVertex* CRecordingRenderer::VerticesOf(const CRenderRecord& draw) const {
  return vertices_.data() + draw.ref;
}

CRenderRecord& CRecordingRenderer::Add(RenderCall call, std::initializer_list<int32_t> args) {
  // The record is stamped with target_ as it is now, so a call that changes target_ first records
  // the new target.
  records_.push_back(MakeRecord(call, args, target_));
  return records_.back();
}

const CRecordingRenderer::Texture* CRecordingRenderer::Find(TextureHandle handle) const {
  // Handle 0, a handle never given out, and a freed handle all give null.
  if (handle == 0 || handle > textures_.size() || !textures_[handle - 1].exists) return nullptr;
  return &textures_[handle - 1];
}

uint32_t CRecordingRenderer::KeepMatrix(const float m[16]) {
  std::array<float, 16> a;
  std::memcpy(a.data(), m, sizeof(float) * 16);
  matrices_.push_back(a);
  return static_cast<uint32_t>(matrices_.size() - 1);
}

// The reset is recorded before fail_reset is tested, so failed resets appear in the list as well.
// On success both sizes are at least 1, and drawing returns to the back buffer.
bool CRecordingRenderer::ResetBackBuffer(int width, int height, bool depth) {
  Add(RenderCall::kResetBackBuffer, {width, height, depth});
  if (fail_reset) return false;
  back_width_ = std::max(width, 1);
  back_height_ = std::max(height, 1);
  target_ = 0;
  return true;
}

void CRecordingRenderer::SetSwapInterval(bool sync) {
  Add(RenderCall::kSwapInterval, {sync});
}

TextureHandle CRecordingRenderer::CreateTexture(int width, int height, bool render_target,
                                                bool depth) {
  // A rejected size returns 0 and records nothing.
  if (width < 1 || height < 1 || width > max_texture_size || height > max_texture_size) return 0;
  // Depth is kept only for render targets: CreateTexture(64, 64, false, true) records depth 0.
  depth = depth && render_target;
  textures_.push_back({width, height, render_target, depth, true});
  // The handle is the new table size, so the first texture is 1.
  const TextureHandle h = static_cast<TextureHandle>(textures_.size());
  CRenderRecord& r = Add(RenderCall::kCreateTexture, {width, height, render_target, depth});
  r.texture_count = 1;
  r.textures[0] = h;
  return h;
}

void CRecordingRenderer::FreeTexture(TextureHandle texture) {
  // An unknown or already freed handle is ignored and not recorded.
  if (!Find(texture)) return;
  // Freeing the current target sends drawing back to the back buffer without a kSetTarget record.
  if (texture == target_) target_ = 0;
  textures_[texture - 1].exists = false;
  CRenderRecord& r = Add(RenderCall::kFreeTexture, {});
  r.texture_count = 1;
  r.textures[0] = texture;
}

bool CRecordingRenderer::UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                                       const uint32_t*) {
  const Texture* t = Find(texture);
  // The rectangle must lie wholly inside the texture. For a texture 64 wide, x = 60 with width = 8
  // reaches 68 and is rejected. The pixel data is never read.
  if (!t || x < 0 || y < 0 || width < 1 || height < 1 || x + width > t->width ||
      y + height > t->height) {
    return false;
  }
  CRenderRecord& r = Add(RenderCall::kUploadTexture, {x, y, width, height});
  r.texture_count = 1;
  r.textures[0] = texture;
  return true;
}

// Target 0 is always accepted, and a texture target must exist and be a render target. A switch to
// the current target is still recorded.
bool CRecordingRenderer::SetRenderTarget(TextureHandle target) {
  if (target != 0) {
    const Texture* t = Find(target);
    if (!t || !t->render_target) return false;
  }
  // target_ is set before Add, so the kSetTarget record carries the new target in its @ field.
  target_ = target;
  CRenderRecord& r = Add(RenderCall::kSetTarget, {});
  // textures[0] is written even for 0. A count of 0 keeps it out of comparisons and text.
  r.texture_count = target ? 1 : 0;
  r.textures[0] = target;
  return true;
}

// Target 0 is the back buffer at its current size. A texture that is not a render target fails
// with 0 x 0.
bool CRecordingRenderer::TargetSize(TextureHandle target, int& width, int& height) const {
  width = height = 0;
  if (target == 0) {
    width = back_width_;
    height = back_height_;
    return true;
  }
  const Texture* t = Find(target);
  if (!t || !t->render_target) return false;
  width = t->width;
  height = t->height;
  return true;
}

// Emits one record per bit of changed, in a fixed order. Parts that differ but are not in changed
// are not recorded.
void CRecordingRenderer::ApplyState(const CRenderState& s, RenderStateMask changed) {
  if (changed & kStateViewport) {
    Add(RenderCall::kViewport, {s.viewport_x, s.viewport_y, s.viewport_w, s.viewport_h});
  }
  if (changed & kStateWorld) Add(RenderCall::kWorld, {}).ref = KeepMatrix(s.world);
  if (changed & kStateView) Add(RenderCall::kView, {}).ref = KeepMatrix(s.view);
  if (changed & kStateProjection) Add(RenderCall::kProjection, {}).ref = KeepMatrix(s.projection);
  if (changed & kStateBlend) Add(RenderCall::kBlend, {s.blend_src, s.blend_dest});
  if (changed & kStateCull) Add(RenderCall::kCulling, {s.cull});
  if (changed & kStateLighting) Add(RenderCall::kLighting, {s.lighting});
  // Within the lights part, each of the 8 slots is compared with the last applied state. A changed
  // light yields kLight and a changed switch yields kEnableLight, interleaved by index.
  if (changed & kStateLights) {
    for (int i = 0; i < 8; ++i) {
      if (!(s.lights[i] == state_.lights[i])) {
        lights_.push_back(s.lights[i]);
        Add(RenderCall::kLight, {i, s.lights[i].point}).ref =
            static_cast<uint32_t>(lights_.size() - 1);
      }
      if (s.light_on[i] != state_.light_on[i]) Add(RenderCall::kEnableLight, {i, s.light_on[i]});
    }
  }
  if (changed & kStateFlat) Add(RenderCall::kFlatShading, {s.flat});
  if (changed & kStateDepthTest) Add(RenderCall::kDepthTest, {s.depth_test});
  if (changed & kStateAlphaTest) Add(RenderCall::kAlphaTest, {s.alpha_test});
  if (changed & kStateFog) {
    // The colour is recorded as its raw bits in an int32. The fog distances are floats, so they go
    // into value.
    CRenderRecord& r = Add(RenderCall::kFog, {s.fog, static_cast<int32_t>(s.fog_color)});
    r.value[0] = s.fog_start;
    r.value[1] = s.fog_end;
  }
  if (changed & kStateFilter) Add(RenderCall::kLinearFilter, {s.linear});
  if (changed & kStateWrap) Add(RenderCall::kWrap, {s.wrap});
  if (changed & kStateModulate) Add(RenderCall::kModulate, {s.modulate});
  // All of s is stored, including parts outside changed, and later light comparisons run against
  // it.
  state_ = s;
}

CRecordingRenderer::Buffer* CRecordingRenderer::FindBuffer(BufferHandle handle) {
  if (handle == 0 || handle > buffers_.size() || !buffers_[handle - 1].exists) return nullptr;
  return &buffers_[handle - 1];
}

// Same validity test as FindBuffer, but const for callers outside the class.
const std::vector<CRenderVertex>* CRecordingRenderer::BufferContents(BufferHandle buffer) const {
  if (buffer == 0 || buffer > buffers_.size() || !buffers_[buffer - 1].exists) return nullptr;
  return &buffers_[buffer - 1].vertices;
}

BufferHandle CRecordingRenderer::CreateBuffer(int vertex_count) {
  // A count below 1 returns handle 0 and records nothing.
  if (vertex_count < 1) return 0;
  // The buffer starts with vertex_count default-constructed vertices.
  buffers_.push_back({std::vector<CRenderVertex>(static_cast<size_t>(vertex_count)), true});
  const BufferHandle h = static_cast<BufferHandle>(buffers_.size());
  Add(RenderCall::kCreateBuffer, {vertex_count, static_cast<int32_t>(h)});
  return h;
}

bool CRecordingRenderer::UpdateBuffer(BufferHandle buffer, int first, const CRenderVertex* v,
                                      int count) {
  Buffer* b = FindBuffer(buffer);
  // The end is summed as size_t so it cannot overflow int. With 10 vertices, first = 8 and count =
  // 3 reaches 11 and is rejected.
  if (!b || first < 0 || count < 1 || static_cast<size_t>(first) + count > b->vertices.size()) {
    return false;
  }
  // The data is copied in, so BufferContents shows what a real buffer would hold.
  std::copy_n(v, count, b->vertices.begin() + first);
  Add(RenderCall::kUpdateBuffer, {static_cast<int32_t>(buffer), first, count});
  return true;
}

void CRecordingRenderer::DrawBuffer(BufferHandle buffer, int32_t kind, int first, int count,
                                    TextureHandle texture) {
  Buffer* b = FindBuffer(buffer);
  // Invalid calls are dropped without a record. A non-zero texture must exist but need not be a
  // render target.
  if (!b || first < 0 || count < 1 || static_cast<size_t>(first) + count > b->vertices.size() ||
      kind < kPrimPointList || kind > kPrimTriangleFan || (texture != 0 && !Find(texture))) {
    return;
  }
  CRenderRecord& r =
      Add(RenderCall::kDrawBuffer, {static_cast<int32_t>(buffer), kind, first, count});
  r.texture_count = texture ? 1 : 0;
  r.textures[0] = texture;
}

void CRecordingRenderer::FreeBuffer(BufferHandle buffer) {
  Buffer* b = FindBuffer(buffer);
  if (!b) return;
  *b = Buffer();
  Add(RenderCall::kFreeBuffer, {static_cast<int32_t>(buffer)});
}

void CRecordingRenderer::Clear(uint32_t color, bool target, bool depth) {
  // Recorded even when neither buffer is cleared; the queue filters that case before it gets here.
  Add(RenderCall::kClear, {static_cast<int32_t>(color), target, depth});
}

void CRecordingRenderer::DrawBatch(const CRenderBatch& batch) {
  CRenderRecord& r = Add(RenderCall::kDraw,
                         {static_cast<int32_t>(batch.mode), batch.vertex_count, batch.index_count});
  // The texture count is clamped into [0, kBatchTextureUnits] before it indexes textures.
  r.texture_count = static_cast<uint8_t>(std::clamp(batch.texture_count, 0, kBatchTextureUnits));
  std::copy_n(batch.textures, r.texture_count, r.textures);
  // ref is the offset before the append, so it points at this batch's first vertex. Indices are
  // not kept.
  r.ref = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), batch.vertices, batch.vertices + batch.vertex_count);
}

bool CRecordingRenderer::ReadPixels(TextureHandle source, int x, int y, int width, int height,
                                    uint32_t* out) {
  int tw = 0, th = 0;
  // The rectangle must fit the source as TargetSize reports it. A plain texture or a freed handle
  // fails.
  if (width < 1 || height < 1 || x < 0 || y < 0 || !TargetSize(source, tw, th) || x + width > tw ||
      y + height > th) {
    return false;
  }
  CRenderRecord& r = Add(RenderCall::kReadPixels, {x, y, width, height});
  r.texture_count = source ? 1 : 0;
  r.textures[0] = source;
  // On success, width x height zero pixels are written, and out must hold that many.
  std::fill_n(out, static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  return true;
}

bool CRecordingRenderer::CopyTextureRect(TextureHandle dest, int dx, int dy, TextureHandle src,
                                         int sx, int sy, int width, int height) {
  const Texture* d = Find(dest);
  const Texture* s = Find(src);
  // Both must be live render targets. The rectangles are not checked against the texture sizes.
  if (!d || !s || !d->render_target || !s->render_target || width < 1 || height < 1) return false;
  CRenderRecord& r = Add(RenderCall::kCopyTextureRect, {dx, dy, sx, sy, width, height});
  r.texture_count = 2;
  r.textures[0] = dest;
  r.textures[1] = src;
  return true;
}

bool CRecordingRenderer::Present(int src_width, int src_height, int dest_x, int dest_y,
                                 int dest_width, int dest_height, uint32_t window_color) {
  // Always recorded and always successful.
  Add(RenderCall::kPresent, {src_width, src_height, dest_x, dest_y, dest_width, dest_height,
                             static_cast<int32_t>(window_color)});
  return true;
}

}  // namespace zorvex
