#include "graphics/opengl/OpenGL_Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/opengl/OpenGL_Program.h"
#include "graphics/opengl/OpenGL_Shader.h"
#include "graphics/opengl/OpenGL_TextureArray.h"
#include "platform/Platform_GLContext.h"

namespace zorvex {

namespace {

// Batches are streamed as the queue built them; the shader's unit numbers are the queue's.
using GPUVertex = CBatchVertex;
static_assert(sizeof(GPUVertex) == 40);
static_assert(kGLTextureSlots == kBatchTextureUnits && kGLNoTextureSlot == kNoTextureUnit);

GLenum BlendFactorToGL(int32_t f) {
  static const GLenum kTable[12] = {
      0,
      GL_ZERO,
      GL_ONE,
      GL_SRC_COLOR,
      GL_ONE_MINUS_SRC_COLOR,
      GL_SRC_ALPHA,
      GL_ONE_MINUS_SRC_ALPHA,
      GL_DST_ALPHA,
      GL_ONE_MINUS_DST_ALPHA,
      GL_DST_COLOR,
      GL_ONE_MINUS_DST_COLOR,
      GL_SRC_ALPHA_SATURATE,
  };
  return f >= 1 && f <= 11 ? kTable[f] : GL_ZERO;
}

// Primitive kinds 1..6 as GL draws them from a vertex buffer; GL takes the first vertex of a
// strip's or fan's triangle for flat shading where the old pipeline did.
GLenum PrimitiveToGL(int32_t kind) {
  static const GLenum kTable[7] = {GL_POINTS,    GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                                   GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  return kTable[kind >= kPrimPointList && kind <= kPrimTriangleFan ? kind : 0];
}

GLenum ModeToGL(BatchMode mode) {
  switch (mode) {
    case BatchMode::kPoints:
      return GL_POINTS;
    case BatchMode::kLines:
      return GL_LINES;
    default:
      return GL_TRIANGLES;
  }
}

// Streams a batch into the bound buffer. The storage is kept and grown to powers of two rather
// than given up with every batch: the software renderer answers a new storage with a fresh
// allocation, and touching its pages cost more than the copy. Mapping with invalidation lets a
// GPU driver hand out new storage while the old one is still being drawn from.
void Stream(GLenum target, GLsizeiptr& size, GLsizeiptr bytes, const void* data) {
  if (bytes > size) {
    size = std::max<GLsizeiptr>(size, 64 * 1024);
    while (size < bytes)
      size *= 2;
    glBufferData(target, size, nullptr, GL_STREAM_DRAW);
  }
  void* out = glMapBufferRange(target, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (out) {
    std::memcpy(out, data, static_cast<size_t>(bytes));
    glUnmapBuffer(target);
  } else {
    glBufferSubData(target, 0, bytes, data);
  }
}

// Attributes 0..3 (position, normal, colour, texture coordinates) of the bound vertex array
// read the bound buffer as vertices of `stride` bytes that begin as CRenderVertex does; a batch
// vertex adds its unit after them.
static_assert(offsetof(CBatchVertex, u) == offsetof(CRenderVertex, u) &&
              offsetof(CBatchVertex, color) == offsetof(CRenderVertex, color) &&
              offsetof(CBatchVertex, unit) == sizeof(CRenderVertex));
void PointVertexAttributes(GLsizei stride) {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CRenderVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CRenderVertex, nx)));
  glEnableVertexAttribArray(2);
  // 0xAARRGGBB in memory is B, G, R, A: GL_BGRA as the size swizzles it to RGBA.
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(CRenderVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(CRenderVertex, u)));
}

}  // namespace

struct CGLRenderer::Impl {
  std::unique_ptr<CGLContext> context;

