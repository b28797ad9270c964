// Built-in functions of the game family that ask whether instances touch: the placing and
// position tests, the collision_* shape searches and the distances. Arguments are reals;
// ids and indices go through nearest(), booleans are values >= 0.5.
#include "functions/Function_Game_Collision.h"

#include <iterator>

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "code/Code_Variable.h"
#include "functions/Function_Args.h"
#include "run/Run_Handle_Collision.h"

namespace zorvex {

namespace {

// Turns a found instance into the real result: its id, or kNoInstance when the search found none.
double IdOf(const CInstance* i) {
  return i ? i->id : kNoInstance;
}

// Game code always runs with an instance as self (a temporary one for room code).
CInstance* Self(CInstanceCore* self) {
  // An unchecked downcast; the handlers that may run without self test it for null before calling
  // this.
  return static_cast<CInstance*>(self);
}

// self and other become their ids where a function replaces them.
int32_t WithSelfAndOther(int32_t obj, CInstanceCore* self, CInstanceCore* other) {
  // Only place_meeting and position_meeting pass their object through here. kOwnerSelf and
  // kOwnerOther become the id of that instance, or kOwnerNoone when it is null, and any other
  // value is returned as it is. instance_place and instance_position hand the raw value on.
  if (obj == kOwnerSelf) return self ? self->id : kOwnerNoone;
  if (obj == kOwnerOther) return other ? other->id : kOwnerNoone;
  return obj;
}

ZV_HANDLER(F_place_free) {
  // Without self the result is left as it came in.
  if (!self) return;
  // place_free and place_empty differ only in the flag passed last to PlaceFree: true here, false
  // there.
  result.SetReal(PlaceFree(game, *Self(self), args[0].real, args[1].real, true) ? 1 : 0);
}
ZV_HANDLER(F_place_empty) {
  if (!self) return;
  result.SetReal(PlaceFree(game, *Self(self), args[0].real, args[1].real, false) ? 1 : 0);
}
ZV_HANDLER(F_place_meeting) {
  if (!self) return;
  const int32_t obj = WithSelfAndOther(Int(args[2]), self, other);
  result.SetReal(InstancePlace(game, *Self(self), args[0].real, args[1].real, obj) ? 1 : 0);
}
ZV_HANDLER(F_instance_place) {
  if (!self) {
    // With no self there is no place to test, so the answer is kNoInstance, the same as for a
    // search that finds nothing.
    result.SetReal(kNoInstance);
    return;
  }
  result.SetReal(IdOf(InstancePlace(game, *Self(self), args[0].real, args[1].real, Int(args[2]))));
}
ZV_HANDLER(F_position_empty) {
  // Tests every instance (kOwnerAll) at the point and inverts the answer: 1 when none is there, 0
  // when any is.
  result.SetReal(InstancePosition(game, args[0].real, args[1].real, kOwnerAll) ? 0 : 1);
}
ZV_HANDLER(F_position_meeting) {
  const int32_t obj = WithSelfAndOther(Int(args[2]), self, other);
  result.SetReal(InstancePosition(game, args[0].real, args[1].real, obj) ? 1 : 0);
}
ZV_HANDLER(F_instance_position) {
  result.SetReal(IdOf(InstancePosition(game, args[0].real, args[1].real, Int(args[2]))));
}

// The shape searches: obj, prec and notme follow the shape's coordinates.
void Shape(CGameCore& g, CInstanceCore* self, ECollisionShape shape, double x1, double y1,
           double x2, double y2, const RValue* rest, RValue& r) {
  // rest points at the three arguments after the shape's coordinates: object, precise flag, notme.
  // With notme true, self is passed as the instance the search leaves out; otherwise null is
  // passed, so self may be found.
  const bool notme = IsTrue(rest[2].real);
  r.SetReal(IdOf(FindCollision(g, shape, x1, y1, x2, y2, Int(rest[0]), IsTrue(rest[1].real),
                               notme ? Self(self) : nullptr)));
}
ZV_HANDLER(F_collision_point) {
  // A point is searched as a shape whose two corners are the same point.
  Shape(game, self, ECollisionShape::kPoint, args[0].real, args[1].real, args[0].real, args[1].real,
        args + 2, result);
}
ZV_HANDLER(F_collision_rectangle) {
  Shape(game, self, ECollisionShape::kRectangle, args[0].real, args[1].real, args[2].real,
        args[3].real, args + 4, result);
}
ZV_HANDLER(F_collision_circle) {
  const double xc = args[0].real, yc = args[1].real, radius = args[2].real;
  // The circle is searched as the ellipse in its bounding box: centre (100, 50) with radius 10
  // gives corners (90, 40) and (110, 60).
  Shape(game, self, ECollisionShape::kEllipse, xc - radius, yc - radius, xc + radius, yc + radius,
        args + 3, result);
}
ZV_HANDLER(F_collision_ellipse) {
  Shape(game, self, ECollisionShape::kEllipse, args[0].real, args[1].real, args[2].real,
        args[3].real, args + 4, result);
}
ZV_HANDLER(F_collision_line) {
  Shape(game, self, ECollisionShape::kLine, args[0].real, args[1].real, args[2].real, args[3].real,
        args + 4, result);
}
ZV_HANDLER(F_distance_to_point) {
  if (!self) return;
  result.SetReal(DistanceToPoint(*Self(self), args[0].real, args[1].real));
}
ZV_HANDLER(F_distance_to_object) {
  if (!self) {
    // Without self there is nothing to measure from, and kNoDistance is returned.
    result.SetReal(kNoDistance);
    return;
  }
  // other is passed on as it is, null included.
  result.SetReal(DistanceToObject(game, *Self(self), static_cast<CInstance*>(other), Int(args[0])));
}

struct CollisionFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Each count is the number of arguments its handler reads: collision_point reads two coordinates
// plus the three that Shape reads, so 5; collision_rectangle reads four plus three, so 7.
constexpr CollisionFunction kCollisionFunctions[] = {
    {"place_free", F_place_free, 2},
    {"place_empty", F_place_empty, 2},
    {"place_meeting", F_place_meeting, 3},
    {"position_empty", F_position_empty, 2},
    {"position_meeting", F_position_meeting, 3},
    {"collision_point", F_collision_point, 5},
    {"collision_rectangle", F_collision_rectangle, 7},
    {"collision_circle", F_collision_circle, 6},
    {"collision_ellipse", F_collision_ellipse, 7},
    {"collision_line", F_collision_line, 7},
    {"instance_place", F_instance_place, 3},
    {"instance_position", F_instance_position, 3},
    {"distance_to_point", F_distance_to_point, 2},
    {"distance_to_object", F_distance_to_object, 1},
};

}  // namespace

// Registers the fourteen entries of the table in order.
void RegisterCollisionFunctions(CFunctionTable& table) {
  for (const CollisionFunction& f : kCollisionFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
