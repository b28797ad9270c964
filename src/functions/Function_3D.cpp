// The 3D family of built-in functions, registered in the family's fixed order: mode and render
// settings, primitives, shapes, cameras, the world transform and its stack, lights, models.
#include "functions/Function_3D.h"

#include "code/Code_Function.h"
#include "functions/Function_Action_Internal.h"
#include "functions/Function_Args.h"
#include "graphics/Graphics_Color.h"
#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"

namespace zorvex {

namespace {

// Shorthand for the game's graphics, which the device settings, drawing and transform helpers
// below all take.
inline CGraphics& G(CGameCore& game) {
  return game.graphics;
}
// The 3D state is fetched from the game by type; the module lists C3DState among its states, and
// here it holds the primitive being built and the transform stack's top index.
inline C3DState& S(CGameCore& game) {
  return game.Get<C3DState>();
}
// The model table, another state of the module, fetched the same way; handlers create, find,
// destroy and clear models through it by id.
inline C3DModels& Models(CGameCore& game) {
  return game.Get<C3DModels>();
}

// ---- mode and render settings ----

bool SwitchMode(CGameCore& game, bool on) {
  // Set3DMode is handed a callback that shows "Failed to use 3D mode." under the window caption;
  // Set3DMode decides when to call it, and its return becomes the truth value of d3d_start and
  // d3d_end.
  return Set3DMode(G(game), S(game), on, [&game] {
    game.dialogs->ShowMessage(ComposeWindowCaption(game), "Failed to use 3D mode.");
  });
}
// Both mode functions share SwitchMode and differ only in the flag.
ZV_HANDLER(F_d3d_start) {
  SetTruth(result, SwitchMode(game, true));
}
ZV_HANDLER(F_d3d_end) {
  SetTruth(result, SwitchMode(game, false));
}
ZV_HANDLER(F_d3d_set_perspective) {
  // Unlike the other settings, perspective also needs the 3D state, so it goes through
  // SetPerspective rather than straight to the device.
  SetPerspective(G(game), S(game), B(args, 0));
}
ZV_HANDLER(F_d3d_set_hidden) {
  G(game).device.SetHidden(B(args, 0));
}
ZV_HANDLER(F_d3d_set_depth) {
  SetDrawDepth(G(game), D(args, 0));
}
ZV_HANDLER(F_d3d_set_lighting) {
  G(game).device.SetLighting(B(args, 0));
}
ZV_HANDLER(F_d3d_set_shading) {
  G(game).device.SetShading(B(args, 0));
}
ZV_HANDLER(F_d3d_set_fog) {
  // Fog takes its four arguments in order, the on flag, an integer and two numbers, matching the
  // table's count of 4.
  G(game).device.SetFog(B(args, 0), I(args, 1), D(args, 2), D(args, 3));
}
ZV_HANDLER(F_d3d_set_culling) {
  G(game).device.SetCulling(B(args, 0));
}

// ---- primitives ----

ZV_HANDLER(F_d3d_primitive_begin) {
  // The untextured begin passes -1 where the textured form passes argument 1, so both reach the
  // same Begin.
  S(game).primitive.Begin(I(args, 0), -1);
}
ZV_HANDLER(F_d3d_primitive_begin_texture) {
  S(game).primitive.Begin(I(args, 0), I(args, 1));
}
ZV_HANDLER(F_d3d_primitive_end) {
  // Ending draws the vertices that Begin and the vertex functions collected in the 3D state's
  // primitive.
  DrawPrimitive3D(G(game), S(game).primitive);
}

// Which of normal, texture coordinates and colour a vertex function takes after x, y, z.
template <bool Normal, bool Texture, bool Color>
CRenderVertex VertexOf(CGameCore& game, const RValue* a) {
  // A vertex starts with a zero normal, zero texture coordinates and the current draw colour, so
  // the plain forms keep those defaults.
  CRenderVertex v{static_cast<float>(D(a, 0)),
                  static_cast<float>(D(a, 1)),
                  static_cast<float>(D(a, 2)),
                  0,
                  0,
                  0,
                  G(game).draw.color,
                  0,
                  0};
  // i is the next unread argument after x, y, z; the optional groups consume arguments in the
  // order normal, texture, colour. For d3d_vertex_normal_texture_color (10 arguments) the normal
  // is 3 to 5, u and v are 6 and 7, and the colour reads 8 and 9; for d3d_vertex_texture_color (7)
  // u and v are 3 and 4 and the colour reads 5 and 6.
  int i = 3;
  if constexpr (Normal) {
    v.nx = static_cast<float>(D(a, i++));
    v.ny = static_cast<float>(D(a, i++));
    v.nz = static_cast<float>(D(a, i++));
  }
  if constexpr (Texture) {
    v.u = static_cast<float>(D(a, i++));
    v.v = static_cast<float>(D(a, i++));
  }
  // The colour group is last, so it reads arguments i and i + 1 without advancing i.
  if constexpr (Color) v.color = ColorToDevice(I(a, i), D(a, i + 1));
  return v;
}
// The eight instantiations in the table cover every combination of the three flags, each with its
// own argument count.
ZV_TEMPLATE_HANDLER(F_d3d_vertex, (bool N, bool T, bool C), (N, T, C)) {
  S(game).primitive.Add(VertexOf<N, T, C>(game, args));
}

// ---- shapes ----

C3DShape ShapeArgs(const RValue* a, int closed_at, int steps_at) {
  // The eight values are arguments 0 to 5, then 7 and 8; argument 6 is skipped because the handler
  // passes it to DrawShape by itself.
  C3DShape s{D(a, 0), D(a, 1), D(a, 2), D(a, 3), D(a, 4), D(a, 5), D(a, 7), D(a, 8)};
  // A negative index means the shape has no such argument, and the field keeps what C3DShape's
  // initialiser gives it.
  if (closed_at >= 0) s.closed = B(a, closed_at);
  if (steps_at >= 0) s.steps = I(a, steps_at);
  return s;
}
ZV_TEMPLATE_HANDLER(F_d3d_draw_shape, (E3DShape K), (K)) {
  const bool round = K == E3DShape::kCylinder || K == E3DShape::kCone;
  // Cylinder and cone (11 arguments) read closed from 9 and steps from 10; ellipsoid (10) reads
  // steps from 9; block, wall and floor (9) read neither, matching the counts in the table.
  const int steps_at = round ? 10 : K == E3DShape::kEllipsoid ? 9 : -1;
  DrawShape(G(game), S(game), K, ShapeArgs(args, round ? 9 : -1, steps_at), I(args, 6));
}

// ---- cameras ----

ZV_HANDLER(F_d3d_set_projection) {
  const double from[3] = {D(args, 0), D(args, 1), D(args, 2)};
  const double to[3] = {D(args, 3), D(args, 4), D(args, 5)};
  const double up[3] = {D(args, 6), D(args, 7), D(args, 8)};
  // The nine arguments form three points in order: from, to and up.
  SetProjection(G(game), from, to, up);
}
ZV_HANDLER(F_d3d_set_projection_ext) {
  const double from[3] = {D(args, 0), D(args, 1), D(args, 2)};
  const double to[3] = {D(args, 3), D(args, 4), D(args, 5)};
  const double up[3] = {D(args, 6), D(args, 7), D(args, 8)};
  // The extended form adds four numbers, arguments 9 to 12, for 13 in all.
  SetProjectionExt(G(game), from, to, up, D(args, 9), D(args, 10), D(args, 11), D(args, 12));
}
ZV_TEMPLATE_HANDLER(F_d3d_set_projection_2d, (bool Perspective), (Perspective)) {
  // Orthographic and perspective share this handler; only the template flag passed to
  // SetProjection2D differs.
  SetProjection2D(G(game), D(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4), Perspective);
}

// ---- world transform ----

// The matrices of the transform functions, by their arguments.
enum class ETransform : uint8_t { kTranslation, kScaling, kRotX, kRotY, kRotZ, kAxis };
// Translation and scaling narrow their three arguments to float; the axis rotations pass argument
// 0 unchanged with axis index 0, 1 or 2, and kAxis passes four arguments.
template <ETransform K>
CMatrix TransformOf(const RValue* a) {
  auto f = [a](int i) { return static_cast<float>(D(a, i)); };
  if constexpr (K == ETransform::kTranslation) return MatrixTranslation(f(0), f(1), f(2));
  if constexpr (K == ETransform::kScaling) return MatrixScaling(f(0), f(1), f(2));
  if constexpr (K == ETransform::kRotX) return RotationMatrix(0, D(a, 0));
  if constexpr (K == ETransform::kRotY) return RotationMatrix(1, D(a, 0));
  if constexpr (K == ETransform::kRotZ) return RotationMatrix(2, D(a, 0));
  if constexpr (K == ETransform::kAxis)
    return AxisRotationMatrix(D(a, 0), D(a, 1), D(a, 2), D(a, 3));
}
ZV_HANDLER(F_d3d_transform_set_identity) {
  SetWorldTransform(G(game), MatrixIdentity());
}
// Set and add build the same matrix and differ only in whether it replaces the world transform or
// goes to AddWorldTransform.
ZV_TEMPLATE_HANDLER(F_d3d_transform_set, (ETransform K), (K)) {
  SetWorldTransform(G(game), TransformOf<K>(args));
}
ZV_TEMPLATE_HANDLER(F_d3d_transform_add, (ETransform K), (K)) {
  AddWorldTransform(G(game), TransformOf<K>(args));
}

ZV_HANDLER(F_d3d_transform_stack_clear) {
  // Clearing only resets the top index; -1 is the empty mark that stack_empty tests with top < 0,
  // and the entries are left as they are.
  S(game).top = -1;
}
ZV_HANDLER(F_d3d_transform_stack_empty) {
  SetTruth(result, S(game).top < 0);
}
ZV_HANDLER(F_d3d_transform_stack_push) {
  // Push, pop, top and discard report their success as truth values; discard works on the stack
  // alone, the others also take the graphics.
  SetTruth(result, TransformPush(G(game), S(game)));
}
ZV_HANDLER(F_d3d_transform_stack_pop) {
  SetTruth(result, TransformPop(G(game), S(game)));
}
ZV_HANDLER(F_d3d_transform_stack_top) {
  SetTruth(result, TransformTop(G(game), S(game)));
}
ZV_HANDLER(F_d3d_transform_stack_discard) {
  SetTruth(result, TransformDiscard(S(game)));
}

// ---- lights ----

ZV_HANDLER(F_d3d_light_define_direction) {
  DefineDirectionalLight(G(game), I(args, 0), D(args, 1), D(args, 2), D(args, 3), I(args, 4));
}
ZV_HANDLER(F_d3d_light_define_point) {
  DefinePointLight(G(game), I(args, 0), D(args, 1), D(args, 2), D(args, 3), D(args, 4), I(args, 5));
}
ZV_HANDLER(F_d3d_light_enable) {
  EnableLight(G(game), I(args, 0), B(args, 1));
}

// ---- models ----

C3DModel* ModelOf(CGameCore& game, const RValue* args) {
  // Get may return null for an unknown id; each handler that uses ModelOf checks it and then does
  // nothing.
  return Models(game).Get(L(args, 0));
}
ZV_HANDLER(F_d3d_model_create) {
  // The new model's id goes back to game code as a real.
  result.SetReal(Models(game).Create());
}
ZV_HANDLER(F_d3d_model_destroy) {
  // Destroying one model and clearing the table at game end both hand the render device to the
  // model table.
  Models(game).Destroy(L(args, 0), G(game).device.render());
}
ZV_HANDLER(F_d3d_model_clear) {
  if (C3DModel* m = ModelOf(game, args)) m->Clear();
}
ZV_HANDLER(F_d3d_model_load) {
  C3DModel* m = ModelOf(game, args);
  if (!m) return;
  std::string text;
  // A missing or unreadable file leaves the model empty, as a bad one does.
  if (ReadWholeFile(TranslatePath(args[1].str), text) != FileResult::kOk) text.clear();
  m->Load(text);
}
ZV_HANDLER(F_d3d_model_save) {
  C3DModel* m = ModelOf(game, args);
  if (!m) return;
  // When FileToWrite returns no target nothing is saved; otherwise Save's text is written
  // atomically within the target's scope.
  if (const std::optional<WriteTarget> target = game.FileToWrite(args[1].str))
    WriteFileAtomically(target->path, m->Save(), target->scope);
}
ZV_HANDLER(F_d3d_model_draw) {
  // Arguments 1 to 3 and 4 go to Draw together with the shared primitive and the table's stream.
  if (C3DModel* m = ModelOf(game, args))
    m->Draw(G(game), S(game).primitive, Models(game).stream(), D(args, 1), D(args, 2), D(args, 3),
            I(args, 4));
}
ZV_TEMPLATE_HANDLER(F_d3d_model_add, (int32_t K), (K)) {
  C3DModel* m = ModelOf(game, args);
  if (!m) return;
  // Up to ten values after the model id are copied, the rest stay zero, and MakeCommand is told
  // argc - 1. For d3d_model_vertex_color (6 arguments) values 0 to 4 hold arguments 1 to 5 and the
  // count is 5; the largest form, 11 arguments, fills all ten.
  double values[10] = {};
  for (int i = 1; i < argc && i <= 10; ++i)
    values[i - 1] = D(args, i);
  m->Add(MakeCommand(K, values, argc - 1));
}

// Registered in this order, the family's fixed order; each entry gives the name, the handler and
// the argument count.
constexpr BuiltinSpec k3DFunctions[] = {
    // mode and render settings
    {"d3d_start", F_d3d_start, 0},
    {"d3d_end", F_d3d_end, 0},
    {"d3d_set_perspective", F_d3d_set_perspective, 1},
    {"d3d_set_hidden", F_d3d_set_hidden, 1},
    {"d3d_set_depth", F_d3d_set_depth, 1},
    {"d3d_set_lighting", F_d3d_set_lighting, 1},
    {"d3d_set_shading", F_d3d_set_shading, 1},
    {"d3d_set_fog", F_d3d_set_fog, 4},
    {"d3d_set_culling", F_d3d_set_culling, 1},
    // primitives
    {"d3d_primitive_begin", F_d3d_primitive_begin, 1},
    {"d3d_primitive_begin_texture", F_d3d_primitive_begin_texture, 2},
    {"d3d_primitive_end", F_d3d_primitive_end, 0},
    {"d3d_vertex", F_d3d_vertex<false, false, false>, 3},
    {"d3d_vertex_color", F_d3d_vertex<false, false, true>, 5},
    {"d3d_vertex_texture", F_d3d_vertex<false, true, false>, 5},
    {"d3d_vertex_texture_color", F_d3d_vertex<false, true, true>, 7},
    {"d3d_vertex_normal", F_d3d_vertex<true, false, false>, 6},
    {"d3d_vertex_normal_color", F_d3d_vertex<true, false, true>, 8},
    {"d3d_vertex_normal_texture", F_d3d_vertex<true, true, false>, 8},
    {"d3d_vertex_normal_texture_color", F_d3d_vertex<true, true, true>, 10},
    // shapes
    {"d3d_draw_block", F_d3d_draw_shape<E3DShape::kBlock>, 9},
    {"d3d_draw_cylinder", F_d3d_draw_shape<E3DShape::kCylinder>, 11},
    {"d3d_draw_cone", F_d3d_draw_shape<E3DShape::kCone>, 11},
    {"d3d_draw_ellipsoid", F_d3d_draw_shape<E3DShape::kEllipsoid>, 10},
    {"d3d_draw_wall", F_d3d_draw_shape<E3DShape::kWall>, 9},
    {"d3d_draw_floor", F_d3d_draw_shape<E3DShape::kFloor>, 9},
    // cameras
    {"d3d_set_projection", F_d3d_set_projection, 9},
    {"d3d_set_projection_ext", F_d3d_set_projection_ext, 13},
    {"d3d_set_projection_ortho", F_d3d_set_projection_2d<false>, 5},
    {"d3d_set_projection_perspective", F_d3d_set_projection_2d<true>, 5},
    // world transform
    {"d3d_transform_set_identity", F_d3d_transform_set_identity, 0},
    {"d3d_transform_set_translation", F_d3d_transform_set<ETransform::kTranslation>, 3},
    {"d3d_transform_set_scaling", F_d3d_transform_set<ETransform::kScaling>, 3},
    {"d3d_transform_set_rotation_x", F_d3d_transform_set<ETransform::kRotX>, 1},
    {"d3d_transform_set_rotation_y", F_d3d_transform_set<ETransform::kRotY>, 1},
    {"d3d_transform_set_rotation_z", F_d3d_transform_set<ETransform::kRotZ>, 1},
    {"d3d_transform_set_rotation_axis", F_d3d_transform_set<ETransform::kAxis>, 4},
    {"d3d_transform_add_translation", F_d3d_transform_add<ETransform::kTranslation>, 3},
    {"d3d_transform_add_scaling", F_d3d_transform_add<ETransform::kScaling>, 3},
    {"d3d_transform_add_rotation_x", F_d3d_transform_add<ETransform::kRotX>, 1},
    {"d3d_transform_add_rotation_y", F_d3d_transform_add<ETransform::kRotY>, 1},
    {"d3d_transform_add_rotation_z", F_d3d_transform_add<ETransform::kRotZ>, 1},
    {"d3d_transform_add_rotation_axis", F_d3d_transform_add<ETransform::kAxis>, 4},
    // transform stack
    {"d3d_transform_stack_clear", F_d3d_transform_stack_clear, 0},
    {"d3d_transform_stack_empty", F_d3d_transform_stack_empty, 0},
    {"d3d_transform_stack_push", F_d3d_transform_stack_push, 0},
    {"d3d_transform_stack_pop", F_d3d_transform_stack_pop, 0},
    {"d3d_transform_stack_top", F_d3d_transform_stack_top, 0},
    {"d3d_transform_stack_discard", F_d3d_transform_stack_discard, 0},
    // lights
    {"d3d_light_define_direction", F_d3d_light_define_direction, 5},
    {"d3d_light_define_point", F_d3d_light_define_point, 6},
    {"d3d_light_enable", F_d3d_light_enable, 2},
    // models
    {"d3d_model_create", F_d3d_model_create, 0},
    {"d3d_model_destroy", F_d3d_model_destroy, 1},
    {"d3d_model_clear", F_d3d_model_clear, 1},
    {"d3d_model_load", F_d3d_model_load, 2},
    {"d3d_model_save", F_d3d_model_save, 2},
    {"d3d_model_draw", F_d3d_model_draw, 5},
    {"d3d_model_primitive_begin", F_d3d_model_add<kCmdBegin>, 2},
    {"d3d_model_primitive_end", F_d3d_model_add<kCmdEnd>, 1},
    {"d3d_model_vertex", F_d3d_model_add<kCmdVertex>, 4},
    {"d3d_model_vertex_color", F_d3d_model_add<kCmdVertexColor>, 6},
    {"d3d_model_vertex_texture", F_d3d_model_add<kCmdVertexTexture>, 6},
    {"d3d_model_vertex_texture_color", F_d3d_model_add<kCmdVertexTextureColor>, 8},
    {"d3d_model_vertex_normal", F_d3d_model_add<kCmdVertexNormal>, 7},
    {"d3d_model_vertex_normal_color", F_d3d_model_add<kCmdVertexNormalColor>, 9},
    {"d3d_model_vertex_normal_texture", F_d3d_model_add<kCmdVertexNormalTexture>, 9},
    {"d3d_model_vertex_normal_texture_color", F_d3d_model_add<kCmdVertexNormalTextureColor>, 11},
    {"d3d_model_block", F_d3d_model_add<kCmdBlock>, 9},
    {"d3d_model_cylinder", F_d3d_model_add<kCmdCylinder>, 11},
    {"d3d_model_cone", F_d3d_model_add<kCmdCone>, 11},
    {"d3d_model_ellipsoid", F_d3d_model_add<kCmdEllipsoid>, 10},
    {"d3d_model_wall", F_d3d_model_add<kCmdWall>, 9},
    {"d3d_model_floor", F_d3d_model_add<kCmdFloor>, 9},
};
// The count must match the 74 stated at Register3DFunctions' declaration, so adding or removing an
// entry means updating both.
static_assert(std::size(k3DFunctions) == 74);

}  // namespace

void Register3DFunctions(CFunctionTable& table) {
  table.Register(k3DFunctions);
}

// The module's game_end step: empties the model table, handing it the render device.
void Free3DModels(CGameCore& game) {
  Models(game).Clear(G(game).device.render());
}

}  // namespace zorvex
