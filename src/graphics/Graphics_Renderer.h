// The renderer interface: what drawing needs from a backend (textures, render targets, state,
// batches of vertices, clears, read-back and present). The OpenGL renderer in platform/
// implements it; CRecordingRenderer records the calls for tests; CNullRenderer stands in while
// there is no device. Drawing code never talks to a renderer directly: CRenderQueue sits in
// between, keeps the state and gathers draws into batches.
//
// Matrices are Direct3D-style row-vector matrices (16 floats, row-major, left-handed, depth
// 0..1). Colours are 0xAARRGGBB. This header includes nothing but the standard library, so that
// backends below the graphics layer can implement it.
#pragma once

#include <cstdint>

namespace zorvex {

// One vertex as the game sends it. 2D drawing leaves the normal at 0.
struct CRenderVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t color;  // 0xAARRGGBB
  float u, v;
};

// The six primitive kinds, numbered as the game numbers them.
enum RenderPrimitive : int32_t {
  kPrimPointList = 1,
  kPrimLineList = 2,
  kPrimLineStrip = 3,
  kPrimTriangleList = 4,
  kPrimTriangleStrip = 5,
  kPrimTriangleFan = 6,
};

// Blend factors, numbered as the game numbers them (1 zero ... 11 source alpha saturated).
enum RenderBlendFactor : int32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
  kBlendSrcAlphaSat = 11,
};

// A light as the fixed-function pipeline knows it; unused fields stay 0.
struct CRenderLight {
  bool point = false;                  // false: directional
  float r = 0, g = 0, b = 0;           // diffuse colour 0..1
  float x = 0, y = 0, z = 0;           // position (point lights)
  float dx = 0, dy = 0, dz = 0;        // direction, pointing away from the light
  float range = 0;                     // point lights stop here
  float att0 = 1, att1 = 0, att2 = 0;  // 1 / (att0 + att1 d + att2 d^2)

  bool operator==(const CRenderLight&) const = default;
};

// Texture handles are the renderer's own numbers; 0 is no texture and the back buffer.
using TextureHandle = uint32_t;

// A batch draws only one class of primitive: strips and fans arrive as indexed lists.
enum class BatchMode : uint8_t { kPoints, kLines, kTriangles };

// Texture units one batch may sample; a vertex names its unit, or kNoTextureUnit (the texture
// reads as opaque white).
constexpr int kBatchTextureUnits = 8;
constexpr uint32_t kNoTextureUnit = 8;

// A vertex of a batch: the game's vertex and the unit it samples. Laid out as the GL renderer
// streams it, so a batch reaches the GPU without a copy.
struct CBatchVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t color;
  float u, v;
  uint32_t unit;
};

struct CRenderBatch {
  BatchMode mode = BatchMode::kTriangles;
  const CBatchVertex* vertices = nullptr;
  int vertex_count = 0;
  const uint32_t* indices = nullptr;
  int index_count = 0;
  const TextureHandle* textures = nullptr;  // unit i samples textures[i]
  int texture_count = 0;
};

// The state every renderer starts in (and keeps through a back-buffer reset); the render queue
// caches the same values, so only real changes reach a renderer.
struct CRenderState {
  int viewport_x = 0, viewport_y = 0, viewport_w = 1, viewport_h = 1;
  float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t blend_src = kBlendSrcAlpha, blend_dest = kBlendInvSrcAlpha;
  bool cull = false, lighting = false, flat = false, depth_test = false, alpha_test = false;
  bool fog = false;
  uint32_t fog_color = 0;
  float fog_start = 0, fog_end = 1;
  bool linear = true, wrap = false, modulate = true;
  CRenderLight lights[8];
  bool light_on[8] = {};
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  // The back buffer: recreated with its contents lost; afterwards drawing goes to it and the
  // viewport covers it. Every other state survives.
  virtual bool ResetBackBuffer(int width, int height, bool depth) = 0;
  virtual int BackWidth() const = 0;
  virtual int BackHeight() const = 0;
  // Waits for the vertical blank on present when set; ignored where the driver refuses.
  virtual void SetSwapInterval(bool sync) = 0;

