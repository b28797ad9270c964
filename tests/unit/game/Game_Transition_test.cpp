// Room changes with transitions, on a recording device: how many frames are presented, what the
// two pictures are drawn into and that nothing is left behind.
#include <gtest/gtest.h>

#include "../run/RunTestSupport.h"
#include "game/Game_Draw.h"
#include "graphics/Graphics_Recording.h"

namespace zorvex {
namespace {

class Transitions : public testing::RunGameTest {
 protected:
  Transitions() {
    auto recorder = std::make_unique<CRecordingRenderer>(640, 480);
    rec = recorder.get();
    game.graphics.device.Start(std::move(recorder), 640, 480);
    game.graphics.clock.SetSource(&game.run.fast_clock);  // vertical blanks take no time
    InstallGraphicsHooks(game);
  }
  int Count(const std::vector<CRenderRecord>& records, RenderCall call) {
    int n = 0;
    for (const CRenderRecord& r : records)
      n += r.call == call;
    return n;
  }
  CRecordingRenderer* rec = nullptr;
};

TEST_F(Transitions, StepsPlusOneFramesFromTwoCapturedPictures) {
  // Each step goes to the other room with the kind and steps of the row.
  const int32_t o = AddObject("o");
  Code(o, kEventStep, 0,
       "transition_kind = global.kind; transition_steps = global.steps;"
       "room_goto(1 - room);");
  AddRoom("a", {{o}});
  AddRoom("b", {{o}});
  Start();
  struct Case {
    int kind, steps, presents;
  };
  for (const Case& c : {Case{20, 3, 4}, Case{1, 0, 2}, Case{21, 80, 81}, Case{22, 5, 1},
                        Case{0, 5, 1}, Case{-1, 5, 1}}) {
    Eval("global.kind = " + std::to_string(c.kind) + "; global.steps = " + std::to_string(c.steps) +
         ";");
    rec->Take();
    Step();
    const std::vector<CRenderRecord> records = rec->Take();
    EXPECT_EQ(Count(records, RenderCall::kPresent), c.presents) << c.kind;
    EXPECT_EQ(game.run.transition_kind, 0);
    // Two render targets made and freed, drawing back on the screen.
    const int targets = c.presents > 1 ? 2 : 0;
    EXPECT_EQ(Count(records, RenderCall::kCreateTexture), targets) << c.kind;
    EXPECT_EQ(Count(records, RenderCall::kFreeTexture), targets) << c.kind;
    EXPECT_EQ(game.graphics.surfaces.target, -1);
    EXPECT_EQ(game.graphics.device.render().RenderTarget(), 0u);
    if (!targets) continue;
    // The old room is drawn into the first target, the new one into the second; every frame
    // is drawn on the screen.
    std::vector<TextureHandle> set;
    for (const CRenderRecord& r : records)
      if (r.call == RenderCall::kSetTarget) set.push_back(r.texture_count ? r.textures[0] : 0);
    // (Setting the second target sends drawing to the screen in between.)
    ASSERT_EQ(set.size(), 4u) << RecordsText(records);
    EXPECT_TRUE(set[0] && set[2] && set[0] != set[2]);
    EXPECT_EQ(set[1] + set[3], 0u);
    for (const CRenderRecord& r : records) {
      if (r.call == RenderCall::kPresent) {
        EXPECT_EQ(r.target, 0u);
      }
    }
  }
}

}  // namespace
}  // namespace zorvex
