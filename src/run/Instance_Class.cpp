/*
 * Implements the instance operations: creation from an object record, setters that keep derived
 * state in step, motion and path stepping, bounding-box computation, copying and stream reading
 * and writing. Every setter that can move the box (position, scales, angle, sprite, mask) ends in
 * ComputeBoundingBox, which tells box_watch only when one of the four sides actually changed.
 * Direction with speed and hspeed with vspeed are two views of one motion: changing one pair
 * recomputes the other through UpdateComponents or UpdateMotion. Create must run before anything
 * else, since it sets res, which every lookup dereferences.
 */
#include "run/Instance_Class.h"

#include <algorithm>
#include <cmath>

#include "code/Code_Round.h"
#include "motion/Path_Follow.h"
#include "resources/Resource_Tables.h"
#include "runner/Support_Stream.h"

namespace zorvex {

namespace {

constexpr double kPi = 3.1415926535897932385;
constexpr double kDegToRad = kPi / 180.0;
// Motion components and directions this close to a whole number are taken as that number, so
// that cos(90) * 5 is 0 and not a tiny remainder.
constexpr double kSnap = 0.0001;

// Example: Snap(4.99995) gives 5, since the gap 0.00005 is below kSnap; Snap(4.9998) is returned
// unchanged.
double Snap(double v) {
  double n = std::nearbyint(v);
  return std::fabs(v - n) < kSnap ? n : v;
}

// Maps any finite angle into [0, 360): -90 gives -90 - (-1) * 360 = 270, and 720 gives 0.
double WrapDegrees(double d) {
  return d - std::floor(d / 360.0) * 360.0;
}

// The quarter turn (0-3) of a whole multiple of 90 degrees, or -1.
int QuarterTurn(double d) {
  // Any angle that is not a whole multiple of 90, and NaN or infinity (whose fmod is NaN), gives
  // -1 here.
  if (std::fmod(d, 90.0) != 0) return -1;
  double k = std::fmod(d, 360.0);  // exact, so any size of angle works
  if (k < 0) k += 360.0;
  // Example: -90 leaves fmod at -90, which becomes 270 and quarter 3.
  return static_cast<int>(k / 90.0) & 3;
}

}  // namespace

// Sine and cosine of degrees, exact at quarter turns: gravity pointing down must not give a
// sideways remainder that moves instances off whole pixels.
double CosDeg(double d) {
  // Quarter turns return exact values, e.g. CosDeg(270) takes quarter 3 and returns 0 instead of
  // the tiny remainder std::cos would give.
  if (int q = QuarterTurn(d); q >= 0) {
    switch (q) {
      case 0:
        return 1;
      case 2:
        return -1;
      default:
        return 0;
    }
  }
  return std::cos(d * kDegToRad);
}

double SinDeg(double d) {
  if (int q = QuarterTurn(d); q >= 0) {
    switch (q) {
      case 1:
        return 1;
      case 3:
        return -1;
      default:
        return 0;
    }
  }
  return std::sin(d * kDegToRad);
}

int32_t Nearest(double v) {
  return RoundToInt32(v);
}

void CInstance::Create(CResources& resources, int32_t new_id, int32_t object, double px,
                       double py) {
  res = &resources;
  // Assigning a default CInstanceState resets every plain field to its starting value before
  // SetObject copies the object's sprite, mask, depth and flags over them; res must already be set
  // because SetObject looks the object up through it.
  static_cast<CInstanceState&>(*this) = CInstanceState();
  marked = false;
  variables.Clear();
  SetObject(object);
  x = px;
  y = py;
  id = new_id;
  // The box is recomputed once more below because SetObject computed it before the position was
  // set.
  xstart = xprevious = px;
  ystart = yprevious = py;
  ComputeBoundingBox();
}

CObject* CInstance::Object() const {
  return res->objects.Get(object_index);
}

const CSprite* CInstance::Sprite() const {
  return res->sprites.Get(sprite_index);
}

int32_t CInstance::ImageCount() const {
  const CSprite* s = Sprite();
  return s ? s->FrameCount() : 0;
}

bool CInstance::HasShape() const {
  return res->sprites.Exists(sprite_index) || res->sprites.Exists(mask_index);
}

void CInstance::SetObject(int32_t object) {
  object_index = object;
  const CObject* o = Object();
  // An unknown object changes only object_index; the sprite, mask, depth and flags stay as they
  // were.
  if (!o) return;
  SetSprite(o->sprite_index);
  mask_index = o->mask_index;
  depth = o->depth;
  solid = o->solid;
  visible = o->visible;
  persistent = o->persistent;
  ComputeBoundingBox();
}

void CInstance::SetSprite(int32_t sprite) {
  sprite_index = sprite;
  // The frame is kept unless its whole part is past the new sprite's last sub-image: with 3
  // frames, 3.5 resets to 0; with no sprite ImageCount is 0, so any non-negative frame resets.
  if (std::floor(image_index) >= ImageCount()) image_index = 0;
  ComputeBoundingBox();
}

void CInstance::SetMask(int32_t sprite) {
  mask_index = sprite;
  ComputeBoundingBox();
}

void CInstance::SetPosition(double px, double py) {
  // Unchanged values skip the box recomputation; the same early return guards the scale, angle and
  // motion setters below.
  if (px == x && py == y) return;
  x = px;
  y = py;
  ComputeBoundingBox();
}

void CInstance::SetImageXScale(double v) {
  if (v == image_xscale) return;
  image_xscale = v;
  ComputeBoundingBox();
}

void CInstance::SetImageYScale(double v) {
  if (v == image_yscale) return;
  image_yscale = v;
  ComputeBoundingBox();
}

void CInstance::SetImageAngle(double v) {
  if (v == image_angle) return;
  image_angle = v;
  ComputeBoundingBox();
}

void CInstance::SetDirection(double d) {
  // The comparison uses the raw value, so 370 while direction is 10 still wraps to 10 and
  // recomputes the components.
  if (d == direction) return;
  direction = WrapDegrees(d);
  UpdateComponents();
}

void CInstance::SetSpeed(double s) {
  if (s == speed) return;
  speed = s;
  UpdateComponents();
}

// Changing a component derives direction and speed from both components.
void CInstance::SetHSpeed(double v) {
  if (v == hspeed) return;
  hspeed = v;
  UpdateMotion();
}

void CInstance::SetVSpeed(double v) {
  if (v == vspeed) return;
  vspeed = v;
  UpdateMotion();
}

void CInstance::AddMotion(double dir, double amount) {
  // The vertical component is subtracted because room y grows downward while direction 90 points
  // up; gravity 0.5 at 270 adds 0.5 to vspeed.
  hspeed += CosDeg(dir) * amount;
  vspeed -= SinDeg(dir) * amount;
  UpdateMotion();
}

void CInstance::UpdateComponents() {
  // Example: direction 90 and speed 5 give hspeed 0 and vspeed -5.
  hspeed = Snap(CosDeg(direction) * speed);
  vspeed = Snap(-SinDeg(direction) * speed);
}

void CInstance::UpdateMotion() {
  if (hspeed != 0) {
    // atan2 of screen components turns clockwise, so it is negated into the counter-clockwise
    // convention: hspeed 1, vspeed 1 gives a = 45 and direction 315.
    double a = std::atan2(vspeed, hspeed) * 180.0 / kPi;
    direction = a > 0 ? 360 - a : -a;
  } else {
    // Pure vertical motion: downward is 270, upward 90, and no motion at all 0.
    direction = vspeed > 0 ? 270 : vspeed == 0 ? 0 : 90;
  }
  direction = WrapDegrees(Snap(direction));
  // The derived speed is never negative, even when SetSpeed stored a negative one before.
  speed = Snap(std::sqrt(hspeed * hspeed + vspeed * vspeed));
}

void CInstance::SetPathPosition(double p) {
  // Clamps to [0, 1]; NaN fails the test and gives 0.
  path_position = p >= 0 ? std::min(p, 1.0) : 0.0;
}

void CInstance::SetPathPositionPrevious(double p) {
  path_positionprevious = p >= 0 ? std::min(p, 1.0) : 0.0;
}

void CInstance::StartPath(int32_t path, double speed_along, int32_t endaction, bool absolute) {
  path_index = path;
  // A negative path stops following and leaves the other path fields as they were.
  if (path < 0) return;
  const CPath* p = res->paths.Get(path);
  if (!p || !(p->length > 0)) {
    path_index = -1;
    return;
  }
  path_speed = speed_along;
  // A negative speed runs the path backwards, starting at its end.
  path_position = path_positionprevious = speed_along < 0 ? 1 : 0;
  path_scale = 1;
  path_orientation = 0;
  path_endaction = endaction;
  const CCurvePoint at = PathPointAt(*p, path_position);
  if (absolute) SetPosition(at.x, at.y);
  // The origin is where the path's first point lies: so a relative path puts its start point (or
  // its end point, when run backwards) on the instance, and an absolute one runs at its own
  // coordinates in both directions.
  const CCurvePoint start = PathPointAt(*p, 0);
  // Example, relative and backwards: start (0,0), end (100,0), instance at (50,50) gives origin
  // (-50,50), so position 1 maps to (100 - 50, 50), the instance itself.
  path_origin_x = x - (at.x - start.x);
  path_origin_y = y - (at.y - start.y);
}

bool CInstance::StepPath() {
  if (path_index < 0) return false;
  const CPath* p = res->paths.Get(path_index);
  if (!p || !(p->length > 0) || path_speed == 0) return false;
  const double c = CosDeg(path_orientation), s = SinDeg(path_orientation);
  const double v = PathPointAt(*p, path_position).speed;
  // The point's speed is a percentage: speed 4, point speed 100, scale 1 and length 200 advance
  // the position by 0.02 per step.
  path_position += path_speed * (v / (100 * path_scale)) / p->length;
  bool ended = false;
  const CCurvePoint start = PathPointAt(*p, 0);
  if (path_position >= 1 || path_position <= 0) {
    ended = true;
    switch (path_endaction) {
      // Restart wraps the overshoot: 1.02 becomes 0.02 and -0.01 becomes 0.99.
      case 1:
        path_position += path_position >= 0 ? -1 : 1;
        break;
      case 2: {
        const CCurvePoint end = PathPointAt(*p, 1);
        const double dx = end.x - start.x, dy = end.y - start.y;
        // The path's start-to-end offset, rotated and scaled like the points, moves the origin so
        // that the next lap begins where this one ended.
        const double m = (c * dx + s * dy) * path_scale;
        const double w = (c * dy - s * dx) * path_scale;
        if (path_position >= 0) {
          path_origin_x += m;
          path_origin_y += w;
          path_position -= 1;
        } else {
          path_origin_x -= m;
          path_origin_y -= w;
          path_position += 1;
        }
        break;
      }
      case 3:
        if (path_position >= 0) {
          // Reverse reflects the overshoot back inside, 1.02 to 0.98, and turns the speed around.
          path_position = 2 - path_position;
          path_speed = -std::fabs(path_speed);
        } else {
          path_position = -path_position;
          path_speed = std::fabs(path_speed);
        }
        break;
      default:
        path_position = 1;
        path_index = -1;
        break;
    }
  }
  const CCurvePoint at = PathPointAt(*p, path_position);
  const double dx = at.x - start.x, dy = at.y - start.y;
  // The point's offset from the path start is rotated by path_orientation, scaled, then placed at
  // the origin.
  const double tx = (c * dx + s * dy) * path_scale + path_origin_x;
  const double ty = (c * dy - s * dx) * path_scale + path_origin_y;
  // The components are set to this step's displacement so that direction takes the path's heading;
  // SetSpeed(0) then clears the components while leaving that heading, and only then is the
  // instance moved.
  SetHSpeed(tx - x);
  SetVSpeed(ty - y);
  SetSpeed(0);
  SetPosition(tx, ty);
  return ended;
}

void CInstance::ApplyFrictionAndGravity() {
  if (friction != 0) {
    const double s = speed;
    // Friction pulls speed toward zero from either side; speed 0.3 with friction 0.5 would give
    // -0.2, which crosses zero, so the speed stops at 0.
    const double n = s > 0 ? s - friction : s + friction;
    if ((s > 0 && n < 0) || (s < 0 && n > 0))
      SetSpeed(0);
    else if (s != 0)
      SetSpeed(n);
  }
  // Gravity is applied after friction, as a push added to the components.
  if (gravity != 0) AddMotion(gravity_direction, gravity);
}

void CInstance::ComputeBoundingBox() {
  // The old sides are kept so that box_watch hears only of a real change.
  const int32_t old_left = bbox_left, old_top = bbox_top, old_right = bbox_right,
                old_bottom = bbox_bottom;
  ComputeBox();
  if (box_watch && (bbox_left != old_left || bbox_top != old_top || bbox_right != old_right ||
                    bbox_bottom != old_bottom))
    box_watch->BoxChanged(*this);
}

void CInstance::ComputeBox() {
  // The mask sprite is used when mask_index is not negative, otherwise the sprite shown.
  const CSprite* m = res->sprites.Get(mask_index >= 0 ? mask_index : sprite_index);
  if (!m) {
    bbox_left = bbox_top = bbox_right = bbox_bottom = kNoBoundingBox;
    precise = false;
    return;
  }
  // min and max keep left <= right and top <= bottom even when the sprite stores them the other
  // way round.
  const double bl = std::min(m->bbox_left, m->bbox_right);
  const double br = std::max(m->bbox_left, m->bbox_right);
  const double bt = std::min(m->bbox_top, m->bbox_bottom);
  const double bb = std::max(m->bbox_top, m->bbox_bottom);
  const double xo = m->xoffset, yo = m->yoffset;
  const double sx = image_xscale, sy = image_yscale;
  if (image_angle == 0) {
    bbox_left = Nearest((bl - xo) * sx + x);
    // The box is inclusive, so the right edge is the last pixel of column br: bl 0, br 31, xoffset
    // 16 and x 100 give 84 to 115, 32 pixels; a negative scale flips the sides, which the swap
    // puts back in order.
    bbox_right = Nearest(x + sx * (br - xo + 1) - 1);
    if (bbox_right < bbox_left) std::swap(bbox_left, bbox_right);
    bbox_top = Nearest(y + sy * (bt - yo));
    bbox_bottom = Nearest(y + sy * (bb - yo + 1) - 1);
    if (bbox_bottom < bbox_top) std::swap(bbox_top, bbox_bottom);
  } else {
    // With rotation, the extents of the scaled rectangle's corners are projected through the
    // angle; y terms are subtracted because room y grows downward.
    const double l = (bl - xo) * sx, r = (br - xo + 1) * sx - 1;
    const double t = (bt - yo) * sy, b = (bb - yo + 1) * sy - 1;
    const double c = CosDeg(image_angle), s = SinDeg(image_angle);
    bbox_left = Nearest(x + std::min(c * l, c * r) + std::min(s * t, s * b));
    bbox_right = Nearest(x + std::max(c * l, c * r) + std::max(s * t, s * b));
    bbox_top = Nearest(y + std::min(c * t, c * b) - std::max(s * l, s * r));
    bbox_bottom = Nearest(y + std::max(c * t, c * b) - std::min(s * l, s * r));
  }
  precise = m->precise;
}

void CInstance::CopyState(const CInstance& source) {
  if (&source == this) return;
  res = source.res;
  id = source.id;
  object_index = source.object_index;
  marked = source.marked;
  // The whole state block is copied, the box included, so no recomputation is needed; box_watch is
  // kept and told even if the box did not change.
  static_cast<CInstanceState&>(*this) = source;
  variables.Assign(source.variables);
  if (box_watch) box_watch->BoxChanged(*this);
}

void CInstance::WriteToStream(CStream& s) const {
  // The field order here must match ReadFromStream exactly, alarms included, since the stream
  // carries no field names.
  s.WriteInt(id);
  s.WriteInt(sprite_index);
  for (double v : {image_index, image_speed, image_xscale, image_yscale, image_angle, image_alpha})
    s.WriteReal(v);
  s.WriteInt(image_blend);
  s.WriteInt(mask_index);
  s.WriteReal(depth);
  s.WriteBool(precise);
  for (double v : {x, y, xstart, ystart, xprevious, yprevious, direction, speed, friction,
                   gravity_direction, gravity, hspeed, vspeed})
    s.WriteReal(v);
  for (int32_t v : {bbox_left, bbox_right, bbox_top, bbox_bottom})
    s.WriteInt(v);
  s.WriteBool(visible);
  s.WriteBool(solid);
  s.WriteBool(persistent);
  s.WriteInt(object_index);
  for (int32_t a : alarm)
    s.WriteInt(a);
  s.WriteBool(marked);
  s.WriteBool(deactivated);
  s.WriteInt(path_index);
  for (double v : {path_position, path_positionprevious, path_speed, path_scale, path_orientation})
    s.WriteReal(v);
  s.WriteInt(path_endaction);
  s.WriteReal(path_origin_x);
  s.WriteReal(path_origin_y);
  s.WriteInt(timeline_index);
  s.WriteReal(timeline_position);
  s.WriteReal(timeline_speed);
  s.WriteString(creation_code);
  variables.WriteToStream(s);
}

void CInstance::ReadFromStream(CStream& s) {
  // Fields are read in the order WriteToStream writes them; res and box_watch are left as Create
  // set them.
  id = s.ReadInt();
  sprite_index = s.ReadInt();
  for (double* v :
       {&image_index, &image_speed, &image_xscale, &image_yscale, &image_angle, &image_alpha})
    *v = s.ReadReal();
  image_blend = s.ReadInt();
  mask_index = s.ReadInt();
  depth = s.ReadReal();
  precise = s.ReadBool();
  for (double* v : {&x, &y, &xstart, &ystart, &xprevious, &yprevious, &direction, &speed, &friction,
                    &gravity_direction, &gravity, &hspeed, &vspeed})
    *v = s.ReadReal();
  for (int32_t* v : {&bbox_left, &bbox_right, &bbox_top, &bbox_bottom})
    *v = s.ReadInt();
  visible = s.ReadBool();
  solid = s.ReadBool();
  persistent = s.ReadBool();
  object_index = s.ReadInt();
  for (int32_t& a : alarm)
    a = s.ReadInt();
  marked = s.ReadBool();
  deactivated = s.ReadBool();
  path_index = s.ReadInt();
  for (double* v :
       {&path_position, &path_positionprevious, &path_speed, &path_scale, &path_orientation})
    *v = s.ReadReal();
  path_endaction = s.ReadInt();
  path_origin_x = s.ReadReal();
  path_origin_y = s.ReadReal();
  timeline_index = s.ReadInt();
  timeline_position = s.ReadReal();
  timeline_speed = s.ReadReal();
  creation_code = s.ReadString();
  variables.ReadFromStream(s);
  // The stored box replaced the old one without recomputation, so the index is told directly.
  if (box_watch) box_watch->BoxChanged(*this);
}

}  // namespace zorvex