  GLProgram programs[kProgramKinds][kGLUnitVariants];
  GLProgram unit_zero[kProgramKinds];      // the lean kinds' programs for runs of one texture
  GLProgram texture_array[kProgramKinds];  // and for batches sampling one array texture
  GLProgram* current_program = nullptr;
  // Whether a sampler array may be indexed by the vertex's unit: GLSL 4.00 allows it for values
  // the same across a draw, and llvmpipe shades one triangle at a time, where a flat unit is.
  bool indexed_units = false;
  uint64_t uniform_version = 0;  // bumped by every change of a uniform value
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizeiptr vbo_size = 0, ibo_size = 0;  // storage allocated for each
  GLuint sampler = 0;
  int max_texture_size = 0;

  // Back buffer.
  GLuint back_fbo = 0, back_color = 0, back_depth = 0;
  int back_width = 0, back_height = 0;
  bool back_has_depth = false;

  // A window nobody sees (SDL's offscreen driver): the picture stays in the back buffer, which
  // is all that is ever read, and a present only sends the frame to the rasteriser. Without the
  // copy, which waited for the finished frame, the next step runs while the frame is drawn.
  bool window_unseen = false;
  GLsync frame_fence = nullptr;  // the last frame presented so, until it is finished

  // Render-target textures: their framebuffers and depth buffers (0 without); sizes of every
  // texture.
  struct Target {
    GLuint fbo = 0, depth = 0;
  };
  std::unordered_map<GLuint, Target> target_fbo;
  struct TexSize {
    int w, h;
  };
  std::unordered_map<GLuint, TexSize> tex_size;
  GLuint current_target = 0;

  // The texture bound to each unit the batches use.
  GLuint bound[kGLTextureSlots] = {};

  // Interleaved textures of one size copied into the layers of one texture.
  CGLTextureArrays arrays;
  bool arrays_capable = false;
  GLuint bound_array = 0;  // on kGLArrayUnit

  // Vertex buffers kept between frames, by buffer name.
  struct Buffer {
    GLuint vao = 0;
    int count = 0;
  };
  std::unordered_map<GLuint, Buffer> buffers;

  // State as the queue last applied it; the viewport also follows the back buffer.
  CRenderState state;
  bool fog_w = false;

  GLuint FramebufferOf(GLuint target) const {
    if (target == 0) return back_fbo;
    auto it = target_fbo.find(target);
    return it == target_fbo.end() ? back_fbo : it->second.fbo;
  }

