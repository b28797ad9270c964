// The shader programs of the renderer. The full one reproduces the fixed-function stages of the
// old pipeline (texture x diffuse or texture alone, alpha test, eight lights, linear fog on depth
// or w, flat or smooth shading) plus the correction from Direct3D's clip space to GL's; the lean
// ones do only what 2D drawing needs (texture x diffuse, the alpha test where it is on), since a
// software rasteriser pays for every instruction of a shader at every pixel.
#pragma once

#include <string>

namespace zorvex {

extern const char* const kGLVertexShaderSource;
extern const char* const kGLLeanVertexShaderSource;
// The fragment shaders for batches that sample up to `slots` textures (0, 1, 2, 4 or 8); the
// white of "no texture" is always available. `indexed` (GLSL 4.00) reads a sampler by the
// vertex's unit number rather than testing each unit.
std::string BuildFragmentShader(int slots);
std::string BuildLeanFragmentShader(int slots, bool alpha_test, bool indexed);

// Texture units the batcher binds at once; a vertex names its unit, kGLNoTextureSlot none.
// There is one program per variant.
constexpr int kGLTextureSlots = 8;
constexpr unsigned kGLNoTextureSlot = 8;
constexpr int kGLUnitVariants = 5;  // 0, 1, 2, 4 and 8 units
// The `slots` of a lean program whose every pixel samples unit 0, with no test of the unit:
// for a run of triangles of one texture.
constexpr int kGLUnitZeroOnly = -1;
// The `slots` of a lean program that samples the layer of one array texture named by the
// vertex's unit, bound to kGLArrayUnit: for batches interleaving a few textures of one size.
constexpr int kGLTextureArray = -2;
constexpr int kGLArrayUnit = kGLTextureSlots + 1;

}  // namespace zorvex
