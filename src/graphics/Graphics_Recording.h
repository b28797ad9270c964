// A renderer that draws nothing and records every call as a small comparable record, so that
// tests can check draw order and state without pixels (and without a GL context). A state
// change is recorded as one record per part that changed, in the order of RenderStatePart.
// Textures and vertex buffers get handles 1, 2, 3, ... in creation order; reads answer pixels
// of 0.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include "graphics/Graphics_Renderer.h"

namespace zorvex {

enum class RenderCall : uint8_t {
  kResetBackBuffer,  // arg: width, height, depth
  kSwapInterval,     // arg: sync
  kCreateTexture,    // arg: width, height, render target, depth; textures: the new handle
  kFreeTexture,      // textures: the handle
  kUploadTexture,    // arg: x, y, width, height; textures: the handle
  kSetTarget,        // textures: the new target (none for the back buffer)
  kViewport,         // arg: x, y, width, height
  kWorld,            // ref: index into matrices()
  kView,             // ref: index into matrices()
  kProjection,       // ref: index into matrices()
  kBlend,            // arg: src, dest
  kCulling,          // arg: on
  kLighting,         // arg: on
  kLight,            // arg: index, point; ref: index into lights() (one per light that changed)
  kEnableLight,      // arg: index, on (one per switch that changed)
  kFlatShading,      // arg: on
  kDepthTest,        // arg: on
  kAlphaTest,        // arg: on
  kFog,              // arg: on, colour; value: start, end
  kLinearFilter,     // arg: on
  kWrap,             // arg: on
  kModulate,         // arg: on
  kClear,            // arg: colour, target, depth
  kDraw,             // arg: batch mode, vertices, indices; textures: by unit; ref: first vertex
  kReadPixels,       // arg: x, y, width, height; textures: the source (none for the back buffer)
  kCopyTextureRect,  // arg: dx, dy, sx, sy, width, height; textures: dest, src
  kPresent,          // arg: src w, src h, dest x, dest y, dest w, dest h, window colour
  kCreateBuffer,     // arg: vertex count, the new handle
  kUpdateBuffer,     // arg: handle, first, count
  kDrawBuffer,       // arg: handle, kind, first, count; textures: the texture (none for 0)
  kFreeBuffer,       // arg: handle
};

struct CRenderRecord {
  RenderCall call = RenderCall::kDraw;
  TextureHandle target = 0;  // where drawing went when the call came
  int32_t arg[7] = {};
  float value[2] = {};
  uint8_t texture_count = 0;
  TextureHandle textures[kBatchTextureUnits] = {};
  // Where the bulky part of the call (matrix, light, vertices) is kept in the recorder; not
  // compared, so that expected records can be written by hand.
  uint32_t ref = 0;

  bool operator==(const CRenderRecord& o) const;
};

// Records for expectations: a call with its integer arguments, and a draw.
CRenderRecord MakeRecord(RenderCall call, std::initializer_list<int32_t> args,
                         TextureHandle target = 0);
CRenderRecord MakeDrawRecord(BatchMode mode, int vertices, int indices,
                             std::initializer_list<TextureHandle> textures,
                             TextureHandle target = 0);

// One line, e.g. "draw triangles v=8 i=12 tex=[1 2]" or "blend 5 2 @3" (drawn into target 3).
std::string RecordText(const CRenderRecord& record);
// One record per line, for failure messages.
std::string RecordsText(const std::vector<CRenderRecord>& records);
// GoogleTest prints records with this.
void PrintTo(const CRenderRecord& record, std::ostream* out);

class CRecordingRenderer final : public IRenderer {
 public:
  explicit CRecordingRenderer(int back_width = 1024, int back_height = 768);

  const std::vector<CRenderRecord>& records() const { return records_; }
  // The records so far, emptying the list (the side stores stay valid).
  std::vector<CRenderRecord> Take();
  const std::vector<std::array<float, 16>>& matrices() const { return matrices_; }
  const std::vector<CRenderLight>& lights() const { return lights_; }
  // The vertices of a draw record, vertex_count of them.
  const CBatchVertex* VerticesOf(const CRenderRecord& draw) const;
  // What a vertex buffer holds now; null for one that does not exist.
  const std::vector<CRenderVertex>* BufferContents(BufferHandle buffer) const;
  int max_texture_size = 16384;
  // Back-buffer resets fail (after being recorded) while this is set.
  bool fail_reset = false;

  bool ResetBackBuffer(int width, int height, bool depth) override;
  int BackWidth() const override { return back_width_; }
  int BackHeight() const override { return back_height_; }
  void SetSwapInterval(bool sync) override;
  int MaxTextureSize() const override { return max_texture_size; }
  TextureHandle CreateTexture(int width, int height, bool render_target, bool depth) override;
  void FreeTexture(TextureHandle texture) override;
  bool UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                     const uint32_t* pixels) override;
  bool SetRenderTarget(TextureHandle target) override;
  bool TargetSize(TextureHandle target, int& width, int& height) const override;
  void ApplyState(const CRenderState& state, RenderStateMask changed) override;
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
  void WindowSize(int& width, int& height) const override { width = height = 0; }

 private:
  struct Texture {
    int width = 0, height = 0;
    bool render_target = false;
    bool depth = false;
    bool exists = false;
  };
  struct Buffer {
    std::vector<CRenderVertex> vertices;
    bool exists = false;
  };
  CRenderRecord& Add(RenderCall call, std::initializer_list<int32_t> args);
  const Texture* Find(TextureHandle handle) const;
  Buffer* FindBuffer(BufferHandle handle);
  uint32_t KeepMatrix(const float m[16]);

  int back_width_, back_height_;
  TextureHandle target_ = 0;
  std::vector<Texture> textures_;  // handle h at index h - 1
  std::vector<Buffer> buffers_;    // handle h at index h - 1
  CRenderState state_;             // as last applied, to tell which light changed
  std::vector<CRenderRecord> records_;
  std::vector<std::array<float, 16>> matrices_;
  std::vector<CRenderLight> lights_;
  std::vector<CBatchVertex> vertices_;
};

}  // namespace zorvex
