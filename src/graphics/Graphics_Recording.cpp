#include "graphics/Graphics_Recording.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace zorvex {

namespace {

struct CallInfo {
  const char* name;
  int args;  // how many of arg[] the call uses
};

// Indexed by RenderCall.
constexpr CallInfo kCalls[] = {
    {"reset", 3},  {"swap_interval", 1}, {"create", 3},     {"free", 0},  {"upload", 4},
    {"target", 0}, {"viewport", 4},      {"world", 0},      {"view", 0},  {"projection", 0},
    {"blend", 2},  {"cull", 1},          {"lighting", 1},   {"light", 2}, {"light_enable", 2},
    {"flat", 1},   {"depth_test", 1},    {"alpha_test", 1}, {"fog", 2},   {"filter", 1},
    {"wrap", 1},   {"modulate", 1},      {"clear", 3},      {"draw", 3},  {"read", 4},
    {"copy", 6},   {"present", 7},
};
static_assert(sizeof kCalls / sizeof kCalls[0] == static_cast<size_t>(RenderCall::kPresent) + 1);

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

bool CRenderRecord::operator==(const CRenderRecord& o) const {
  return call == o.call && target == o.target && std::equal(arg, arg + 7, o.arg) &&
         value[0] == o.value[0] && value[1] == o.value[1] && texture_count == o.texture_count &&
         std::equal(textures, textures + texture_count, o.textures);
}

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
  r.texture_count = static_cast<uint8_t>(std::min<size_t>(textures.size(), kBatchTextureUnits));
  std::copy_n(textures.begin(), r.texture_count, r.textures);
  return r;
}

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
  return s.empty() ? "(nothing)\n" : s;
}

void PrintTo(const CRenderRecord& record, std::ostream* out) {
  *out << RecordText(record);
}

CRecordingRenderer::CRecordingRenderer(int back_width, int back_height)
    : back_width_(back_width), back_height_(back_height) {}

std::vector<CRenderRecord> CRecordingRenderer::Take() {
  std::vector<CRenderRecord> taken;
  taken.swap(records_);
  return taken;
}

const CBatchVertex* CRecordingRenderer::VerticesOf(const CRenderRecord& draw) const {
  return vertices_.data() + draw.ref;
}

CRenderRecord& CRecordingRenderer::Add(RenderCall call, std::initializer_list<int32_t> args) {
  records_.push_back(MakeRecord(call, args, target_));
  return records_.back();
}

const CRecordingRenderer::Texture* CRecordingRenderer::Find(TextureHandle handle) const {
  if (handle == 0 || handle > textures_.size() || !textures_[handle - 1].exists) return nullptr;
  return &textures_[handle - 1];
}

uint32_t CRecordingRenderer::KeepMatrix(const float m[16]) {
  std::array<float, 16> a;
  std::memcpy(a.data(), m, sizeof(float) * 16);
  matrices_.push_back(a);
  return static_cast<uint32_t>(matrices_.size() - 1);
}

bool CRecordingRenderer::ResetBackBuffer(int width, int height, bool depth) {
  Add(RenderCall::kResetBackBuffer, {width, height, depth});
  back_width_ = std::max(width, 1);
  back_height_ = std::max(height, 1);
  target_ = 0;
  return true;
}

void CRecordingRenderer::SetSwapInterval(bool sync) {
  Add(RenderCall::kSwapInterval, {sync});
}

TextureHandle CRecordingRenderer::CreateTexture(int width, int height, bool render_target) {
  if (width < 1 || height < 1 || width > max_texture_size || height > max_texture_size) return 0;
  textures_.push_back({width, height, render_target, true});
  const TextureHandle h = static_cast<TextureHandle>(textures_.size());
  CRenderRecord& r = Add(RenderCall::kCreateTexture, {width, height, render_target});
  r.texture_count = 1;
  r.textures[0] = h;
  return h;
}

void CRecordingRenderer::FreeTexture(TextureHandle texture) {
  if (!Find(texture)) return;
  if (texture == target_) target_ = 0;
  textures_[texture - 1].exists = false;
  CRenderRecord& r = Add(RenderCall::kFreeTexture, {});
  r.texture_count = 1;
  r.textures[0] = texture;
}

bool CRecordingRenderer::UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                                       const uint32_t*) {
  const Texture* t = Find(texture);
  if (!t || x < 0 || y < 0 || width < 1 || height < 1 || x + width > t->width ||
      y + height > t->height) {
    return false;
  }
  CRenderRecord& r = Add(RenderCall::kUploadTexture, {x, y, width, height});
  r.texture_count = 1;
  r.textures[0] = texture;
  return true;
}

