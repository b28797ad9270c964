/*
 * Keeps a model as a list of commands (begin, end, eight vertex forms and the six shapes), saves
 * it as text, loads it back, and replays it through Play into a sink. Build plays the commands
 * into CBuildSink to gather vertices and ranges for a GPU buffer the model keeps. If the model
 * passes its vertex budget it is marked as streamed instead, and every Draw replays it into
 * CStreamSink, which fills the chunk buffer shared by all models and draws it in pieces. Every
 * buffer is tagged with the renderer generation it was created in. A buffer from an earlier
 * generation is forgotten without being freed. C3DModels owns the models in slots that are reused
 * after Destroy.
 */
#include "d3d/D3D_Model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Main.h"

namespace zorvex {

namespace {

// Load accepts only files whose first number is 100.
constexpr int kFileVersion = 100;

// Stored colours and kinds are whole numbers, but a file may hold anything.
int32_t RoundedInt(double v) {
  // NaN gives 0, and values at or below -2^31, including -inf, give INT32_MIN. Values at or above
  // 2147483647 give INT32_MAX. Anything else goes through nearbyint, which rounds half to even
  // under the default rounding mode, so 2.5 gives 2.
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(std::nearbyint(v));
}

// Which of normal, texture coordinates and colour each vertex command (kinds 2..9) stores after
// x, y, z, in that order.
struct CVertexForm {
  bool normal, texture, color;
};
// Indexed by kind - kCmdVertex, with normal, texture and colour read as bits. Index 5 stores x y z
// nx ny nz and then the colour.
constexpr CVertexForm kVertexForms[8] = {
    {false, false, false}, {false, false, true}, {false, true, false}, {false, true, true},
    {true, false, false},  {true, false, true},  {true, true, false},  {true, true, true},
};

E3DShape ShapeOf(int32_t kind) {
  switch (kind) {
    case kCmdBlock:
      return E3DShape::kBlock;
    case kCmdCylinder:
      return E3DShape::kCylinder;
    case kCmdCone:
      return E3DShape::kCone;
    case kCmdEllipsoid:
      return E3DShape::kEllipsoid;
    case kCmdWall:
      return E3DShape::kWall;
    default:
      // Any kind that is not one of the other five shapes is treated as a floor. Play calls this
      // only for shape kinds.
      return E3DShape::kFloor;
  }
}

C3DShape ShapeOfCommand(const C3DCommand& c) {
  // The first eight values are the two corners and the two repeats. The closed flag and steps come
  // from later values, and only for the shapes that use them.
  C3DShape s{c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7]};
  if (c.kind == kCmdCylinder || c.kind == kCmdCone) {
    s.closed = c.v[8] >= 0.5;
    s.steps = RoundedInt(c.v[9]);
  } else if (c.kind == kCmdEllipsoid) {
    s.steps = RoundedInt(c.v[8]);
  }
  return s;
}

// Numbers separated by blanks (line ends included), as the file reader takes them.
class CModelReader {
 public:
  explicit CModelReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // Fails at the end of the text. A leading '+' is skipped because from_chars rejects it. The
  // whole token must parse, so "12x" fails.
  bool Int(int64_t& out) {
    const char* start = Token();
    if (start == p_) return false;
    if (*start == '+') ++start;
    auto [ptr, ec] = std::from_chars(start, p_, out);
    return ec == std::errc() && ptr == p_;
  }
  // from_chars in its general format also accepts exponents and the words inf and nan that
  // FormatModelValue writes.
  bool Real(double& out) {
    const char* start = Token();
    if (start == p_) return false;
    if (*start == '+') ++start;
    auto [ptr, ec] = std::from_chars(start, p_, out);
    return ec == std::errc() && ptr == p_;
  }
  // Token treats line ends as blanks, so the numbers of a command may spill onto the next line.
  // SkipLine then drops whatever is left on the line where the last number ended.
  void SkipLine() {
    while (p_ < end_ && *p_ != '\n')
      ++p_;
    if (p_ < end_) ++p_;
  }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  // Moves past the next token and returns where it starts.
  const char* Token() {
    while (p_ < end_ && Blank(*p_))
      ++p_;
    // start equals p_ only when no token is left.
    const char* start = p_;
    while (p_ < end_ && !Blank(*p_))
      ++p_;
    return start;
  }

