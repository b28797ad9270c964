// The resource family for pictures: sprites and backgrounds read, made from files, from the
// screen or by colour, changed, copied, merged, saved as bitmap files and deleted.
#include <optional>
#include <string>

#include "functions/Function_Resource.h"
#include "functions/Function_Resource_Common.h"
#include "graphics/Graphics_Main.h"
#include "graphics/Graphics_Surface.h"
#include "platform/Platform_File.h"
#include "resources/Graphics_Picture.h"
#include "runner/Support_Image.h"

namespace zorvex {

namespace {

// Pictures of the screen: its colours, taken as a bitmap without alpha. False when the
// rectangle leaves nothing of the drawing area (or there is no device).
bool GrabScreen(CGameCore& game, const RValue* a, int first, CRawBitmap& out) {
  // GrabRegion gets the four arguments from a[first] on. A failure, or a grab without positive
  // width and height, returns before out is touched. sprite_add_from_screen passes first 1 so that
  // arg 0 stays the sprite id.
  CRegionImage grabbed;
  if (!game.graphics.GrabRegion(I(a, first), I(a, first + 1), I(a, first + 2), I(a, first + 3),
                                grabbed) ||
      grabbed.width <= 0 || grabbed.height <= 0)
    return false;
  out.width = grabbed.width;
  out.height = grabbed.height;
  // Depth 24 here and 32 in GrabSurface pair with the last argument of SetFromBitmap or
  // AddFrameFromBitmap: false after a screen grab, true after a surface grab.
  out.depth = 24;
  out.pixels = std::move(grabbed.pixels);
  return true;
}

// The rectangle of surface a[first] given by the four arguments after it, with the surface's
// alpha; false after reporting a surface that does not exist, or when nothing is left of it.
bool GrabSurface(CGameCore& game, const RValue* a, int first, CRawBitmap& out) {
  // Only a missing surface is reported; a rectangle that yields nothing fails quietly. The id and
  // the rectangle take five arguments, so the callers' later arguments sit one index higher than
  // after a screen grab.
  const int32_t id = I(a, first);
  if (!game.graphics.surfaces.Get(id)) {
    game.errors.ReportInContext(kNoSurfaceMessage, false);
    return false;
  }
  CRegionImage grabbed;
  if (!SurfaceReadPixels(game.graphics, id, I(a, first + 1), I(a, first + 2), I(a, first + 3),
                         I(a, first + 4), grabbed) ||
      grabbed.width <= 0 || grabbed.height <= 0)
    return false;
  out.width = grabbed.width;
  out.height = grabbed.height;
  out.depth = 32;
  out.pixels = std::move(grabbed.pixels);
  return true;
}

// A 24-bit Windows bitmap file, written whole or not at all; a failure is ignored, as the
// callers want.
void SaveBitmapFile(const CRawBitmap& bitmap, const WriteTarget& target) {
  CImage image(bitmap.width, bitmap.height);
  // The loop stops at the shorter pixel buffer, so pixels the bitmap lacks stay as the CImage
  // constructor made them. It also forces the high byte of each copied pixel to 0xFF, overwriting
  // whatever a 32-bit surface grab held there.
  for (size_t i = 0; i < image.pixels.size() && i < bitmap.pixels.size(); ++i)
    image.pixels[i] = bitmap.pixels[i] | 0xFF000000u;
  // Whether WriteFileAtomically succeeds is not looked at.
  WriteFileAtomically(target.path, EncodeBmp(image, false), target.scope);
}

// Returns void so that a handler can report and leave in one statement, as in return Report(...).
void Report(CGameCore& game, std::string_view message) {
  game.errors.ReportInContext(message, false);
}

// Sprites.

double SpriteNumber(const CSprite& s) {
  // Each getter reads one field, converted to double, and is named as a template argument of
  // F_resource_get in kImageFunctions.
  return s.FrameCount();
}
double SpriteWidth(const CSprite& s) {
  return s.width;
}
double SpriteHeight(const CSprite& s) {
  return s.height;
}
double SpriteTransparent(const CSprite& s) {
  return s.transparent;
}
double SpriteSmooth(const CSprite& s) {
  return s.smooth;
}
double SpritePreload(const CSprite& s) {
  return s.preload;
}
double SpriteXOffset(const CSprite& s) {
  return s.xoffset;
}
double SpriteYOffset(const CSprite& s) {
  return s.yoffset;
}
double SpriteBBoxMode(const CSprite& s) {
  return s.bbox_mode;
}
double SpriteBBoxLeft(const CSprite& s) {
  return s.bbox_left;
}
double SpriteBBoxRight(const CSprite& s) {
  return s.bbox_right;
}
double SpriteBBoxTop(const CSprite& s) {
  return s.bbox_top;
}
double SpriteBBoxBottom(const CSprite& s) {
  return s.bbox_bottom;
}
double SpritePrecise(const CSprite& s) {
  return s.precise;
}

// For a missing sprite this setter, like the others, does nothing and reports nothing.
ZV_HANDLER(F_sprite_set_offset) {
  if (CSprite* s = Arg0<CSprite>(game, args)) {
    s->xoffset = I(args, 1);
    s->yoffset = I(args, 2);
  }
}
ZV_HANDLER(F_sprite_set_bbox_mode) {
  if (CSprite* s = Arg0<CSprite>(game, args)) s->SetBBoxMode(I(args, 1));
}
ZV_HANDLER(F_sprite_set_bbox) {
  if (CSprite* s = Arg0<CSprite>(game, args))
    s->SetBBox(I(args, 1), I(args, 2), I(args, 3), I(args, 4));
}
ZV_HANDLER(F_sprite_set_precise) {
  if (CSprite* s = Arg0<CSprite>(game, args)) s->SetPrecise(B(args, 1));
}
ZV_HANDLER(F_sprite_set_alpha_from_sprite) {
  CSprite* s = Arg0<CSprite>(game, args);
  const CSprite* from = game.resources.sprites.Get(I(args, 1));
  // If either sprite is missing, nothing happens and nothing is reported.
  if (s && from) s->AlphaFromSprite(*from);
}

// The new sprite is in the table before the grab; a grab that gives nothing leaves it empty.
ZV_HANDLER(F_sprite_create_from_screen) {
  // Args 0 to 3 are the rectangle, 4 to 7 go through Strict, and 8 and 9 go through I, ten in all.
  // Get(id) has no null check because NewEmpty has just made the id.
  const int32_t id = game.resources.sprites.NewEmpty();
  result.SetReal(id);
  CRawBitmap bitmap;
  if (!GrabScreen(game, args, 0, bitmap)) return;
  game.resources.sprites.Get(id)->SetFromBitmap(bitmap, Strict(args, 4), Strict(args, 5),
                                                Strict(args, 6), Strict(args, 7), I(args, 8),
                                                I(args, 9), false);
}
ZV_HANDLER(F_sprite_add_from_screen) {
  CSprite* s = Arg0<CSprite>(game, args);
  // The missing sprite is reported before any grab is made. A failed grab after that leaves the
  // sprite unchanged and gives no report.
  if (!s) return Report(game, "Trying to add to non-existing sprite.");
  CRawBitmap bitmap;
  if (GrabScreen(game, args, 1, bitmap)) s->AddFrameFromBitmap(bitmap, false);
}

ZV_HANDLER(F_sprite_create_from_surface) {
  const int32_t id = game.resources.sprites.NewEmpty();
  result.SetReal(id);
  CRawBitmap bitmap;
  if (!GrabSurface(game, args, 0, bitmap)) return;
  // This is the screen layout shifted by one: 0 is the surface, 1 to 4 the rectangle, 5 to 8 go
  // through Strict, and 9 and 10 through I.
  game.resources.sprites.Get(id)->SetFromBitmap(bitmap, Strict(args, 5), Strict(args, 6),
                                                Strict(args, 7), Strict(args, 8), I(args, 9),
                                                I(args, 10), true);
}
ZV_HANDLER(F_sprite_add_from_surface) {
  CSprite* s = Arg0<CSprite>(game, args);
  if (!s) return Report(game, "Trying to add to non-existing sprite.");
  CRawBitmap bitmap;
  if (GrabSurface(game, args, 1, bitmap)) s->AddFrameFromBitmap(bitmap, true);
}

// Args: 0 is the file name, 1 goes through I, 2 and 3 through B, 4 and 5 through Strict, and 6 and
// 7 through I. The trailing false separates this call from sprite_add_alpha.
ZV_HANDLER(F_sprite_add) {
  result.SetReal(game.resources.sprites.AddFromFile(args[0].str, I(args, 1), B(args, 2), B(args, 3),
                                                    Strict(args, 4), Strict(args, 5), I(args, 6),
                                                    I(args, 7), false));
}
ZV_HANDLER(F_sprite_replace) {
  // A missing id is reported and the result is left unset. Otherwise ReplaceFromFile gets
  // sprite_add's arguments, each one index later.
  const int32_t id = I(args, 0);
  if (!game.resources.sprites.Exists(id))
    return Report(game, "Trying to replace non-existing sprite.");
  result.SetReal(game.resources.sprites.ReplaceFromFile(
      id, args[1].str, I(args, 2), B(args, 3), B(args, 4), Strict(args, 5), Strict(args, 6),
      I(args, 7), I(args, 8), false));
}
// This is sprite_add's call with the fourth and fifth parameters fixed to true and false and the
// last set to true. Args 3 to 5 fill the sixth to eighth parameters, so arg 3 lands where
// sprite_add passes Strict(args, 5).
ZV_HANDLER(F_sprite_add_alpha) {
  result.SetReal(game.resources.sprites.AddFromFile(args[0].str, I(args, 1), B(args, 2), true,
                                                    false, Strict(args, 3), I(args, 4), I(args, 5),
                                                    true));
}
ZV_HANDLER(F_sprite_replace_alpha) {
  // Works as sprite_add_alpha with the id in front, so every argument is one index later.
  const int32_t id = I(args, 0);
  if (!game.resources.sprites.Exists(id))
    return Report(game, "Trying to replace non-existing sprite.");
  result.SetReal(game.resources.sprites.ReplaceFromFile(id, args[1].str, I(args, 2), B(args, 3),
                                                        true, false, Strict(args, 4), I(args, 5),
                                                        I(args, 6), true));
}
// A false from Delete is reported and leaves the result unset; only a deletion sets 1.
ZV_HANDLER(F_sprite_delete) {
  if (!game.resources.sprites.Delete(I(args, 0)))
    return Report(game, "Trying to delete non-existing sprite.");
  result.SetReal(1);
}
ZV_HANDLER(F_sprite_duplicate) {
  const int32_t id = game.resources.sprites.Duplicate(I(args, 0));
  // A negative id from Duplicate stands for a missing source; only a real copy's id is returned.
  if (id < 0) return Report(game, "Trying to duplicate non-existing sprite.");
  result.SetReal(id);
}
// One message covers either id being at fault, and no result is set either way.
ZV_HANDLER(F_sprite_assign) {
  if (!game.resources.sprites.AssignSprite(I(args, 0), I(args, 1)))
    Report(game, "Error assigning a sprite.");
}
ZV_HANDLER(F_sprite_merge) {
  CSprite* to = Arg0<CSprite>(game, args);
  // The target is checked first, so when both are missing only its message appears.
  if (!to) return Report(game, "Trying to merge to non-existing sprite.");
  const CSprite* from = game.resources.sprites.Get(I(args, 1));
  if (!from) return Report(game, "Trying to merge from non-existing sprite.");
  to->Merge(*from);
}
ZV_HANDLER(F_sprite_save) {
  // Args: 0 is the sprite, 1 goes to FrameBitmap and 2 is the file name. An empty name is reported
  // before FileToWriteOrReport sees it.
  const CSprite* s = Arg0<CSprite>(game, args);
  if (!s) return Report(game, "Trying to save non-existing sprite bitmap.");
  if (args[2].str.empty())
    return Report(game, "Trying to save sprite bitmap to empty image file name.");
  const std::optional<WriteTarget> target = game.FileToWriteOrReport(args[2].str);
  CRawBitmap bitmap;
  // Without a target the && stops before FrameBitmap is called. A failed FrameBitmap saves
  // nothing, and no result is set on any path.
  if (target && s->FrameBitmap(I(args, 1), bitmap)) SaveBitmapFile(bitmap, *target);
}

// Backgrounds.

double BackgroundWidth(const CBackground& b) {
  // The background getters work like the sprite ones: each returns one field as a double for
  // F_resource_get.
  return b.width;
}
double BackgroundHeight(const CBackground& b) {
  return b.height;
}
double BackgroundTransparent(const CBackground& b) {
  return b.transparent;
}
double BackgroundSmooth(const CBackground& b) {
  return b.smooth;
}
double BackgroundPreload(const CBackground& b) {
  return b.preload;
}

ZV_HANDLER(F_background_set_alpha_from_background) {
  CBackground* b = Arg0<CBackground>(game, args);
  const CBackground* from = game.resources.backgrounds.Get(I(args, 1));
  // If either background is missing, nothing happens and nothing is reported.
  if (b && from) b->AlphaFromBackground(*from);
}
ZV_HANDLER(F_background_create_from_screen) {
  // Args 0 to 3 are the rectangle and 4 to 6 go through Strict. The id is returned even if the
  // grab yields nothing, which leaves the background empty.
  const int32_t id = game.resources.backgrounds.NewEmpty();
  result.SetReal(id);
  CRawBitmap bitmap;
  if (!GrabScreen(game, args, 0, bitmap)) return;
  game.resources.backgrounds.Get(id)->SetFromBitmap(bitmap, Strict(args, 4), Strict(args, 5),
                                                    Strict(args, 6), false);
}

ZV_HANDLER(F_background_create_from_surface) {
  // Args: 0 is the surface, 1 to 4 the rectangle, and 5 to 7 go through Strict.
  const int32_t id = game.resources.backgrounds.NewEmpty();
  result.SetReal(id);
  CRawBitmap bitmap;
  if (!GrabSurface(game, args, 0, bitmap)) return;
  game.resources.backgrounds.Get(id)->SetFromBitmap(bitmap, Strict(args, 5), Strict(args, 6),
                                                    Strict(args, 7), true);
}

// A picture we can hold: the same bound as for picture files, so that a script asking for a
// colossal background gets an error instead of exhausting memory.
bool SizeAllowed(CGameCore& game, int32_t w, int32_t h) {
  // Sides below 1 count as 1, so w 0 and h -5 are checked as 1 by 1 and pass. The product is taken
  // in 64 bits so that two large sides cannot overflow it.
  const int64_t cw = w < 1 ? 1 : w, ch = h < 1 ? 1 : h;
  if (cw <= kMaxPictureSide && ch <= kMaxPictureSide && cw * ch <= kMaxPicturePixels) return true;
  Report(game, "Cannot make a background that large.");
  return false;
}

ZV_HANDLER(F_background_create_color) {
  const int32_t w = I(args, 0), h = I(args, 1);
  // A refused size returns -1 and makes nothing, since SizeAllowed has already reported. MakeSolid
  // still gets the unclamped w and h.
  if (!SizeAllowed(game, w, h)) return result.SetReal(-1);
  const int32_t id = game.resources.backgrounds.NewEmpty();
  game.resources.backgrounds.Get(id)->MakeSolid(w, h, I(args, 2), Strict(args, 3));
  result.SetReal(id);
}
ZV_HANDLER(F_background_create_gradient) {
  const int32_t w = I(args, 0), h = I(args, 1);
  if (!SizeAllowed(game, w, h)) return result.SetReal(-1);
  const int32_t id = game.resources.backgrounds.NewEmpty();
  game.resources.backgrounds.Get(id)->MakeGradient(w, h, I(args, 2), I(args, 3), I(args, 4),
                                                   Strict(args, 5));
  result.SetReal(id);
}
// Args: 0 is the file name, 1 and 2 go through B, and 3 through Strict. The last false separates
// this call from background_add_alpha.
ZV_HANDLER(F_background_add) {
  result.SetReal(game.resources.backgrounds.AddFromFile(args[0].str, B(args, 1), B(args, 2),
                                                        Strict(args, 3), false));
}
ZV_HANDLER(F_background_replace) {
  const int32_t id = I(args, 0);
  if (!game.resources.backgrounds.Exists(id))
    return Report(game, "Trying to replace non-existing background.");
  result.SetReal(game.resources.backgrounds.ReplaceFromFile(id, args[1].str, B(args, 2), B(args, 3),
                                                            Strict(args, 4), false));
}
// The second and third parameters are fixed to true and false and the last to true, so arg 1 lands
// where background_add passes Strict(args, 3).
ZV_HANDLER(F_background_add_alpha) {
  result.SetReal(
      game.resources.backgrounds.AddFromFile(args[0].str, true, false, B(args, 1), true));
}
ZV_HANDLER(F_background_replace_alpha) {
  // Works as background_add_alpha with the id in front, after the same existence check as
  // background_replace.
  const int32_t id = I(args, 0);
  if (!game.resources.backgrounds.Exists(id))
    return Report(game, "Trying to replace non-existing background.");
  result.SetReal(
      game.resources.backgrounds.ReplaceFromFile(id, args[1].str, true, false, B(args, 2), true));
}
// A false from Delete is reported with the result left unset; success returns 1.
ZV_HANDLER(F_background_delete) {
  if (!game.resources.backgrounds.Delete(I(args, 0)))
    return Report(game, "Trying to delete non-existing background.");
  result.SetReal(1);
}
ZV_HANDLER(F_background_duplicate) {
  const int32_t id = game.resources.backgrounds.Duplicate(I(args, 0));
  if (id < 0) return Report(game, "Trying to duplicate non-existing background.");
  result.SetReal(id);
}
ZV_HANDLER(F_background_assign) {
  if (!game.resources.backgrounds.AssignBackground(I(args, 0), I(args, 1)))
    Report(game, "Error assigning a background.");
}
ZV_HANDLER(F_background_save) {
  // Args: 0 is the background and 1 the file name. There is no frame argument; the bitmap comes
  // from ImageBitmap.
  const CBackground* b = Arg0<CBackground>(game, args);
  if (!b) return Report(game, "Trying to save non-existing background bitmap.");
  if (args[1].str.empty())
    return Report(game, "Trying to save background bitmap to empty image file name.");
  const std::optional<WriteTarget> target = game.FileToWriteOrReport(args[1].str);
  CRawBitmap bitmap;
  if (target && b->ImageBitmap(bitmap)) SaveBitmapFile(bitmap, *target);
}

// Each entry is a script name, a handler and an argument count, the count being one past the
// highest index the handlers defined here read. The _name and _get_name entries share a handler.
constexpr CResourceFunction kImageFunctions[] = {
    {"sprite_name", F_resource_name<CSprite>, 1},
    {"sprite_exists", F_resource_exists<CSprite>, 1},
    {"sprite_get_name", F_resource_name<CSprite>, 1},
    {"sprite_get_number", F_resource_get<CSprite, SpriteNumber>, 1},
    {"sprite_get_width", F_resource_get<CSprite, SpriteWidth>, 1},
    {"sprite_get_height", F_resource_get<CSprite, SpriteHeight>, 1},
    {"sprite_get_transparent", F_resource_get<CSprite, SpriteTransparent>, 1},
    {"sprite_get_smooth", F_resource_get<CSprite, SpriteSmooth>, 1},
    {"sprite_get_preload", F_resource_get<CSprite, SpritePreload>, 1},
    {"sprite_get_xoffset", F_resource_get<CSprite, SpriteXOffset>, 1},
    {"sprite_get_yoffset", F_resource_get<CSprite, SpriteYOffset>, 1},
    {"sprite_get_bbox_mode", F_resource_get<CSprite, SpriteBBoxMode>, 1},
    {"sprite_get_bbox_left", F_resource_get<CSprite, SpriteBBoxLeft>, 1},
    {"sprite_get_bbox_right", F_resource_get<CSprite, SpriteBBoxRight>, 1},
    {"sprite_get_bbox_top", F_resource_get<CSprite, SpriteBBoxTop>, 1},
    {"sprite_get_bbox_bottom", F_resource_get<CSprite, SpriteBBoxBottom>, 1},
    {"sprite_get_precise", F_resource_get<CSprite, SpritePrecise>, 1},
    {"sprite_set_offset", F_sprite_set_offset, 3},
    {"sprite_set_bbox_mode", F_sprite_set_bbox_mode, 2},
    {"sprite_set_bbox", F_sprite_set_bbox, 5},
    {"sprite_set_precise", F_sprite_set_precise, 2},
    {"sprite_set_alpha_from_sprite", F_sprite_set_alpha_from_sprite, 2},
    {"sprite_create_from_screen", F_sprite_create_from_screen, 10},
    {"sprite_add_from_screen", F_sprite_add_from_screen, 5},
    {"sprite_create_from_surface", F_sprite_create_from_surface, 11},
    {"sprite_add_from_surface", F_sprite_add_from_surface, 6},
    {"sprite_add", F_sprite_add, 8},
    {"sprite_replace", F_sprite_replace, 9},
    {"sprite_add_alpha", F_sprite_add_alpha, 6},
    {"sprite_replace_alpha", F_sprite_replace_alpha, 7},
    {"sprite_delete", F_sprite_delete, 1},
    {"sprite_duplicate", F_sprite_duplicate, 1},
    {"sprite_assign", F_sprite_assign, 2},
    {"sprite_merge", F_sprite_merge, 2},
    {"sprite_save", F_sprite_save, 3},
    {"background_name", F_resource_name<CBackground>, 1},
    {"background_exists", F_resource_exists<CBackground>, 1},
    {"background_get_name", F_resource_name<CBackground>, 1},
    {"background_get_width", F_resource_get<CBackground, BackgroundWidth>, 1},
    {"background_get_height", F_resource_get<CBackground, BackgroundHeight>, 1},
    {"background_get_transparent", F_resource_get<CBackground, BackgroundTransparent>, 1},
    {"background_get_smooth", F_resource_get<CBackground, BackgroundSmooth>, 1},
    {"background_get_preload", F_resource_get<CBackground, BackgroundPreload>, 1},
    {"background_set_alpha_from_background", F_background_set_alpha_from_background, 2},
    {"background_create_from_screen", F_background_create_from_screen, 7},
    {"background_create_from_surface", F_background_create_from_surface, 8},
    {"background_create_color", F_background_create_color, 4},
    {"background_create_gradient", F_background_create_gradient, 6},
    {"background_add", F_background_add, 4},
    {"background_replace", F_background_replace, 5},
    {"background_add_alpha", F_background_add_alpha, 2},
    {"background_replace_alpha", F_background_replace_alpha, 3},
    {"background_delete", F_background_delete, 1},
    {"background_duplicate", F_background_duplicate, 1},
    {"background_assign", F_background_assign, 2},
    {"background_save", F_background_save, 2},
};

}  // namespace

void RegisterResourceImageFunctions(CFunctionTable& table) {
  RegisterAll(table, kImageFunctions);
}

}  // namespace zorvex
