// The 3D functions through the function table, drawing into a recorder: switching the mode
// (with a reset that fails), the depth, primitives, shapes and texture repeat, lights, cameras
// and models drawn from their buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Function_Test_Call.h"
#include "functions/Function_3D.h"
#include "graphics/Graphics_Recording.h"

namespace zorvex::testing {
namespace {

class Function3D : public FunctionCaller, public ::testing::Test {
 protected:
  Function3D() {
    auto recorder = std::make_unique<CRecordingRenderer>(64, 64);
    // Raw pointers are taken before ownership moves into the device and the game. They stay valid
    // for as long as the game holds those objects, which is the fixture's lifetime.
    rec = recorder.get();
    game.graphics.device.Start(std::move(recorder), 64, 64);
    auto dialogs = std::make_unique<CScriptedDialogService>();
    boxes = dialogs.get();
    game.dialogs = std::move(dialogs);
  }
  // Flushes first because the renderer batches its work; without the flush the latest draws would
  // not be recorded yet. Returns only the records of the given call kind, in order. Records are
  // not cleared, so a later call sees the same ones again.
  std::vector<CRenderRecord> Calls(RenderCall call) {
    game.graphics.device.render().Flush();
    std::vector<CRenderRecord> out;
    for (const CRenderRecord& r : rec->records())
      if (r.call == call) out.push_back(r);
    return out;
  }
  // Flushes and then takes every record, so the next Calls sees only what follows. Flushing first
  // keeps batches pending from before the cut from showing up after it.
  void Forget() {
    game.graphics.device.render().Flush();
    rec->Take();
  }
  CRecordingRenderer* rec = nullptr;
  CScriptedDialogService* boxes = nullptr;
};

TEST_F(Function3D, StartAndEndResetOnlyWhenTheModeChanges) {
  Forget();
  EXPECT_EQ(Real("d3d_start", {}), 1);
  std::vector<CRenderRecord> resets = Calls(RenderCall::kResetBackBuffer);
  ASSERT_EQ(resets.size(), 1u);
  // d3d_start resets the back buffer only when switching on, with argument 2 of the reset set to 1
  // for a depth buffer.
  EXPECT_EQ(resets[0].arg[2], 1);  // with a depth buffer
  EXPECT_TRUE(game.graphics.device.render().state().depth_test);
  EXPECT_TRUE(game.graphics.device.perspective_views);
  Forget();
  EXPECT_EQ(Real("d3d_start", {}), 1);  // already on: no reset
  EXPECT_TRUE(Calls(RenderCall::kResetBackBuffer).empty());
  // The depth: clamped in 3D mode, 0 outside it.
  Call("d3d_set_depth", {20000.0});
  // 20000 is cut to 16000 while -123.5 passes unchanged, so only the upper side is shown clamped
  // here.
  EXPECT_EQ(game.graphics.draw.depth, 16000);
  Call("d3d_set_depth", {-123.5});
  EXPECT_EQ(game.graphics.draw.depth, -123.5);
  EXPECT_EQ(Real("d3d_end", {}), 1);
  // Leaving 3D mode puts the depth back to 0. Later d3d_set_depth calls are ignored until 3D mode
  // returns.
  EXPECT_EQ(game.graphics.draw.depth, 0);
  resets = Calls(RenderCall::kResetBackBuffer);
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_EQ(resets[0].arg[2], 0);
  EXPECT_FALSE(game.graphics.device.render().state().depth_test);
  Call("d3d_set_depth", {500.0});
  EXPECT_EQ(game.graphics.draw.depth, 0);
  // A second d3d_end, with the mode already off, still returns 1. No message box appears anywhere
  // in this test.
  EXPECT_EQ(Real("d3d_end", {}), 1);
  EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Function3D, AFailedResetFallsBackTo2DWithTheMessage) {
  Forget();
  // fail_reset makes the recorder refuse resets. d3d_start then asks again without depth, shows
  // the message and returns 0, leaving the depth buffer and perspective views off.
  rec->fail_reset = true;
  EXPECT_EQ(Real("d3d_start", {}), 0);
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].text, "Failed to use 3D mode.");
  EXPECT_FALSE(game.graphics.device.depth_buffer);
  EXPECT_FALSE(game.graphics.device.perspective_views);
  const std::vector<CRenderRecord> resets = Calls(RenderCall::kResetBackBuffer);
  ASSERT_EQ(resets.size(), 2u);  // asked with depth, then again without
  EXPECT_EQ(resets[0].arg[2], 1);
  EXPECT_EQ(resets[1].arg[2], 0);
  // Once resets succeed again, a new d3d_start works, so the failure leaves nothing stuck.
  rec->fail_reset = false;
  EXPECT_EQ(Real("d3d_start", {}), 1);
}

