// The fill limit of this machine for the scenes of bench/vs-love: the same quads drawn straight
// with SDL2 and OpenGL, the plainest way there is: one program that multiplies the texel by the
// vertex colour, alpha blending, no depth, 20-byte vertices, one draw call per texture, each
// frame finished before the next. Nothing of the runner is in the way, so its frame rate is what
// the renderer can give; the runner's frame rate is measured against it.
//
//   bench_fill_limit SPRITES SECONDS PICTURE0 PICTURE1 PICTURE2 PICTURE3
//   bench_fill_limit --particles PARTICLES SECONDS
//
// Sprites (bench/vs-love/run): 32 x 32 pictures from four textures, rotation, scale 0.5-1.5,
// alpha, turning every frame, sorted by texture. Particles (bench/vs-love/particles/run): 16 x 16
// axis-aligned quads of the sphere shape's cell of the particle shape atlas, born over a
// 400 x 300 rectangle moving 0-2 pixels a frame in any direction, living 100 frames and fading
// from opaque to clear; a hundredth of them is born again every frame.
//
// Prints "fps N" after SECONDS of frames (following 20 warm-up frames).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "particles/Particle_Shape.h"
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

// A texture of the scene: 0xAARRGGBB pixels, top row first.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// What one scene gives the frame loop: its textures, its clear colour, and every frame the
// vertices of its quads with the first quad of each texture (first[textures] = count).
class Scene {
 public:
  virtual ~Scene() = default;
  std::vector<Image> images;
  float clear = 0;  // grey level
  std::vector<Vertex> vertices;
  std::vector<int> first;
  virtual void Frame() = 0;
};

// Four corners of a quad, top-left first, clockwise.
void Quad(Vertex* v, const float x[4], const float y[4], float u0, float v0, float u1, float v1,
          uint32_t color) {
  const float u[4] = {u0, u1, u1, u0}, w[4] = {v0, v0, v1, v1};
  for (int k = 0; k < 4; ++k)
    v[k] = {x[k], y[k], u[k], w[k], color};
}

class SpriteScene : public Scene {
 public:
  struct Sprite {
    float x, y, angle, scale, turn;
    uint8_t alpha;
    int texture;
  };

  SpriteScene(int count, std::vector<Image> pictures) {
    images = std::move(pictures);
    clear = 0x20 / 255.0f;
    // The scene of the sorted order: a quarter of the quads per texture, in texture order.
    sprites_.resize(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
      Sprite& s = sprites_[static_cast<size_t>(n)];
      s.texture = n * 4 / count;
      s.x = static_cast<float>(random_.Next() * kWidth);
      s.y = static_cast<float>(random_.Next() * kHeight);
      s.scale = static_cast<float>(0.5 + random_.Next());
      s.angle = static_cast<float>(random_.Next() * 2 * M_PI);
      s.alpha = static_cast<uint8_t>(std::lround((0.3 + random_.Next() * 0.7) * 255));
      s.turn = static_cast<float>((1 + random_.Next() * 2) * M_PI / 180);
    }
    vertices.resize(static_cast<size_t>(count) * 4);
    first.assign(5, 0);
    for (int n = count - 1; n >= 0; --n)
      first[static_cast<size_t>(sprites_[static_cast<size_t>(n)].texture)] = n;
    first[4] = count;
  }

  void Frame() override {
    for (size_t n = 0; n < sprites_.size(); ++n) {
      Sprite& s = sprites_[n];
      s.angle += s.turn;
      const float c = std::cos(s.angle) * 16 * s.scale, d = std::sin(s.angle) * 16 * s.scale;
      const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
      float x[4], y[4];
      for (int k = 0; k < 4; ++k) {
        x[k] = s.x + cx[k] * c - cy[k] * d;
        y[k] = s.y + cx[k] * d + cy[k] * c;
      }
      Quad(&vertices[n * 4], x, y, 0, 0, 1, 1,
           0x00FFFFFFu | (static_cast<uint32_t>(s.alpha) << 24));
    }
  }

 private:
  Random random_;
  std::vector<Sprite> sprites_;
};

class ParticleScene : public Scene {
 public:
  static constexpr int kLife = 100;
  static constexpr float kSize = 16;
  static constexpr int kShape = 7;  // the sphere