  const char* p_;
  const char* end_;
};

}  // namespace

// Turns ended primitives and shape faces into buffer ranges, until they pass the model's budget:
// then it lets all go and says so in `over`.
class C3DModel::CBuildSink final : public I3DSink {
 public:
  CBuildSink(C3DModel& m, size_t budget) : m_(m), budget_(budget) {}
  void End(const C3DPrimitive& p, bool shape) override {
    // Once over is set, every later primitive is ignored. Build also passes &over to Play as the
    // stop flag, so playback halts.
    if (over || PrimitiveCount(p.kind, p.count) < 1) return;
    const size_t first = m_.vertices_.size();
    // first never exceeds budget_, because every accepted primitive keeps the total within it, so
    // the subtraction cannot wrap. With a budget of 1000 and 990 stored, a 20-vertex primitive
    // sets over.
    if (static_cast<size_t>(p.count) > budget_ - first) {
      over = true;
      // Swapping with empty vectors releases the memory, which clear would keep.
      std::vector<CRenderVertex>().swap(m_.vertices_);
      std::vector<C3DRange>().swap(m_.ranges_);
      return;
    }
    // first + count is within the budget, which fits an int.
    m_.ranges_.push_back({p.kind, static_cast<int>(first), p.count, shape});
    m_.vertices_.insert(m_.vertices_.end(), p.vertices, p.vertices + p.count);
  }
  bool over = false;

 private:
  C3DModel& m_;
  const size_t budget_;
};

// Gathers primitives into the shared chunk and draws the chunk whenever the next one would not
// fit, and at the end; the draws are those of a kept buffer, in the same order.
class C3DModel::CStreamSink final : public I3DSink {
 public:
  CStreamSink(CGraphics& g, C3DModelStream& s, TextureHandle texture, bool repeat)
      : g_(g), s_(s), texture_(texture), repeat_(repeat) {}
  void End(const C3DPrimitive& p, bool shape) override {
    if (PrimitiveCount(p.kind, p.count) < 1) return;
    // Flushes first when the chunk has no room left for this primitive, so the chunk is drawn in
    // the order it was filled.
    if (static_cast<size_t>(p.count) > kModelStreamVertices - s_.vertices_.size()) Send();
    s_.ranges_.push_back({p.kind, static_cast<int>(s_.vertices_.size()), p.count, shape});
    s_.vertices_.insert(s_.vertices_.end(), p.vertices, p.vertices + p.count);
  }
  void Send() {
    if (s_.ranges_.empty()) return;
    CRenderQueue& render = g_.device.render();
    const int n = static_cast<int>(s_.vertices_.size());
    // If the buffer cannot be created or updated, the gathered chunk is dropped without being
    // drawn but is still cleared.
    if (s_.Ready(render) && render.UpdateBuffer(s_.buffer_, 0, s_.vertices_.data(), n)) {
      for (const C3DRange& r : s_.ranges_) {
        // With a texture, shape ranges force repeat on, and the other ranges use the caller's
        // setting.
        if (texture_ != 0) g_.device.SetTextureRepeat(r.shape || repeat_);
        render.DrawBuffer(s_.buffer_, r.kind, r.first, r.count, texture_);
      }
    }
    s_.vertices_.clear();
    s_.ranges_.clear();
  }

 private:
  CGraphics& g_;
  C3DModelStream& s_;
  const TextureHandle texture_;
  const bool repeat_;
};

size_t ModelKeptVertexBudget(size_t commands) {
  // Comparing against the quotient avoids overflow in the multiplication. The result is clamped
  // between the least and most budgets.
  if (commands >= kModelKeptVerticesMost / kModelKeptVerticesPerCommand) {
    return kModelKeptVerticesMost;
  }
  return std::max(kModelKeptVerticesLeast, commands * kModelKeptVerticesPerCommand);
}

