// Models past their budget of kept vertices, on the real renderer: made afresh at each draw in
// chunks, they give the very picture of the same commands kept in buffers, and a 64 KB file of
// 2,000 fine ellipsoids (33 million vertices a frame) draws within a bounded peak of memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "d3d/D3D_Main.h"
#include "d3d/D3D_Model.h"
#include "functions/Function_Test_Call.h"
#include "graphics/Graphics_Texture.h"
#include "graphics/Render_Fixture.h"

namespace zorvex::testing {
namespace {

// A perspective view of the plane z = 0 around the origin, lit from above.
void StartScene(CGraphics& g, C3DState& s, int width, int height) {
  ASSERT_TRUE(Set3DMode(g, s, true, nullptr));
  g.device.SetViewport(0, 0, width, height);
  const double from[3] = {0, -40, 30}, to[3] = {0, 0, 4}, up[3] = {0, 0, 1};
  SetProjectionExt(g, from, to, up, 60, static_cast<double>(width) / height, 1, 500);
  g.device.SetLighting(true);
  DefineDirectionalLight(g, 0, 0.3, 0.5, -1, 0xFFFFFF);
  EnableLight(g, 0, true);
}

class ModelRender : public RenderTest {
 protected:
  int Width() const override { return 160; }
  int Height() const override { return 120; }
};

// Five ellipsoids of 128 steps (82,560 vertices, past the least budget of 65,536 and more than
// one chunk), a block and a coloured triangle, in one model; then each ellipsoid in a model of
// its own and the rest in a sixth, all within budget. Drawn untextured in a draw colour, and
// textured with repeat off (shapes switch it on, the triangle not), the pictures are equal.
TEST_F(ModelRender, AModelPastItsBudgetDrawsAsTheSameCommandsKept) {
  StartScene(g(), game_->Get<C3DState>(), Width(), Height());
  std::vector<uint32_t> px(8 * 8);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = (i / 8 + i % 8) % 2 ? 0xFF2080F0u : 0xFFFFFFFFu;
  const int texture = TextureFromImage(g(), 8, 8, px.data());
  ASSERT_GE(texture, 0);
  std::vector<C3DCommand> ellipsoids;
  for (int i = 0; i < 5; ++i) {
    const double x = -40 + i * 16, v[9] = {x, -8, 0, x + 14, 8, 14, 2, 1, 128};
    ellipsoids.push_back(MakeCommand(kCmdEllipsoid, v, 9));
  }
  const double block[8] = {-30, 12, 0, 30, 20, 6, 1, 3}, begin[1] = {kPrimTriangleList};
  const double corners[3][5] = {
      {-20, -20, 20, 255, 1}, {20, -20, 20, 65280, 1}, {0, -10, 30, 16711680, 1}};
  std::vector<C3DCommand> rest = {MakeCommand(kCmdBlock, block, 8),
                                  MakeCommand(kCmdBegin, begin, 1)};
  for (const auto& c : corners)
    rest.push_back(MakeCommand(kCmdVertexColor, c, 5));
  rest.push_back(MakeCommand(kCmdEnd, nullptr, 0));

  C3DModels models;
  C3DModel& whole = *models.Get(models.Create());
  for (const C3DCommand& c : ellipsoids)
    whole.Add(c);
  for (const C3DCommand& c : rest)
    whole.Add(c);
  std::vector<C3DModel*> parts;
  for (const C3DCommand& c : ellipsoids) {
    parts.push_back(models.Get(models.Create()));
    parts.back()->Add(c);
  }
  parts.push_back(models.Get(models.Create()));
  for (const C3DCommand& c : rest)
    parts.back()->Add(c);

  C3DPrimitive& work = game_->Get<C3DState>().primitive;
  for (int tex : {-1, texture}) {
    SCOPED_TRACE(tex);
    g().draw.color = 0xFF40C0FFu;
    g().device.SetTextureRepeat(false);
    g().device.render().Clear(0xFF000000u, true, true);
    whole.Draw(g(), work, models.stream(), 2, 0, 0, tex);
    const CRegionImage streamed = Grab();
    ASSERT_TRUE(whole.streamed());
    g().device.render().Clear(0xFF000000u, true, true);
    for (C3DModel* m : parts)
      m->Draw(g(), work, models.stream(), 2, 0, 0, tex);
    const CRegionImage kept = Grab();
    for (C3DModel* m : parts)
      EXPECT_FALSE(m->streamed());
    ASSERT_EQ(streamed.pixels.size(), kept.pixels.size());
    size_t lit = 0, differ = 0;
    for (size_t i = 0; i < kept.pixels.size(); ++i) {
      lit += (kept.pixels[i] & 0xFFFFFFu) != 0;
      differ += streamed.pixels[i] != kept.pixels[i];
    }
    EXPECT_GT(lit, kept.pixels.size() / 10);  // the scene is drawn, not empty
    EXPECT_EQ(differ, 0u);
    EXPECT_FALSE(g().device.settings().texture_repeat);  // repeat as it was
  }
  models.Clear(g().device.render());
}

// The file of the memory bound: 2,000 ellipsoids of 128 steps, 16,512 vertices each.
std::string EllipsoidFile() {
  std::string text = "100\r\n2000\r\n";
  char line[96];
  for (int i = 0; i < 2000; ++i) {
    const int x = (i % 50) * 10, y = (i / 50) * 10;
    std::snprintf(line, sizeof line, "13 %d %d 0 %d %d 8 1 1 128 0\r\n", x, y, x + 8, y + 8);
    text += line;
  }
  return text;
}

// In a fresh process: a game on the real renderer draws the model from `file` (none when
// empty) in three frames and writes its peak resident memory in KB to `out`. Exits 0, or 3
// when fewer vertices were drawn than the file makes.
[[noreturn]] void DrawAndReportPeak(const std::string& file, const std::string& out) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  int code = 0;
  {
    FunctionCaller f;
    CGraphics& g = f.game.graphics;
    std::string message;
    if (!StartGraphicsDevice(g, nullptr, 64, 64, false, &message)) std::_Exit(2);
    g.device.SetDrawArea(64, 64);
    StartScene(g, f.game.Get<C3DState>(), 64, 64);
    const RValue model = f.Call("d3d_model_create", {});
    if (!file.empty()) f.Call("d3d_model_load", {model, RValue(file)});
    int64_t vertices = 0;
    for (int frame = 0; frame < 3; ++frame) {
      g.device.render().ResetStats();
      DrawClear(g, 0x202020, 1.0);
      f.Call("d3d_model_draw", {model, 250.0, 200.0, 0.0, -1.0});
      g.PresentFrame();
      vertices = g.device.render().Stats().vertices;
    }
    if (!file.empty() && vertices < 2000 * 16512) code = 3;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::ofstream(out) << usage.ru_maxrss;
  std::_Exit(code);
}

TEST(ModelMemory, TwoThousandFineEllipsoidsDrawWithin300MBAboveTheGameWithout) {
#ifdef ZORVEX_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory and quarantine swamp the peak measured here";
#endif
  // Each measure in a process of its own: the peak is the process's.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Named alike in the parent and in the processes it starts (the test runs again in each).
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvex_model_memory";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "ellipsoids.d3d").string();
  std::ofstream(file, std::ios::binary) << EllipsoidFile();
  ASSERT_LT(std::filesystem::file_size(file), 70000u);
  const std::string without = (dir / "without").string(), with = (dir / "with").string();
  EXPECT_EXIT(DrawAndReportPeak("", without), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(DrawAndReportPeak(file, with), ::testing::ExitedWithCode(0), "");
  long peak_without = 0, peak_with = 0;
  std::ifstream(without) >> peak_without;
  std::ifstream(with) >> peak_with;
  std::filesystem::remove_all(dir);
  ASSERT_GT(peak_without, 0);
  ASSERT_GT(peak_with, 0);
  std::printf("peak resident: %ld KB without the model, %ld KB with it\n", peak_without, peak_with);
  EXPECT_LT(peak_with - peak_without, 300L * 1024);
}

}  // namespace
}  // namespace zorvex::testing