TEST_F(Function3D, PrimitivesKeepAThousandAndOneVerticesAndDrawOnlyWhole) {
  Call("draw_set_color", {255.0});
  struct Case {
    double kind;
    int vertices;
    int drawn_vertices, indices;  // 0: nothing drawn
  };
  // Each case gives a primitive kind, the vertices sent, and what one draw must hold. Kind 4 with
  // 1005 vertices keeps 1001 and draws 999 indices. Kinds 5, 7 and 0 draw nothing with the counts
  // given. Kind 6 with 3 vertices draws 3 and 3, and kind 2 with 3 draws 3 vertices and 2 indices.
  for (Case c : {Case{4, 1005, 1001, 999}, Case{5, 2, 0, 0}, Case{6, 3, 3, 3}, Case{7, 9, 0, 0},
                 Case{0, 9, 0, 0}, Case{2, 3, 3, 2}}) {
    Forget();
    Call("d3d_primitive_begin", {c.kind});
    for (int i = 0; i < c.vertices; ++i)
      Call("d3d_vertex", {double(i), 1.0, 2.0});
    Call("d3d_primitive_end", {});
    const std::vector<CRenderRecord> draws = Calls(RenderCall::kDraw);
    if (c.drawn_vertices == 0) {
      EXPECT_TRUE(draws.empty()) << c.kind;
      continue;
    }
    ASSERT_EQ(draws.size(), 1u) << c.kind;
    EXPECT_EQ(draws[0].arg[1], c.drawn_vertices) << c.kind;
    EXPECT_EQ(draws[0].arg[2], c.indices) << c.kind;
    const CBatchVertex& v = rec->VerticesOf(draws[0])[0];
    EXPECT_EQ(v.z, 2.0f);
    // Draw colour 255 becomes 0xFFFF0000 in the vertex: full alpha, with the game colour's low
    // byte in the red place.
    EXPECT_EQ(v.color, 0xFFFF0000u);  // the draw colour, red
    // Plain vertices carry no normal, and the sum is expected to be zero.
    EXPECT_EQ(v.nx + v.ny + v.nz, 0.0f);
  }
  // Every form puts its values where they belong; a texture that does not exist draws without.
  Forget();
  // Texture 77 does not exist, so the draw binds no texture (texture_count 0) while the vertices
  // keep their u and v.
  Call("d3d_primitive_begin_texture", {4.0, 77.0});
  // Arguments are position, normal (0.5, 0.25, 1), texture (0.75, 0.125), colour 65280 and alpha
  // 1; 65280 comes out as 0xFF00FF00.
  Call("d3d_vertex_normal_texture_color",
       {1.0, 2.0, 3.0, 0.5, 0.25, 1.0, 0.75, 0.125, 65280.0, 1.0});
  // Colour 16711680 becomes 0xFF0000FF, and this form leaves the normal at 0.
  Call("d3d_vertex_texture_color", {1.0, 2.0, 3.0, 0.75, 0.125, 16711680.0, 1.0});
  Call("d3d_vertex_normal", {1.0, 2.0, 3.0, 0.0, 1.0, 0.0});
  Call("d3d_primitive_end", {});
  const std::vector<CRenderRecord> draws = Calls(RenderCall::kDraw);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].texture_count, 0);
  const CBatchVertex* v = rec->VerticesOf(draws[0]);
  EXPECT_EQ(v[0].nx, 0.5f);
  EXPECT_EQ(v[0].nz, 1.0f);
  EXPECT_EQ(v[0].u, 0.75f);
  EXPECT_EQ(v[0].v, 0.125f);
  EXPECT_EQ(v[0].color, 0xFF00FF00u);
  EXPECT_EQ(v[1].color, 0xFF0000FFu);
  EXPECT_EQ(v[1].nx, 0.0f);
  EXPECT_EQ(v[2].ny, 1.0f);
}

