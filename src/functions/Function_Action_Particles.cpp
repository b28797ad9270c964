// The particle actions: one particle system of the actions' own (made on first use), 16 type
// slots and 16 emitter slots addressed by number, and the ready-made effects. Numbers outside
// 0-15 lie outside the slots: those actions do nothing.
#include "functions/Function_Action_Internal.h"
#include "particles/Particle_Main.h"

namespace zorvex {

namespace {

inline constexpr const char* kNoEmitterMessage = "The particle emitter must first be created.";
CActionParticles& Slots(CGameCore& game) {
  return game.Get<CParticles>().actions;
}

// The actions' system, made when there is none (or code destroyed it).
CParticleSystem& ActionSystem(CGameCore& game) {
  CActionParticles& a = Slots(game);
  if (!game.Get<CParticles>().System(a.system)) a.system = game.Get<CParticles>().CreateSystem();
  return *game.Get<CParticles>().System(a.system);
}

// Slot n of a table of 16, or null outside it.
int32_t* Slot(std::array<int32_t, 16>& slots, int32_t n) {
  return n >= 0 && n < 16 ? &slots[static_cast<size_t>(n)] : nullptr;
}

// The type in slot n, made when the slot is empty; null outside the slots.
CParticleType* SlotType(CGameCore& game, int32_t n) {
  ActionSystem(game);
  int32_t* slot = Slot(Slots(game).types, n);
  if (!slot) return nullptr;
  if (!game.Get<CParticles>().Type(*slot)) *slot = game.Get<CParticles>().CreateType();
  return game.Get<CParticles>().Type(*slot);
}

// The type id held in slot n (-1 outside or empty), for the step, death and emitter types.
int32_t TypeInSlot(CGameCore& game, int32_t n) {
  const int32_t* slot = Slot(Slots(game).types, n);
  return slot ? *slot : -1;
}

// The emitter in slot n of the actions' system; null when the slot is outside or empty.
CEmitter* SlotEmitter(CGameCore& game, int32_t n) {
  CParticleSystem& s = ActionSystem(game);
  const int32_t* slot = Slot(Slots(game).emitters, n);
  return slot ? s.emitters.Get(*slot) : nullptr;
}

}  // namespace

ZV_HANDLER(A_action_partsyst_create) {
  CParticleSystem& s = ActionSystem(game);
  CParticles::ClearSystem(s);
  s.depth = Int(args[0]);
  Slots(game).types.fill(-1);
  Slots(game).emitters.fill(-1);
}
ZV_HANDLER(A_action_partsyst_destroy) {
  CActionParticles& a = Slots(game);
  if (game.Get<CParticles>().System(a.system)) game.Get<CParticles>().DestroySystem(a.system);
  a.system = -1;
}
ZV_HANDLER(A_action_partsyst_clear) {
  if (CParticleSystem* s = game.Get<CParticles>().System(Slots(game).system)) s->particles.clear();
}
ZV_HANDLER(A_action_parttype_create_old) {
  if (CParticleType* t = SlotType(game, Int(args[0]))) {
    t->SetShape(Int(args[1]));
    t->SetSize(args[2].real, args[3].real, 0, 0);
    t->SetColors(kColorTwo, {args[4].real, args[5].real});
  }
}
ZV_HANDLER(A_action_parttype_create) {
  if (CParticleType* t = SlotType(game, Int(args[0]))) {
    t->SetShape(Int(args[1]));
    t->sprite = Int(args[2]);
    t->animated = true;
    t->stretch = false;
    t->random_start = false;
    t->SetSize(args[3].real, args[4].real, args[5].real, 0);
  }
}
ZV_HANDLER(A_action_parttype_color) {
  if (CParticleType* t = SlotType(game, Int(args[0]))) {
    t->SetColors(Int(args[1]) == 0 ? kColorMix : kColorTwo, {args[2].real, args[3].real});
    t->SetAlpha2(args[4].real, args[5].real);
  }
}
ZV_HANDLER(A_action_parttype_life) {
  if (CParticleType* t = SlotType(game, Int(args[0]))) {
    t->life_min = Int(args[1]);
    t->life_max = Int(args[2]);
  }
}
ZV_HANDLER(A_action_parttype_speed) {
  if (CParticleType* t = SlotType(game, Int(args[0]))) {
    t->SetSpeed(args[1].real, args[2].real, -args[5].real, 0);
    t->SetDirection(args[3].real, args[4].real, 0, 0);
  }
}
ZV_HANDLER(A_action_parttype_gravity) {
  if (CParticleType* t = SlotType(game, Int(args[0]))) {
    t->grav_amount = args[1].real;
    t->grav_dir = args[2].real;
  }
}
ZV_HANDLER(A_action_parttype_secondary) {
  if (CParticleType* t = SlotType(game, Int(args[0]))) {
    t->step_number = Int(args[2]);
    t->step_type = TypeInSlot(game, Int(args[1]));
    t->death_number = Int(args[4]);
    t->death_type = TypeInSlot(game, Int(args[3]));
  }
}
ZV_HANDLER(A_action_partemit_create) {
  CParticleSystem& s = ActionSystem(game);
  int32_t* slot = Slot(Slots(game).emitters, Int(args[0]));
  if (!slot) return;
  if (!s.emitters.Get(*slot)) *slot = s.emitters.Create();
  CEmitter& e = *s.emitters.Get(*slot);
  e.xmin = args[2].real;
  e.xmax = args[3].real;
  e.ymin = args[4].real;
  e.ymax = args[5].real;
  e.shape = Int(args[1]);
  e.distribution = kDistrLinear;
}
ZV_HANDLER(A_action_partemit_destroy) {
  if (CEmitter* e = SlotEmitter(game, Int(args[0]))) {
    e->exists = false;
    *Slot(Slots(game).emitters, Int(args[0])) = -1;
  }
}
ZV_HANDLER(A_action_partemit_burst) {
  const CEmitter* e = SlotEmitter(game, Int(args[0]));
  if (!e) {
    game.errors.ReportInContext(kNoEmitterMessage, false);
    return;
  }
  game.Get<CParticles>().model.Burst(ActionSystem(game), game.random, *e,
                                     TypeInSlot(game, Int(args[1])), Int64(args[2]));
}
ZV_HANDLER(A_action_partemit_stream) {
  CEmitter* e = SlotEmitter(game, Int(args[0]));
  if (!e) {
    game.errors.ReportInContext(kNoEmitterMessage, false);
    return;
  }
  e->stream_type = TypeInSlot(game, Int(args[1]));
  e->stream_number = Int(args[2]);
}

ZV_HANDLER(A_action_effect) {
  const CRoom* room = game.run.current ? &game.run.current->room : nullptr;
  const double factor = EffectSpeedFactor(room ? room->speed : 30, game.run.fps);
  CreateEffect(game.Get<CParticles>(), game.random, Bool(args[5]), Int(args[0]),
               RelX(game, self, args[1].real), RelY(game, self, args[2].real), Int(args[3]),
               Int(args[4]), factor, room ? room->width : 0, room ? room->height : 0);
}

}  // namespace zorvex