  explicit ParticleScene(int count) {
    images.push_back({zorvex::kAtlasSize, zorvex::kAtlasSize, zorvex::ShapeAtlasImage()});
    particles_.resize(static_cast<size_t>(count));
    // As after the first life: the ages spread evenly.
    for (int n = 0; n < count; ++n)
      Birth(particles_[static_cast<size_t>(n)], n * kLife / count);
    vertices.resize(static_cast<size_t>(count) * 4);
    first = {0, count};
  }

  void Frame() override {
    const float cell = static_cast<float>(zorvex::kShapeSize) / zorvex::kAtlasSize;
    const float u0 = static_cast<float>(kShape % zorvex::kAtlasColumns) * cell;
    const float v0 = static_cast<float>(kShape / zorvex::kAtlasColumns) * cell;
    for (size_t n = 0; n < particles_.size(); ++n) {
      Particle& p = particles_[n];
      if (++p.age >= kLife) Birth(p, 0);
      const float px = p.x + p.vx * static_cast<float>(p.age) - kSize / 2 - 0.5f;
      const float py = p.y + p.vy * static_cast<float>(p.age) - kSize / 2 - 0.5f;
      const float x[4] = {px, px + kSize, px + kSize, px}, y[4] = {py, py, py + kSize, py + kSize};
      const double alpha = 1 - static_cast<double>(p.age) / kLife;
      Quad(&vertices[n * 4], x, y, u0, v0, u0 + cell, v0 + cell,
           0x00FFFFFFu | (static_cast<uint32_t>(std::lround(alpha * 255)) << 24));
    }
  }

 private:
  struct Particle {
    float x, y, vx, vy;
    int age;
  };

  void Birth(Particle& p, int age) {
    p.x = static_cast<float>(120 + random_.Next() * 400);
    p.y = static_cast<float>(90 + random_.Next() * 300);
    const double speed = random_.Next() * 2, direction = random_.Next() * 2 * M_PI;
    p.vx = static_cast<float>(speed * std::cos(direction));
    p.vy = static_cast<float>(-speed * std::sin(direction));
    p.age = age;
  }

  Random random_;
  std::vector<Particle> particles_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool particles = argc == 4 && std::string(argv[1]) == "--particles";
  if (argc != 7 && !particles) {
    std::fprintf(stderr,
                 "usage: %s SPRITES SECONDS PICTURE0 PICTURE1 PICTURE2 PICTURE3\n"
                 "       %s --particles PARTICLES SECONDS\n",
                 argv[0], argv[0]);
    return 2;
  }
  const int count = std::atoi(argv[particles ? 2 : 1]);
  const double seconds = std::atof(argv[particles ? 3 : 2]);
  if (count < 1 || seconds <= 0) return 2;

  std::unique_ptr<Scene> scene;
  if (particles) {
    scene = std::make_unique<ParticleScene>(count);
  } else {
    std::vector<Image> pictures(4);
    for (int t = 0; t < 4; ++t) {
      zorvex::CPicture picture;
      if (!zorvex::LoadPictureFile(argv[3 + t], picture)) {
        std::fprintf(stderr, "fill limit: cannot read %s\n", argv[3 + t]);
        return 1;
      }
      pictures[static_cast<size_t>(t)] = {picture.width, picture.height, std::move(picture.pixels)};
    }
    scene = std::make_unique<SpriteScene>(count, std::move(pictures));
  }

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

  const size_t texture_count = scene->images.size();
  std::vector<GLuint> textures(texture_count);
  glGenTextures(static_cast<GLsizei>(texture_count), textures.data());
  for (size_t t = 0; t < texture_count; ++t) {
    const Image& image = scene->images[t];
    glBindTexture(GL_TEXTURE_2D, textures[t]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, image.pixels.data());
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
  glClearColor(scene->clear, scene->clear, scene->clear, 1.0f);

  const std::vector<Vertex>& vertices = scene->vertices;
  const std::vector<int>& first = scene->first;
  int frames = 0;
  uint64_t t0 = 0;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    scene->Frame();
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (size_t t = 0; t < texture_count; ++t) {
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
