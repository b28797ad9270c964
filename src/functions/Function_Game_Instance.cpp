// Built-in functions of the game family for instances: creating, copying, changing and
// destroying them, finding and counting them, deactivating and activating them.
#include "functions/Function_Game_Instance.h"

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "functions/Function_Args.h"
#include "run/Run_Command.h"
#include "run/Run_Instance.h"

namespace zorvex {

namespace {

// Creates at (x, y) from the object in the third argument; the result is the new id, or
// kOwnerNoone when nothing was made.
ZV_HANDLER(F_instance_create) {
  CInstance* inst = CreateInstance(game, args[0].real, args[1].real, Int(args[2]));
  result.SetReal(inst ? inst->id : kOwnerNoone);
}
ZV_HANDLER(F_instance_copy) {
  // Copies the calling instance; the argument is read as a boolean and handed to CopyInstance.
  CInstance* copy = CopyInstance(game, Inst(self), Bool(args[0]));
  result.SetReal(copy ? copy->id : kOwnerNoone);
}
ZV_HANDLER(F_instance_destroy) {
  // Acts on the calling instance, as instance_change and instance_sprite do; no argument names
  // another instance.
  DestroyInstance(game, Inst(self));
}
ZV_HANDLER(F_instance_change) {
  ChangeInstance(game, Inst(self), Int(args[0]), Bool(args[1]));
}
ZV_HANDLER(F_instance_sprite) {
  SetInstanceSprite(game, Inst(self), Int(args[0]));
}
ZV_HANDLER(F_position_destroy) {
  // Works on the point alone; the calling instance is not involved.
  DestroyAtPosition(game, args[0].real, args[1].real);
}
ZV_HANDLER(F_position_change) {
  ChangeAtPosition(game, args[0].real, args[1].real, Int(args[2]), Bool(args[3]));
}
ZV_HANDLER(F_instance_find) {
  // Both arguments are rounded to integers, and whatever FindInstance returns becomes the result
  // as it stands.
  result.SetReal(FindInstance(game, Int(args[0]), Int(args[1])));
}
ZV_HANDLER(F_instance_exists) {
  // self and other go along with the object argument, so the lookup can resolve them as well as
  // object indices.
  result.SetReal(InstanceExists(game, Inst(self), Inst(other), Int(args[0])) ? 1 : 0);
}
ZV_HANDLER(F_instance_number) {
  // The count is passed back as a real.
  result.SetReal(InstanceNumber(game, Inst(self), Inst(other), Int(args[0])));
}
ZV_HANDLER(F_instance_nearest) {
  result.SetReal(NearestInstance(game, args[0].real, args[1].real, Int(args[2])));
}
ZV_HANDLER(F_instance_furthest) {
  result.SetReal(FurthestInstance(game, args[0].real, args[1].real, Int(args[2])));
}
ZV_HANDLER(F_instance_deactivate_all) {
  // Deactivation takes the calling instance and a boolean; instance_activate_all needs neither.
  DeactivateAll(game, Inst(self), Bool(args[0]));
}
ZV_HANDLER(F_instance_deactivate_object) {
  DeactivateObject(game, Inst(self), Inst(other), Int(args[0]));
}
ZV_HANDLER(F_instance_deactivate_region) {
  // The four coordinates are followed by two booleans.
  DeactivateRegion(game, Inst(self), args[0].real, args[1].real, args[2].real, args[3].real,
                   Bool(args[4]), Bool(args[5]));
}
ZV_HANDLER(F_instance_activate_all) {
  ActivateAll(game);
}
ZV_HANDLER(F_instance_activate_object) {
  ActivateObject(game, Inst(self), Inst(other), Int(args[0]));
}
ZV_HANDLER(F_instance_activate_region) {
  // Region activation takes no instance, unlike region deactivation, which passes self.
  ActivateRegion(game, args[0].real, args[1].real, args[2].real, args[3].real, Bool(args[4]));
}

struct InstanceFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Each count is the number of arguments its handler reads; eighteen entries, registered in this
// order.
constexpr InstanceFunction kInstanceFunctions[] = {
    {"instance_create", F_instance_create, 3},
    {"instance_copy", F_instance_copy, 1},
    {"instance_destroy", F_instance_destroy, 0},
    {"instance_change", F_instance_change, 2},
    {"instance_sprite", F_instance_sprite, 1},
    {"position_destroy", F_position_destroy, 2},
    {"position_change", F_position_change, 4},
    {"instance_find", F_instance_find, 2},
    {"instance_exists", F_instance_exists, 1},
    {"instance_number", F_instance_number, 1},
    {"instance_nearest", F_instance_nearest, 3},
    {"instance_furthest", F_instance_furthest, 3},
    {"instance_deactivate_all", F_instance_deactivate_all, 1},
    {"instance_deactivate_object", F_instance_deactivate_object, 1},
    {"instance_deactivate_region", F_instance_deactivate_region, 6},
    {"instance_activate_all", F_instance_activate_all, 0},
    {"instance_activate_object", F_instance_activate_object, 1},
    {"instance_activate_region", F_instance_activate_region, 5},
};

}  // namespace

// Registers the table's entries in order.
void RegisterGameInstanceFunctions(CFunctionTable& table) {
  for (const InstanceFunction& f : kInstanceFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