TEST_F(Function3D, ShapesSwitchRepeatOnOnlyWhileTheyDraw) {
  const uint32_t px[4] = {0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu};
  // A 2 by 2 texture of white and black pixels, needed only to have a texture id for the shapes.
  const double tex = TextureFromImage(game.graphics, 2, 2, px);
  for (bool repeat : {false, true}) {
    game.graphics.device.SetTextureRepeat(repeat);
    Forget();
    // A block with texture repeat counts of 2 by 2. With repeat off beforehand, the function turns
    // wrap on for its draw and off again, giving two wrap records; with repeat already on there
    // are none.
    Call("d3d_draw_block", {0.0, 0.0, 0.0, 1.0, 1.0, 1.0, tex, 2.0, 2.0});
    EXPECT_EQ(game.graphics.device.settings().texture_repeat, repeat);
    EXPECT_EQ(Calls(RenderCall::kWrap).size(), repeat ? 0u : 2u);  // on, then off again
    const std::vector<CRenderRecord> draws = Calls(RenderCall::kDraw);
    ASSERT_EQ(draws.size(), 1u);  // six fans, one batch
    // 24 vertices and 36 indices are six faces of four vertices and six indices each, batched into
    // one draw.
    EXPECT_EQ(draws[0].arg[1], 24);
    EXPECT_EQ(draws[0].arg[2], 36);
    // A wall of no length draws nothing and leaves the setting.
    Forget();
    // Both ends share x and y, so the wall has no horizontal extent. It draws nothing and leaves
    // the wrap setting as it was.
    Call("d3d_draw_wall", {3.0, 3.0, 0.0, 3.0, 3.0, 5.0, tex, 1.0, 1.0});
    EXPECT_TRUE(Calls(RenderCall::kDraw).empty());
    EXPECT_EQ(game.graphics.device.settings().texture_repeat, repeat);
  }
}

