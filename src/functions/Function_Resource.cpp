// The resource family for everything but pictures: fonts, scripts run by index, time lines
// and their moments, objects with their parents and events, and rooms built before they are
// entered.
#include "functions/Function_Resource.h"

#include <string>

#include "code/Code_Exec.h"
#include "code/Code_Lookup.h"
#include "code/Code_Main.h"
#include "code/Script_Main.h"
#include "functions/Function_Resource_Common.h"
#include "run/Event_Action.h"
#include "run/Event_Main.h"

namespace zorvex {

// Deletions move objects, time lines, moment events and action lists into this bin instead of
// destroying them, because the code that asked for the deletion may still be running inside one of
// them. Emptying the bin destroys them all at once, so it must not run while anything still points
// into them.
void EmptyResourceBin(CGameCore& game) {
  game.resources.bin.Empty();
}

namespace {

// Every failing handler returns through here without setting result, so the caller sees whatever
// result already held rather than a failure value.
void Report(CGameCore& game, std::string_view message) {
  game.errors.ReportInContext(message, false);
}

// Fonts.

ZV_HANDLER(F_font_get_fontname) {
  // A missing font gives an empty string here, while the numeric font getters give -1 through
  // F_resource_get.
  if (const CFont* f = Arg0<CFont>(game, args))
    result.SetString(f->name);
  else
    result.SetString("");
}
// These getters feed F_resource_get, which calls them only for an existing font. Boolean fields
// come back as 0 or 1.
double FontSize(const CFont& f) {
  return f.size;
}
double FontBold(const CFont& f) {
  return f.bold;
}
double FontItalic(const CFont& f) {
  return f.italic;
}
double FontFirst(const CFont& f) {
  return f.first;
}
double FontLast(const CFont& f) {
  return f.last;
}

// The first argument is read as a string and the other five as numbers or flags, matching the six
// arguments the table registers. The result is whatever id AddSystemFont returns.
ZV_HANDLER(F_font_add) {
  result.SetReal(game.resources.fonts.AddSystemFont(
      game.font_renderer, args[0].str, I(args, 1), B(args, 2), B(args, 3), I(args, 4), I(args, 5)));
}
ZV_HANDLER(F_font_replace) {
  const int32_t id = I(args, 0);
  // The id is checked before the renderer is touched, so a missing font costs only the report.
  if (!game.resources.fonts.Exists(id)) return Report(game, "Trying to replace non-existing font.");
  result.SetReal(game.resources.fonts.ReplaceWithSystemFont(id, game.font_renderer, args[1].str,
                                                            I(args, 2), B(args, 3), B(args, 4),
                                                            I(args, 5), I(args, 6)));
}
// The sprite is checked here so that AddSpriteFont always gets an existing sprite.
ZV_HANDLER(F_font_add_sprite) {
  const int32_t sprite = I(args, 0);
  if (!game.resources.sprites.Exists(sprite))
    return Report(game, "Trying to create font from non-existing sprite.");
  result.SetReal(game.resources.fonts.AddSpriteFont(game.resources.sprites, sprite, I(args, 1),
                                                    B(args, 2), I(args, 3)));
}
ZV_HANDLER(F_font_replace_sprite) {
  const int32_t id = I(args, 0), sprite = I(args, 1);
  // The font is checked before the sprite, so a call naming a missing font and a missing sprite
  // reports only the font.
  if (!game.resources.fonts.Exists(id)) return Report(game, "Trying to replace non-existing font.");
  if (!game.resources.sprites.Exists(sprite))
    return Report(game, "Trying to replace font from non-existing sprite.");
  result.SetReal(game.resources.fonts.ReplaceWithSpriteFont(id, game.resources.sprites, sprite,
                                                            I(args, 2), B(args, 3), I(args, 4)));
}
ZV_HANDLER(F_font_delete) {
  // Delete reports a missing id by returning false, and result becomes 1 only on success.
  if (!game.resources.fonts.Delete(I(args, 0)))
    return Report(game, "Trying to delete non-existing font.");
  result.SetReal(1);
}

// Scripts.

ZV_HANDLER(F_script_name) {
  result.SetString(ScriptName(game.language, I(args, 0)));
}
ZV_HANDLER(F_script_get_text) {
  if (const CScript* s = Arg0<CScript>(game, args))
    result.SetString(s->SourceText());
  else
    result.SetString("");
}
// With no arguments at all the call does nothing and reports nothing. Otherwise the first argument
// picks the script and the rest are passed on. For example, script_execute(3, a, b) runs script 3
// with two arguments, args + 1 and argc - 1.
ZV_HANDLER(F_script_execute) {
  if (argc < 1) return;
  const int32_t index = I(args, 0);
  CLanguage& lang = game.language;
  // Three things must hold: the resource exists, the language has a lookup, and that lookup has
  // code for the index. Any one of them failing gives the same report.
  if (!game.resources.scripts.Exists(index) || !lang.lookup || !lang.lookup->ScriptCode(index))
    return Report(game, "Trying to execute non-existing script.");
  // The failure's message already begins with "In script NAME:".
  if (!CallScript(lang, index, self, other, result, args + 1, argc - 1)) {
    game.errors.ReportInContext(lang.error.message, false);
    // The language's error is cleared after it is copied into the game's errors, so a later call
    // does not find a stale failure.
    ClearError(lang);
  }
}

// Code added to an event at run time is compiled at once, in the context that names where it
// went, so that a compile error is reported as at load time.
void AddCode(CGameCore& game, CEvent& event, const std::string& code, CEventContext where) {
  // The new action is appended, so its index is the action count minus one. An event that held two
  // actions gets the new one at index 2, which overwrites the action_index the caller passed.
  event.AddCodeAction(code);
  where.action_index = event.ActionCount() - 1;
  // The scope puts the place where the code went into the error context for as long as
  // PrepareAction compiles it. Leaving the function removes it again.
  CEventContextScope scope(game.errors.context, where);
  PrepareAction(game, event.actions.back());
}

// Time lines.

ZV_HANDLER(F_timeline_add) {
  result.SetReal(game.resources.time_lines.AddTimeLine());
}
ZV_HANDLER(F_timeline_delete) {
  // Take hands over ownership and removes the id from the table. The time line goes to the bin,
  // not to destruction, because it may be the one running this call.
  std::unique_ptr<CTimeLine> gone = game.resources.time_lines.Take(I(args, 0));
  if (!gone) return Report(game, "Trying to delete non-existing timeline.");
  game.resources.bin.time_lines.push_back(std::move(gone));
  result.SetReal(1);
}
ZV_HANDLER(F_timeline_moment_clear) {
  CTimeLine* t = Arg0<CTimeLine>(game, args);
  if (!t) return;
  // FindMoment gives a position in moments, or a negative number when no moment has that step. A
  // missing moment is ignored silently.
  const int32_t m = t->FindMoment(I(args, 1));
  if (m < 0) return;
  // The moment's event is moved to the bin before DeleteMoment removes the moment, so a moment
  // that is running keeps its event alive until the bin is emptied. DeleteMoment is given the
  // step, not the position.
  game.resources.bin.events.push_back(std::move(t->moments[static_cast<size_t>(m)].event));
  t->DeleteMoment(I(args, 1));
}
ZV_HANDLER(F_timeline_moment_add) {
  const int32_t id = I(args, 0), step = I(args, 1);
  CTimeLine* t = game.resources.time_lines.Get(id);
  if (!t) return;
  // The context names the time-line event type, the step and the time line's id. Its action index
  // of 0 is replaced inside AddCode.
  AddCode(game, *t->AddMoment(step), args[2].str, {kTimeLineEventType, step, id, 0});
}

// Objects.

double ObjectSprite(const CObject& o) {
  return o.sprite_index;
}
double ObjectSolid(const CObject& o) {
  return o.solid;
}
double ObjectVisible(const CObject& o) {
  return o.visible;
}
double ObjectDepth(const CObject& o) {
  return o.depth;
}
double ObjectPersistent(const CObject& o) {
  return o.persistent;
}
double ObjectMask(const CObject& o) {
  return o.mask_index;
}
double ObjectParent(const CObject& o) {
  return o.parent_index;
}

// A missing object gives -1. The walk starts at the object's parent, so an object is not its own
// ancestor. For example, with A's parent B and B's parent C, asking about A and C checks B and
// then C, and gives 1.
ZV_HANDLER(F_object_is_ancestor) {
  const CObjectTable& objects = game.resources.objects;
  const CObject* o = objects.Get(I(args, 0));
  if (!o) return result.SetReal(-1);
  const int32_t ancestor = I(args, 1);
  // Parents never form a cycle; the bound only keeps the walk finite whatever happens.
  int32_t p = o->parent_index;
  // The walk visits at most Count() + 1 parents. A parent index naming a missing object ends the
  // walk with 0.
  for (int32_t steps = 0; p >= 0 && steps <= objects.Count(); ++steps) {
    if (p == ancestor) return result.SetReal(1);
    const CObject* parent = objects.Get(p);
    if (!parent) break;
    p = parent->parent_index;
  }
  result.SetReal(0);
}

ZV_HANDLER(F_object_set_sprite) {
  if (CObject* o = Arg0<CObject>(game, args)) o->sprite_index = I(args, 1);
}
ZV_HANDLER(F_object_set_solid) {
  if (CObject* o = Arg0<CObject>(game, args)) o->solid = B(args, 1);
}
ZV_HANDLER(F_object_set_visible) {
  if (CObject* o = Arg0<CObject>(game, args)) o->visible = B(args, 1);
}
ZV_HANDLER(F_object_set_depth) {
  if (CObject* o = Arg0<CObject>(game, args)) o->depth = I(args, 1);
}
ZV_HANDLER(F_object_set_persistent) {
  if (CObject* o = Arg0<CObject>(game, args)) o->persistent = B(args, 1);
}
ZV_HANDLER(F_object_set_mask) {
  if (CObject* o = Arg0<CObject>(game, args)) o->mask_index = I(args, 1);
}
ZV_HANDLER(F_object_set_parent) {
  const int32_t id = I(args, 0), parent = I(args, 1);
  CObjectTable& objects = game.resources.objects;
  CObject* o = objects.Get(id);
  if (!o) return;
  // A negative parent clears the link. A missing parent or a cycle reports and returns before the
  // event lists are rebuilt, leaving the object as it was.
  if (parent < 0) {
    o->parent_index = -1;
  } else if (!objects.Exists(parent)) {
    return Report(game, "Setting a non-existing parent.");
  } else if (objects.WouldCycle(id, parent)) {
    return Report(game, "Creating a cycle in the parent relation.");
  } else {
    o->parent_index = parent;
  }
  // The event lists follow the parent chain, so they are rebuilt after every accepted change,
  // including one that sets the same parent again.
  BuildEventLists(game);
}
ZV_HANDLER(F_object_add) {
  result.SetReal(game.resources.objects.AddObject());
}
// The object may be running one of its own events: it waits in the bin until the step is over.
// The event lists keep it; its instances find no events from now on.
ZV_HANDLER(F_object_delete) {
  std::unique_ptr<CObject> gone = game.resources.objects.Take(I(args, 0));
  if (!gone) return Report(game, "Trying to delete non-existing object.");
  game.resources.bin.objects.push_back(std::move(gone));
  result.SetReal(1);
}
// The event may be the one running: its actions go to the bin and the event stays, empty, so
// the running list simply ends.
ZV_HANDLER(F_object_event_clear) {
  CObject* o = Arg0<CObject>(game, args);
  if (!o) return;
  // A type and number for which EventOf finds no event are ignored silently.
  CEvent* e = o->EventOf(I(args, 1), I(args, 2));
  if (!e) return;
  // The actions move into the bin, and clear() then leaves the event with no actions whatever the
  // move left behind. The lists are rebuilt so the emptied event drops out of them.
  game.resources.bin.actions.push_back(std::move(e->actions));
  e->actions.clear();
  BuildEventLists(game);
}
ZV_HANDLER(F_object_event_add) {
  const int32_t id = I(args, 0), type = I(args, 1), number = I(args, 2);
  CObject* o = game.resources.objects.Get(id);
  if (!o) return;
  // EventAt is used here, not EventOf, and a null result is ignored. AddCode compiles the new code
  // before the lists are rebuilt to include it.
  CEvent* e = o->EventAt(type, number);
  if (!e) return;
  AddCode(game, *e, args[3].str, {type, number, id, 0});
  BuildEventLists(game);
}

// Rooms. Every change is to the resource; a running room never sees it.

ZV_HANDLER(F_room_set_width) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->width = I(args, 1);
}
ZV_HANDLER(F_room_set_height) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->height = I(args, 1);
}
ZV_HANDLER(F_room_set_caption) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->caption = args[1].str;
}
ZV_HANDLER(F_room_set_persistent) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->persistent = B(args, 1);
}
ZV_HANDLER(F_room_set_code) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->creation_code = args[1].str;
}
ZV_HANDLER(F_room_set_background_color) {
  if (CRoom* r = Arg0<CRoom>(game, args)) {
    r->background_color = I(args, 1);
    r->background_showcolor = B(args, 2);
  }
}
// A missing room, or a slot that Background does not give, is ignored. The call takes no arguments
// for scale or stretch, so it resets them to 1, 1 and false.
ZV_HANDLER(F_room_set_background) {
  CRoom* r = Arg0<CRoom>(game, args);
  CBack* b = r ? r->Background(I(args, 1)) : nullptr;
  if (!b) return;
  b->visible = B(args, 2);
  b->foreground = B(args, 3);
  b->index = I(args, 4);
  b->x = D(args, 5);
  b->y = D(args, 6);
  b->htiled = B(args, 7);
  b->vtiled = B(args, 8);
  b->hspeed = D(args, 9);
  b->vspeed = D(args, 10);
  b->alpha = D(args, 11);
  b->xscale = 1;
  b->yscale = 1;
  b->stretch = false;
}
ZV_HANDLER(F_room_set_view) {
  CRoom* r = Arg0<CRoom>(game, args);
  CView* v = r ? r->View(I(args, 1)) : nullptr;
  if (!v) return;
  v->visible = B(args, 2);
  // The arguments from index 3 onward fill these fields in order: args[3] goes to xview and
  // args[15] to object. That is why the function is registered with 16 arguments.
  int32_t* fields[] = {&v->xview,  &v->yview,  &v->wview, &v->hview,   &v->xport,
                       &v->yport,  &v->wport,  &v->hport, &v->hborder, &v->vborder,
                       &v->hspeed, &v->vspeed, &v->object};
  for (int i = 0; i < 13; ++i)
    *fields[i] = I(args, 3 + i);
}
ZV_HANDLER(F_room_set_view_enabled) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->views_enabled = B(args, 1);
}
ZV_HANDLER(F_room_add) {
  result.SetReal(game.resources.rooms.AddRoom());
}
ZV_HANDLER(F_room_duplicate) {
  // Duplicate signals a missing source room with a negative id.
  const int32_t id = game.resources.rooms.Duplicate(I(args, 0));
  if (id < 0) return Report(game, "Trying to duplicate non-existing room.");
  result.SetReal(id);
}
ZV_HANDLER(F_room_assign) {
  // A failed assignment reports and leaves result as it was.
  if (!game.resources.rooms.AssignRoom(I(args, 0), I(args, 1)))
    Report(game, "Error assigning a room.");
}
ZV_HANDLER(F_room_instance_add) {
  CRoom* r = Arg0<CRoom>(game, args);
  if (!r) return result.SetReal(-1);
  // The counter is shared by all rooms, so added instances get increasing ids across every room.
  // With the counter at 100, this call gives 101.
  const int32_t id = ++game.resources.rooms.last_instance_id;
  r->instances.push_back(CRoomInstance{D(args, 1), D(args, 2), I(args, 3), id, ""});
  result.SetReal(id);
}
ZV_HANDLER(F_room_instance_clear) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->instances.clear();
}
// result is set to -1 first, so both early returns answer -1. The background is checked before the
// room. Scale and alpha come from arguments 9 to 11 only in the ext form; otherwise the tile keeps
// CTile's own values.
void AddTile(CGameCore& game, const RValue* args, bool ext, RValue& result) {
  result.SetReal(-1);
  if (!game.resources.backgrounds.Exists(I(args, 1)))
    return Report(game, "Background does not exist.");
  CRoom* r = Arg0<CRoom>(game, args);
  if (!r) return;
  CTile t;
  t.background = I(args, 1);
  t.left = I(args, 2);
  t.top = I(args, 3);
  t.width = I(args, 4);
  t.height = I(args, 5);
  t.x = D(args, 6);
  t.y = D(args, 7);
  t.depth = D(args, 8);
  if (ext) {
    t.xscale = D(args, 9);
    t.yscale = D(args, 10);
    t.alpha = D(args, 11);
  }
  // The result is whatever id the room's AddTile returns when given the shared last_tile_id.
  result.SetReal(r->AddTile(t, game.resources.rooms.last_tile_id));
}
ZV_HANDLER(F_room_tile_add) {
  AddTile(game, args, false, result);
}
ZV_HANDLER(F_room_tile_add_ext) {
  AddTile(game, args, true, result);
}
ZV_HANDLER(F_room_tile_clear) {
  if (CRoom* r = Arg0<CRoom>(game, args)) r->ClearTiles();
}

