// What the game's dialogs keep for the whole run: the message dialog's look, the high-score
// settings and state, the store of the high-score table and the splash settings. One per running
// game.
#pragma once

#include "run/Run_Score.h"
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
};

}  // namespace zorvex
