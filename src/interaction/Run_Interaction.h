// What the game's dialogs keep for the whole run: the message dialog's look, the high-score
// settings and state, the store of the high-score table, the splash settings and the windows of
// their own. The interaction module's state on the game (game.Get<CInteraction>()).
#pragma once

#include <memory>

#include "interaction/Run_Score.h"
#include "interaction/Run_SideForm.h"
#include "interaction/Run_Splash.h"
#include "interaction/Support_Message.h"

namespace zorvex {

struct CInteraction {
  CMessageDialog message;
  CScoreState scores;
  CSplashSettings splash;
  // The high-score table's store; the run's own memory until a lasting store is wired.
  CMemoryScoreStore memory_scores;
  IScoreStore* score_store = &memory_scores;
  // The lasting store in the per-user registry, made by the wiring (tests that build a game
  // without loading one keep the run's memory).
  std::unique_ptr<CRegistryScoreStore> registry_scores;
  // The splash window and the game information window, made when first shown outside the game
  // window; hidden, not destroyed, when they close.
  std::unique_ptr<CSideForm> splash_form;
  std::unique_ptr<CSideForm> information_form;
};

class CGameCore;
// Makes the registry the high-score table's store and F1 show the game information.
bool WireInteraction(CGameCore& game);

}  // namespace zorvex