bool C3DModelStream::Ready(CRenderQueue& render) {
  const uint32_t generation = render.generation();
  // A buffer of an earlier renderer went with it.
  if (buffer_ != 0 && buffer_generation_ != generation) buffer_ = 0;
  if (buffer_ == 0) {
    // The shared buffer is created once per renderer generation, at the full chunk size.
    buffer_ = render.CreateBuffer(kModelStreamVertices);
    buffer_generation_ = generation;
  }
  return buffer_ != 0;
}

void C3DModelStream::FreeBuffer(CRenderQueue& render) {
  // A buffer from an earlier generation has already gone with its renderer, so only a current one
  // is freed.
  if (buffer_ != 0 && buffer_generation_ == render.generation()) render.FreeBuffer(buffer_);
  buffer_ = 0;
  std::vector<CRenderVertex>().swap(vertices_);
  std::vector<C3DRange>().swap(ranges_);
}

std::string FormatModelValue(double value) {
  char buf[64];
  if (!std::isfinite(value)) {
    // Non-finite values are written as inf, -inf or nan, which Real reads back.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
  }
  // Ten significant digits first; a value whose whole part needs more keeps the exponent form.
  auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 9);
  const char* e =
      static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(sci.ptr - buf)));
  int exponent = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, sci.ptr, exponent);
  if (exponent >= 10) return std::string(buf, sci.ptr);
  double rounded = 0;
  std::from_chars(buf, sci.ptr, rounded);
  auto fixed = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 4);
  return std::string(buf, fixed.ptr);
}

C3DCommand MakeCommand(int32_t kind, const double* values, int count) {
  C3DCommand c;
  c.kind = kind;
  for (int i = 0; i < count && i < 10; ++i)
    c.v[i] = values[i];
  // Fields that are whole numbers are rounded here, as they would be when the model is saved and
  // loaded again.
  auto round = [&c](int i) { c.v[i] = RoundedInt(c.v[i]); };
  if (kind == kCmdBegin) round(0);
  if (kind >= kCmdVertex && kind <= kCmdVertexNormalTextureColor) {
    const CVertexForm& f = kVertexForms[kind - kCmdVertex];
    // The colour sits after x, y, z and whatever normal and texture values come before it. The
    // full form puts it at 3 + 3 + 2 = 8.
    if (f.color) round(3 + (f.normal ? 3 : 0) + (f.texture ? 2 : 0));
  }
  if (kind == kCmdCylinder || kind == kCmdCone) {
    // The closed flag becomes exactly 0 or 1.
    c.v[8] = c.v[8] >= 0.5 ? 1 : 0;
    round(9);
  }
  if (kind == kCmdEllipsoid) round(8);
  return c;
}

void C3DModel::Add(const C3DCommand& command) {
  // Capacity grows 32 commands at a time.
  if (commands_.size() == commands_.capacity()) commands_.reserve(commands_.size() + 32);
  commands_.push_back(command);
  // Any change means the next Draw rebuilds.
  built_ = false;
}

void C3DModel::Clear() {
  commands_.clear();
  built_ = false;
}

std::string C3DModel::Save() const {
  // The version goes on the first line and the command count on the second. Each command then
  // takes one CRLF line: its kind followed by all ten values.
  std::string out =
      std::to_string(kFileVersion) + "\r\n" + std::to_string(commands_.size()) + "\r\n";
  for (const C3DCommand& c : commands_) {
    out += std::to_string(c.kind);
    for (double v : c.v) {
      out += ' ';
      out += FormatModelValue(v);
    }
    out += "\r\n";
  }
  return out;
}

void C3DModel::Load(std::string_view text) {
  // Any failure returns early with the model cleared, or holding the partly read list.
  Clear();
  CModelReader in(text);
  int64_t version = 0, count = 0;
  if (!in.Int(version) || version != kFileVersion) return;
  in.SkipLine();
  if (!in.Int(count) || count < 0 || count > kMaxModelFileCommands) return;
  in.SkipLine();
  // If reading stops partway, the commands not yet read stay default-constructed.
  commands_.assign(static_cast<size_t>(count), C3DCommand());
  for (C3DCommand& c : commands_) {
    int64_t kind = 0;
    if (!in.Int(kind) || kind < INT32_MIN || kind > INT32_MAX) return;
    c.kind = static_cast<int32_t>(kind);
    for (double& v : c.v)
      if (!in.Real(v)) return;
    in.SkipLine();
  }
}

