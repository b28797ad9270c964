// The fill limit of this machine for the sprite scene of bench/vs-love: the same quads (count,
// 32 x 32 pictures from four textures, rotation, scale 0.5-1.5, alpha, turning every frame) drawn
// straight with SDL2 and OpenGL, the plainest way there is: one program that multiplies the
// texel by the vertex colour, alpha blending, no depth, 20-byte vertices, one draw call per
// texture (the quads sorted by texture), each frame finished before the next. Nothing of the
// runner is in the way, so its frame rate is what the renderer can give; the runner's frame
// rate is measured against it.
//
//   bench_fill_limit SPRITES SECONDS PICTURE0 PICTURE1 PICTURE2 PICTURE3
//
// Prints "fps N" after SECONDS of frames (following 20 warm-up frames).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/Graphics_Picture.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kWarmup = 20;

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos.x * (2.0 / 640.0) - 1.0, 1.0 - aPos.y * (2.0 / 480.0), 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUV) * vColor; }
)";

struct Vertex {
  float x, y, u, v;
  uint32_t color;  // bytes R, G, B, A
};

struct Sprite {
  float x, y, angle, scale, turn;
  uint8_t alpha;
  int texture;
};

// A fixed generator, so every run draws the same scene.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  double Next() {  // 0 <= r < 1
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
};

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "fill limit: shader: %s\n", log);
    std::exit(1);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s SPRITES SECONDS PICTURE0 PICTURE1 PICTURE2 PICTURE3\n",
                 argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const double seconds = std::atof(argv[2]);
  if (count < 1 || seconds <= 0) return 2;

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "fill limit: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("fill limit", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "fill limit: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  GLuint textures[4];
  glGenTextures(4, textures);
  for (int t = 0; t < 4; ++t) {
    zorvex::CPicture picture;
    if (!zorvex::LoadPictureFile(argv[3 + t], picture)) {
      std::fprintf(stderr, "fill limit: cannot read %s\n", argv[3 + t]);
      return 1;
    }
    glBindTexture(GL_TEXTURE_2D, textures[t]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, picture.pixels.data());
  }

  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uTex"), 0);

  GLuint vao = 0, vbo = 0, ibo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  std::vector<uint32_t> indices(static_cast<size_t>(count) * 6);
  for (uint32_t q = 0; q < static_cast<uint32_t>(count); ++q) {
    const uint32_t b = q * 4, at = q * 6;
    indices[at] = b;
    indices[at + 1] = b + 1;
    indices[at + 2] = b + 2;
    indices[at + 3] = b;
    indices[at + 4] = b + 2;
    indices[at + 5] = b + 3;
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1.0f);

  // The scene of the sorted order: a quarter of the quads per texture, in texture order.
  Random random;
  std::vector<Sprite> sprites(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    Sprite& s = sprites[static_cast<size_t>(n)];
    s.texture = n * 4 / count;
    s.x = static_cast<float>(random.Next() * kWidth);
    s.y = static_cast<float>(random.Next() * kHeight);
    s.scale = static_cast<float>(0.5 + random.Next());
    s.angle = static_cast<float>(random.Next() * 2 * M_PI);
    s.alpha = static_cast<uint8_t>(std::lround((0.3 + random.Next() * 0.7) * 255));
    s.turn = static_cast<float>((1 + random.Next() * 2) * M_PI / 180);
  }
  std::vector<Vertex> vertices(static_cast<size_t>(count) * 4);
  int first[5] = {};
  for (int n = count - 1; n >= 0; --n)
    first[sprites[static_cast<size_t>(n)].texture] = n;
  first[4] = count;

  int frames = 0;
  uint64_t t0 = 0;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    for (int n = 0; n < count; ++n) {
      Sprite& s = sprites[static_cast<size_t>(n)];
      s.angle += s.turn;
      const float c = std::cos(s.angle) * 16 * s.scale, d = std::sin(s.angle) * 16 * s.scale;
      const uint32_t color = 0x00FFFFFFu | (static_cast<uint32_t>(s.alpha) << 24);
      const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vertex& v = vertices[static_cast<size_t>(n) * 4 + static_cast<size_t>(k)];
        v.x = s.x + cx[k] * c - cy[k] * d;
        v.y = s.y + cx[k] * d + cy[k] * c;
        v.u = cx[k] < 0 ? 0.0f : 1.0f;
        v.v = cy[k] < 0 ? 0.0f : 1.0f;
        v.color = color;
      }
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (int t = 0; t < 4; ++t) {
      if (first[t + 1] <= first[t]) continue;
      glBindTexture(GL_TEXTURE_2D, textures[t]);
      glDrawElements(GL_TRIANGLES, (first[t + 1] - first[t]) * 6, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(first[t]) * 6 * 4));
    }
    // A frame counts once its pixels are there, as the runner's do when it presents them (its
    // copy to the window reads the finished frame). Swapping the offscreen driver's surface
    // waits for nothing, so without this the frames would pile up unfinished.
    glFinish();
    SDL_GL_SwapWindow(window);
    ++frames;
    if (frames == kWarmup) t0 = SDL_GetPerformanceCounter();
    if (frames > kWarmup) {
      const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - t0) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
      if (elapsed >= seconds) {
        std::printf("fps %.2f\n", (frames - kWarmup) / elapsed);
        break;
      }
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
