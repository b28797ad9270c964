// Drawing particle systems through the recording renderer: one draw call per run of particles
// that share a blend mode, in the system's order, with the shapes from one atlas texture and a
// sprite type's frames beside it; the blend and filter settings the game had come back after.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "graphics/Graphics_Recording.h"
#include "particles/Particle_Main.h"
#include "particles/Particle_Shape.h"

namespace zorvex {
namespace {

std::vector<std::string> Texts(const std::vector<CRenderRecord>& records) {
  std::vector<std::string> out;
  for (const CRenderRecord& r : records)
    out.push_back(RecordText(r));
  return out;
}

TEST(ParticleDraw, OneCallPerBlendRunInDrawOrder) {
  CGame game;
  auto recorder = std::make_unique<CRecordingRenderer>(64, 64);
  CRecordingRenderer* rec = recorder.get();
  game.graphics.device.Start(std::move(recorder), 64, 64);
  CParticles& parts = game.Get<CParticles>();
  CGraphics& g = game.graphics;
  const int32_t normal = parts.CreateType(), additive = parts.CreateType();
  parts.Type(normal)->shape = 1;
  parts.Type(additive)->shape = 7;
  parts.Type(additive)->additive = true;
  CParticleSystem& s = *parts.System(parts.CreateSystem());
  s.x = 100;
  // Normal at x 0 and 1, additive at 2 and 3, normal at 4.
  const int32_t order[] = {normal, normal, additive, additive, normal};
  for (int i = 0; i < 5; ++i)
    parts.model.Create(s, game.random, i, 0, order[i], 1);

  parts.Draw(g, game.resources.sprites, s);  // makes the atlas texture
  // The game's blend (subtract) holds for the particles before an additive one; the filter is
  // linear while particles draw.
  DrawSetBlendMode(g, 3);
  g.device.SetInterpolation(false);
  g.device.render().Flush();
  rec->Take();
  parts.Draw(g, game.resources.sprites, s);
  g.device.render().Flush();
  const std::vector<CRenderRecord> records = rec->Take();
  EXPECT_EQ(Texts(records),
            (std::vector<std::string>{"filter 1", "draw triangles v=8 i=12 tex=[1]", "blend 5 2",
                                      "draw triangles v=8 i=12 tex=[1]", "blend 5 6",
                                      "draw triangles v=4 i=6 tex=[1]", "filter 0"}))
      << RecordsText(records);
  // Quads in order: the first vertex of the first batch is particle 0 (disk, origin 32 of 64),
  // the second batch starts with particle 2 in the sphere's cell (column 3 of row 1).
  const CBatchVertex* v = rec->VerticesOf(records[1]);
  EXPECT_FLOAT_EQ(v[0].x, 100 - 32 - 0.5f);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 0.0f);
  const CBatchVertex* w = rec->VerticesOf(records[3]);
  EXPECT_FLOAT_EQ(w[0].x, 102 - 32 - 0.5f);
  EXPECT_FLOAT_EQ(w[0].u, 0.75f);
  EXPECT_FLOAT_EQ(w[0].v, 0.25f);
  EXPECT_FLOAT_EQ(w[2].u, 1.0f);
  EXPECT_FLOAT_EQ(w[2].v, 0.5f);

  // New to old: the newest comes first and the runs are mirrored. A shape outside 0..13 draws
  // nothing; a type whose sprite does not exist draws its shape.
  s.old_to_new = false;
  parts.Type(normal)->shape = 14;
  const int32_t ghost = parts.CreateType();
  parts.Type(ghost)->sprite = 42;
  parts.model.Create(s, game.random, 9, 0, ghost, 1);
  parts.Draw(g, game.resources.sprites, s);
  g.device.render().Flush();
  const std::vector<CRenderRecord> back = rec->Take();
  EXPECT_EQ(Texts(back),
            (std::vector<std::string>{"filter 1", "draw triangles v=4 i=6 tex=[1]", "blend 5 2",
                                      "draw triangles v=8 i=12 tex=[1]", "blend 5 6", "filter 0"}))
      << RecordsText(back);
  EXPECT_FLOAT_EQ(rec->VerticesOf(back[1])[0].x, 109 - 32 - 0.5f);
  EXPECT_FLOAT_EQ(rec->VerticesOf(back[3])[0].x, 103 - 32 - 0.5f);
}

TEST(ParticleShapes, FourteenSmoothShapesOnAWhiteBase) {
  // Every shape is white, transparent at its border (the atlas neighbours are filtered against
  // it), covers part of its cell, and has soft edges: some alpha strictly between 0 and 255.
  for (int shape = 0; shape < 14; ++shape) {
    const std::vector<uint32_t> px = ShapeImage(shape);
    ASSERT_EQ(px.size(), 64u * 64u);
    int covered = 0, partial = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const uint32_t p = px[static_cast<size_t>(y * 64 + x)];
        const uint32_t a = p >> 24;
        EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu);
        if (x == 0 || y == 0 || x == 63 || y == 63) {
          EXPECT_LE(a, 2u) << shape;
        }
        covered += a > 0;
        partial += a > 0 && a < 255;
      }
    }
    EXPECT_GT(covered, shape == 0 ? 8 : 200) << shape;
    EXPECT_GT(partial, 4) << shape;
  }
  EXPECT_TRUE(ShapeImage(14).empty());
  const std::vector<uint32_t> atlas = ShapeAtlasImage();
  ASSERT_EQ(atlas.size(), 256u * 256u);
  // Shape 5 (circle) sits in cell (1, 1); its centre is empty, its rim at 28.5 is not.
  EXPECT_EQ(atlas[static_cast<size_t>((64 + 32) * 256 + 64 + 32)] >> 24, 0u);
  EXPECT_EQ(atlas[static_cast<size_t>((64 + 32) * 256 + 64 + 32 + 28)] >> 24, 255u);
}

}  // namespace
}  // namespace zorvex
