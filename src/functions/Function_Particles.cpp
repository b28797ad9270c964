/*
 * Binds the language's particle functions to the CParticles module the game holds. Handlers look
 * up a type or system by the id in their first argument. Emitters, attractors, destroyers,
 * deflectors and changers are found by a system id followed by an item id in that system's own
 * list, and an id that names nothing makes most handlers do nothing. Setters write straight into
 * the found object, while creating, updating and drawing go through the module's model and drawing
 * code, using the game's random source and graphics. The functions after the table let the runner
 * update, clear and draw particles by depth.
 */
#include "functions/Function_Particles.h"

#include "functions/Function_Args.h"
#include "particles/Particle_Effect.h"

namespace zorvex {

namespace {

// Ids that name nothing make a function do nothing, without a message.
CParticleType* TypeArg(CGameCore& game, const RValue* args) {
  // Both lookups give null for an id that names nothing, and every handler that uses them checks
  // before touching the result.
  return game.Get<CParticles>().Type(L(args, 0));
}
CParticleSystem* SystemArg(CGameCore& game, const RValue* args) {
  return game.Get<CParticles>().System(L(args, 0));
}
void SetBool(RValue& result, bool b) {
  result.SetReal(b ? 1.0 : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Types

ZV_HANDLER(F_part_type_create) {
  result.SetReal(game.Get<CParticles>().CreateType());
}
ZV_HANDLER(F_part_type_destroy) {
  // Destroy passes the id straight to the module without a lookup, so an unknown id is left to
  // DestroyType.
  game.Get<CParticles>().DestroyType(L(args, 0));
}
ZV_HANDLER(F_part_type_exists) {
  SetBool(result, TypeArg(game, args) != nullptr);
}
ZV_HANDLER(F_part_type_clear) {
  if (CParticleType* t = TypeArg(game, args)) t->Clear();
}
ZV_HANDLER(F_part_type_shape) {
  if (CParticleType* t = TypeArg(game, args)) t->SetShape(I(args, 1));
}
ZV_HANDLER(F_part_type_sprite) {
  if (CParticleType* t = TypeArg(game, args)) {
    t->sprite = I(args, 1);
    t->animated = B(args, 2);
    t->stretch = B(args, 3);
    t->random_start = B(args, 4);
  }
}
ZV_HANDLER(F_part_type_size) {
  if (CParticleType* t = TypeArg(game, args))
    t->SetSize(D(args, 1), D(args, 2), D(args, 3), D(args, 4));
}
ZV_HANDLER(F_part_type_scale) {
  if (CParticleType* t = TypeArg(game, args)) {
    t->xscale = D(args, 1);
    t->yscale = D(args, 2);
  }
}
ZV_HANDLER(F_part_type_life) {
  if (CParticleType* t = TypeArg(game, args)) {
    t->life_min = I(args, 1);
    t->life_max = I(args, 2);
  }
}
ZV_HANDLER(F_part_type_step) {
  if (CParticleType* t = TypeArg(game, args)) {
    t->step_number = I(args, 1);
    t->step_type = I(args, 2);
  }
}
ZV_HANDLER(F_part_type_death) {
  if (CParticleType* t = TypeArg(game, args)) {
    t->death_number = I(args, 1);
    t->death_type = I(args, 2);
  }
}
ZV_HANDLER(F_part_type_speed) {
  if (CParticleType* t = TypeArg(game, args))
    t->SetSpeed(D(args, 1), D(args, 2), D(args, 3), D(args, 4));
}
ZV_HANDLER(F_part_type_direction) {
  if (CParticleType* t = TypeArg(game, args))
    t->SetDirection(D(args, 1), D(args, 2), D(args, 3), D(args, 4));
}
ZV_HANDLER(F_part_type_orientation) {
  if (CParticleType* t = TypeArg(game, args)) {
    t->ang_min = D(args, 1);
    t->ang_max = D(args, 2);
    t->ang_incr = D(args, 3);
    t->ang_wiggle = D(args, 4);
    t->ang_relative = B(args, 5);
  }
}
ZV_HANDLER(F_part_type_gravity) {
  if (CParticleType* t = TypeArg(game, args)) {
    t->grav_amount = D(args, 1);
    t->grav_dir = D(args, 2);
  }
}

// The colour setters: kind K with its values from the arguments after the id.
template <int32_t K, int N>
void SetColors(CGameCore& game, RValue* args) {
  // K sets which colour mode the type uses and N how many colors slots are filled from the
  // arguments after the id. Slots past N keep their old values, so color1 writes colors[0] only
  // and color_rgb writes six.
  if (CParticleType* t = TypeArg(game, args)) {
    t->color_kind = K;
    for (int i = 0; i < N; ++i)
      t->colors[i] = D(args, i + 1);
  }
}
ZV_HANDLER(F_part_type_color_mix) {
  SetColors<kColorMix, 2>(game, args);
}
ZV_HANDLER(F_part_type_color_rgb) {
  SetColors<kColorRgb, 6>(game, args);
}
ZV_HANDLER(F_part_type_color_hsv) {
  SetColors<kColorHsv, 6>(game, args);
}
ZV_HANDLER(F_part_type_color1) {
  SetColors<kColorOne, 1>(game, args);
}
ZV_HANDLER(F_part_type_color2) {
  SetColors<kColorTwo, 2>(game, args);
}
ZV_HANDLER(F_part_type_color3) {
  SetColors<kColorThree, 3>(game, args);
}

ZV_HANDLER(F_part_type_alpha1) {
  // The one value is passed for all three SetAlpha parameters, so alpha1(t, a) matches alpha3(t,
  // a, a, a).
  if (CParticleType* t = TypeArg(game, args)) t->SetAlpha(D(args, 1), D(args, 1), D(args, 1));
}
ZV_HANDLER(F_part_type_alpha2) {
  if (CParticleType* t = TypeArg(game, args)) t->SetAlpha2(D(args, 1), D(args, 2));
}
ZV_HANDLER(F_part_type_alpha3) {
  if (CParticleType* t = TypeArg(game, args)) t->SetAlpha(D(args, 1), D(args, 2), D(args, 3));
}
ZV_HANDLER(F_part_type_blend) {
  if (CParticleType* t = TypeArg(game, args)) t->additive = B(args, 1);
}

// ---------------------------------------------------------------------------------------------
// Systems

ZV_HANDLER(F_part_system_create) {
  result.SetReal(game.Get<CParticles>().CreateSystem());
}
ZV_HANDLER(F_part_system_destroy) {
  game.Get<CParticles>().DestroySystem(L(args, 0));
}
ZV_HANDLER(F_part_system_exists) {
  SetBool(result, SystemArg(game, args) != nullptr);
}
ZV_HANDLER(F_part_system_clear) {
  // Clearing is a static module function applied to the found system, unlike destroy, which works
  // by id.
  if (CParticleSystem* s = SystemArg(game, args)) CParticles::ClearSystem(*s);
}
ZV_HANDLER(F_part_system_draw_order) {
  if (CParticleSystem* s = SystemArg(game, args)) s->old_to_new = B(args, 1);
}
ZV_HANDLER(F_part_system_depth) {
  if (CParticleSystem* s = SystemArg(game, args)) s->depth = D(args, 1);
}
ZV_HANDLER(F_part_system_position) {
  if (CParticleSystem* s = SystemArg(game, args)) {
    s->x = D(args, 1);
    s->y = D(args, 2);
  }
}
ZV_HANDLER(F_part_system_automatic_update) {
  if (CParticleSystem* s = SystemArg(game, args)) s->automatic_update = B(args, 1);
}
ZV_HANDLER(F_part_system_automatic_draw) {
  if (CParticleSystem* s = SystemArg(game, args)) s->automatic_draw = B(args, 1);
}
ZV_HANDLER(F_part_system_update) {
  // Updating and drawing here run at once for this system, whatever its automatic_update and
  // automatic_draw flags say.
  if (CParticleSystem* s = SystemArg(game, args))
    game.Get<CParticles>().model.Update(*s, game.random);
}
ZV_HANDLER(F_part_system_drawit) {
  if (CParticleSystem* s = SystemArg(game, args))
    game.Get<CParticles>().Draw(game.graphics, game.resources.sprites, *s);
}
ZV_HANDLER(F_part_particles_create) {
  if (CParticleSystem* s = SystemArg(game, args))
    game.Get<CParticles>().model.Create(*s, game.random, D(args, 1), D(args, 2), I(args, 3),
                                        L(args, 4));
}
ZV_HANDLER(F_part_particles_create_color) {
  if (CParticleSystem* s = SystemArg(game, args))
    game.Get<CParticles>().model.CreateColored(*s, game.random, D(args, 1), D(args, 2), I(args, 3),
                                               I(args, 4), L(args, 5));
}
ZV_HANDLER(F_part_particles_clear) {
  // Only the particle list is emptied; the system's emitters and other item lists stay.
  if (CParticleSystem* s = SystemArg(game, args)) s->particles.clear();
}
ZV_HANDLER(F_part_particles_count) {
  CParticleSystem* s = SystemArg(game, args);
  // An unknown system counts as 0 particles rather than reporting anything.
  result.SetReal(s ? static_cast<double>(s->particles.size()) : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Emitters, attractors, destroyers, deflectors and changers share create, destroy, destroy
// all, exists and clear; Items<T> picks the list of a system.

template <class T>
CParticleItems<T>& Items(CParticleSystem& s);
// Each specialization maps an item type to its list in the system; the primary template is only
// declared, so a type without a specialization fails to link.
template <>
CParticleItems<CEmitter>& Items(CParticleSystem& s) {
  return s.emitters;
}
template <>
CParticleItems<CAttractor>& Items(CParticleSystem& s) {
  return s.attractors;
}
template <>
CParticleItems<CDestroyer>& Items(CParticleSystem& s) {
  return s.destroyers;
}
template <>
CParticleItems<CDeflector>& Items(CParticleSystem& s) {
  return s.deflectors;
}
template <>
CParticleItems<CChanger>& Items(CParticleSystem& s) {
  return s.changers;
}

template <class T>
T* ItemArg(CGameCore& game, const RValue* args) {
  CParticleSystem* s = SystemArg(game, args);
  // The system id comes first and the item id second; the result is null when either names
  // nothing.
  return s ? Items<T>(*s).Get(L(args, 1)) : nullptr;
}

ZV_TEMPLATE_HANDLER(ItemCreate, (class T), (T)) {
  CParticleSystem* s = SystemArg(game, args);
  // -1 stands for an unknown system; otherwise the list's new id is returned.
  result.SetReal(s ? Items<T>(*s).Create() : -1);
}
ZV_TEMPLATE_HANDLER(ItemDestroy, (class T), (T)) {
  // Destroying clears only the exists flag; the slot stays in the list.
  if (T* item = ItemArg<T>(game, args)) item->exists = false;
}
ZV_TEMPLATE_HANDLER(ItemDestroyAll, (class T), (T)) {
  if (CParticleSystem* s = SystemArg(game, args)) Items<T>(*s).DestroyAll();
}
ZV_TEMPLATE_HANDLER(ItemExists, (class T), (T)) {
  SetBool(result, ItemArg<T>(game, args) != nullptr);
}
ZV_TEMPLATE_HANDLER(ItemClear, (class T), (T)) {
  // Clearing replaces the whole item with a default-constructed T, keeping its slot in the list.
  if (T* item = ItemArg<T>(game, args)) *item = T();
}

// Region of an emitter, destroyer, deflector or changer: xmin, xmax, ymin, ymax from args[2].
template <class T>
T* Region(CGameCore& game, const RValue* args) {
  T* item = ItemArg<T>(game, args);
  if (item) {
    item->xmin = D(args, 2);
    item->xmax = D(args, 3);
    item->ymin = D(args, 4);
    item->ymax = D(args, 5);
  }
  // The item is returned so callers can set their own fields after the four bounds; deflectors
  // have none and ignore it.
  return item;
}

ZV_HANDLER(F_part_emitter_region) {
  if (CEmitter* e = Region<CEmitter>(game, args)) {
    e->shape = I(args, 6);
    e->distribution = I(args, 7);
  }
}
ZV_HANDLER(F_part_emitter_burst) {
  CParticleSystem* s = SystemArg(game, args);
  // Burst needs the system as well as the emitter, so both lookups must succeed before it runs.
  const CEmitter* e = s ? s->emitters.Get(L(args, 1)) : nullptr;
  if (e) game.Get<CParticles>().model.Burst(*s, game.random, *e, I(args, 2), L(args, 3));
}
ZV_HANDLER(F_part_emitter_stream) {
  if (CEmitter* e = ItemArg<CEmitter>(game, args)) {
    e->stream_type = I(args, 2);
    e->stream_number = I(args, 3);
  }
}
ZV_HANDLER(F_part_attractor_position) {
  if (CAttractor* a = ItemArg<CAttractor>(game, args)) {
    a->x = D(args, 2);
    a->y = D(args, 3);
  }
}
ZV_HANDLER(F_part_attractor_force) {
  if (CAttractor* a = ItemArg<CAttractor>(game, args)) {
    a->force = D(args, 2);
    a->distance = D(args, 3);
    a->kind = I(args, 4);
    a->additive = B(args, 5);
  }
}
ZV_HANDLER(F_part_destroyer_region) {
  if (CDestroyer* d = Region<CDestroyer>(game, args)) d->shape = I(args, 6);
}
ZV_HANDLER(F_part_deflector_region) {
  Region<CDeflector>(game, args);
}
ZV_HANDLER(F_part_deflector_kind) {
  if (CDeflector* d = ItemArg<CDeflector>(game, args)) d->kind = I(args, 2);
}
ZV_HANDLER(F_part_deflector_friction) {
  if (CDeflector* d = ItemArg<CDeflector>(game, args)) d->friction = D(args, 2);
}
ZV_HANDLER(F_part_changer_region) {
  if (CChanger* c = Region<CChanger>(game, args)) c->shape = I(args, 6);
}
ZV_HANDLER(F_part_changer_kind) {
  if (CChanger* c = ItemArg<CChanger>(game, args)) c->kind = I(args, 2);
}
ZV_HANDLER(F_part_changer_types) {
  if (CChanger* c = ItemArg<CChanger>(game, args)) {
    c->type1 = I(args, 2);
    c->type2 = I(args, 3);
  }
}

// ---------------------------------------------------------------------------------------------
// Effects

void Effect(CGameCore& game, const RValue* args, bool above) {
  // Without a current room the effect uses room speed 30 and a 0 by 0 room; that speed and
  // game.run.fps give the factor passed to CreateEffect.
  const CRoom* room = game.run.current ? &game.run.current->room : nullptr;
  const double speed = room ? room->speed : 30;
  const double factor = EffectSpeedFactor(speed, game.run.fps);
  CreateEffect(game.Get<CParticles>(), game.random, above, L(args, 0), D(args, 1), D(args, 2),
               L(args, 3), I(args, 4), factor, room ? room->width : 0, room ? room->height : 0);
}
ZV_HANDLER(F_effect_create_below) {
  Effect(game, args, false);
}
ZV_HANDLER(F_effect_create_above) {
  Effect(game, args, true);
}
// effect_clear and ClearParticleEffects below both call ClearEffects.
ZV_HANDLER(F_effect_clear) {
  ClearEffects(game.Get<CParticles>());
}

// One row of the registration table: the function name, its handler and its argument count, with
// the id and any item id included.
struct Entry {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Expands to five entries in fixed order: create and destroy_all take the system id alone, while
// destroy, exists and clear take the system and item ids.
#define ZV_ITEM_FUNCTIONS(prefix, T)                                                         \
  {prefix "_create", ItemCreate<T>, 1}, {prefix "_destroy", ItemDestroy<T>, 2},              \
      {prefix "_destroy_all", ItemDestroyAll<T>, 1}, {prefix "_exists", ItemExists<T>, 2}, { \
    prefix "_clear", ItemClear<T>, 2                                                         \
  }

// part_type_color and part_type_alpha are second names for the three-value handlers, with the same
// 4 arguments.
constexpr Entry kFunctions[] = {
    {"part_type_create", F_part_type_create, 0},
    {"part_type_destroy", F_part_type_destroy, 1},
    {"part_type_exists", F_part_type_exists, 1},
    {"part_type_clear", F_part_type_clear, 1},
    {"part_type_shape", F_part_type_shape, 2},
    {"part_type_sprite", F_part_type_sprite, 5},
    {"part_type_size", F_part_type_size, 5},
    {"part_type_scale", F_part_type_scale, 3},
    {"part_type_life", F_part_type_life, 3},
    {"part_type_step", F_part_type_step, 3},
    {"part_type_death", F_part_type_death, 3},
    {"part_type_speed", F_part_type_speed, 5},
    {"part_type_direction", F_part_type_direction, 5},
    {"part_type_orientation", F_part_type_orientation, 6},
    {"part_type_gravity", F_part_type_gravity, 3},
    {"part_type_color_mix", F_part_type_color_mix, 3},
    {"part_type_color_rgb", F_part_type_color_rgb, 7},
    {"part_type_color_hsv", F_part_type_color_hsv, 7},
    {"part_type_color1", F_part_type_color1, 2},
    {"part_type_color2", F_part_type_color2, 3},
    {"part_type_color3", F_part_type_color3, 4},
    {"part_type_color", F_part_type_color3, 4},
    {"part_type_alpha1", F_part_type_alpha1, 2},
    {"part_type_alpha2", F_part_type_alpha2, 3},
    {"part_type_alpha3", F_part_type_alpha3, 4},
    {"part_type_alpha", F_part_type_alpha3, 4},
    {"part_type_blend", F_part_type_blend, 2},
    {"part_system_create", F_part_system_create, 0},
    {"part_system_destroy", F_part_system_destroy, 1},
    {"part_system_exists", F_part_system_exists, 1},
    {"part_system_clear", F_part_system_clear, 1},
    {"part_system_draw_order", F_part_system_draw_order, 2},
    {"part_system_depth", F_part_system_depth, 2},
    {"part_system_position", F_part_system_position, 3},
    {"part_system_automatic_update", F_part_system_automatic_update, 2},
    {"part_system_automatic_draw", F_part_system_automatic_draw, 2},
    {"part_system_update", F_part_system_update, 1},
    {"part_system_drawit", F_part_system_drawit, 1},
    {"part_particles_create", F_part_particles_create, 5},
    {"part_particles_create_color", F_part_particles_create_color, 6},
    {"part_particles_clear", F_part_particles_clear, 1},
    {"part_particles_count", F_part_particles_count, 1},
    ZV_ITEM_FUNCTIONS("part_emitter", CEmitter),
    {"part_emitter_region", F_part_emitter_region, 8},
    {"part_emitter_burst", F_part_emitter_burst, 4},
    {"part_emitter_stream", F_part_emitter_stream, 4},
    ZV_ITEM_FUNCTIONS("part_attractor", CAttractor),
    {"part_attractor_position", F_part_attractor_position, 4},
    {"part_attractor_force", F_part_attractor_force, 6},
    ZV_ITEM_FUNCTIONS("part_destroyer", CDestroyer),
    {"part_destroyer_region", F_part_destroyer_region, 7},
    ZV_ITEM_FUNCTIONS("part_deflector", CDeflector),
    {"part_deflector_region", F_part_deflector_region, 6},
    {"part_deflector_kind", F_part_deflector_kind, 3},
    {"part_deflector_friction", F_part_deflector_friction, 3},
    ZV_ITEM_FUNCTIONS("part_changer", CChanger),
    {"part_changer_region", F_part_changer_region, 7},
    {"part_changer_kind", F_part_changer_kind, 3},
    {"part_changer_types", F_part_changer_types, 4},
    {"effect_create_below", F_effect_create_below, 5},
    {"effect_create_above", F_effect_create_above, 5},
    {"effect_clear", F_effect_clear, 0},
};
#undef ZV_ITEM_FUNCTIONS

}  // namespace

void RegisterParticleFunctions(CFunctionTable& table) {
  // Entries are registered one by one in array order.
  for (const Entry& e : kFunctions)
    table.Register(e.name, e.handler, e.argc);
}

// Runner entry points that forward to the module: updating passes the game's random source, and
// drawing passes the graphics and sprite resources.
void UpdateParticles(CGameCore& game) {
  game.Get<CParticles>().UpdateAll(game.random);
}
void ClearParticleEffects(CGameCore& game) {
  ClearEffects(game.Get<CParticles>());
}
// Forwards below to NextDepth; DrawParticlesAt then draws at a depth the caller chooses.
double NextParticleDepth(CGameCore& game, double below) {
  return game.Get<CParticles>().NextDepth(below);
}
void DrawParticlesAt(CGameCore& game, double depth) {
  game.Get<CParticles>().DrawAt(game.graphics, game.resources.sprites, depth);
}

}  // namespace zorvex
