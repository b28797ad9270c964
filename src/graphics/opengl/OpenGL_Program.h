// The renderer's GL programs: one linked variant of the shaders with its uniform locations,
// how a variant is compiled and linked, and the upload of the render state into its uniforms.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "graphics/Graphics_Renderer.h"
#include "graphics/opengl/OpenGL_Shader.h"

namespace zorvex {

// One linked program variant with its uniform locations.
struct GLProgram {
  GLuint id = 0;
  GLint world = -1, view = -1, proj = -1, pixel = -1, lighting = -1;
  GLint light_on[8], light_point[8], light_color[8], light_pos[8], light_dir[8];
  GLint light_range[8], light_att[8];
  GLint fog_w = -1, modulate = -1, alpha_test = -1, flat = -1, fog = -1;
  GLint fog_color = -1, fog_start = -1, fog_end = -1;
  bool lean = false;  // only the matrices and the pixel size
  // Did not build: a lean program's draws take the full one, a full program's are left out.
  bool failed = false;
  uint64_t synced = ~uint64_t{0};  // uniform version last uploaded
};

// The program kinds: the full pipeline, and the lean 2D programs without and with alpha test.
enum GLProgramKind { kFullProgram, kLeanProgram, kLeanAlphaTestProgram, kProgramKinds };

// Textures each unit variant samples.
constexpr int kVariantSlots[kGLUnitVariants] = {0, 1, 2, 4, 8};

// Compiles one shader; 0 with the reason in `error` (when given).
GLuint CompileShader(GLenum type, const char* source, std::string* error);

// Builds the program of `kind` sampling `slots` textures into `p` and leaves it in use; false
// with the reason in `error` (when given).
bool BuildProgram(GLProgram& p, GLProgramKind kind, int slots, bool indexed, std::string* error);

// Uploads the state into the uniforms of `p`, in use, and marks it synced to `version`. `fog_w`:
// fog runs on eye w rather than on device z.
void UploadUniforms(GLProgram& p, const CRenderState& s, bool fog_w, uint64_t version);

}  // namespace zorvex
