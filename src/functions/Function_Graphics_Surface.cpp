// The surface functions of the graphics family: making, freeing and targeting surfaces, drawing
// them in every form, and reading, saving and copying their pixels.
#include "functions/Function_Graphics_Surface.h"

#include <cmath>

#include "functions/Function_Args.h"
#include "functions/Function_Math_Format.h"
#include "graphics/Graphics_Main.h"
#include "resources/Room_Class.h"

namespace zorvex {

namespace {

// Built-in script handlers for surfaces. Each reads its arguments from the args array and calls
// the graphics layer's surface and texture functions, and a name table at the end registers them
// all. The draw forms share one macro, and the save, pixel and copy forms go through SurfaceArg.
// Both report an unknown id and stop, while the plain queries give -1 or 0 without a report.
// Angles given in degrees are turned into radians through kDegrees before drawing, so 90 becomes
// about 1.5708.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// The surface named by argument i; reports and gives null when it does not exist.
const CSurface* SurfaceArg(CGameCore& game, const RValue* a, int i) {
  // The surface is looked up once by the id in argument i. Callers that stop on null leave result
  // as it came in.
  const CSurface* s = game.graphics.surfaces.Get(I(a, i));
  if (!s) game.errors.ReportInContext(kNoSurfaceMessage, false);
  return s;
}

ZV_HANDLER(F_surface_create) {
  result = SurfaceCreate(game.graphics, I(args, 0), I(args, 1));
}
ZV_HANDLER(F_surface_free) {
  SurfaceFree(game.graphics, I(args, 0));
}
ZV_HANDLER(F_surface_exists) {
  // Gives 1 or 0 and never reports, so a script can test an id without raising an error.
  result = game.graphics.surfaces.Get(I(args, 0)) ? 1.0 : 0.0;
}
ZV_HANDLER(F_surface_get_width) {
  const CSurface* s = game.graphics.surfaces.Get(I(args, 0));
  // Unlike SurfaceArg, an unknown id gives -1 here and reports nothing. The height and texture
  // queries below work the same way.
  result = s ? s->width : -1;
}
ZV_HANDLER(F_surface_get_height) {
  const CSurface* s = game.graphics.surfaces.Get(I(args, 0));
  result = s ? s->height : -1;
}
ZV_HANDLER(F_surface_get_texture) {
  const CSurface* s = game.graphics.surfaces.Get(I(args, 0));
  result = s ? s->texture : -1;
}
ZV_HANDLER(F_surface_set_target) {
  // Whatever SurfaceSetTarget returns is turned into 1 or 0 for the script.
  result = SurfaceSetTarget(game.graphics, I(args, 0)) ? 1.0 : 0.0;
}
ZV_HANDLER(F_surface_reset_target) {
  result = SurfaceResetTarget(game.graphics) ? 1.0 : 0.0;
}

// Each handler made by this macro looks up argument 0 as a surface and returns with result
// untouched when it is missing. Otherwise it runs the drawing call with s and g in scope.
#define ZV_SURFACE(name, ...)                      \
  ZV_HANDLER(name) {                               \
    const CSurface* s = SurfaceArg(game, args, 0); \
    if (!s) return;                                \
    CGraphics& g = game.graphics;                  \
    __VA_ARGS__;                                   \
  }

// The texture is drawn at arguments 1 and 2. The _ext form passes argument 6 as the colour, 3 and
// 4 as the scales, 5 as the angle in degrees (turned into radians) and 7 as alpha.
ZV_SURFACE(F_draw_surface, TextureDraw(g, s->texture, D(args, 1), D(args, 2)))
ZV_SURFACE(F_draw_surface_ext,
           TextureDrawExt(g, s->texture, I(args, 6), 0, 0, D(args, 1), D(args, 2), D(args, 3),
                          D(args, 4), D(args, 5) * kDegrees, D(args, 7)))
// Stretched forms scale the asked size, not the texture's, onto w x h.
void Stretched(CGraphics& g, const CSurface& s, const RValue* a, int32_t color, double alpha) {
  const double w = D(a, 3), h = D(a, 4);
  // The test is written as !(w > 0 && h > 0) so that a NaN size is skipped along with zero and
  // negative sizes. The surface size check keeps the divisions below off zero.
  if (!(w > 0 && h > 0) || s.width <= 0 || s.height <= 0) return;
  // The scales are the asked size over the surface size. A 200 x 100 surface asked at 400 x 50 is
  // drawn unrotated with xscale 2 and yscale 0.5.
  TextureDrawExt(g, s.texture, color, 0, 0, D(a, 1), D(a, 2), w / s.width, h / s.height, 0, alpha);
}
// The plain stretched form uses white and alpha 1. The general form sends its angle argument 9
// through kDegrees. The tiled forms pass true for both flags and bound the drawing by 0,0 and the
// room's width and height.
ZV_SURFACE(F_draw_surface_stretched, Stretched(g, *s, args, kColourWhite, 1.0))
ZV_SURFACE(F_draw_surface_stretched_ext, Stretched(g, *s, args, I(args, 5), D(args, 6)))
ZV_SURFACE(F_draw_surface_part,
           TextureDrawPart(g, s->texture, kColourWhite, D(args, 1), D(args, 2), D(args, 3),
                           D(args, 4), D(args, 5), D(args, 6), 1.0, 1.0, 0.0, 1.0))
ZV_SURFACE(F_draw_surface_part_ext,
           TextureDrawPart(g, s->texture, I(args, 9), D(args, 1), D(args, 2), D(args, 3),
                           D(args, 4), D(args, 5), D(args, 6), D(args, 7), D(args, 8), 0.0,
                           D(args, 10)))
ZV_SURFACE(F_draw_surface_general,
           TextureDrawGeneral(g, s->texture, I(args, 10), I(args, 11), I(args, 12), I(args, 13),
                              D(args, 14), D(args, 1), D(args, 2), D(args, 3), D(args, 4),
                              D(args, 5), D(args, 6), D(args, 7), D(args, 8),
                              D(args, 9) * kDegrees))
ZV_SURFACE(F_draw_surface_tiled,
           TextureDrawTiled(g, s->texture, true, true, 0, 0, D(args, 1), D(args, 2), 1, 1, 0, 0,
                            g.room_width, g.room_height, kColourWhite, 1.0))
ZV_SURFACE(F_draw_surface_tiled_ext,
           TextureDrawTiled(g, s->texture, true, true, 0, 0, D(args, 1), D(args, 2), D(args, 3),
                            D(args, 4), 0, 0, g.room_width, g.room_height, I(args, 5), D(args, 6)))

#undef ZV_SURFACE

std::string FileArg(const RValue& v) {
  // A string argument is used as the file name as given. A number is formatted with RealToString,
  // so a real passed as the name still names a file.
  return v.IsString() ? v.str : RealToString(v.real);
}

// Shared by both save handlers; x, y, w and h form the region handed to SurfaceSaveBmp. An empty
// name is reported before any file is opened.
void Save(CGameCore& game, const RValue* args, int x, int y, int w, int h) {
  const CSurface* s = SurfaceArg(game, args, 0);
  if (!s) return;
  const std::string file = FileArg(args[1]);
  if (file.empty()) {
    game.errors.ReportInContext("Trying to save surface to empty image file name.", false);
    return;
  }
  // Write errors are not the game's business.
  if (const auto target = game.FileToWriteOrReport(file))
    SurfaceSaveBmp(game.graphics, I(args, 0), *target, x, y, w, h);
}
ZV_HANDLER(F_surface_save) {
  // The whole surface is asked for as the region from 0,0 with INT32_MAX as width and height. The
  // part form passes arguments 2 to 5 instead.
  Save(game, args, 0, 0, INT32_MAX, INT32_MAX);
}
ZV_HANDLER(F_surface_save_part) {
  Save(game, args, I(args, 2), I(args, 3), I(args, 4), I(args, 5));
}
ZV_HANDLER(F_surface_getpixel) {
  // This lookup is only for the report. When it fails, result stays as it came in.
  if (!SurfaceArg(game, args, 0)) return;
  result = SurfaceGetPixel(game.graphics, I(args, 0), I(args, 1), I(args, 2));
}
ZV_HANDLER(F_surface_copy) {
  const CSurface* d = SurfaceArg(game, args, 0);
  // The source, argument 3, is looked up only when the destination, argument 0, exists, so a call
  // with both missing reports once.
  const CSurface* s = d ? SurfaceArg(game, args, 3) : nullptr;
  if (!s) return;
  // Copies the whole source, from 0,0 at its own width and height, onto the destination at
  // arguments 1 and 2.
  SurfaceCopyPart(game.graphics, I(args, 0), I(args, 1), I(args, 2), I(args, 3), 0, 0, s->width,
                  s->height);
}
ZV_HANDLER(F_surface_copy_part) {
  // The || stops at the first missing surface, so at most one report is made here too.
  if (!SurfaceArg(game, args, 0) || !SurfaceArg(game, args, 3)) return;
  SurfaceCopyPart(game.graphics, I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4),
                  I(args, 5), I(args, 6), I(args, 7));
}

// argc is the number of arguments each script function takes. For example, draw_surface_general
// has 15, matching the args 0 to 14 its handler reads.
struct Entry {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

const Entry kSurfaceFunctions[] = {
    {"surface_create", F_surface_create, 2},
    {"surface_free", F_surface_free, 1},
    {"surface_exists", F_surface_exists, 1},
    {"surface_get_width", F_surface_get_width, 1},
    {"surface_get_height", F_surface_get_height, 1},
    {"surface_get_texture", F_surface_get_texture, 1},
    {"surface_set_target", F_surface_set_target, 1},
    {"surface_reset_target", F_surface_reset_target, 0},
    {"draw_surface", F_draw_surface, 3},
    {"draw_surface_ext", F_draw_surface_ext, 8},
    {"draw_surface_stretched", F_draw_surface_stretched, 5},
    {"draw_surface_stretched_ext", F_draw_surface_stretched_ext, 7},
    {"draw_surface_part", F_draw_surface_part, 7},
    {"draw_surface_part_ext", F_draw_surface_part_ext, 11},
    {"draw_surface_general", F_draw_surface_general, 15},
    {"draw_surface_tiled", F_draw_surface_tiled, 3},
    {"draw_surface_tiled_ext", F_draw_surface_tiled_ext, 7},
    {"surface_save", F_surface_save, 2},
    {"surface_save_part", F_surface_save_part, 6},
    {"surface_getpixel", F_surface_getpixel, 3},
    {"surface_copy", F_surface_copy, 4},
    {"surface_copy_part", F_surface_copy_part, 8},
};

}  // namespace

void RegisterSurfaceFunctions(CFunctionTable& table) {
  // Each table row is registered by name with its handler and argument count, in table order.
  for (const Entry& e : kSurfaceFunctions)
    table.Register(e.name, e.handler, e.argc);
}

}  // namespace zorvex