TEST_F(Function3D, LightRecordsAndSettings) {
  Forget();
  // Light 2 sits at (1, 2, 3) with range 100. Its colour 255 + 128 * 256 comes out as r 1 and g
  // 128/255.
  Call("d3d_light_define_point", {2.0, 1.0, 2.0, 3.0, 100.0, 255.0 + 128.0 * 256.0});
  Call("d3d_light_define_direction", {3.0, 0.0, 0.0, 1.0, 16711680.0});
  Call("d3d_light_define_point", {4.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  Call("d3d_light_enable", {2.0, 1.0});
  const CRenderState& s = game.graphics.device.render().state();
  CRenderLight point;
  point.point = true;
  point.r = 1;
  point.g = static_cast<float>(128 / 255.0);
  point.x = 1, point.y = 2, point.z = 3;
  point.range = 100;
  // For range 100 the expected attenuation is 1 constant and 0.04 linear; the other fields keep
  // their defaults.
  point.att0 = 1, point.att1 = 0.04f;
  EXPECT_EQ(s.lights[2], point);
  CRenderLight dir;
  dir.b = 1;
  dir.dz = 1;
  // A direction light expects constant attenuation 0, unlike the point light's 1, and direction
  // (0, 0, 1) as given.
  dir.att0 = 0;
  EXPECT_EQ(s.lights[3], dir);
  EXPECT_EQ(s.lights[4].att1, 0.0f);  // no range: no linear attenuation
  EXPECT_TRUE(s.light_on[2]);
  // Only light 2 was enabled; defining a light does not switch it on.
  EXPECT_FALSE(s.light_on[3]);
  Call("d3d_set_lighting", {1.0});
  Call("d3d_set_shading", {0.0});
  Call("d3d_set_culling", {1.0});
  Call("d3d_set_fog", {1.0, 255.0, 10.0, 20.0});
  EXPECT_TRUE(s.lighting && s.flat && s.cull && s.fog);
  // Fog colour 255 becomes 0xFFFF0000, the same as vertex colours.
  EXPECT_EQ(s.fog_color, 0xFFFF0000u);
  EXPECT_EQ(s.fog_end, 20.0f);
  // Hidden-surface removal only works in 3D mode.
  Call("d3d_set_hidden", {1.0});
  // Outside 3D mode, d3d_set_hidden leaves depth_test off. After d3d_start both depth and alpha
  // test are on, and hidden 0 clears both.
  EXPECT_FALSE(s.depth_test);
  Call("d3d_start", {});
  EXPECT_TRUE(s.depth_test && s.alpha_test);
  Call("d3d_set_hidden", {0.0});
  EXPECT_FALSE(s.depth_test || s.alpha_test);
}

TEST_F(Function3D, CamerasAndTransformsReachTheDevice) {
  const CRenderState& s = game.graphics.device.render().state();
  // Arguments are eye (0, 0, -10), target at the origin, up (0, 1, 0), angle 90, aspect 1, near 1
  // and far 100.
  Call("d3d_set_projection_ext",
       {0.0, 0.0, -10.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 90.0, 1.0, 1.0, 100.0});
  // From (0, 0, -10) looking at the origin: the origin is 10 in front of the eye.
  CMatrix view, proj;
  // The state holds view and projection as 16 floats each; copying them into CMatrix lets
  // MatrixTransform apply them.
  std::copy_n(s.view, 16, &view.m[0][0]);
  std::copy_n(s.projection, 16, &proj.m[0][0]);
  float out[4];
  MatrixTransform(view, 0, 0, 0, out);
  EXPECT_NEAR(out[2], 10, 1e-4);
  // A 90 degree field of view with aspect 1: y scale = cot(45 degrees) = 1.
  EXPECT_NEAR(proj.m[1][1], 1, 1e-5);
  // The same entry is checked further down as the mark of a perspective projection.
  EXPECT_NEAR(proj.m[2][3], 1, 1e-6);
  // The orthographic camera maps the rectangle's corners to the clip square.
  Call("d3d_set_projection_ortho", {0.0, 0.0, 64.0, 32.0, 0.0});
  std::copy_n(s.view, 16, &view.m[0][0]);
  std::copy_n(s.projection, 16, &proj.m[0][0]);
  // View times projection takes the far corner (64, 32) to x +1 and y -1 after dividing by w, so
  // the y axis is flipped.
  MatrixTransform(MatrixMultiply(view, proj), 64, 32, 0, out);
  EXPECT_NEAR(out[0] / out[3], 1, 1e-5);
  EXPECT_NEAR(out[1] / out[3], -1, 1e-5);
  Call("d3d_set_projection_perspective", {0.0, 0.0, 64.0, 32.0, 0.0});
  std::copy_n(s.projection, 16, &proj.m[0][0]);
  EXPECT_NEAR(proj.m[2][3], 1, 1e-6);  // perspective even in 2D mode

  // Set, then add, as the functions give them.
  Call("d3d_transform_set_translation", {1.0, 0.0, 0.0});
  Call("d3d_transform_add_scaling", {2.0, 3.0, 4.0});
  Call("d3d_transform_add_rotation_z", {90.0});
  MatrixTransform(WorldTransform(game.graphics), 0, 1, 0, out);
  // (0, 1, 0) -> (1, 1, 0) -> (2, 3, 0) -> turned: (3, -2, 0).
  EXPECT_NEAR(out[0], 3, 1e-4);
  EXPECT_NEAR(out[1], -2, 1e-4);
  // The stack is still empty: set and add changed only the current world transform.
  EXPECT_EQ(Real("d3d_transform_stack_empty", {}), 1);
  EXPECT_EQ(Real("d3d_transform_stack_push", {}), 1);
  Call("d3d_transform_set_identity", {});
  EXPECT_EQ(Real("d3d_transform_stack_empty", {}), 0);
  EXPECT_EQ(Real("d3d_transform_stack_pop", {}), 1);
  // Pop restores the pushed transform and undoes the identity set in between, so (0, 1, 0) again
  // lands at (3, -2).
  MatrixTransform(WorldTransform(game.graphics), 0, 1, 0, out);
  EXPECT_NEAR(out[0], 3, 1e-4);
  // With the stack empty again, pop, top and discard each return 0.
  EXPECT_EQ(Real("d3d_transform_stack_pop", {}), 0);
  EXPECT_EQ(Real("d3d_transform_stack_top", {}), 0);
  EXPECT_EQ(Real("d3d_transform_stack_discard", {}), 0);
  Call("d3d_transform_stack_push", {});
  Call("d3d_transform_stack_clear", {});
  EXPECT_EQ(Real("d3d_transform_stack_empty", {}), 1);
}

TEST(Function3DNoDevice, CamerasDoNothingWithoutADevice) {
  // This FunctionCaller starts no device, so the camera functions must leave every field of the
  // render state unchanged.
  FunctionCaller f;
  const CRenderState before = f.game.graphics.device.render().state();
  f.Call("d3d_set_projection", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.0, 1.0, 0.0});
  f.Call("d3d_set_projection_ortho", {0.0, 0.0, 64.0, 32.0, 0.0});
  EXPECT_EQ(RenderStateChanges(before, f.game.graphics.device.render().state()), 0u);
}

TEST_F(Function3D, ModelsAddCommandsAndDrawFromABufferAtTheirOffset) {
  EXPECT_EQ(Real("d3d_model_create", {}), 0);
  EXPECT_EQ(Real("d3d_model_create", {}), 1);
  Call("d3d_model_destroy", {0.0});
  // Ids start at 0. After model 0 is destroyed, the next create reuses that slot before growing.
  EXPECT_EQ(Real("d3d_model_create", {}), 0);  // the empty slot first
  Call("d3d_model_destroy", {1.0});
  // Bad indices do nothing, silently.
  for (double bad : {1.0, -1.0, 99.0}) {
    Call("d3d_model_vertex", {bad, 1.0, 2.0, 3.0});
    Call("d3d_model_draw", {bad, 0.0, 0.0, 0.0, -1.0});
    Call("d3d_model_clear", {bad});
    // Model 1 was destroyed, and -1 and 99 never existed. Each call does nothing, d3d_model_load
    // returns 0, and no error is set.
    EXPECT_EQ(Real("d3d_model_load", {bad, RValue("x.d3d")}), 0);
  }
  EXPECT_EQ(TakeError(), "");

  // Stored values: kinds, colours and steps rounded (ties to even), closed as 0 or 1.
  Call("d3d_model_primitive_begin", {0.0, 4.5});
  Call("d3d_model_vertex", {0.0, 1.0, 2.0, 3.0});
  Call("d3d_model_vertex_color", {0.0, 5.0, 6.0, 7.0, 2.5, 0.5});
  Call("d3d_model_vertex_normal_texture_color",
       {0.0, 1.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.5, 0.5, 3.5, 1.0});
  Call("d3d_model_primitive_end", {0.0});
  Call("d3d_model_cylinder", {0.0, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 1.0, 1.0, 0.49, 7.5});
  Call("d3d_model_cone", {0.0, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 1.0, 1.0, 0.5, 2.0});
  Call("d3d_model_ellipsoid", {0.0, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 1.0, 1.0, 6.5});
  const C3DModel& m = *game.Get<C3DModels>().Get(0);
  ASSERT_EQ(m.commands().size(), 8u);
  // Each command keeps a kind number and its arguments without the model index. These checks pin
  // the kinds: 0 begin, 2 vertex, 3 coloured vertex, 9 full vertex, 1 end, 11 cylinder, 12 cone
  // and 13 ellipsoid.
  EXPECT_EQ(m.commands()[0], (C3DCommand{0, {4}}));
  EXPECT_EQ(m.commands()[1], (C3DCommand{2, {1, 2, 3}}));
  EXPECT_EQ(m.commands()[2], (C3DCommand{3, {5, 6, 7, 2, 0.5}}));
  EXPECT_EQ(m.commands()[3], (C3DCommand{9, {1, 1, 1, 0, 0, 1, 0.5, 0.5, 4, 1}}));
  EXPECT_EQ(m.commands()[4], (C3DCommand{1, {}}));
  EXPECT_EQ(m.commands()[5], (C3DCommand{11, {0, 0, 0, 2, 2, 2, 1, 1, 0, 8}}));
  EXPECT_EQ(m.commands()[6], (C3DCommand{12, {0, 0, 0, 2, 2, 2, 1, 1, 1, 2}}));
  EXPECT_EQ(m.commands()[7], (C3DCommand{13, {0, 0, 0, 2, 2, 2, 1, 1, 6}}));

  // A plain vertex at (1, 2, 3) drawn at (10, 20, 30) lands at (11, 22, 33).
  Call("d3d_model_clear", {0.0});
  Call("d3d_model_primitive_begin", {0.0, 4.0});
  Call("d3d_model_vertex", {0.0, 1.0, 2.0, 3.0});
  // The middle vertex carries its own colour 255 with alpha 1. The other two have none and take
  // the draw colour when drawn.
  Call("d3d_model_vertex_color", {0.0, 0.0, 0.0, 0.0, 255.0, 1.0});
  Call("d3d_model_vertex", {0.0, 0.0, 1.0, 0.0});
  Call("d3d_model_primitive_end", {0.0});
  Forget();
  Call("draw_set_color", {65280.0});
  Call("d3d_model_draw", {0.0, 10.0, 20.0, 30.0, -1.0});
  std::vector<CRenderRecord> draws = Calls(RenderCall::kDrawBuffer);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].arg[1], kPrimTriangleList);
  // The three vertices are drawn from the buffer as one triangle list, with argument 3 holding the
  // count.
  EXPECT_EQ(draws[0].arg[3], 3);
  const std::vector<CRenderVertex>& buffer = *rec->BufferContents(draws[0].arg[0]);
  // Vertex 0 took the draw colour current at drawing time, 65280; vertex 1 kept its own 255 as
  // 0xFFFF0000.
  EXPECT_EQ(buffer[0].color, 0xFF00FF00u);  // the draw colour at drawing time
  EXPECT_EQ(buffer[1].color, 0xFFFF0000u);
  // The world while the buffer drew, then back to identity.
  const std::vector<CRenderRecord> worlds = Calls(RenderCall::kWorld);
  // One world record carries the offset for the buffer draw, and one puts identity back after it.
  ASSERT_EQ(worlds.size(), 2u);
  CMatrix w;
  std::copy_n(rec->matrices()[worlds[0].ref].data(), 16, &w.m[0][0]);
  float out[4];
  MatrixTransform(w, buffer[0].x, buffer[0].y, buffer[0].z, out);
  // The buffer holds the vertex as stored, and the world matrix adds the offset (10, 20, 30).
  EXPECT_EQ(out[0], 11);
  EXPECT_EQ(out[1], 22);
  EXPECT_EQ(out[2], 33);
  EXPECT_EQ(WorldTransform(game.graphics), MatrixIdentity());
  EXPECT_EQ(Calls(RenderCall::kUpdateBuffer).size(), 1u);
  // Drawn again unchanged: no upload. A new draw colour remakes the colourless vertices.
  Forget();
  Call("d3d_model_draw", {0.0, 0.0, 0.0, 0.0, -1.0});
  // With model and colour unchanged, the buffer is drawn again without an upload.
  EXPECT_TRUE(Calls(RenderCall::kUpdateBuffer).empty());
  EXPECT_EQ(Calls(RenderCall::kDrawBuffer).size(), 1u);
  Call("draw_set_color", {255.0});
  Call("d3d_model_draw", {0.0, 0.0, 0.0, 0.0, -1.0});
  // A new draw colour forces one upload, so the colourless vertex 0 now shows red.
  EXPECT_EQ(Calls(RenderCall::kUpdateBuffer).size(), 1u);
  EXPECT_EQ(rec->BufferContents(draws[0].arg[0])->at(0).color, 0xFFFF0000u);
  // Destroying gives the buffer back.
  Forget();
  Call("d3d_model_destroy", {0.0});
  EXPECT_EQ(Calls(RenderCall::kFreeBuffer).size(), 1u);
}