  void BindCurrentTarget() { glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(current_target)); }

  void SetGLViewport() {
    glViewport(state.viewport_x, state.viewport_y, state.viewport_w, state.viewport_h);
  }

  // Waits for the frame presented before this one, so that no more than one frame is ahead of
  // the rasteriser.
  void PaceFrames() {
    GLsync previous = frame_fence;
    frame_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the frame starts rasterising now, while the next step runs
    if (previous) {
      glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{10} * 1000 * 1000 * 1000);
      glDeleteSync(previous);
    }
  }

  void DropFence() {
    if (frame_fence) glDeleteSync(frame_fence);
    frame_fence = nullptr;
  }

  bool CurrentHasDepth() const {
    if (current_target == 0) return back_has_depth;
    auto it = target_fbo.find(current_target);
    return it != target_fbo.end() && it->second.depth != 0;
  }

  void ApplyViewport() {
    SetGLViewport();
    uniform_version++;
  }

  // The cheapest program for the state that samples every unit the batch uses. 2D drawing
  // (no depth test, lights, fog or flat shading, texture x diffuse) takes a lean program; the
  // lean programs are built when first needed.
  GLProgramKind LeanKind() const {
    const CRenderState& s = state;
    if (s.depth_test || s.lighting || s.fog || s.flat || !s.modulate) return kFullProgram;
    return s.alpha_test ? kLeanAlphaTestProgram : kLeanProgram;
  }

  // The program of this kind for `slots` (kGLUnitZeroOnly included), built when first needed:
  // a 2D game never builds the full ones. Null when it does not build.
  GLProgram* Built(GLProgram& program, GLProgramKind kind, int slots) {
    if (program.id == 0 && !program.failed) {
      program.failed = !BuildProgram(program, kind, slots, indexed_units, nullptr);
      current_program = nullptr;  // building leaves its program in use
    }
    return program.failed ? nullptr : &program;
  }

  // False when not even the full program builds: the draw is left out.
  bool UseProgramFor(int units) {
    const int v = units <= 2 ? units : units <= 4 ? 3 : 4;
    GLProgram* p = nullptr;
    const GLProgramKind kind = LeanKind();
    if (kind != kFullProgram) p = Built(programs[kind][v], kind, kVariantSlots[v]);
    if (!p) p = Built(programs[kFullProgram][v], kFullProgram, kVariantSlots[v]);
    if (!p) return false;
    Use(*p);
    return true;
  }

  // The program for a run of triangles of one texture, bound to unit 0; false without one.
  bool UseUnitZeroProgram() {
    const GLProgramKind kind = LeanKind();
    if (kind == kFullProgram) return false;
    GLProgram* p = Built(unit_zero[kind], kind, kGLUnitZeroOnly);
    if (!p) return false;
    Use(*p);
    return true;
  }

  // Binds the array texture holding the batch's textures and its program, for a batch of 2D
  // triangles whose textures (not render targets, whose pictures change as they are drawn)
  // are all of one size; false when it does not apply.
  bool UseTextureArray(const CRenderBatch& batch, int units) {
    if (!arrays_capable || units < 2) return false;
    const GLProgramKind kind = LeanKind();
    if (kind == kFullProgram) return false;
    int w = 0, h = 0;
    for (int i = 0; i < units; ++i) {
      const GLuint texture = batch.textures[i];
      auto size = tex_size.find(texture);
      if (size == tex_size.end() || target_fbo.count(texture) != 0) return false;
      if (i == 0) {
        w = size->second.w;
        h = size->second.h;
      } else if (size->second.w != w || size->second.h != h) {
        return false;
      }
    }
    GLProgram* p = Built(texture_array[kind], kind, kGLTextureArray);
    if (!p) return false;
    const GLuint array = arrays.For(batch.textures, units, w, h);
    if (!array) return false;
    if (bound_array != array) {
      glActiveTexture(GL_TEXTURE0 + kGLArrayUnit);
      glBindTexture(GL_TEXTURE_2D_ARRAY, array);
      bound_array = array;
    }
    Use(*p);
    return true;
  }

  void Use(GLProgram& program) {
    GLProgram* p = &program;
    if (p != current_program) {
      glUseProgram(p->id);
      current_program = p;
    }
    if (p->synced != uniform_version) UploadUniforms(*p, state, fog_w, uniform_version);
  }

  void Bind(int unit, GLuint texture) {
    if (bound[unit] == texture) return;
    bound[unit] = texture;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
  }

  void ApplySampler() {
    GLint filter = state.linear ? GL_LINEAR : GL_NEAREST;
    GLint address = state.wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, address);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, address);
  }

  bool BuildBackBuffer(int w, int h, bool depth) {
    if (back_fbo) glDeleteFramebuffers(1, &back_fbo);
    if (back_color) glDeleteRenderbuffers(1, &back_color);
    if (back_depth) glDeleteRenderbuffers(1, &back_depth);
    back_fbo = back_color = back_depth = 0;
    w = std::max(w, 1);
    h = std::max(h, 1);
    glGenFramebuffers(1, &back_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, back_fbo);
    glGenRenderbuffers(1, &back_color);
    glBindRenderbuffer(GL_RENDERBUFFER, back_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, back_color);
    if (depth) {
      glGenRenderbuffers(1, &back_depth);
      glBindRenderbuffer(GL_RENDERBUFFER, back_depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, back_depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    back_width = w;
    back_height = h;
    back_has_depth = depth;
    current_target = 0;
    state.viewport_x = state.viewport_y = 0;
    state.viewport_w = w;
    state.viewport_h = h;
    ApplyViewport();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    return ok;
  }
};

CGLRenderer::CGLRenderer() : impl_(std::make_unique<Impl>()) {}

CGLRenderer::~CGLRenderer() {
  Destroy();
}

bool CGLRenderer::Create(std::unique_ptr<CGLContext> context, int back_width, int back_height,
                         bool depth, std::string* error) {
  Destroy();
  Impl& d = *impl_;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Destroy();
    return false;
  };
  if (!context || !context->Exists()) return fail("there is no OpenGL context");
  d.context = std::move(context);
  d.context->MakeCurrent();
  if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");
  d.window_unseen = d.context->Unseen();

  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  d.indexed_units = epoxy_gl_version() >= 40 && renderer && std::strstr(renderer, "llvmpipe");
  d.arrays_capable = CGLTextureArrays::Supported();
  // One small program now, the one untextured 2D drawing takes, so that a driver that cannot
  // compile our shaders says so at the start; the others are built when first needed.
  if (!BuildProgram(d.programs[kLeanProgram][0], kLeanProgram, kVariantSlots[0], d.indexed_units,
                    error)) {
    return fail(error ? *error : "shader");
  }

  glGenVertexArrays(1, &d.vao);
  glBindVertexArray(d.vao);
  glGenBuffers(1, &d.vbo);
  glGenBuffers(1, &d.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  const GLsizei stride = sizeof(GPUVertex);
  PointVertexAttributes(stride);
  glEnableVertexAttribArray(4);
  glVertexAttribIPointer(4, 1, GL_UNSIGNED_INT, stride,
                         reinterpret_cast<void*>(offsetof(GPUVertex, unit)));

  glGenSamplers(1, &d.sampler);
  for (int i = 0; i < kGLTextureSlots; ++i)
    glBindSampler(static_cast<GLuint>(i), d.sampler);
  glBindSampler(kGLArrayUnit, d.sampler);
  d.ApplySampler();
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d.max_texture_size);

  // Fixed parts of the pipeline.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);

  d.uniform_version++;  // the matrices of CRenderState: identity

  if (!d.BuildBackBuffer(back_width, back_height, depth)) {
    return fail("the back buffer cannot be created");
  }
  if (glGetError() != GL_NO_ERROR) return fail("OpenGL reported an error while starting");
  return true;
}

