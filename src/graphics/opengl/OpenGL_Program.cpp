/*
 * Compiles and links one program variant, looks up its uniform locations and binds its samplers
 * once; UploadUniforms later writes a render state into those locations. BuildProgram takes the
 * lean or the full sources by kind, and the lean fragment shader also depends on the slot count,
 * alpha test and indexing. On failure the GL log goes into error when a string is given. A built
 * program stays in use, because the sampler uniforms must be set on the current program. synced
 * records the uniform version uploaded, so that a caller can skip an upload that is already
 * current.
 */
#include "graphics/opengl/OpenGL_Program.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zorvex {

GLuint CompileShader(GLenum type, const char* source, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log is cut at 2048 bytes; the buffer starts zeroed, so a short log still ends in a
    // terminator.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compilation failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool BuildProgram(GLProgram& p, GLProgramKind kind, int slots, bool indexed, std::string* error) {
  // Every kind except the full one is lean.
  p.lean = kind != kFullProgram;
  GLuint vs = CompileShader(GL_VERTEX_SHADER,
                            p.lean ? kGLLeanVertexShaderSource : kGLVertexShaderSource, error);
  if (!vs) return false;
  const std::string fragment =
      p.lean ? BuildLeanFragmentShader(slots, kind == kLeanAlphaTestProgram, indexed)
             : BuildFragmentShader(slots);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment.c_str(), error);
  if (!fs) {
    // The vertex shader is deleted here so that a failed fragment shader leaves nothing behind.
    glDeleteShader(vs);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  // Attached shaders are only marked for deletion; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    return false;
  }
  // glUniform1i writes to the program in use, so the program must be in use before the samplers
  // are set.
  glUseProgram(p.id);
  auto loc = [&](const std::string& name) { return glGetUniformLocation(p.id, name.c_str()); };
  p.world = loc("uWorld");
  p.view = loc("uView");
  p.proj = loc("uProj");
  p.pixel = loc("uPixel");
  p.lighting = loc("uLighting");
  // Lean programs may lack the light uniforms; GL gives -1 for those names and ignores writes to
  // -1.
  for (int i = 0; i < 8; ++i) {
    // Array elements are looked up one by one: their locations need not be consecutive.
    char index_text[8];
    std::snprintf(index_text, sizeof index_text, "[%d]", i);
    const std::string index = index_text;
    p.light_on[i] = loc("uLightOn" + index);
    p.light_point[i] = loc("uLightPoint" + index);
    p.light_color[i] = loc("uLightColor" + index);
    p.light_pos[i] = loc("uLightPos" + index);
    p.light_dir[i] = loc("uLightDir" + index);
    p.light_range[i] = loc("uLightRange" + index);
    p.light_att[i] = loc("uLightAtt" + index);
    // Sampler uTex[i] reads texture unit i.
    glUniform1i(loc("uTex" + index), i);
  }
  glUniform1i(loc("uArr"), kGLArrayUnit);
  p.fog_w = loc("uFogW");
  p.modulate = loc("uModulate");
  p.alpha_test = loc("uAlphaTest");
  p.flat = loc("uFlat");
  p.fog = loc("uFog");
  p.fog_color = loc("uFogColor");
  p.fog_start = loc("uFogStart");
  p.fog_end = loc("uFogEnd");
  return true;
}

void UploadUniforms(GLProgram& p, const CRenderState& s, bool fog_w, uint64_t version) {
  glUniformMatrix4fv(p.world, 1, GL_FALSE, s.world);
  glUniformMatrix4fv(p.view, 1, GL_FALSE, s.view);
  glUniformMatrix4fv(p.proj, 1, GL_FALSE, s.projection);
  // max(..., 1) avoids a division by zero for an empty viewport; a width of 640 gives 1/640.
  glUniform2f(p.pixel, 1.0f / static_cast<float>(std::max(s.viewport_w, 1)),
              1.0f / static_cast<float>(std::max(s.viewport_h, 1)));
  // Lean programs stop after the matrices, so they are marked synced before the return.
  p.synced = version;
  if (p.lean) return;
  glUniform1i(p.lighting, s.lighting ? 1 : 0);
  for (int i = 0; i < 8; ++i) {
    const CRenderLight& l = s.lights[i];
    glUniform1i(p.light_on[i], s.light_on[i] ? 1 : 0);
    glUniform1i(p.light_point[i], l.point ? 1 : 0);
    glUniform3f(p.light_color[i], l.r, l.g, l.b);
    glUniform3f(p.light_pos[i], l.x, l.y, l.z);
    glUniform3f(p.light_dir[i], l.dx, l.dy, l.dz);
    glUniform1f(p.light_range[i], l.range);
    glUniform3f(p.light_att[i], l.att0, l.att1, l.att2);
  }
  glUniform1i(p.fog_w, fog_w ? 1 : 0);
  glUniform1i(p.modulate, s.modulate ? 1 : 0);
  glUniform1i(p.alpha_test, s.alpha_test ? 1 : 0);
  glUniform1i(p.flat, s.flat ? 1 : 0);
  glUniform1i(p.fog, s.fog ? 1 : 0);
  // The fog colour is packed as 0xRRGGBB: 0x804020 gives 128, 64 and 32, each divided by 255.
  glUniform3f(p.fog_color, static_cast<float>((s.fog_color >> 16) & 0xFF) / 255.0f,
              static_cast<float>((s.fog_color >> 8) & 0xFF) / 255.0f,
              static_cast<float>(s.fog_color & 0xFF) / 255.0f);
  glUniform1f(p.fog_start, s.fog_start);
  glUniform1f(p.fog_end, s.fog_end);
  p.synced = version;
}

}  // namespace zorvex
