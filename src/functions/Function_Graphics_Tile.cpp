// The tile functions of the graphics family: tiles of the running room found by id, by position
// or by layer (tiles of one depth), read, changed, added and removed. Room drawing sorts them by
// depth again before it draws them.
#include "functions/Function_Graphics_Tile.h"

#include "functions/Function_Args.h"

namespace zorvex {

namespace {

// Built-in script handlers for the tiles of the running room, plus a table that registers them.
// Single tiles are named by id and found through TileArg, which maps the id to an index in
// room->tiles. The position and layer forms pass coordinates and depths straight to CRoom methods.
// When no room is running, the getters and setters report a missing tile, tile_add and the find
// forms give -1, and the rest do nothing.
constexpr const char* kNoTile = "Tile does not exist.";
constexpr const char* kNoBackground = "Background does not exist.";

CRoom* RunningRoom(CGameCore& game) {
  // Null when game.run.current is null, and every handler here treats that case as having no
  // tiles.
  return game.run.current ? &game.run.current->room : nullptr;
}

// The tile named by argument 0; reports and gives null when the running room has none of that
// id.
CTile* TileArg(CGameCore& game, const RValue* a) {
  CRoom* room = RunningRoom(game);
  // A missing room yields index -1, so a missing room and a missing tile fall into the same report
  // below.
  const int32_t index = room ? room->FindTileById(I(a, 0)) : -1;
  if (index < 0) {
    game.errors.ReportInContext(kNoTile, false);
    return nullptr;
  }
  // The index from FindTileById is not negative here, so the cast to size_t stays in range.
  return &room->tiles[static_cast<size_t>(index)];
}

// Runs expr only for a found tile. For a missing tile, result is left unchanged after the report.
#define ZV_TILE_GET(name, expr)                          \
  ZV_HANDLER(name) {                                     \
    if (CTile* t = TileArg(game, args)) result = (expr); \
  }
// Runs the statements with t bound to the found tile. A missing tile is reported and nothing is
// changed.
#define ZV_TILE_SET(name, ...)            \
  ZV_HANDLER(name) {                      \
    if (CTile* t = TileArg(game, args)) { \
      __VA_ARGS__;                        \
    }                                     \
  }

// tile_get_visible turns the flag into 1 or 0. The other getters give the field as stored.
ZV_TILE_GET(F_tile_get_x, t->x)
ZV_TILE_GET(F_tile_get_y, t->y)
ZV_TILE_GET(F_tile_get_left, t->left)
ZV_TILE_GET(F_tile_get_top, t->top)
ZV_TILE_GET(F_tile_get_width, t->width)
ZV_TILE_GET(F_tile_get_height, t->height)
ZV_TILE_GET(F_tile_get_depth, t->depth)
ZV_TILE_GET(F_tile_get_visible, t->visible ? 1.0 : 0.0)
ZV_TILE_GET(F_tile_get_xscale, t->xscale)
ZV_TILE_GET(F_tile_get_yscale, t->yscale)
ZV_TILE_GET(F_tile_get_blend, t->blend)
ZV_TILE_GET(F_tile_get_alpha, t->alpha)
ZV_HANDLER(F_tile_get_background) {
  CTile* t = TileArg(game, args);
  // Unlike the other getters, a missing tile gives -1 as well as the report.
  result = t ? t->background : -1;
}

// tile_set_background changes the tile only when the new background exists and reports otherwise.
// The other setters store their arguments without checks.
ZV_TILE_SET(F_tile_set_position, t->x = D(args, 1); t->y = D(args, 2))
ZV_TILE_SET(F_tile_set_visible, t->visible = B(args, 1))
ZV_TILE_SET(F_tile_set_background, {
  const int32_t background = I(args, 1);
  if (game.resources.backgrounds.Get(background))
    t->background = background;
  else
    game.errors.ReportInContext(kNoBackground, false);
})
ZV_TILE_SET(F_tile_set_region, t->left = I(args, 1); t->top = I(args, 2); t->width = I(args, 3);
            t->height = I(args, 4))
ZV_TILE_SET(F_tile_set_depth, t->depth = D(args, 1))
ZV_TILE_SET(F_tile_set_scale, t->xscale = D(args, 1); t->yscale = D(args, 2))
ZV_TILE_SET(F_tile_set_blend, t->blend = I(args, 1))
ZV_TILE_SET(F_tile_set_alpha, t->alpha = D(args, 1))

#undef ZV_TILE_GET
#undef ZV_TILE_SET

ZV_HANDLER(F_tile_add) {
  // Set first so that every early return gives -1.
  result = -1;
  const int32_t background = I(args, 0);
  // The background is checked before the room. A bad background is therefore reported even with no
  // room running, while a missing room returns without a report.
  if (!game.resources.backgrounds.Get(background)) {
    game.errors.ReportInContext(kNoBackground, false);
    return;
  }
  CRoom* room = RunningRoom(game);
  if (!room) return;
  // Only the background, region, position and depth come from the arguments. Every other field
  // keeps CTile's default.
  CTile tile;
  tile.background = background;
  tile.left = I(args, 1);
  tile.top = I(args, 2);
  tile.width = I(args, 3);
  tile.height = I(args, 4);
  tile.x = D(args, 5);
  tile.y = D(args, 6);
  tile.depth = D(args, 7);
  // game.resources.rooms.last_tile_id goes to AddTile along with the tile. The result is the id of
  // the tile at the index AddTile returns, not the index itself.
  const int32_t index = room->AddTile(tile, game.resources.rooms.last_tile_id);
  result = room->tiles[static_cast<size_t>(index)].id;
}
ZV_HANDLER(F_tile_exists) {
  CRoom* room = RunningRoom(game);
  // No report here: a missing room or tile simply gives 0.
  result = room && room->FindTileById(I(args, 0)) >= 0 ? 1.0 : 0.0;
}
ZV_HANDLER(F_tile_delete) {
  CRoom* room = RunningRoom(game);
  // Reports the same way TileArg does, but keeps the index for DeleteTile instead of taking a
  // pointer.
  const int32_t index = room ? room->FindTileById(I(args, 0)) : -1;
  if (index < 0) {
    game.errors.ReportInContext(kNoTile, false);
    return;
  }
  room->DeleteTile(index);
}
// The id of the tile at `index`, -1 for none.
double IdAt(const CRoom& room, int32_t index) {
  // For example, index 3 gives the id of room.tiles[3], and -1 from a failed find gives -1.
  return index >= 0 ? room.tiles[static_cast<size_t>(index)].id : -1;
}
ZV_HANDLER(F_tile_find) {
  // Stays -1 when no room is running. Otherwise the position at arguments 0 and 1 and the flag at
  // argument 2 go to FindTileAt, and IdAt turns the index it returns into an id.
  result = -1;
  if (CRoom* room = RunningRoom(game))
    result = IdAt(*room, room->FindTileAt(static_cast<double>(L(args, 0)),
                                          static_cast<double>(L(args, 1)), B(args, 2)));
}
ZV_HANDLER(F_tile_delete_at) {
  // Silent when no room is running, as is every layer handler below.
  if (CRoom* room = RunningRoom(game))
    room->DeleteTilesAt(static_cast<double>(L(args, 0)), static_cast<double>(L(args, 1)),
                        B(args, 2));
}
ZV_HANDLER(F_tile_layer_hide) {
  if (CRoom* room = RunningRoom(game)) room->HideLayer(D(args, 0));
}
ZV_HANDLER(F_tile_layer_show) {
  if (CRoom* room = RunningRoom(game)) room->ShowLayer(D(args, 0));
}
ZV_HANDLER(F_tile_layer_delete) {
  if (CRoom* room = RunningRoom(game)) room->DeleteLayer(D(args, 0));
}
ZV_HANDLER(F_tile_layer_shift) {
  // Argument 0 is passed as the layer's depth, and arguments 1 and 2 are passed on for the shift.
  if (CRoom* room = RunningRoom(game)) room->ShiftLayer(D(args, 0), D(args, 1), D(args, 2));
}
ZV_HANDLER(F_tile_layer_find) {
  result = -1;
  // The depth at argument 0 and the position at arguments 1 and 2 go to FindTileInLayer. The index
  // it returns becomes an id, or -1 when nothing is found.
  if (CRoom* room = RunningRoom(game))
    result = IdAt(*room, room->FindTileInLayer(D(args, 0), D(args, 1), D(args, 2)));
}
ZV_HANDLER(F_tile_layer_delete_at) {
  if (CRoom* room = RunningRoom(game))
    room->DeleteTilesInLayerAt(D(args, 0), D(args, 1), D(args, 2));
}
ZV_HANDLER(F_tile_layer_depth) {
  // Passes argument 0 and argument 1 to SetLayerDepth in that order.
  if (CRoom* room = RunningRoom(game)) room->SetLayerDepth(D(args, 0), D(args, 1));
}

// argc is the number of script arguments. For example, tile_add has 8, matching the args 0 to 7
// its handler reads.
struct Entry {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

const Entry kTileFunctions[] = {
    {"tile_get_x", F_tile_get_x, 1},
    {"tile_get_y", F_tile_get_y, 1},
    {"tile_get_left", F_tile_get_left, 1},
    {"tile_get_top", F_tile_get_top, 1},
    {"tile_get_width", F_tile_get_width, 1},
    {"tile_get_height", F_tile_get_height, 1},
    {"tile_get_depth", F_tile_get_depth, 1},
    {"tile_get_visible", F_tile_get_visible, 1},
    {"tile_get_xscale", F_tile_get_xscale, 1},
    {"tile_get_yscale", F_tile_get_yscale, 1},
    {"tile_get_blend", F_tile_get_blend, 1},
    {"tile_get_alpha", F_tile_get_alpha, 1},
    {"tile_get_background", F_tile_get_background, 1},
    {"tile_set_position", F_tile_set_position, 3},
    {"tile_set_visible", F_tile_set_visible, 2},
    {"tile_set_background", F_tile_set_background, 2},
    {"tile_set_region", F_tile_set_region, 5},
    {"tile_set_depth", F_tile_set_depth, 2},
    {"tile_set_scale", F_tile_set_scale, 3},
    {"tile_set_blend", F_tile_set_blend, 2},
    {"tile_set_alpha", F_tile_set_alpha, 2},
    {"tile_add", F_tile_add, 8},
    {"tile_exists", F_tile_exists, 1},
    {"tile_delete", F_tile_delete, 1},
    {"tile_find", F_tile_find, 3},
    {"tile_delete_at", F_tile_delete_at, 3},
    {"tile_layer_hide", F_tile_layer_hide, 1},
    {"tile_layer_show", F_tile_layer_show, 1},
    {"tile_layer_delete", F_tile_layer_delete, 1},
    {"tile_layer_shift", F_tile_layer_shift, 3},
    {"tile_layer_find", F_tile_layer_find, 3},
    {"tile_layer_delete_at", F_tile_layer_delete_at, 3},
    {"tile_layer_depth", F_tile_layer_depth, 2},
};

}  // namespace

void RegisterTileFunctions(CFunctionTable& table) {
  // Registers each row by name, handler and argument count, in table order.
  for (const Entry& e : kTileFunctions)
    table.Register(e.name, e.handler, e.argc);
}

}  // namespace zorvex