void CGLRenderer::Destroy() {
  Impl& d = *impl_;
  if (d.context) {
    d.context->MakeCurrent();
    d.DropFence();
    d.arrays.Clear();
    for (auto& [tex, target] : d.target_fbo) {
      glDeleteFramebuffers(1, &target.fbo);
      if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    }
    for (auto& [name, buffer] : d.buffers) {
      GLuint b = name;
      glDeleteVertexArrays(1, &buffer.vao);
      glDeleteBuffers(1, &b);
    }
    for (auto& [tex, size] : d.tex_size) {
      GLuint t = tex;
      glDeleteTextures(1, &t);
    }
    if (d.back_fbo) glDeleteFramebuffers(1, &d.back_fbo);
    if (d.back_color) glDeleteRenderbuffers(1, &d.back_color);
    if (d.back_depth) glDeleteRenderbuffers(1, &d.back_depth);
    if (d.sampler) glDeleteSamplers(1, &d.sampler);
    if (d.vbo) glDeleteBuffers(1, &d.vbo);
    if (d.ibo) glDeleteBuffers(1, &d.ibo);
    if (d.vao) glDeleteVertexArrays(1, &d.vao);
    for (auto& kind : d.programs) {
      for (GLProgram& p : kind) {
        if (p.id) glDeleteProgram(p.id);
      }
    }
    for (GLProgram* kind : {d.unit_zero, d.texture_array}) {
      for (int k = 0; k < kProgramKinds; ++k) {
        if (kind[k].id) glDeleteProgram(kind[k].id);
      }
    }
    d.context->Destroy();
  }
  impl_ = std::make_unique<Impl>();
}

