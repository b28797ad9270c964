// Drawing particle systems: each particle is one quad of its type's sprite frame or of its shape
// in the atlas, sent straight to the render queue, which gathers every run of particles that
// share a blend mode into one draw call (sprites add at most a few texture units to a batch).
// What depends on the type alone is worked out once for each run of one type.
#include <cmath>

#include "graphics/Graphics_Color.h"
#include "graphics/Graphics_Main.h"
#include "graphics/Graphics_Sprite.h"
#include "particles/Particle_Main.h"
#include "particles/Particle_Shape.h"
#include "resources/Sprite_Main.h"

namespace zorvex {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// What one particle is drawn from.
struct CQuadSource {
  const RTexture* texture = nullptr;
  double width = 0, height = 0;  // the image
  double xorigin = 0, yorigin = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// What the particles of one type share: the sprite, or the shape's quad (texture null: the
// type's particles draw nothing).
struct CTypeSource {
  int32_t type = -1;
  const CParticleType* t = nullptr;
  const CSprite* sprite = nullptr;
  int64_t frames = 0;
  CQuadSource shape;
};

void TypeSourceOf(CTypeSource& src, const CParticleModel& model, const CSpriteTable& sprites,
                  const RTexture* atlas, int32_t type) {
  const CParticleType& t = model.types[static_cast<size_t>(type)];
  src.type = type;
  src.t = &t;
  src.sprite = t.sprite >= 0 ? sprites.Get(t.sprite) : nullptr;
  src.frames = src.sprite ? src.sprite->FrameCount() : 0;
  src.shape = CQuadSource();
  if (src.sprite || t.shape < 0 || t.shape >= kShapeCount || !atlas) return;
  CQuadSource& q = src.shape;
  q.texture = atlas;
  q.width = q.height = kShapeSize;
  q.xorigin = q.yorigin = kShapeOrigin;
  const float cell = static_cast<float>(kShapeSize) / kAtlasSize;
  q.u0 = static_cast<float>(t.shape % kAtlasColumns) * cell;
  q.v0 = static_cast<float>(t.shape / kAtlasColumns) * cell;
  q.u1 = q.u0 + cell;
  q.v1 = q.v0 + cell;
}

// The quad of a sprite type's particle: its frame now; false when there is none.
bool SpriteSourceOf(CQuadSource& q, const CTypeSource& src, const CTextureTable& textures,
                    const CParticle& p) {
  if (src.frames == 0) return false;
  const CParticleType& t = *src.t;
  int64_t frame = p.start_frame;
  if (t.animated) {
    frame +=
        t.stretch
            ? static_cast<int64_t>(std::floor(static_cast<double>(src.frames) * p.age / p.life))
            : p.age;
  }
  q.texture = textures.Get(SpriteFrameTexture(*src.sprite, frame));
  if (!q.texture) return false;
  q.width = q.texture->width;
  q.height = q.texture->height;
  q.xorigin = src.sprite->xoffset;
  q.yorigin = src.sprite->yoffset;
  q.u0 = q.v0 = 0;
  q.u1 = static_cast<float>(q.width / q.texture->texture_width);
  q.v1 = static_cast<float>(q.height / q.texture->texture_height);
  return true;
}

}  // namespace

double CParticles::NextDepth(double below) const {
  double best = kNoParticleDepth;
  bool found = false;
  for (const auto& s : systems_) {
    if (!s || !s->automatic_draw || !(s->depth < below)) continue;
    if (!found || s->depth > best) best = s->depth;
    found = true;
  }
  return found ? best : kNoParticleDepth;
}

void CParticles::DrawAt(CGraphics& g, const CSpriteTable& sprites, double depth) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    CParticleSystem* s = systems_[i].get();
    if (s && s->automatic_draw && std::fabs(s->depth - depth) < 0.01) Draw(g, sprites, *s);
  }
}

void CParticles::Draw(CGraphics& g, const CSpriteTable& sprites, CParticleSystem& s) {
  if (s.particles.empty()) return;
  if (atlas_texture_ < 0 && !atlas_pixels_.empty())
    atlas_texture_ = TextureFromImage(g, kAtlasSize, kAtlasSize, atlas_pixels_.data());
  const RTexture* atlas = g.textures.Get(atlas_texture_);

  CRenderQueue& render = g.device.render();
  const bool linear = g.device.settings().interpolation;
  g.device.SetInterpolation(true);
  render.SetWrap(false);  // textured quads clamp
  const float z = static_cast<float>(g.draw.depth);
  bool adding = false;  // an additive particle set bm_add; the next other one goes back to normal

  CTypeSource src;
  CQuadSource sprite_quad;
  const size_t n = s.particles.size();
  const CParticle* const all = s.particles.data();
  for (size_t k = 0; k < n; ++k) {
    const CParticle& p = all[s.old_to_new ? k : n - 1 - k];
    if (p.life <= 0) continue;
    if (p.type != src.type) TypeSourceOf(src, model, sprites, atlas, p.type);
    const CParticleType& t = *src.t;
    const CQuadSource* q = &src.shape;
    if (src.sprite) {
      if (!SpriteSourceOf(sprite_quad, src, g.textures, p)) continue;
      q = &sprite_quad;
    } else if (!q->texture) {
      continue;
    }

    if (t.additive != adding) {
      DrawSetBlendMode(g, t.additive ? 1 : 0);
      adding = t.additive;
    }

    // A wiggle of 0 adds nothing (at most the sign of a zero, which no corner shows).
    double angle = p.orientation + (t.ang_relative ? p.direction : 0);
    if (t.ang_wiggle != 0)
      angle += t.ang_wiggle * Wiggle(((p.age + 2 * int64_t{p.random}) % 16) / 4.0);
    angle *= kDegToRad;
    double factor = p.size;
    if (t.size_wiggle != 0)
      factor += t.size_wiggle * Wiggle(((p.age + int64_t{p.random}) % 16) / 4.0);
    const double xs = t.xscale * factor, ys = t.yscale * factor;
    const double left = -xs * q->xorigin - 0.5, top = -ys * q->yorigin - 0.5;
    const double right = left + q->width * xs, bottom = top + q->height * ys;
    const double x = s.x + p.x, y = s.y + p.y;
    float cx[4], cy[4];
    if (std::fabs(angle) < 0.01) {
      cx[0] = cx[3] = static_cast<float>(x + left);
      cx[1] = cx[2] = static_cast<float>(x + right);
      cy[0] = cy[1] = static_cast<float>(y + top);
      cy[2] = cy[3] = static_cast<float>(y + bottom);
    } else {
      const double c = std::cos(angle), sn = std::sin(angle);
      const double lx[4] = {left, right, right, left};
      const double ly[4] = {top, top, bottom, bottom};
      for (int i = 0; i < 4; ++i) {
        cx[i] = static_cast<float>(x + lx[i] * c + ly[i] * sn);
        cy[i] = static_cast<float>(y - lx[i] * sn + ly[i] * c);
      }
    }
    const uint32_t color = ColorToDevice(p.color, p.alpha);
    const CRenderVertex v[4] = {
        {cx[0], cy[0], z, 0, 0, 0, color, q->u0, q->v0},
        {cx[1], cy[1], z, 0, 0, 0, color, q->u1, q->v0},
        {cx[2], cy[2], z, 0, 0, 0, color, q->u1, q->v1},
        {cx[3], cy[3], z, 0, 0, 0, color, q->u0, q->v1},
    };
    render.DrawQuad(v, q->texture->handle);
  }
  if (adding) DrawSetBlendMode(g, 0);
  g.device.SetInterpolation(linear);
}

}  // namespace zorvex