// The kept budget: 256 vertices a command, at least 65,536, at most 2^22.
TEST(Model3DBudget, GrowsWithTheCommandsBetweenItsBounds) {
  // The budget is 256 vertices per command, bounded to 65536 and 4194304. 257 commands give 65792,
  // 16383 give 4194048, and 16384 reach the cap, where larger counts up to SIZE_MAX stay.
  const std::pair<size_t, size_t> cases[] = {
      {0, 65536},       {256, 65536},        {257, 65792},       {16383, 4194048},
      {16384, 4194304}, {1u << 20, 4194304}, {SIZE_MAX, 4194304}};
  for (const auto& [commands, budget] : cases)
    EXPECT_EQ(ModelKeptVertexBudget(commands), budget) << commands;
}

// A triangle is kept; five ellipsoids of 128 steps (64 strips of 258 vertices each) take the
// model past 65,536 vertices: its buffer goes and it draws through the shared chunk, 3 + 254
// strips (65,535 vertices) and then the other 66 (17,028), the ranges in order.
TEST_F(Function3D, AModelPastItsBudgetDrawsInChunksThroughOneSharedBuffer) {
  // The triangle is drawn once first so the model has a kept buffer of its own, whose id is kept.
  Real("d3d_model_create", {});
  Call("d3d_model_primitive_begin", {0.0, 4.0});
  for (double x : {0.0, 1.0, 0.0})
    Call("d3d_model_vertex", {0.0, x, 1.0 - x, 0.0});
  Call("d3d_model_primitive_end", {0.0});
  Call("d3d_model_draw", {0.0, 0.0, 0.0, 0.0, -1.0});
  EXPECT_FALSE(game.Get<C3DModels>().Get(0)->streamed());
  const int32_t kept = Calls(RenderCall::kDrawBuffer).at(0).arg[0];
  // Each 128-step ellipsoid adds 64 strips of 258 vertices: 320 strips, or 82,560 vertices, far
  // past the 65,536 budget of so few commands.
  for (int i = 0; i < 5; ++i)
    Call("d3d_model_ellipsoid", {0.0, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 1.0, 1.0, 128.0});
  int32_t shared = 0;
  for (int round = 0; round < 2; ++round) {
    Forget();
    Call("d3d_model_draw", {0.0, 0.0, 0.0, 0.0, -1.0});
    EXPECT_TRUE(game.Get<C3DModels>().Get(0)->streamed());
    const std::vector<CRenderRecord> frees = Calls(RenderCall::kFreeBuffer);
    const std::vector<CRenderRecord> made = Calls(RenderCall::kCreateBuffer);
    // The first streamed draw frees the kept buffer and creates one shared buffer of 65536
    // vertices; the second round must reuse it.
    if (round == 0) {
      ASSERT_EQ(frees.size(), 1u);
      EXPECT_EQ(frees[0].arg[0], kept);
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made[0].arg[0], 65536);
      shared = made[0].arg[1];
    } else {
      EXPECT_TRUE(frees.empty());
      EXPECT_TRUE(made.empty());  // the chunk's buffer is reused
    }
    const std::vector<CRenderRecord> updates = Calls(RenderCall::kUpdateBuffer);
    ASSERT_EQ(updates.size(), 2u);
    // The first upload is the triangle's 3 plus 254 strips, 3 + 254 * 258 = 65535, which fits
    // 65536. The second is the remaining 66 * 258 = 17028.
    EXPECT_EQ(updates[0].arg[2], 65535);
    EXPECT_EQ(updates[1].arg[2], 17028);
    const std::vector<CRenderRecord> draws = Calls(RenderCall::kDrawBuffer);
    // The triangle's draw plus the 320 strips.
    ASSERT_EQ(draws.size(), 321u);
    EXPECT_EQ(draws[0].arg[3], 3);
    for (size_t i = 1; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].arg[0], shared);
      EXPECT_EQ(draws[i].arg[1], kPrimTriangleStrip);
      // Draw i below 255 starts at 3 + 258 * (i - 1), after the triangle. From 255 the second
      // upload starts again at 0: draw 255 at 0, draw 256 at 258.
      EXPECT_EQ(draws[i].arg[2],
                i < 255 ? 3 + 258 * static_cast<int>(i - 1) : 258 * static_cast<int>(i - 255));
      EXPECT_EQ(draws[i].arg[3], 258);
    }
  }
  // Clearing makes it small again: kept in a buffer of its own.
  Call("d3d_model_clear", {0.0});
  Call("d3d_model_block", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0});
  Forget();
  Call("d3d_model_draw", {0.0, 0.0, 0.0, 0.0, -1.0});
  EXPECT_FALSE(game.Get<C3DModels>().Get(0)->streamed());
  const std::vector<CRenderRecord> draws = Calls(RenderCall::kDrawBuffer);
  // A block makes six faces, small enough to return to a buffer of its own, hence six draws not
  // from the shared one.
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_NE(draws[0].arg[0], shared);
  // The game's end frees the model's buffer and the shared one.
  Forget();
  Free3DModels(game);
  // Free3DModels frees both the model's own buffer and the shared chunk buffer.
  EXPECT_EQ(Calls(RenderCall::kFreeBuffer).size(), 2u);
}