// The path functions (after script_execute) join the family between these two tables.
constexpr CResourceFunction kFontScriptFunctions[] = {
    {"font_name", F_resource_name<CFont>, 1},
    {"font_exists", F_resource_exists<CFont>, 1},
    {"font_get_name", F_resource_name<CFont>, 1},
    {"font_get_fontname", F_font_get_fontname, 1},
    {"font_get_size", F_resource_get<CFont, FontSize>, 1},
    {"font_get_bold", F_resource_get<CFont, FontBold>, 1},
    {"font_get_italic", F_resource_get<CFont, FontItalic>, 1},
    {"font_get_first", F_resource_get<CFont, FontFirst>, 1},
    {"font_get_last", F_resource_get<CFont, FontLast>, 1},
    {"font_add", F_font_add, 6},
    {"font_replace", F_font_replace, 7},
    {"font_add_sprite", F_font_add_sprite, 4},
    {"font_replace_sprite", F_font_replace_sprite, 5},
    {"font_delete", F_font_delete, 1},
    {"script_name", F_script_name, 1},
    {"script_exists", F_resource_exists<CScript>, 1},
    {"script_get_name", F_script_name, 1},
    {"script_get_text", F_script_get_text, 1},
    {"script_execute", F_script_execute, kAnyArgumentCount},
};