bool CRecordingRenderer::SetRenderTarget(TextureHandle target) {
  if (target != 0) {
    const Texture* t = Find(target);
    if (!t || !t->render_target) return false;
  }
  target_ = target;
  CRenderRecord& r = Add(RenderCall::kSetTarget, {});
  r.texture_count = target ? 1 : 0;
  r.textures[0] = target;
  return true;
}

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

void CRecordingRenderer::SetViewport(int x, int y, int width, int height) {
  Add(RenderCall::kViewport, {x, y, width, height});
}

void CRecordingRenderer::SetWorld(const float m[16]) {
  Add(RenderCall::kWorld, {}).ref = KeepMatrix(m);
}

void CRecordingRenderer::SetView(const float m[16]) {
  Add(RenderCall::kView, {}).ref = KeepMatrix(m);
}

void CRecordingRenderer::SetProjection(const float m[16]) {
  Add(RenderCall::kProjection, {}).ref = KeepMatrix(m);
}

void CRecordingRenderer::SetBlend(int32_t src, int32_t dest) {
  Add(RenderCall::kBlend, {src, dest});
}

void CRecordingRenderer::SetCulling(bool cull_ccw) {
  Add(RenderCall::kCulling, {cull_ccw});
}

void CRecordingRenderer::SetLighting(bool on) {
  Add(RenderCall::kLighting, {on});
}

void CRecordingRenderer::SetLight(int index, const CRenderLight& light) {
  lights_.push_back(light);
  Add(RenderCall::kLight, {index, light.point}).ref = static_cast<uint32_t>(lights_.size() - 1);
}

void CRecordingRenderer::EnableLight(int index, bool on) {
  Add(RenderCall::kEnableLight, {index, on});
}

void CRecordingRenderer::SetFlatShading(bool flat) {
  Add(RenderCall::kFlatShading, {flat});
}

void CRecordingRenderer::SetDepthTest(bool on) {
  Add(RenderCall::kDepthTest, {on});
}

void CRecordingRenderer::SetAlphaTest(bool on) {
  Add(RenderCall::kAlphaTest, {on});
}

void CRecordingRenderer::SetFog(bool on, uint32_t color, float start, float end) {
  CRenderRecord& r = Add(RenderCall::kFog, {on, static_cast<int32_t>(color)});
  r.value[0] = start;
  r.value[1] = end;
}

void CRecordingRenderer::SetLinearFilter(bool linear) {
  Add(RenderCall::kLinearFilter, {linear});
}

void CRecordingRenderer::SetWrap(bool wrap) {
  Add(RenderCall::kWrap, {wrap});
}

void CRecordingRenderer::SetModulate(bool modulate) {
  Add(RenderCall::kModulate, {modulate});
}

void CRecordingRenderer::Clear(uint32_t color, bool target, bool depth) {
  Add(RenderCall::kClear, {static_cast<int32_t>(color), target, depth});
}

void CRecordingRenderer::DrawBatch(const CRenderBatch& batch) {
  CRenderRecord& r = Add(RenderCall::kDraw,
                         {static_cast<int32_t>(batch.mode), batch.vertex_count, batch.index_count});
  r.texture_count = static_cast<uint8_t>(std::clamp(batch.texture_count, 0, kBatchTextureUnits));
  std::copy_n(batch.textures, r.texture_count, r.textures);
  r.ref = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), batch.vertices, batch.vertices + batch.vertex_count);
}

bool CRecordingRenderer::ReadPixels(TextureHandle source, int x, int y, int width, int height,
                                    uint32_t* out) {
  int tw = 0, th = 0;
  if (width < 1 || height < 1 || x < 0 || y < 0 || !TargetSize(source, tw, th) || x + width > tw ||
      y + height > th) {
    return false;
  }
  CRenderRecord& r = Add(RenderCall::kReadPixels, {x, y, width, height});
  r.texture_count = source ? 1 : 0;
  r.textures[0] = source;
  std::fill_n(out, static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  return true;
}

bool CRecordingRenderer::CopyTextureRect(TextureHandle dest, int dx, int dy, TextureHandle src,
                                         int sx, int sy, int width, int height) {
  const Texture* d = Find(dest);
  const Texture* s = Find(src);
  if (!d || !s || !d->render_target || !s->render_target || width < 1 || height < 1) return false;
  CRenderRecord& r = Add(RenderCall::kCopyTextureRect, {dx, dy, sx, sy, width, height});
  r.texture_count = 2;
  r.textures[0] = dest;
  r.textures[1] = src;
  return true;
}

bool CRecordingRenderer::Present(int src_width, int src_height, int dest_x, int dest_y,
                                 int dest_width, int dest_height, uint32_t window_color) {
  Add(RenderCall::kPresent, {src_width, src_height, dest_x, dest_y, dest_width, dest_height,
                             static_cast<int32_t>(window_color)});
  return true;
}

}  // namespace zorvex