bool C3DModel::Play(C3DPrimitive& work, uint32_t draw_color, I3DSink& sink,
                    const bool* stop) const {
  bool uses_draw_color = false;
  for (const C3DCommand& c : commands_) {
    // The stop flag is checked before each command.
    if (stop != nullptr && *stop) break;
    const double* v = c.v;
    if (c.kind == kCmdBegin) {
      // A primitive begun from a command is always untextured here; Draw supplies the texture.
      work.Begin(RoundedInt(v[0]), -1);
    } else if (c.kind == kCmdEnd) {
      // work is not reset, so a second End without a Begin hands the same vertices over again.
      sink.End(work, false);
    } else if (c.kind >= kCmdVertex && c.kind <= kCmdVertexNormalTextureColor) {
      const CVertexForm& f = kVertexForms[c.kind - kCmdVertex];
      int i = 3;
      CRenderVertex out{static_cast<float>(v[0]),
                        static_cast<float>(v[1]),
                        static_cast<float>(v[2]),
                        0,
                        0,
                        0,
                        draw_color,
                        0,
                        0};
      if (f.normal) {
        out.nx = static_cast<float>(v[i++]);
        out.ny = static_cast<float>(v[i++]);
        out.nz = static_cast<float>(v[i++]);
      }
      if (f.texture) {
        out.u = static_cast<float>(v[i++]);
        out.v = static_cast<float>(v[i++]);
      }
      if (f.color) {
        // The colour value and the one after it are combined into the device colour. In the full
        // form these are v[8] and v[9].
        out.color = ColorToDevice(RoundedInt(v[i]), v[i + 1]);
      } else {
        uses_draw_color = true;
      }
      work.Add(out);
    } else if (c.kind >= kCmdBlock && c.kind <= kCmdFloor) {
      // A shape overwrites work, so vertices added since the last Begin are lost.
      BuildShape(ShapeOf(c.kind), ShapeOfCommand(c), -1, draw_color, work, sink);
      uses_draw_color = true;
    }
  }
  // Tells Draw whether a change of draw colour changes the baked vertices.
  return uses_draw_color;
}

void C3DModel::Build(C3DPrimitive& work, uint32_t draw_color) {
  vertices_.clear();
  ranges_.clear();
  built_color_ = draw_color;
  CBuildSink sink(*this, ModelKeptVertexBudget(commands_.size()));
  uses_draw_color_ = Play(work, draw_color, sink, &sink.over);
  // A model over budget is streamed, with no kept vertices or ranges.
  streamed_ = sink.over;
  built_ = true;
  uploaded_ = false;
}

bool C3DModel::Upload(CRenderQueue& render) {
  const uint32_t generation = render.generation();
  // A buffer of an earlier renderer went with it.
  if (buffer_ != 0 && buffer_generation_ != generation) buffer_ = 0;
  // Within the budget, which fits an int.
  const int n = static_cast<int>(vertices_.size());
  // The existing buffer is reused when it is from this generation and large enough.
  if (buffer_ == 0 || buffer_size_ < n) {
    if (buffer_ != 0) render.FreeBuffer(buffer_);
    buffer_ = render.CreateBuffer(n);
    // buffer_size_ is 0 when creation fails, so the next Upload tries again.
    buffer_size_ = buffer_ != 0 ? n : 0;
    buffer_generation_ = generation;
  }
  uploaded_ = buffer_ != 0 && render.UpdateBuffer(buffer_, 0, vertices_.data(), n);
  // The GPU keeps them now; a later renderer gets them made again.
  if (uploaded_) std::vector<CRenderVertex>().swap(vertices_);
  return uploaded_;
}

