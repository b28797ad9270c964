/*
 * Draws a frame of the current room into the graphics state. RedrawScreen moves the views that
 * follow instances (UpdateViews, FollowPoint) and sorts instances and tiles by depth. It then runs
 * DrawRoomRectangle once for each visible view, or once over the whole room. Each pass draws the
 * background layers, then merges tiles, instances and the draw providers in falling depth, then
 * the foreground layers and the cursor. The per-object draw-event flags live in the game's
 * CRoomDrawing and are rebuilt when the event lists' generation changes. Draw events run inside a
 * pass and may change instances, tiles, views or the current room, so counts and views are read
 * again as the pass goes.
 */
#include "game/Game_Draw.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>

#include "game/Game.h"
#include "game/Game_Transition.h"
#include "graphics/Graphics_Sprite.h"
#include "platform/Platform_Path.h"
#include "run/Event_Main.h"
#include "run/Instance_Class.h"
#include "runner/Support_Image.h"

namespace zorvex {

namespace {

// Depths of the drawing passes; only a back buffer that keeps depth puts them into the vertices.
constexpr double kBackgroundDepth = 12000;
// Tiles, instances and providers are drawn at their own depth capped to this value, which stays
// below kBackgroundDepth.
constexpr double kMaxItemDepth = 11000;
constexpr double kForegroundDepth = -12000;
constexpr double kCursorDepth = -13000;
// Marks a provider with no turn left in this pass. It lies below kParticlesDone, so once every
// provider holds it, particles_left turns false.
constexpr double kNoParticles = -1000000000.0;
constexpr double kParticlesDone = -100000000.0;

// The table is rebuilt only when the event lists' generation differs from the one stored;
// otherwise the cached vector is returned as it is.
const std::vector<uint8_t>& DrawEventTable(CGame& game) {
  CRoomDrawing& rd = game.room_drawing;
  const CEventLists& events = game.run.events;
  if (rd.event_generation != events.generation) {
    rd.event_generation = events.generation;
    // The table is sized from the object count, clamped at zero, so a negative count gives an
    // empty table.
    rd.has_draw_event.assign(static_cast<size_t>(std::max(0, game.resources.objects.Count())), 0);
    for (int32_t object : events.Objects(kEventDraw, 0)) {
      if (object < 0) continue;
      // An object id past the count grows the table rather than being dropped.
      if (static_cast<size_t>(object) >= rd.has_draw_event.size())
        rd.has_draw_event.resize(static_cast<size_t>(object) + 1, 0);
      rd.has_draw_event[static_cast<size_t>(object)] = 1;
    }
  }
  return rd.has_draw_event;
}

void DrawLayers(CGame& game, bool foreground, double left, double top, double right,
                double bottom) {
  CGraphics& g = game.graphics;
  const CRoom& room = game.run.current->room;
  for (const CBack& layer : room.backgrounds) {
    if (!layer.visible || layer.foreground != foreground) continue;
    DrawBackgroundLayer(g, game.resources.backgrounds, layer, left, top, right, bottom);
  }
}

// An object with a draw event draws itself through that event; otherwise its sprite is drawn with
// the instance's frame, scale, angle, blend and alpha. With no sprite, nothing is drawn.
void DrawInstance(CGame& game, CInstance* inst, const std::vector<uint8_t>& has_draw) {
  const int32_t object = inst->object_index;
  if (object >= 0 && static_cast<size_t>(object) < has_draw.size() &&
      has_draw[static_cast<size_t>(object)]) {
    PerformEvent(game, inst, inst, kEventDraw, 0);
    return;
  }
  const CSprite* sprite = game.resources.sprites.Get(inst->sprite_index);
  if (!sprite) return;
  DrawInstanceSprite(game.graphics, *sprite, inst->image_index, inst->x, inst->y,
                     inst->image_xscale, inst->image_yscale, inst->image_angle, inst->image_blend,
                     inst->image_alpha);
}

// The instance a view follows: an id above 99999, else the first of the object's instances;
// null when there is none that is not marked.
CInstance* FollowedInstance(CInstanceLists& lists, int32_t target, const CObjectTable& objects) {
  if (target > 99999) {
    for (CInstance* inst : lists.ActiveList())
      if (inst->id == target && !inst->marked) return inst;
    return nullptr;
  }
  if (!objects.Exists(target)) return nullptr;
  for (CInstance* inst : lists.Family(target))
    if (!inst->marked) return inst;
  return nullptr;
}

}  // namespace

// Example on one axis: size 100, border 20, view 0, pos 110, room 200, speed 10. 110+20 > 0+100
// gives next 30, which fits the room, and the speed cap lowers it to 10.
void FollowPoint(CView& v, int32_t x, int32_t y, int32_t room_w, int32_t room_h) {
  // Worked out in 64 bits: views and rooms come from game code and may be anything.
  auto axis = [](int64_t pos, int64_t view, int64_t size, int64_t border, int64_t room,
                 int64_t speed) {
    int64_t next = view;
    // Borders that meet or overlap the view (for example size 100, border 50) centre the view on
    // the point.
    if (2 * border >= size) {
      next = pos - size / 2;
    } else if (pos - border < view) {
      next = pos - border;
    } else if (pos + border > view + size) {
      next = pos + border - size;
    }
    // The left edge is applied first, then the right. In a room narrower than the view, next
    // becomes room - size, which is negative.
    if (next < 0) next = 0;
    if (next + size > room) next = room - size;
    // A negative speed places no limit on movement.
    if (speed >= 0) {
      if (next < view - speed) next = view - speed;
      if (next > view + speed) next = view + speed;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
  };
  v.xview = axis(x, v.xview, v.wview, v.hborder, room_w, v.hspeed);
  v.yview = axis(y, v.yview, v.hview, v.vborder, room_h, v.vspeed);
}

void UpdateViews(CGame& game) {
  CGraphics& g = game.graphics;
  CRoomState* state = game.run.current;
  if (!state || !state->room.views_enabled) {
    for (int i = 0; i < kRoomViewCount; ++i)
      g.views.Clear(i);
    return;
  }
  CRoom& room = state->room;
  for (CView& v : room.views) {
    // Only visible views with a non-negative target follow anything; a target with no unmarked
    // instance leaves the view where it is.
    if (!v.visible || v.object < 0) continue;
    CInstance* inst = FollowedInstance(state->instances, v.object, game.resources.objects);
    if (!inst) continue;
    FollowPoint(v, Nearest(inst->x), Nearest(inst->y), room.width, room.height);
  }
  // Every slot is cleared before the visible ones are set again, so a view that was hidden loses
  // its old mapping.
  for (int i = 0; i < kRoomViewCount; ++i) {
    const CView& v = room.views[static_cast<size_t>(i)];
    g.views.Clear(i);
    if (v.visible)
      g.views.Set(i, v.xview, v.yview, v.wview, v.hview, v.xport, v.yport, v.wport, v.hport,
                  v.angle);
  }
}

void DrawRoomRectangle(CGame& game, double left, double top, double right, double bottom) {
  CGraphics& g = game.graphics;
  CRoomState* state = game.run.current;
  if (!state) return;
  CRoom& room = state->room;
  // Only a device that keeps depth gets this clear before the pass.
  if (g.device.depth_buffer) g.device.render().Clear(0, false, true);
  if (room.background_showcolor) DrawClear(g, room.background_color, 1.0);

  SetDrawDepth(g, kBackgroundDepth);
  DrawLayers(game, false, left, top, right, bottom);

  // Tiles, instances and the draw providers (particle systems) merged by depth, larger depths
  // first. At equal depth providers come first (in their order), then instances, then tiles.
  const std::vector<uint8_t>& has_draw = DrawEventTable(game);
  CInstanceLists& lists = state->instances;
  const std::vector<CDrawProvider>& providers = game.run.hooks.draw;
  // The depth of each provider's next turn; on the stack, since a draw event may draw the room
  // again inside this pass.
  std::array<double, 8> few;
  std::vector<double> many;
  // Up to eight providers use the stack array; more move the pending depths into the heap vector.
  if (providers.size() > few.size()) many.resize(providers.size());
  const std::span<double> pending =
      many.empty() ? std::span<double>(few.data(), providers.size()) : std::span<double>(many);
  // Each provider's first turn is asked for with an infinite limit.
  for (size_t k = 0; k < providers.size(); ++k)
    pending[k] = providers[k].next_depth(game, std::numeric_limits<double>::infinity());
  // The provider whose turn comes next and its depth; NaN counts as none left.
  size_t next_provider = 0;
  double p = kNoParticles;
  // Picks the largest pending depth. The strict > keeps the lowest index on ties and never picks
  // NaN. If nothing exceeds kNoParticles, p stays at that value.
  const auto choose_provider = [&] {
    p = kNoParticles;
    for (size_t k = 0; k < pending.size(); ++k)
      if (pending[k] > p) {
        p = pending[k];
        next_provider = k;
      }
  };
  choose_provider();
  // t and i are cursors into the sorted tiles and the active instance list.
  size_t t = 0;
  int i = 0;
  for (;;) {
    // Draw events may add or remove tiles and instances: the counts are read every time.
    const bool tile_left = t < room.tiles.size();
    const bool instance_left = i < lists.ActiveCount();
    const bool particles_left = p > kParticlesDone;
    if (!tile_left && !instance_left && !particles_left) break;
    if (instance_left) {
      CInstance* inst = lists.ActiveAt(i);
      // Marked or invisible instances are passed over without drawing.
      if (inst->marked || !inst->visible) {
        ++i;
        continue;
      }
    }
    if (tile_left && !room.tiles[t].visible) {
      ++t;
      continue;
    }
    const double tile_depth = tile_left ? room.tiles[t].depth : 0;
    const double inst_depth = instance_left ? lists.ActiveAt(i)->depth : 0;
    // The provider draws when its depth is at least that of every remaining tile and instance.
    // Example: tile 100, instance 100, provider 100. The provider draws first, then the instance,
    // then the tile.
    if ((instance_left && p < inst_depth) || (tile_left && p < tile_depth) || !particles_left) {
      // A tile goes first only when it is strictly deeper than the instance, so at equal depth the
      // instance wins.
      if (!instance_left || (tile_left && tile_depth > inst_depth)) {
        SetDrawDepth(g, std::min(tile_depth, kMaxItemDepth));
        DrawTile(g, game.resources.backgrounds, room.tiles[t], left, top, right, bottom);
        ++t;
      } else {
        CInstance* inst = lists.ActiveAt(i);
        SetDrawDepth(g, std::min(inst_depth, kMaxItemDepth));
        // The cursor moves past the instance before its draw event runs; the pointer was taken
        // first.
        ++i;
        DrawInstance(game, inst, has_draw);
      }
    } else {
      SetDrawDepth(g, std::min(p, kMaxItemDepth));
      const CDrawProvider& provider = providers[next_provider];
      provider.draw_at(game, p);
      const double next = provider.next_depth(game, p);
      // Depths only go down; anything else would never end.
      pending[next_provider] = next < p ? next : kNoParticles;
      choose_provider();
    }
  }

  SetDrawDepth(g, kForegroundDepth);
  DrawLayers(game, true, left, top, right, bottom);

  SetDrawDepth(g, kCursorDepth);
  // The cursor sprite is drawn only when it resolves, at the mouse position mapped through the
  // views, unscaled, white and opaque.
  if (const CSprite* cursor = game.resources.sprites.Get(game.run.cursor_sprite)) {
    const CPoint m = g.ViewsMouse();
    DrawSpriteExt(g, *cursor, game.run.cursor_frame, static_cast<double>(m.x),
                  static_cast<double>(m.y), 1, 1, 0, kColourWhite, 1);
  }
  // The depth is reset so drawing outside a pass starts from zero.
  SetDrawDepth(g, 0);
}

void RedrawScreen(CGame& game) {
  CGraphics& g = game.graphics;
  CRoomState* state = game.run.current;
  if (!state) return;
  UpdateViews(game);
  // Sorting happens before any pass, so the merge's cursors walk in depth order.
  state->instances.SortInstancesByDepth();
  state->room.SortTilesByDepth();
  CRoom& room = state->room;
  if (room.views_enabled) {
    // The window colour fills the frame once, before all views.
    DrawClear(g, g.window.color, 1.0);
    for (int index = 0; index < kRoomViewCount; ++index) {
      g.view_current = index;
      // Views are read again for each one: draw events may change them.
      const CView v = room.views[static_cast<size_t>(index)];
      if (!v.visible) continue;
      g.device.SetViewport(v.xport, v.yport, v.wport, v.hport);
      g.device.SetView2D(v.xview, v.yview, v.wview, v.hview, v.angle);
      // An unrotated view draws exactly its rectangle. A rotated one passes a rectangle enlarged
      // by the integer halves on every side.
      if (std::fabs(v.angle) < 0.01) {
        DrawRoomRectangle(game, v.xview, v.yview, static_cast<double>(v.xview) + v.wview,
                          static_cast<double>(v.yview) + v.hview);
      } else {
        const double wd = v.wview / 2, hd = v.hview / 2;  // integer halves, as the view sizes
        DrawRoomRectangle(game, v.xview - hd, v.yview - wd,
                          static_cast<double>(v.xview) + v.wview + hd,
                          static_cast<double>(v.yview) + v.hview + wd);
      }
      if (game.run.current != state) return;  // a draw event ended the room's state
    }
    // After the views, the viewport and 2D view return to the whole window region.
    g.device.SetViewport(0, 0, g.window.region_width, g.window.region_height);
    g.device.SetView2D(0, 0, g.window.region_width, g.window.region_height, 0);
  } else {
    g.view_current = 0;
    // Without views, one pass covers the room at its own size.
    g.device.SetViewport(0, 0, room.width, room.height);
    g.device.SetView2D(0, 0, room.width, room.height, 0);
    DrawRoomRectangle(game, 0, 0, room.width, room.height);
  }
  // The caption is refreshed each frame whenever a form is attached.
  if (IGraphicsWindow* form = g.window.form) form->SetCaption(ComposeWindowCaption(game));
  g.view_current = 0;
}

void InstallGraphicsHooks(CGame& game) {
  CRunHooks& hooks = game.run.hooks;
  // The hooks are captureless; TopGame's cast holds because this game installed them.
  hooks.draw_room = [](CGameCore& g) { DrawRoomForLoop(TopGame(g)); };
  hooks.prepare_transition = [](CGameCore& g) { PrepareTransition(TopGame(g)); };
  hooks.show_transition = [](CGameCore& g) { ShowTransition(TopGame(g)); };
  hooks.toggle_fullscreen = [](CGameCore& g) {
    CWindowState& w = g.graphics.window;
    w.SetFullScreen(!w.full_screen);
  };
  hooks.save_screenshot = [](CGameCore& g, const std::string& file) {
    const CGraphicsDevice& d = g.graphics.device;
    // The save reports false when FileToWrite yields no target or the save itself fails.
    const auto target = g.FileToWrite(file);
    return target && SaveScreenBmp(g.graphics, *target, 0, 0, d.area_width, d.area_height);
  };
  // Every instance the language hands to drawing functions is a runtime instance.
  game.graphics.image_index_of = [](const CInstanceCore& core) {
    return static_cast<const CInstance&>(core).image_index;
  };
  // The glyph renderer points at the game's own member, so it lives only as long as the game.
  game.graphics.text.glyph_renderer = &game.font_renderer;
}

}  // namespace zorvex
