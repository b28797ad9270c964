// Models: recorded lists of primitive and shape commands, their text file, and drawing them.
// A model whose vertices stay within a budget proportional to its commands draws from a vertex
// buffer that stays on the GPU and is made again only when the model (or the draw colour its
// colourless vertices take) changes; a larger one is made afresh at every draw, a chunk at a
// time, through one buffer all models share.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "d3d/D3D_Main.h"

namespace zorvex {

class CGraphics;
class CRenderQueue;

// Command kinds, as stored and as written to files.
enum E3DCommand : int32_t {
  kCmdBegin = 0,
  kCmdEnd = 1,
  kCmdVertex = 2,
  kCmdVertexColor = 3,
  kCmdVertexTexture = 4,
  kCmdVertexTextureColor = 5,
  kCmdVertexNormal = 6,
  kCmdVertexNormalColor = 7,
  kCmdVertexNormalTexture = 8,
  kCmdVertexNormalTextureColor = 9,
  kCmdBlock = 10,
  kCmdCylinder = 11,
  kCmdCone = 12,
  kCmdEllipsoid = 13,
  kCmdWall = 14,
  kCmdFloor = 15,
};

struct C3DCommand {
  int32_t kind = 0;
  double v[10] = {};

  bool operator==(const C3DCommand&) const = default;
};

// A command of `kind` from the model function's arguments after the index (`count` of them),
// with the primitive kind, colours and steps rounded and closed stored as 0 or 1.
C3DCommand MakeCommand(int32_t kind, const double* values, int count);

// The most commands a model file may announce; a larger count is a bad file.
constexpr int64_t kMaxModelFileCommands = 1 << 20;

// The vertices a model may keep built: 256 a command, at least 65,536 (a few fine shapes), at
// most 4,194,304 (151 MB). Shapes of many steps can make thousands of vertices a command, so
// this, not the count of commands, bounds what a model holds.
constexpr size_t kModelKeptVerticesPerCommand = 256;
constexpr size_t kModelKeptVerticesLeast = 1 << 16;
constexpr size_t kModelKeptVerticesMost = 1 << 22;
static_assert(kModelKeptVerticesMost <= INT_MAX, "buffer ranges are ints");
size_t ModelKeptVertexBudget(size_t commands);

// The vertices of one chunk of a model drawn afresh; a primitive (at most 1,001) always fits.
constexpr int kModelStreamVertices = 1 << 16;
static_assert(kModelStreamVertices >= kMaxPrimitiveVertices);

class C3DModel;

// A primitive of a model, as a range of a vertex buffer; `shape` says it belongs to a shape
// (drawn with texture repeat on).
struct C3DRange {
  int32_t kind;
  int first, count;
  bool shape;
};

// What models made afresh at each draw share: one chunk of vertices, its ranges, its GPU buffer
// (made at the first such draw and reused) and a primitive to build in.
class C3DModelStream {
 public:
  C3DModelStream() = default;
  C3DModelStream(const C3DModelStream&) = delete;
  C3DModelStream& operator=(const C3DModelStream&) = delete;
  void FreeBuffer(CRenderQueue& render);

 private:
  friend class C3DModel;
  // The buffer, made when missing or left on an earlier renderer; false when it cannot be.
  bool Ready(CRenderQueue& render);

  std::vector<CRenderVertex> vertices_;
  std::vector<C3DRange> ranges_;
  // The primitive the commands build in: the script's own one may be half built.
  C3DPrimitive work_;
  BufferHandle buffer_ = 0;
  uint32_t buffer_generation_ = 0;
};

class C3DModel {
 public:
  C3DModel() = default;
  C3DModel(const C3DModel&) = delete;
  C3DModel& operator=(const C3DModel&) = delete;

  const std::vector<C3DCommand>& commands() const { return commands_; }
  void Add(const C3DCommand& command);
  void Clear();

  // The file's text: version 100, the count, then a line per command (CR LF line ends; fixed
  // point with 4 decimals, 10 significant digits, exponent form beyond; '.' whatever the locale).
  std::string Save() const;
  // Empties the model and reads the text; what a bad or short text leaves unread stays zero
  // (a wrong version or a bad count leaves the model empty).
  void Load(std::string_view text);

  // Plays the commands at offset (x, y, z) with the texture id (-1 none), building primitives
  // in `work` (the 3D primitive, as drawing the commands one by one would); a model beyond its
  // budget is made afresh through `stream`, in its primitive, with none begun.
  void Draw(CGraphics& g, C3DPrimitive& work, C3DModelStream& stream, double x, double y, double z,
            int texture);
  // Gives the GPU buffer back (the model keeps its commands).
  void FreeBuffer(CRenderQueue& render);
  // Whether the last draw found the model beyond its budget (made afresh at each draw).
  bool streamed() const { return built_ && streamed_; }

 private:
  class CBuildSink;
  class CStreamSink;
  // Plays the commands into `sink` with colourless vertices in `draw_color`, until `*stop` (when
  // given) turns true; whether a vertex took the draw colour.
  bool Play(C3DPrimitive& work, uint32_t draw_color, I3DSink& sink, const bool* stop) const;
  void Build(C3DPrimitive& work, uint32_t draw_color);
  bool Upload(CRenderQueue& render);

  std::vector<C3DCommand> commands_;
  // What the commands draw, as buffer ranges; valid while built_ and not streamed_. The vertices
  // are let go once on the GPU (made again should the renderer change).
  bool built_ = false;
  bool streamed_ = false;
  bool uses_draw_color_ = false;
  uint32_t built_color_ = 0;
  std::vector<CRenderVertex> vertices_;
  std::vector<C3DRange> ranges_;
  // The GPU copy: valid while uploaded_ and the renderer is the one it was made on.
  bool uploaded_ = false;
  BufferHandle buffer_ = 0;
  int buffer_size_ = 0;
  uint32_t buffer_generation_ = 0;
};

// One value of a model file, as written.
std::string FormatModelValue(double value);

// The model table: indices stay, a destroyed model leaves an empty slot that creation reuses
// first.
class C3DModels {
 public:
  int32_t Create();
  // Null for an index outside the table or of a destroyed model.
  C3DModel* Get(int64_t index);
  void Destroy(int64_t index, CRenderQueue& render);
  // Every model, with its buffer.
  void Clear(CRenderQueue& render);
  size_t Size() const { return models_.size(); }
  C3DModelStream& stream() { return stream_; }

 private:
  std::vector<std::unique_ptr<C3DModel>> models_;
  C3DModelStream stream_;
};

}  // namespace zorvex
