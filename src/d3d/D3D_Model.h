// Models: recorded lists of primitive and shape commands, their text file, and drawing them from
// a vertex buffer that stays on the GPU and is made again only when the model (or the draw
// colour its colourless vertices take) changes.
#pragma once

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
  // in `work` (the 3D primitive, as drawing the commands one by one would).
  void Draw(CGraphics& g, C3DPrimitive& work, double x, double y, double z, int texture);
  // Gives the GPU buffer back (the model keeps its commands).
  void FreeBuffer(CRenderQueue& render);

 private:
  struct CRange {
    int32_t kind;
    int first, count;
    bool shape;
  };
  class CBuildSink;
  void Build(C3DPrimitive& work, uint32_t draw_color);
  bool Upload(CRenderQueue& render);

  std::vector<C3DCommand> commands_;
  // What the commands draw, as buffer ranges; valid while built_.
  bool built_ = false;
  bool uses_draw_color_ = false;
  uint32_t built_color_ = 0;
  std::vector<CRenderVertex> vertices_;
  std::vector<CRange> ranges_;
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

 private:
  std::vector<std::unique_ptr<C3DModel>> models_;
};

}  // namespace zorvex