bool CGLRenderer::Created() const {
  return impl_->context != nullptr;
}

bool CGLRenderer::ResetBackBuffer(int back_width, int back_height, bool depth) {
  return impl_->BuildBackBuffer(back_width, back_height, depth);
}

int CGLRenderer::BackWidth() const {
  return impl_->back_width;
}
int CGLRenderer::BackHeight() const {
  return impl_->back_height;
}
bool CGLRenderer::HasDepth() const {
  return impl_->back_has_depth;
}

void CGLRenderer::SetSwapInterval(bool sync) {
  if (impl_->context) impl_->context->SetSwapInterval(sync);
}

TextureHandle CGLRenderer::CreateTexture(int width, int height, bool render_target, bool depth) {
  Impl& d = *impl_;
  if (width < 1 || height < 1 || width > d.max_texture_size || height > d.max_texture_size) {
    return 0;
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  if (!tex) return 0;
  glActiveTexture(GL_TEXTURE0 + kGLTextureSlots);  // a unit the batches never use
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Texels outside what the owner loads stay transparent black. They are cleared in bands of
  // about 1 MiB, so a large picture does not cost a second full-size buffer while it loads.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               nullptr);
  const int band = std::max(1, std::min(height, (1 << 18) / width));
  const std::vector<uint32_t> zero(static_cast<size_t>(width) * static_cast<size_t>(band), 0u);
  for (int y = 0; y < height; y += band) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(band, height - y), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, zero.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &tex);
    return 0;
  }
  d.tex_size[tex] = {width, height};
  if (render_target) {
    Impl::Target target;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    if (depth) {
      glGenRenderbuffers(1, &target.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && depth) {
      glClearDepth(1.0);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.FramebufferOf(d.current_target));
    if (!ok) {
      glDeleteFramebuffers(1, &target.fbo);
      if (target.depth) glDeleteRenderbuffers(1, &target.depth);
      glDeleteTextures(1, &tex);
      d.tex_size.erase(tex);
      return 0;
    }
    d.target_fbo[tex] = target;
  }
  return tex;
}

void CGLRenderer::FreeTexture(TextureHandle texture) {
  Impl& d = *impl_;
  auto it = d.tex_size.find(texture);
  if (texture == 0 || it == d.tex_size.end()) return;
  if (d.current_target == texture) SetRenderTarget(0);
  auto f = d.target_fbo.find(texture);
  if (f != d.target_fbo.end()) {
    glDeleteFramebuffers(1, &f->second.fbo);
    if (f->second.depth) glDeleteRenderbuffers(1, &f->second.depth);
    d.target_fbo.erase(f);
  }
  // GL unbinds a deleted texture, and its name may come back for a new one.
  for (GLuint& b : d.bound) {
    if (b == texture) b = 0;
  }
  d.arrays.Freed(texture);
  GLuint t = texture;
  glDeleteTextures(1, &t);
  d.tex_size.erase(it);
}

bool CGLRenderer::UploadTexture(TextureHandle texture, int x, int y, int width, int height,
                                const uint32_t* pixels) {
  Impl& d = *impl_;
  auto it = d.tex_size.find(texture);
  if (it == d.tex_size.end() || x < 0 || y < 0 || width < 1 || height < 1 ||
      x + width > it->second.w || y + height > it->second.h) {
    return false;
  }
  glActiveTexture(GL_TEXTURE0 + kGLTextureSlots);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  d.arrays.Changed(texture);
  return glGetError() == GL_NO_ERROR;
}

int CGLRenderer::MaxTextureSize() const {
  return impl_->max_texture_size;
}

bool CGLRenderer::SetRenderTarget(TextureHandle target) {
  Impl& d = *impl_;
  if (target != 0 && d.target_fbo.find(target) == d.target_fbo.end()) return false;
  if (target != 0 && d.back_depth) {
    // The old device set render targets without a depth surface both ways, so the back buffer
    // stays without depth until the next reset.
    glBindFramebuffer(GL_FRAMEBUFFER, d.back_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &d.back_depth);
    d.back_depth = 0;
    d.back_has_depth = false;
  }
  d.current_target = target;
  d.BindCurrentTarget();
  return true;
}

