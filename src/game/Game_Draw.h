// Room drawing: the views that follow instances, the view mapping of the frame, and for every
// visible view (or once for the whole room) background colour, backgrounds, the depth-ordered
// mix of tiles, instances and the modules' draw providers (particle systems), foregrounds and
// the cursor sprite; then the window caption. It draws into the current frame only; presenting is
// the caller's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvex {

class CGame;
struct CView;

// What room drawing keeps between frames (a member of CGame).
struct CRoomDrawing {
  // Per object: whether it has or inherits a draw event; rebuilt when the event lists change.
  std::vector<uint8_t> has_draw_event;
  uint64_t event_generation = ~uint64_t{0};
};

// One view following the point (x, y) (an instance's position, rounded) within a room of
// room_w x room_h: the borders keep the point inside, the room edges stop the view, the
// speeds (>= 0) limit how far it moves. Changes xview and yview only.
void FollowPoint(CView& view, int32_t x, int32_t y, int32_t room_w, int32_t room_h);

// Moves the views that follow an instance and registers the visible views for the mouse
// mappings (clearing them all when views are off).
void UpdateViews(CGame& game);
// The whole frame of the current room; nothing without a room.
void RedrawScreen(CGame& game);
// One pass of the depth-ordered drawing over the room rectangle (left, top)-(right, bottom).
void DrawRoomRectangle(CGame& game, double left, double top, double right, double bottom);

// Plugs room drawing, F4, F9 and the renderers the graphics needs (instance frames, glyphs)
// into the game. Called by the graphics preparation.
void InstallGraphicsHooks(CGame& game);

}  // namespace zorvex
