// What the game's dialogs keep for the whole run: the message dialog's look, the high-score
// settings and state, the store of the high-score table, the splash settings and the windows of
// their own. One per running game.
#pragma once

#include <memory>

#include "run/Run_Score.h"
#include "run/Run_SideForm.h"
#include "run/Run_Splash.h"
#include "run/Support_Message.h"

namespace zorvex {

struct CInteraction {
  CMessageDialog message;
  CScoreState scores;
  CSplashSettings splash;
  // The high-score table's store; the run's own memory until a lasting store is wired.
  CMemoryScoreStore memory_scores;
  IScoreStore* score_store = &memory_scores;
  // The splash window and the game information window, made when first shown outside the game
  // window; hidden, not destroyed, when they close.
  std::unique_ptr<CSideForm> splash_form;
  std::unique_ptr<CSideForm> information_form;
};

}  // namespace zorvex