bool CGLRenderer::TargetSize(TextureHandle target, int& width, int& height) const {
  const Impl& d = *impl_;
  width = height = 0;
  if (target == 0) {
    width = d.back_width;
    height = d.back_height;
    return true;
  }
  if (d.target_fbo.find(target) == d.target_fbo.end()) return false;
  const auto& size = d.tex_size.at(target);
  width = size.w;
  height = size.h;
  return true;
}

void CGLRenderer::ApplyState(const CRenderState& state, RenderStateMask changed) {
  Impl& d = *impl_;
  d.state = state;
  const CRenderState& s = d.state;
  if (changed & kStateViewport) d.SetGLViewport();
  if (changed & kStateProjection) {
    // Fog runs on eye w under a perspective projection (m34 = 1, m44 = 0), else on device z.
    d.fog_w = s.projection[11] != 0.0f && s.projection[15] == 0.0f;
  }
  if (changed & kStateBlend) {
    // The same factors for colour and alpha, as the old device blended.
    glBlendFunc(BlendFactorToGL(s.blend_src), BlendFactorToGL(s.blend_dest));
  }
  if (changed & kStateCull) {
    if (s.cull) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }
  if (changed & kStateDepthTest) {
    if (s.depth_test) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
  }
  if (changed & (kStateFilter | kStateWrap)) d.ApplySampler();
  // Everything else is a uniform (the viewport gives the pixel size), uploaded before the next
  // draw by the program it uses.
  constexpr RenderStateMask kUniforms = kStateViewport | kStateWorld | kStateView |
                                        kStateProjection | kStateLighting | kStateLights |
                                        kStateFlat | kStateAlphaTest | kStateFog | kStateModulate;
  if (changed & kUniforms) d.uniform_version++;
}

BufferHandle CGLRenderer::CreateBuffer(int vertex_count) {
  Impl& d = *impl_;
  // The bound keeps the byte size within what GL takes.
  if (!d.context || vertex_count < 1 || vertex_count > (1 << 26)) return 0;
  GLuint vbo = 0;
  Impl::Buffer b;
  b.count = vertex_count;
  glGenBuffers(1, &vbo);
  glGenVertexArrays(1, &b.vao);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Filled with zeros, so a part never loaded draws nothing visible rather than garbage.
  const std::vector<CRenderVertex> zero(static_cast<size_t>(vertex_count), CRenderVertex{});
  glBufferData(
      GL_ARRAY_BUFFER,
      static_cast<GLsizeiptr>(vertex_count) * static_cast<GLsizeiptr>(sizeof(CRenderVertex)),
      zero.data(), GL_STATIC_DRAW);
  // The game's vertex as it is; the unit is one value for the whole draw (attribute 4 off).
  PointVertexAttributes(sizeof(CRenderVertex));
  glBindVertexArray(d.vao);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &vbo);
    return 0;
  }
  d.buffers[vbo] = b;
  return vbo;
}

bool CGLRenderer::UpdateBuffer(BufferHandle buffer, int first, const CRenderVertex* vertices,
                               int count) {
  Impl& d = *impl_;
  auto it = d.buffers.find(buffer);
  if (it == d.buffers.end() || first < 0 || count < 1 || count > it->second.count - first) {
    return false;
  }
  constexpr GLsizeiptr kSize = sizeof(CRenderVertex);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferSubData(GL_ARRAY_BUFFER, first * kSize, count * kSize, vertices);
  return glGetError() == GL_NO_ERROR;
}