TEST_F(Function3D, ModelFilesRoundTripAndBadOnesLeaveZeros) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvex_3d_model";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "m.d3d").string();
  Real("d3d_model_create", {});
  Call("d3d_model_block", {0.0, 1.25, -2.5, 3.0, 4.0, 5.0, 6.0, 1.0, 2.0});
  // 0.12345 is written with four decimals, 1e12 in exponent form, and -0.00004 as -0.0000.
  Call("d3d_model_vertex_normal_texture", {0.0, 0.12345, 1e12, -0.00004, 0.0, 1.0, 0.0, 0.5, 0.25});
  EXPECT_EQ(Real("d3d_model_save", {0.0, RValue(file)}), 0);
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Lines end in CRLF: a first line, the command count 2, then each command's kind with ten
  // values. Unused places are written as 0.0000; the block is kind 10 and the vertex kind 8.
  EXPECT_EQ(text.str(),
            "100\r\n2\r\n"
            "10 1.2500 -2.5000 3.0000 4.0000 5.0000 6.0000 1.0000 2.0000 0.0000 0.0000\r\n"
            "8 0.1235 1.000000000e+12 -0.0000 0.0000 1.0000 0.0000 0.5000 0.2500 0.0000 "
            "0.0000\r\n");
  Real("d3d_model_create", {});
  EXPECT_EQ(Real("d3d_model_load", {1.0, RValue(file)}), 0);
  const C3DModel& loaded = *game.Get<C3DModels>().Get(1);
  ASSERT_EQ(loaded.commands().size(), 2u);
  EXPECT_EQ(loaded.commands()[0], game.Get<C3DModels>().Get(0)->commands()[0]);
  // The text is read back, so 0.12345 returns as 0.1235 and -0.00004 as -0.0.
  EXPECT_EQ(loaded.commands()[1], (C3DCommand{8, {0.1235, 1e12, -0.0, 0, 1, 0, 0.5, 0.25}}));
  // A missing file empties the model.
  EXPECT_EQ(Real("d3d_model_load", {1.0, RValue((dir / "none.d3d").string())}), 0);
  // A missing file still returns 0 and leaves model 1 empty; the reference loaded sees this
  // because it points at the stored model.
  EXPECT_TRUE(loaded.commands().empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zorvex::testing
