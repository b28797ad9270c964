// The motion functions' moves of one instance: contact and escape along a direction, bounces,
// random placement and wrapping. "Free" is place_free (solid instances only) or place_empty.
#pragma once

namespace zorvex {

class CGameCore;
class CInstance;

// From a free position, one pixel at a time along the direction until the next would not be
// free; at most nearest(maxdist) pixels, or 1000 when maxdist <= 0.
void MoveContact(CGameCore& game, CInstance& self, double direction, double maxdist,
                 bool solid_only);
// One pixel at a time along the direction while the position is not free, with the same limit.
void MoveOutside(CGameCore& game, CInstance& self, double direction, double maxdist,
                 bool solid_only);
// Turns the motion away from what blocks it: by axis, or (precise) by the free directions on
// either side of the current one.
void Bounce(CGameCore& game, CInstance& self, bool precise, bool solid_only);
// A free random place (up to 100 tries) with the box inside the room, on the snap grid.
void MoveRandom(CGameCore& game, CInstance& self, double hsnap, double vsnap);
// Off one side of the room by more than the margin: in again at the other.
void MoveWrap(CGameCore& game, CInstance& self, bool horizontal, bool vertical, double margin);

// move_towards_point: the motion toward (x, y) at the given speed.
void MoveTowardsPoint(CInstance& self, double x, double y, double speed);
// move_snap: the position rounded to the nearest multiple of each snap above 0.
void MoveSnap(CInstance& self, double hsnap, double vsnap);
// place_snapped: whether the position lies within 0.001 of that grid on each axis with a snap.
bool PlaceSnapped(const CInstance& self, double hsnap, double vsnap);

}  // namespace zorvex