void CGLRenderer::DrawBuffer(BufferHandle buffer, int32_t kind, int first, int count,
                             TextureHandle texture) {
  Impl& d = *impl_;
  auto it = d.buffers.find(buffer);
  if (it == d.buffers.end() || first < 0 || count < 1 || count > it->second.count - first ||
      kind < kPrimPointList || kind > kPrimTriangleFan) {
    return;
  }
  if (texture != 0 && d.tex_size.find(texture) == d.tex_size.end()) return;
  d.Bind(0, texture);
  glVertexAttribI4ui(4, texture ? 0u : kNoTextureUnit, 0, 0, 0);
  if (!d.UseProgramFor(texture ? 1 : 0)) return;
  glBindVertexArray(it->second.vao);
  glDrawArrays(PrimitiveToGL(kind), first, count);
  glBindVertexArray(d.vao);
}

void CGLRenderer::FreeBuffer(BufferHandle buffer) {
  Impl& d = *impl_;
  auto it = d.buffers.find(buffer);
  if (it == d.buffers.end()) return;
  GLuint name = buffer;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &name);
  d.buffers.erase(it);
}

void CGLRenderer::Clear(uint32_t color, bool target, bool depth) {
  Impl& d = *impl_;
  GLbitfield mask = 0;
  if (target) mask |= GL_COLOR_BUFFER_BIT;
  if (depth && d.CurrentHasDepth()) mask |= GL_DEPTH_BUFFER_BIT;
  if (!mask) return;
  // The old device cleared only the viewport.
  const CRenderState& s = d.state;
  glEnable(GL_SCISSOR_TEST);
  glScissor(s.viewport_x, s.viewport_y, s.viewport_w, s.viewport_h);
  glClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
               static_cast<float>((color >> 8) & 0xFF) / 255.0f,
               static_cast<float>(color & 0xFF) / 255.0f,
               static_cast<float>((color >> 24) & 0xFF) / 255.0f);
  glClearDepth(1.0);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
}

void CGLRenderer::DrawBatch(const CRenderBatch& batch) {
  Impl& d = *impl_;
  if (batch.index_count <= 0) return;
  const int units = std::min(batch.texture_count, kGLTextureSlots);
  for (int i = 0; i < units; ++i)
    d.Bind(i, batch.textures[i]);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  Stream(GL_ARRAY_BUFFER, d.vbo_size,
         static_cast<GLsizeiptr>(batch.vertex_count) * static_cast<GLsizeiptr>(sizeof(GPUVertex)),
         batch.vertices);
  Stream(GL_ELEMENT_ARRAY_BUFFER, d.ibo_size,
         static_cast<GLsizeiptr>(batch.index_count) * static_cast<GLsizeiptr>(sizeof(uint32_t)),
         batch.indices);
  if (batch.mode == BatchMode::kTriangles && units > 0 && DrawRunsOfOneTexture(batch, units))
    return;
  if (batch.mode != BatchMode::kTriangles || !d.UseTextureArray(batch, units)) {
    if (!d.UseProgramFor(units)) return;
  }
  glDrawElements(ModeToGL(batch.mode), static_cast<GLsizei>(batch.index_count), GL_UNSIGNED_INT,
                 nullptr);
}

// A batch whose triangles come in a few runs of one texture each (drawing sorted by texture,
// or one texture) draws each run with its texture on unit 0 and a program that samples it with
// no test of the unit: on a software rasteriser choosing the unit per pixel costs a tenth of
// the shading. The order of the triangles, and so the picture, is the same.
bool CGLRenderer::DrawRunsOfOneTexture(const CRenderBatch& batch, int units) {
  Impl& d = *impl_;
  constexpr int kMaxRuns = 16;
  struct Run {
    uint32_t unit;
    int first, count;
  } runs[kMaxRuns];
  int n = 0;
  if (batch.index_count % 3 != 0) return false;
  for (int i = 0; i < batch.index_count; i += 3) {
    const uint32_t unit = batch.vertices[batch.indices[i]].unit;
    if (n > 0 && runs[n - 1].unit == unit) {
      runs[n - 1].count += 3;
    } else if (n == kMaxRuns) {
      return false;  // interleaved: one draw (from an array texture where it can) is cheaper
    } else {
      runs[n++] = {unit, i, 3};
    }
  }
  if (n == 0 || !d.UseUnitZeroProgram()) return false;
  for (int r = 0; r < n; ++r) {
    const Run& run = runs[r];
    if (run.unit < static_cast<uint32_t>(units)) {
      d.Bind(0, batch.textures[run.unit]);
      d.UseUnitZeroProgram();
    } else if (!d.UseProgramFor(0)) {  // untextured
      continue;
    }
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(run.first) * sizeof(uint32_t)));
  }
  return true;
}

