// The actions of the action library that reach the player and the media: sounds and CD audio,
// messages, questions, the game information, videos and web pages, the high-score table, and
// resources replaced from files.
#include <filesystem>
#include <string>
#include <string_view>

#include "functions/Function_Action_Internal.h"
#include "interaction/Run_Dialog.h"
#include "interaction/Run_Information.h"
#include "interaction/Run_Interaction.h"
#include "interaction/Run_MessageDialog.h"
#include "interaction/Run_Score.h"
#include "interaction/Run_Splash.h"
#include "interaction/Support_Message.h"
#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"
#include "platform/Platform_Process.h"
#include "run/IO_Main.h"
#include "sound/Sound_Game.h"
#include "sound/Sound_Services.h"

namespace zorvex {

namespace {

// Each message goes to ReportInContext with false, after which the action gives up.
inline constexpr const char* kPlayMissingSoundMessage = "Trying to play non-existing sound.";
inline constexpr const char* kStopMissingSoundMessage = "Trying to stop non-existing sound.";
inline constexpr const char* kVideoMessage = "Video file not found (or name too long).";
inline constexpr const char* kSecureWebpageMessage = "In secure mode you cannot open webpages.";
inline constexpr const char* kWebpageMessage = "Failed to open the webpage.";
inline constexpr const char* kReplaceMissingMessage = "Trying to replace non-existing resource.";
inline constexpr const char* kNoFileMessage = "File does not exist.";

// The sample of an existing sound, prepared if need be; -1 for a sound without one.
int32_t SampleOf(CGameCore& game, int32_t id) {
  // Asks SoundSample for the sample, preparing it if need be; callers treat a negative result as
  // nothing to play, stop or test.
  return SoundSample(game.resources.sounds, game.Get<CSoundServices>().system, id);
}

// The resource and the file of a replacing action, after their messages; false when either is
// missing.
template <class Table>
bool CanReplace(CGameCore& game, const Table& table, int32_t id, const std::string& file) {
  // The resource is checked before the file, so a missing resource reports only its own message.
  if (!table.Exists(id)) {
    game.errors.ReportInContext(kReplaceMissingMessage, false);
    return false;
  }
  // An empty name fails without touching the disk; other names are translated by TranslatePath
  // first, and a directory fails IsRegularFile too.
  if (file.empty() || !IsRegularFile(TranslatePath(file))) {
    game.errors.ReportInContext(kNoFileMessage, false);
    return false;
  }
  return true;
}

// The font argument of the high-score action: "name,size,bold,italic" with bold and italic 0
// or 1; parts left out keep the current setting.
void ReadScoreFont(const std::string& text, CScoreSettings& s) {
  // "Mono,12,1,0" sets name Mono, size 12 and style 1; ",,0,1" keeps name and size and sets style
  // 2; anything after a fourth comma is ignored.
  std::string_view rest = text;
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const size_t comma = rest.find(',');
    parts[i] = rest.substr(0, comma);
    // The last part found takes the rest of the text, and any later parts stay empty.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (!parts[0].empty()) s.font_name = std::string(parts[0]);
  // atoi gives 0 for a size that is not a number.
  if (!parts[1].empty()) s.font_size = std::atoi(std::string(parts[1]).c_str());
  // Bold adds 1 and italic adds 2; any text but "1" counts as 0, and style is kept only when both
  // parts are empty.
  if (!parts[2].empty() || !parts[3].empty())
    s.font_style = (parts[2] == "1" ? 1 : 0) + (parts[3] == "1" ? 2 : 0);
}

}  // namespace

// ---- Sound and CD audio ---------------------------------------------------------------------

ZV_HANDLER(A_action_sound) {
  const int32_t id = Int(args[0]);
  if (!game.resources.sounds.Exists(id)) {
    game.errors.ReportInContext(kPlayMissingSoundMessage, false);
    return;
  }
  // A sound that exists but has no sample returns quietly, without a message.
  const int32_t s = SampleOf(game, id);
  if (s >= 0) game.Get<CSoundServices>().system.Play(s, Bool(args[1]));
}
ZV_HANDLER(A_action_end_sound) {
  const int32_t id = Int(args[0]);
  if (!game.resources.sounds.Exists(id)) {
    game.errors.ReportInContext(kStopMissingSoundMessage, false);
    return;
  }
  const int32_t s = SampleOf(game, id);
  if (s >= 0) game.Get<CSoundServices>().system.StopSample(s);
}
ZV_HANDLER(A_action_if_sound) {
  const int32_t id = Int(args[0]);
  // A missing sound answers false with no message, unlike play and stop.
  const int32_t s = game.resources.sounds.Exists(id) ? SampleOf(game, id) : -1;
  SetTruth(result, s >= 0 && game.Get<CSoundServices>().system.IsPlaying(s));
}
ZV_HANDLER(A_action_cd_play) {
  game.Get<CSoundServices>().cd.Play(Int(args[0]), Int(args[1]));
}
ZV_HANDLER(A_action_cd_stop) {
  game.Get<CSoundServices>().cd.Stop();
}
ZV_HANDLER(A_action_cd_pause) {
  game.Get<CSoundServices>().cd.Pause();
}
ZV_HANDLER(A_action_cd_resume) {
  game.Get<CSoundServices>().cd.Resume();
}
ZV_HANDLER(A_action_cd_present) {
  SetTruth(result, game.Get<CSoundServices>().cd.Present());
}
ZV_HANDLER(A_action_cd_playing) {
  SetTruth(result, game.Get<CSoundServices>().cd.Playing());
}

// ---- Messages and information ----------------------------------------------------------------

ZV_HANDLER(A_action_message) {
  // ClearInput follows each action here that shows a dialog, a splash or the table.
  ShowMessageDialog(game, ConvertMessageText(args[0].str), "", "OK", "");
  ClearInput(game);
}
ZV_HANDLER(A_action_if_question) {
  // True only when ShowMessageDialog returns 1; Yes sits in the first button slot and No in the
  // third.
  SetTruth(result, ShowMessageDialog(game, ConvertMessageText(args[0].str), "Yes", "", "No") == 1);
  ClearInput(game);
}
ZV_HANDLER(A_action_show_info) {
  ShowGameInformation(game);
  ClearInput(game);
}
ZV_HANDLER(A_action_show_video) {
  CSplashSettings& splash = game.Get<CInteraction>().splash;
  // args[1] > 0 chooses full screen and clears main; args[2] > 0 is passed on, and any result but
  // kShown reports the video message.
  splash.fullscreen = Int(args[1]) > 0;
  splash.main = !splash.fullscreen;
  if (ShowSplash(game, SplashKind::kVideo, args[0].str, 0, Int(args[2]) > 0) !=
      SplashResult::kShown)
    game.errors.ReportInContext(kVideoMessage, false);
  ClearInput(game);
}
ZV_HANDLER(A_action_webpage) {
  // Secure mode stops the action before anything is opened.
  if (game.SecureMode()) {
    game.errors.ReportInContext(kSecureWebpageMessage, false);
    return;
  }
  std::error_code ec;
  // The error_code overload of current_path does not throw; on failure it gives an empty path, so
  // an empty string is passed as the directory.
  if (!ShellOpen(args[0].str, std::filesystem::current_path(ec).string()))
    game.errors.ReportInContext(kWebpageMessage, false);
}

// ---- The high-score table --------------------------------------------------------------------

ZV_HANDLER(A_action_highscore_show) {
  CScoreSettings& s = game.Get<CInteraction>().scores.settings;
  // The settings are written before the table is shown; border is true only for exactly 1, and the
  // font changes only when args[4] is a string.
  s.background = Int(args[0]);
  s.border = Int(args[1]) == 1;
  s.new_color = Int(args[2]);
  s.other_color = Int(args[3]);
  if (args[4].IsString()) ReadScoreFont(args[4].str, s);
  ShowHighscoreTable(game, game.run.score);
  ClearInput(game);
}
ZV_HANDLER(A_action_highscore_clear) {
  // Clears the stored table without showing it.
  GameScores(game).Clear();
}

// ---- Resources replaced from files, keeping their settings ------------------------------------

ZV_HANDLER(A_action_replace_sprite) {
  const int32_t id = Int(args[0]);
  if (!CanReplace(game, game.resources.sprites, id, args[1].str)) return;
  // Dereferencing is sound here because CanReplace has confirmed the id exists.
  const CSprite& s = *game.resources.sprites.Get(id);
  // Precise, transparency, smoothing, preloading and both offsets are kept; args[2] is passed
  // after the file name, and the final false is fixed.
  game.resources.sprites.ReplaceFromFile(id, args[1].str, Int(args[2]), s.precise, s.transparent,
                                         s.smooth, s.preload, s.xoffset, s.yoffset, false);
}
ZV_HANDLER(A_action_replace_sound) {
  const int32_t id = Int(args[0]);
  if (!CanReplace(game, game.resources.sounds, id, args[1].str)) return;
  // The kind kept is the one the sound plays as (a MIDI sound may fall back to the player).
  SettleSound(game.resources.sounds, game.Get<CSoundServices>().system, id);
  // Read after SettleSound, so kind is the one the sound now plays as.
  const CSound& s = *game.resources.sounds.Get(id);
  ReplaceSound(game.resources.sounds, game.Get<CSoundServices>().system, id, args[1].str, s.kind,
               s.preload);
}
ZV_HANDLER(A_action_replace_background) {
  const int32_t id = Int(args[0]);
  if (!CanReplace(game, game.resources.backgrounds, id, args[1].str)) return;
  const CBackground& b = *game.resources.backgrounds.Get(id);
  // Transparency, smoothing and preloading are kept from the old background; the final false is
  // fixed.
  game.resources.backgrounds.ReplaceFromFile(id, args[1].str, b.transparent, b.smooth, b.preload,
                                             false);
}

}  // namespace zorvex
