// Room changes with a transition: the old room's last picture and the new room's first one are
// captured into two surfaces, then the transition plays between them, one presented frame per
// step of the transition.
#pragma once

namespace zorvex {

class CGame;

// Called before the old room is left: with a valid transition kind, the old room is drawn into
// a surface and drawing is sent to a second one for the new room's first picture.
void PrepareTransition(CGame& game);
// Called after the new room was drawn: plays the transition (steps + 1 frames, each after a
// vertical blank) and frees its surfaces; without one, presents the frame.
void ShowTransition(CGame& game);
// Room drawing through the main loop: keeps a prepared transition's stages, and sends drawing
// back to the screen when a draw event left a surface as the target.
void DrawRoomForLoop(CGame& game);

}  // namespace zorvex
