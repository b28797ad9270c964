// The renderer interface: what drawing needs from a backend (textures, render targets with or
// without depth, state, batches of vertices, vertex buffers kept on the GPU, clears, read-back
// and present). The OpenGL renderer in graphics/opengl/ implements it; CRecordingRenderer
// records the calls for tests; CNullRenderer stands in while there is no device. Drawing code
// never talks to a renderer directly: CRenderQueue sits in between, keeps the state and gathers
// draws into batches.
//
// Matrices are Direct3D-style row-vector matrices (16 floats, row-major, left-handed, depth
// 0..1). Colours are 0xAARRGGBB. This header includes nothing but the standard library, so a
// backend needs nothing else of graphics/.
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
// Vertex buffers kept on the GPU between frames (models) have handles of their own; 0 is none.
using BufferHandle = uint32_t;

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

// The state every renderer starts in (and keeps through a back-buffer reset). The render queue
// keeps the same value and hands it over whole with the parts that changed, so only real
// changes reach a renderer and a new state is one new field and one bit.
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

// The parts of CRenderState, as ApplyState is told which of them changed.
enum RenderStatePart : uint32_t {
  kStateViewport = 1u << 0,    // viewport_*
  kStateWorld = 1u << 1,       // world
  kStateView = 1u << 2,        // view
  kStateProjection = 1u << 3,  // projection
  kStateBlend = 1u << 4,       // blend_src, blend_dest: factors 1..11, colour and alpha alike
  kStateCull = 1u << 5,        // cull: counter-clockwise triangles are dropped
  kStateLighting = 1u << 6,    // lighting
  kStateLights = 1u << 7,      // lights, light_on (any of the eight)
  kStateFlat = 1u << 8,        // flat
  kStateDepthTest = 1u << 9,   // depth_test: z test LESSEQUAL with writes
  kStateAlphaTest = 1u << 10,  // alpha_test: keeps fragments with alpha > 0
  kStateFog = 1u << 11,        // fog, fog_color, fog_start, fog_end
  kStateFilter = 1u << 12,     // linear
  kStateWrap = 1u << 13,       // wrap
  kStateModulate = 1u << 14,   // modulate: texture x diffuse, or texture alone
};
using RenderStateMask = uint32_t;
constexpr int kStateParts = 15;
constexpr RenderStateMask kStateAll = (1u << kStateParts) - 1;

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
  // render-target texture can also be drawn into, and with `depth` has a depth buffer of its
  // own (16-bit, cleared to 1 when made; ignored for plain textures).
  virtual int MaxTextureSize() const = 0;
  virtual TextureHandle CreateTexture(int width, int height, bool render_target, bool depth) = 0;
  virtual void FreeTexture(TextureHandle texture) = 0;
  // Loads a rectangle of pixels (row pitch = width) into the texture.
  virtual bool UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                             const uint32_t* pixels) = 0;

  // Drawing goes to the back buffer (0) or to a render-target texture; the viewport is left as
  // it is.
  virtual bool SetRenderTarget(TextureHandle target) = 0;
  // The size of the back buffer (0) or of a render-target texture; false for anything else.
  virtual bool TargetSize(TextureHandle target, int& width, int& height) const = 0;

  // The state is `state` from now on; `changed` names the parts that differ from the last one
  // (kStateAll when unsure). The queue calls this only for real changes, with no batch pending.
  virtual void ApplyState(const CRenderState& state, RenderStateMask changed) = 0;

  // Vertex buffers that stay on the GPU between frames: storage for `vertex_count` vertices
  // (0 when it cannot be made), loaded in parts, drawn in parts with the current state as
  // primitives of one kind (1..6, as the game numbers them) sampling one texture (0: none) on
  // unit 0. An update or a draw outside the buffer does nothing (the update says false).
  virtual BufferHandle CreateBuffer(int vertex_count) = 0;
  virtual bool UpdateBuffer(BufferHandle buffer, int first, const CRenderVertex* vertices,
                            int count) = 0;
  virtual void DrawBuffer(BufferHandle buffer, int32_t kind, int first, int count,
                          TextureHandle texture) = 0;
  virtual void FreeBuffer(BufferHandle buffer) = 0;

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

// The renderer while there is no device: nothing is drawn, no texture or buffer can be made,
// nothing can be read or presented.
class CNullRenderer final : public IRenderer {
 public:
  bool ResetBackBuffer(int, int, bool) override { return false; }
  int BackWidth() const override { return 0; }
  int BackHeight() const override { return 0; }
  void SetSwapInterval(bool) override {}
  int MaxTextureSize() const override { return 0; }
  TextureHandle CreateTexture(int, int, bool, bool) override { return 0; }
  void FreeTexture(TextureHandle) override {}
  bool UploadTexture(TextureHandle, int, int, int, int, const uint32_t*) override { return false; }
  bool SetRenderTarget(TextureHandle target) override { return target == 0; }
  bool TargetSize(TextureHandle target, int& width, int& height) const override {
    width = height = 0;
    return target == 0;
  }
  void ApplyState(const CRenderState&, RenderStateMask) override {}
  BufferHandle CreateBuffer(int) override { return 0; }
  bool UpdateBuffer(BufferHandle, int, const CRenderVertex*, int) override { return false; }
  void DrawBuffer(BufferHandle, int32_t, int, int, TextureHandle) override {}
  void FreeBuffer(BufferHandle) override {}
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