void C3DModel::Draw(CGraphics& g, C3DPrimitive& work, C3DModelStream& stream, double x, double y,
                    double z, int texture) {
  // A model beyond its budget stays so until it changes, whatever the draw colour.
  if (!built_ || (!streamed_ && uses_draw_color_ && built_color_ != g.draw.color)) {
    Build(work, g.draw.color);
  }
  CRenderQueue& render = g.device.render();
  // A model grown past its budget gives back the buffer it kept before.
  if (streamed_ && buffer_ != 0) FreeBuffer(render);
  if (!streamed_) {
    if (ranges_.empty()) return;
    // A model that was never uploaded, or whose buffer belongs to an earlier renderer, must be
    // uploaded again.
    if (!uploaded_ || buffer_generation_ != render.generation()) {
      // The vertices went once uploaded: a new renderer needs them made again.
      if (vertices_.empty()) Build(work, g.draw.color);
      if (!Upload(render)) return;
    }
  }
  const RTexture* t = g.textures.Get(texture);
  const TextureHandle handle = t ? t->handle : 0;
  // The offset comes before the world transform: world' = translation x world.
  const CMatrix world = WorldTransform(g);
  // The world is replaced only when there is an offset, and it is restored at the end.
  const bool moved = x != 0 || y != 0 || z != 0;
  if (moved) {
    SetWorldTransform(g,
                      MatrixMultiply(MatrixTranslation(static_cast<float>(x), static_cast<float>(y),
                                                       static_cast<float>(z)),
                                     world));
  }
  // Shapes draw with texture repeat on; repeat only matters with a texture.
  const bool repeat = g.device.settings().texture_repeat;
  if (streamed_) {
    // The shared chunk's storage is reserved once, with room for as many ranges as vertices.
    if (stream.vertices_.capacity() < static_cast<size_t>(kModelStreamVertices)) {
      stream.vertices_.reserve(kModelStreamVertices);
      stream.ranges_.reserve(kModelStreamVertices);
    }
    CStreamSink sink(g, stream, handle, repeat);
    // The stream uses its own work primitive, so the caller's work is not disturbed.
    stream.work_.Begin(0, -1);
    Play(stream.work_, g.draw.color, sink, nullptr);
    sink.Send();
  } else {
    for (const C3DRange& r : ranges_) {
      if (handle != 0) g.device.SetTextureRepeat(r.shape || repeat);
      render.DrawBuffer(buffer_, r.kind, r.first, r.count, handle);
    }
  }
  // The repeat setting is changed per range only with a texture, so it is restored only then.
  if (handle != 0) g.device.SetTextureRepeat(repeat);
  if (moved) SetWorldTransform(g, world);
}

void C3DModel::FreeBuffer(CRenderQueue& render) {
  // The CPU vertices are kept. Clearing uploaded_ makes the next Draw upload again, or rebuild
  // first if the vertices were already released.
  if (buffer_ != 0 && buffer_generation_ == render.generation()) render.FreeBuffer(buffer_);
  buffer_ = 0;
  buffer_size_ = 0;
  uploaded_ = false;
}

int32_t C3DModels::Create() {
  // The first empty slot is reused, so a destroyed model's id can come back.
  for (size_t i = 0; i < models_.size(); ++i) {
    if (!models_[i]) {
      models_[i] = std::make_unique<C3DModel>();
      return static_cast<int32_t>(i);
    }
  }
  // Capacity grows 16 slots at a time.
  if (models_.size() == models_.capacity()) models_.reserve(models_.size() + 16);
  models_.push_back(std::make_unique<C3DModel>());
  return static_cast<int32_t>(models_.size() - 1);
}

C3DModel* C3DModels::Get(int64_t index) {
  // Negative and out-of-range indices give null, and so do destroyed slots.
  return index >= 0 && static_cast<uint64_t>(index) < models_.size()
             ? models_[static_cast<size_t>(index)].get()
             : nullptr;
}

void C3DModels::Destroy(int64_t index, CRenderQueue& render) {
  if (C3DModel* m = Get(index)) {
    m->FreeBuffer(render);
    // The slot stays in place, empty, so later indices keep their meaning.
    models_[static_cast<size_t>(index)].reset();
  }
}

void C3DModels::Clear(CRenderQueue& render) {
  for (auto& m : models_)
    if (m) m->FreeBuffer(render);
  models_.clear();
  // The shared stream buffer goes as well, and the models' list is emptied.
  stream_.FreeBuffer(render);
}

}  // namespace zorvex