bool CGLRenderer::ReadPixels(TextureHandle source, int x, int y, int width, int height,
                             uint32_t* out) {
  Impl& d = *impl_;
  int tw = 0, th = 0;
  if (width < 1 || height < 1 || x < 0 || y < 0 || !TargetSize(source, tw, th)) return false;
  if (x + width > tw || y + height > th) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.FramebufferOf(source));
  glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.FramebufferOf(d.current_target));
  return glGetError() == GL_NO_ERROR;
}

bool CGLRenderer::CopyTextureRect(TextureHandle dest, int dx, int dy, TextureHandle src, int sx,
                                  int sy, int width, int height) {
  Impl& d = *impl_;
  if (width < 1 || height < 1) return false;
  auto s = d.target_fbo.find(src);
  auto t = d.target_fbo.find(dest);
  if (s == d.target_fbo.end() || t == d.target_fbo.end()) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s->second.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->second.fbo);
  glBlitFramebuffer(sx, sy, sx + width, sy + height, dx, dy, dx + width, dy + height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, d.FramebufferOf(d.current_target));
  return glGetError() == GL_NO_ERROR;
}

bool CGLRenderer::Present(int src_width, int src_height, int dest_x, int dest_y, int dest_width,
                          int dest_height, uint32_t window_color) {
  Impl& d = *impl_;
  if (!d.context) return false;
  if (d.window_unseen) {
    d.PaceFrames();
    return glGetError() == GL_NO_ERROR;
  }
  int ww = 0, wh = 0;
  d.context->DrawableSize(ww, wh);
  src_width = std::clamp(src_width, 0, d.back_width);
  src_height = std::clamp(src_height, 0, d.back_height);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.back_fbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, ww, wh);
  glClearColor(static_cast<float>((window_color >> 16) & 0xFF) / 255.0f,
               static_cast<float>((window_color >> 8) & 0xFF) / 255.0f,
               static_cast<float>(window_color & 0xFF) / 255.0f, 1.0f);
  // The colour shows only where the picture does not cover the window.
  const bool covered = src_width > 0 && src_height > 0 && dest_x <= 0 && dest_y <= 0 &&
                       dest_x + dest_width >= ww && dest_y + dest_height >= wh;
  if (!covered) glClear(GL_COLOR_BUFFER_BIT);
  if (src_width > 0 && src_height > 0 && dest_width > 0 && dest_height > 0) {
    // The window's rows run bottom-up: flip while copying. Whole-number factors keep pixels
    // sharp; other factors are smoothed.
    bool whole = dest_width % src_width == 0 && dest_height % src_height == 0;
    glBlitFramebuffer(0, 0, src_width, src_height, dest_x, wh - dest_y, dest_x + dest_width,
                      wh - dest_y - dest_height, GL_COLOR_BUFFER_BIT,
                      whole ? GL_NEAREST : GL_LINEAR);
  }
  d.context->Swap();
  d.BindCurrentTarget();
  d.ApplyViewport();
  return glGetError() == GL_NO_ERROR;
}

void CGLRenderer::WindowSize(int& width, int& height) const {
  width = height = 0;
  if (impl_->context) impl_->context->DrawableSize(width, height);
}

}  // namespace zorvex
