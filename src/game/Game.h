// Everything one running game owns hangs off one CGame, created per run (and per unit test).
// The runtime and the built-in functions see it as CGameCore (run/Run_Game.h); this adds what
// only the top knows. Lower layers never include this header.
#pragma once

#include <span>

#include "game/Game_Draw.h"
#include "game/Game_Lookup.h"
#include "run/Run_Game.h"

namespace zorvex {

struct CGameModule;
struct SectionEntry;

class CGame : public CGameCore {
 public:
  CGame();
  ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // The sections the loader walks; the game's own table unless a test puts another in.
  std::span<const SectionEntry> sections;
  // The subsystems (src/game/Game_Modules.h): their functions and step hooks are in place from
  // construction on; loading and shutdown run their steps from here, so a test can put in others.
  std::span<const CGameModule> modules;
  // The language's view of the resources, scripts and extension functions.
  CGameLookup lookup{*this};
  CRoomDrawing room_drawing;
};

// Hooks of the main loop receive the game as the runtime knows it; the game installed them.
inline CGame& TopGame(CGameCore& game) {
  return static_cast<CGame&>(game);
}

}  // namespace zorvex
