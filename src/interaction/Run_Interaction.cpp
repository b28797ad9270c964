/*
 * Moves the high-score table from the run's memory to a store in the per-user registry, and sets
 * the F1 hook to show the game information.
 */
#include "interaction/Run_Interaction.h"

#include "interaction/Run_Information.h"
#include "run/Run_Game.h"

namespace zorvex {

bool WireInteraction(CGameCore& game) {
  CInteraction& in = game.Get<CInteraction>();
  in.registry_scores = std::make_unique<CRegistryScoreStore>(game.registry);
  in.score_store = in.registry_scores.get();
  game.run.hooks.show_information = ShowGameInformation;  // F1
  return true;
}

}  // namespace zorvex