// RegisterAll walks the table in order, so the order of entries is the order of registration. Each
// count must cover the highest argument its handler reads; room_tile_add_ext reads up to index 11
// and is registered with 12.
constexpr CResourceFunction kObjectRoomFunctions[] = {
    {"timeline_name", F_resource_name<CTimeLine>, 1},
    {"timeline_exists", F_resource_exists<CTimeLine>, 1},
    {"timeline_get_name", F_resource_name<CTimeLine>, 1},
    {"timeline_add", F_timeline_add, 0},
    {"timeline_delete", F_timeline_delete, 1},
    {"timeline_moment_clear", F_timeline_moment_clear, 2},
    {"timeline_moment_add", F_timeline_moment_add, 3},
    {"object_name", F_resource_name<CObject>, 1},
    {"object_exists", F_resource_exists<CObject>, 1},
    {"object_get_name", F_resource_name<CObject>, 1},
    {"object_get_sprite", F_resource_get<CObject, ObjectSprite>, 1},
    {"object_get_solid", F_resource_get<CObject, ObjectSolid>, 1},
    {"object_get_visible", F_resource_get<CObject, ObjectVisible>, 1},
    {"object_get_depth", F_resource_get<CObject, ObjectDepth>, 1},
    {"object_get_persistent", F_resource_get<CObject, ObjectPersistent>, 1},
    {"object_get_mask", F_resource_get<CObject, ObjectMask>, 1},
    {"object_get_parent", F_resource_get<CObject, ObjectParent>, 1},
    {"object_is_ancestor", F_object_is_ancestor, 2},
    {"object_set_sprite", F_object_set_sprite, 2},
    {"object_set_solid", F_object_set_solid, 2},
    {"object_set_visible", F_object_set_visible, 2},
    {"object_set_depth", F_object_set_depth, 2},
    {"object_set_persistent", F_object_set_persistent, 2},
    {"object_set_mask", F_object_set_mask, 2},
    {"object_set_parent", F_object_set_parent, 2},
    {"object_add", F_object_add, 0},
    {"object_delete", F_object_delete, 1},
    {"object_event_clear", F_object_event_clear, 3},
    {"object_event_add", F_object_event_add, 4},
    {"room_name", F_resource_name<CRoom>, 1},
    {"room_exists", F_resource_exists<CRoom>, 1},
    {"room_get_name", F_resource_name<CRoom>, 1},
    {"room_set_width", F_room_set_width, 2},
    {"room_set_height", F_room_set_height, 2},
    {"room_set_caption", F_room_set_caption, 2},
    {"room_set_persistent", F_room_set_persistent, 2},
    {"room_set_code", F_room_set_code, 2},
    {"room_set_background_color", F_room_set_background_color, 3},
    {"room_set_background", F_room_set_background, 12},
    {"room_set_view", F_room_set_view, 16},
    {"room_set_view_enabled", F_room_set_view_enabled, 2},
    {"room_add", F_room_add, 0},
    {"room_duplicate", F_room_duplicate, 1},
    {"room_assign", F_room_assign, 2},
    {"room_instance_add", F_room_instance_add, 4},
    {"room_instance_clear", F_room_instance_clear, 1},
    {"room_tile_add", F_room_tile_add, 9},
    {"room_tile_add_ext", F_room_tile_add_ext, 12},
    {"room_tile_clear", F_room_tile_clear, 1},
};

}  // namespace

// This registers the font and script entries as one group, so the path functions can be registered
// between this group and the next.
void RegisterResourceFontScriptFunctions(CFunctionTable& table) {
  RegisterAll(table, kFontScriptFunctions);
}

// This registers the time-line, object and room entries, which come after the path functions in
// the family's order.
void RegisterResourceObjectRoomFunctions(CFunctionTable& table) {
  RegisterAll(table, kObjectRoomFunctions);
}

}  // namespace zorvex