  // Textures: one level, stored top row first, pixels 0xAARRGGBB; 0 when one cannot be made. A
  // render-target texture can also be drawn into.
  virtual int MaxTextureSize() const = 0;
  virtual TextureHandle CreateTexture(int width, int height, bool render_target) = 0;
  virtual void FreeTexture(TextureHandle texture) = 0;
  // Loads a rectangle of pixels (row pitch = width) into the texture.
  virtual bool UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                             const uint32_t* pixels) = 0;

  // Drawing goes to the back buffer (0) or to a render-target texture; the viewport is left as
  // it is. Render targets never have a depth buffer.
  virtual bool SetRenderTarget(TextureHandle target) = 0;
  // The size of the back buffer (0) or of a render-target texture; false for anything else.
  virtual bool TargetSize(TextureHandle target, int& width, int& height) const = 0;

  // State; the queue calls these only when a value changes, with no batch pending.
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void SetWorld(const float m[16]) = 0;
  virtual void SetView(const float m[16]) = 0;
  virtual void SetProjection(const float m[16]) = 0;
  virtual void SetBlend(int32_t src, int32_t dest) = 0;  // factors 1..11, colour and alpha alike
  virtual void SetCulling(bool cull_ccw) = 0;
  virtual void SetLighting(bool on) = 0;
  virtual void SetLight(int index, const CRenderLight& light) = 0;  // index 0..7
  virtual void EnableLight(int index, bool on) = 0;
  virtual void SetFlatShading(bool flat) = 0;
  virtual void SetDepthTest(bool on) = 0;  // z test LESSEQUAL with writes
  virtual void SetAlphaTest(bool on) = 0;  // keeps fragments with alpha > 0
  virtual void SetFog(bool on, uint32_t color, float start, float end) = 0;
  virtual void SetLinearFilter(bool linear) = 0;
  virtual void SetWrap(bool wrap) = 0;
  virtual void SetModulate(bool modulate) = 0;  // texture x diffuse, or texture alone

  // Clears the viewport of the current target: colour when `target`, depth when `depth` and
  // the target has a depth buffer.
  virtual void Clear(uint32_t color, bool target, bool depth) = 0;
  virtual void DrawBatch(const CRenderBatch& batch) = 0;

  // Reads a rectangle of the back buffer (0) or of a render-target texture into 0xAARRGGBB
  // pixels, top row first; false unless the rectangle lies inside.
  virtual bool ReadPixels(TextureHandle source, int x, int y, int width, int height,
                          uint32_t* out) = 0;
  // Copies a rectangle between two render-target textures.
  virtual bool CopyTextureRect(TextureHandle dest, int dx, int dy, TextureHandle src, int sx,
                               int sy, int width, int height) = 0;

  // Paints the window: colour everywhere, then the (0, 0, src_w, src_h) rectangle of the back
  // buffer stretched into the target rectangle (window pixels, top-left origin), then swaps.
  virtual bool Present(int src_width, int src_height, int dest_x, int dest_y, int dest_width,
                       int dest_height, uint32_t window_color) = 0;
  // Drawable size of the window in pixels; 0 x 0 without one.
  virtual void WindowSize(int& width, int& height) const = 0;
};

// The renderer while there is no device: nothing is drawn, no texture can be made, nothing can
// be read or presented.
class CNullRenderer final : public IRenderer {
 public:
  bool ResetBackBuffer(int, int, bool) override { return false; }
  int BackWidth() const override { return 0; }
  int BackHeight() const override { return 0; }
  void SetSwapInterval(bool) override {}
  int MaxTextureSize() const override { return 0; }
  TextureHandle CreateTexture(int, int, bool) override { return 0; }
  void FreeTexture(TextureHandle) override {}
  bool UploadTexture(TextureHandle, int, int, int, int, const uint32_t*) override { return false; }
  bool SetRenderTarget(TextureHandle target) override { return target == 0; }
  bool TargetSize(TextureHandle target, int& width, int& height) const override {
    width = height = 0;
    return target == 0;
  }
  void SetViewport(int, int, int, int) override {}
  void SetWorld(const float*) override {}
  void SetView(const float*) override {}
  void SetProjection(const float*) override {}
  void SetBlend(int32_t, int32_t) override {}
  void SetCulling(bool) override {}
  void SetLighting(bool) override {}
  void SetLight(int, const CRenderLight&) override {}
  void EnableLight(int, bool) override {}
  void SetFlatShading(bool) override {}
  void SetDepthTest(bool) override {}
  void SetAlphaTest(bool) override {}
  void SetFog(bool, uint32_t, float, float) override {}
  void SetLinearFilter(bool) override {}
  void SetWrap(bool) override {}
  void SetModulate(bool) override {}
  void Clear(uint32_t, bool, bool) override {}
  void DrawBatch(const CRenderBatch&) override {}
  bool ReadPixels(TextureHandle, int, int, int, int, uint32_t*) override { return false; }
  bool CopyTextureRect(TextureHandle, int, int, TextureHandle, int, int, int, int) override {
    return false;
  }
  bool Present(int, int, int, int, int, int, uint32_t) override { return false; }
  void WindowSize(int& width, int& height) const override { width = height = 0; }
};

}  // namespace zorvex
