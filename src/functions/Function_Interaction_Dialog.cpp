// Built-in functions of the interaction family that talk to the player through dialogs:
// messages, questions, the input of numbers and texts, and the look of the message dialog.
#include "functions/Function_Interaction_Dialog.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "code/Code_Function.h"
#include "functions/Function_Args.h"
#include "interaction/Run_Dialog.h"
#include "interaction/Run_Information.h"
#include "interaction/Run_Interaction.h"
#include "interaction/Run_Menu.h"
#include "interaction/Run_MessageDialog.h"
#include "interaction/Run_Picker.h"
#include "interaction/Run_Score.h"
#include "interaction/Run_Splash.h"
#include "run/IO_Main.h"

namespace zorvex {

namespace {

// Built-in script handlers that open splash screens, message and input dialogs, popup menus,
// pickers and the highscore table, or that set how these look; four tables register them at the
// end. The setters write fields of the CInteraction object got from game.Get, which holds the
// splash settings, the message dialog and the score settings. Each handler that opens a window
// calls ClearInput afterwards, so input state left from while the window was open is cleared
// before the game goes on. Dialog answers come back in result as reals or strings.
CMessageDialog& Dialog(CGameCore& game) {
  return game.Get<CInteraction>().message;
}

// The splash_set_ handlers and SplashPlace write to this object inside CInteraction, so their
// settings carry over from one call to the next.
CSplashSettings& Splash(CGameCore& game) {
  return game.Get<CInteraction>().splash;
}
// flag>0: nearest(value) > 0.
bool Positive(const RValue& v) {
  // Used for every on/off splash setting and for the video loop flag. Zero or a negative value
  // counts as off.
  return Int64(v) > 0;
}
ZV_HANDLER(F_splash_set_caption) {
  Splash(game).caption = args[0].str;
}
ZV_HANDLER(F_splash_set_fullscreen) {
  Splash(game).fullscreen = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_border) {
  Splash(game).border = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_size) {
  // Width and height are stored as given, with no range check.
  Splash(game).width = Int(args[0]);
  Splash(game).height = Int(args[1]);
}
ZV_HANDLER(F_splash_set_adapt) {
  Splash(game).adapt = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_top) {
  Splash(game).top = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_color) {
  Splash(game).color = Int(args[0]);
}
ZV_HANDLER(F_splash_set_main) {
  Splash(game).main = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_scale) {
  // The scale is stored as the raw real, not passed through Int the way the size is.
  Splash(game).scale = args[0].real;
}
ZV_HANDLER(F_splash_set_cursor) {
  Splash(game).cursor = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_interrupt) {
  Splash(game).interrupt = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_stop_key) {
  Splash(game).stop_key = Positive(args[0]);
}
ZV_HANDLER(F_splash_set_stop_mouse) {
  Splash(game).stop_mouse = Positive(args[0]);
}

// Shows a splash and reports a missing file (or one that is not what it should be) without
// ending the game.
void SplashOf(CGameCore& game, SplashKind kind, const std::string& file, int32_t delay, bool loop) {
  // The result picks the report text according to the kind. Any other result makes no report.
  const SplashResult r = ShowSplash(game, kind, file, delay, loop);
  if (r == SplashResult::kMissing) {
    game.errors.ReportInContext(kind == SplashKind::kVideo
                                    ? "Video file not found (or name too long)."
                                : kind == SplashKind::kImage ? "Image file not found."
                                                             : "Text file not found.",
                                false);
  } else if (r == SplashResult::kUnreadable) {
    game.errors.ReportInContext(kind == SplashKind::kVideo ? "Video file cannot be played."
                                                           : "Image file is not a picture.",
                                false);
  }
  // Input is cleared whatever the result, including after a missing file.
  ClearInput(game);
}
ZV_HANDLER(F_splash_show_video) {
  // splash_show_video has no delay and takes argument 1 as the loop flag. The image and text forms
  // take argument 1 as the delay and never loop.
  SplashOf(game, SplashKind::kVideo, args[0].str, 0, Positive(args[1]));
}
ZV_HANDLER(F_splash_show_image) {
  SplashOf(game, SplashKind::kImage, args[0].str, Int(args[1]), false);
}
ZV_HANDLER(F_splash_show_text) {
  SplashOf(game, SplashKind::kText, args[0].str, Int(args[1]), false);
}
// show_image, show_video, show_text: full screen, or inside the game window.
void SplashPlace(CGameCore& game, const RValue& full) {
  Splash(game).fullscreen = Positive(full);
  // main is always set opposite to fullscreen, so each show_ call puts the splash either on the
  // whole screen or in the game window. This overrides earlier splash_set_main and
  // splash_set_fullscreen calls.
  Splash(game).main = !Splash(game).fullscreen;
}
ZV_HANDLER(F_show_image) {
  SplashPlace(game, args[1]);
  SplashOf(game, SplashKind::kImage, args[0].str, Int(args[2]), false);
}
ZV_HANDLER(F_show_video) {
  SplashPlace(game, args[1]);
  SplashOf(game, SplashKind::kVideo, args[0].str, 0, Positive(args[2]));
}
ZV_HANDLER(F_show_text) {
  SplashPlace(game, args[1]);
  // show_text also sets the splash colour from argument 2, and that colour stays in the settings
  // for later splashes.
  Splash(game).color = Int(args[2]);
  SplashOf(game, SplashKind::kText, args[0].str, Int(args[3]), false);
}

ZV_HANDLER(F_show_message) {
  // Only the middle button is labelled, and the dialog's answer is ignored.
  ShowMessageDialog(game, ConvertMessageText(args[0].str), "", "OK", "");
  ClearInput(game);
}
ZV_HANDLER(F_show_question) {
  const int32_t r = ShowMessageDialog(game, ConvertMessageText(args[0].str), "Yes", "", "No");
  // Yes is the first button, so 1 maps to 1, and any other answer, such as No, gives 0.
  result.SetReal(r == 1 ? 1 : 0);
  ClearInput(game);
}
ZV_HANDLER(F_show_message_ext) {
  const int32_t r = ShowMessageDialog(game, ConvertMessageText(args[0].str), args[1].str,
                                      args[2].str, args[3].str);
  // The dialog's answer is passed back unchanged, for the three labels given as arguments 1 to 3.
  result.SetReal(r);
  ClearInput(game);
}
ZV_HANDLER(F_show_error) {
  // Argument 1 becomes the second flag of ReportInContext, which every other report in these files
  // passes as false.
  game.errors.ReportInContext(args[0].str, Bool(args[1]));
}
ZV_HANDLER(F_show_info) {
  ShowGameInformation(game);
  ClearInput(game);
}
ZV_HANDLER(F_load_info) {
  // Gives 1 when LoadGameInformation succeeds and 0 otherwise.
  result.SetReal(LoadGameInformation(game, args[0].str) ? 1 : 0);
}

ZV_HANDLER(F_message_background) {
  const CBackground* b = game.resources.backgrounds.Get(Int(args[0]));
  // A background whose image does not exist is reported the same way as a missing background.
  if (!b || !b->image.exists()) {
    game.errors.ReportInContext("Trying to set a non-existing message background", false);
    return;
  }
  Dialog(game).SetBackground(b->image, b->transparent);
}
ZV_HANDLER(F_message_button) {
  const CSprite* s = game.resources.sprites.Get(Int(args[0]));
  // Without frame 0 there is no button picture to take; the look stays.
  if (!s) {
    game.errors.ReportInContext("Trying to set a non-existing message button", false);
    return;
  }
  // A sprite without a usable frame 0 is passed over without a report.
  if (s->frames.empty() || !s->frames[0].exists()) return;
  // At most three frames are passed: a sprite with five frames gives 3 and one with two frames
  // gives 2. The sprite's transparency flag goes along with them.
  Dialog(game).SetButtons(s->frames.data(),
                          static_cast<int32_t>(std::min<size_t>(3, s->frames.size())),
                          s->transparent);
}
ZV_HANDLER(F_message_alpha) {
  Dialog(game).SetAlpha(args[0].real);
}
ZV_TEMPLATE_HANDLER(F_message_font, (int Which), (Which)) {
  CMessageDialog& d = Dialog(game);
  // Which is fixed for each registered name: 0 selects the text font, 1 the button font and
  // anything else the input font.
  CDialogFont& f = Which == 0 ? d.text_font : Which == 1 ? d.button_font : d.input_font;
  // Argument 0 is the font name, and arguments 1 to 3 are passed on as 64-bit integers.
  ChangeDialogFont(f, args[0].str, Int64(args[1]), Int64(args[2]), Int64(args[3]));
}
ZV_HANDLER(F_message_mouse_color) {
  Dialog(game).mouse_color = Int(args[0]);
}
ZV_HANDLER(F_message_input_color) {
  Dialog(game).input_color = Int(args[0]);
}
ZV_HANDLER(F_message_position) {
  Dialog(game).x = Int(args[0]);
  Dialog(game).y = Int(args[1]);
}
ZV_HANDLER(F_message_size) {
  Dialog(game).width = Int(args[0]);
  Dialog(game).height = Int(args[1]);
}
ZV_HANDLER(F_message_caption) {
  // Argument 0 sets the border flag and argument 1 the caption text.
  Dialog(game).border = Bool(args[0]);
  Dialog(game).caption = args[1].str;
}

// An optional sign and decimal digits that fit 32 bits; blanks around are allowed.
bool ParseInteger(const std::string& text, int32_t& value) {
  // Leading blanks are skipped by hand, and the next character must be a sign or a digit. So '
  // -42 ' parses to -42, while '- 5' and the empty text fail.
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t')
    ++s;
  if (*s != '+' && *s != '-' && (*s < '0' || *s > '9')) return false;
  char* end = nullptr;
  // errno is cleared so that an ERANGE seen below can only come from this strtoll call.
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  // A bare sign leaves end at s. Values past the 32-bit range, such as 3000000000, fail here even
  // though they fit a long long.
  if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t')
    ++end;
  // Anything other than blanks after the digits fails, so '12a' and '0x10' are rejected.
  if (*end != '\0') return false;
  // value is written only on success, so callers keep their default otherwise.
  value = static_cast<int32_t>(v);
  return true;
}

void MenuResult(CGameCore& game, int32_t chosen, const RValue& def, RValue& result) {
  // A choice of zero or more is returned as is. A negative one gives the real value of the default
  // argument instead.
  if (chosen >= 0)
    result.SetReal(chosen);
  else
    result.SetReal(def.real);
  ClearInput(game);
}
ZV_HANDLER(F_show_menu) {
  // The menu opens at the mouse position that RegionMouse gives.
  const CPoint p = RegionMouse(game);
  MenuResult(game, ShowPopupMenu(game, p.x, p.y, args[0].str), args[1], result);
}
ZV_HANDLER(F_show_menu_pos) {
  MenuResult(game, ShowPopupMenu(game, Int(args[0]), Int(args[1]), args[2].str), args[3], result);
}

ZV_HANDLER(F_get_integer) {
  const int32_t def = Int(args[1]);
  const std::string text =
      ShowInputDialog(game, ConvertMessageText(args[0].str), std::to_string(def));
  int32_t value = def;
  // If the text does not parse, the default comes back: with a default of 10 and 'abc' typed, the
  // result is 10.
  result.SetReal(ParseInteger(text, value) ? value : def);
  ClearInput(game);
}
ZV_HANDLER(F_get_string) {
  // The text comes back as typed, with no parsing.
  result.SetString(ShowInputDialog(game, ConvertMessageText(args[0].str), args[1].str));
  ClearInput(game);
}

CScoreSettings& Scores(CGameCore& game) {
  return game.Get<CInteraction>().scores.settings;
}
ZV_HANDLER(F_highscore_show) {
  ShowHighscoreTable(game, Int(args[0]));
  ClearInput(game);
}
ZV_HANDLER(F_highscore_show_ext) {
  CScoreSettings& s = Scores(game);
  // These settings are stored before the table is shown, so they stay in effect for later
  // highscore_show calls.
  s.background = Int(args[1]);
  s.border = Bool(args[2]);
  s.new_color = Int(args[3]);
  s.other_color = Int(args[4]);
  s.font_name = args[5].str;
  s.font_size = Int(args[6]);
  ShowHighscoreTable(game, Int(args[0]));
  ClearInput(game);
}
ZV_HANDLER(F_highscore_set_background) {
  Scores(game).background = Int(args[0]);
}
ZV_HANDLER(F_highscore_set_border) {
  Scores(game).border = Bool(args[0]);
}
ZV_HANDLER(F_highscore_set_font) {
  CScoreSettings& s = Scores(game);
  s.font_name = args[0].str;
  s.font_size = Int(args[1]);
  const int64_t style = Int64(args[2]);
  // Styles outside 0 to 3 are ignored and the old style stays.
  if (style >= 0 && style <= 3) s.font_style = static_cast<int32_t>(style);
}
ZV_HANDLER(F_highscore_set_strings) {
  CScoreSettings& s = Scores(game);
  s.caption = args[0].str;
  s.nobody = args[1].str;
  s.escape = args[2].str;
}
ZV_HANDLER(F_highscore_set_colors) {
  CScoreSettings& s = Scores(game);
  s.back_color = Int(args[0]);
  s.new_color = Int(args[1]);
  s.other_color = Int(args[2]);
}
ZV_HANDLER(F_highscore_clear) {
  GameScores(game).Clear();
}
ZV_HANDLER(F_highscore_add) {
  GameScores(game).Add(args[0].str, Int(args[1]));
}
ZV_HANDLER(F_highscore_add_current) {
  const int32_t score = game.run.score;
  // The current score is compared with the score read at place kScorePlaces. Below it, the handler
  // returns with no dialog; an equal score still asks for a name.
  if (score < GameScores(game).Read(kScorePlaces).score) return;
  const std::string name = ShowInputDialog(
      game, "You reached a place in the highscore table.\rPlease provide your name.", "player");
  GameScores(game).Add(name, score);
  ClearInput(game);
}
ZV_HANDLER(F_highscore_value) {
  // Argument 0 is the place passed to Read; highscore_name reads the name at the same place.
  result.SetReal(GameScores(game).Read(Int(args[0])).score);
}
ZV_HANDLER(F_highscore_name) {
  result.SetString(GameScores(game).Read(Int(args[0])).name);
}
ZV_HANDLER(F_draw_highscore) {
  DrawHighscore(game, args[0].real, args[1].real, args[2].real, args[3].real);
}

ZV_HANDLER(F_get_color) {
  // The colour picker starts from argument 0, and its answer becomes the result.
  result.SetReal(ShowColorPicker(game, Int(args[0])));
  ClearInput(game);
}
ZV_HANDLER(F_get_open_filename) {
  result.SetString(
      ShowPathPicker(game, PickerKind::kOpenFile, "Open File", args[0].str, args[1].str));
  ClearInput(game);
}
ZV_HANDLER(F_get_save_filename) {
  result.SetString(
      ShowPathPicker(game, PickerKind::kSaveFile, "Save File", args[0].str, args[1].str));
  ClearInput(game);
}
ZV_HANDLER(F_get_directory) {
  // get_directory has no caption argument, so it passes argument 0 last and an empty text before
  // it.
  result.SetString(ShowPathPicker(game, PickerKind::kFolder, "Directory", "", args[0].str));
  ClearInput(game);
}
ZV_HANDLER(F_get_directory_alt) {
  // An empty caption argument falls back to 'Directory', the caption get_directory uses.
  const std::string caption = args[0].str.empty() ? "Directory" : args[0].str;
  result.SetString(ShowPathPicker(game, PickerKind::kFolder, caption, "", args[1].str));
  ClearInput(game);
}

// argc is the number of script arguments. For example, show_text has 4, matching the args 0 to 3
// its handler reads.
struct DialogFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// In the family's order.
constexpr DialogFunction kSplashFunctions[] = {
    {"splash_set_caption", F_splash_set_caption, 1},
    {"splash_set_fullscreen", F_splash_set_fullscreen, 1},
    {"splash_set_border", F_splash_set_border, 1},
    {"splash_set_size", F_splash_set_size, 2},
    {"splash_set_adapt", F_splash_set_adapt, 1},
    {"splash_set_top", F_splash_set_top, 1},
    {"splash_set_color", F_splash_set_color, 1},
    {"splash_set_main", F_splash_set_main, 1},
    {"splash_set_scale", F_splash_set_scale, 1},
    {"splash_set_cursor", F_splash_set_cursor, 1},
    {"splash_set_interrupt", F_splash_set_interrupt, 1},
    {"splash_set_stop_key", F_splash_set_stop_key, 1},
    {"splash_set_stop_mouse", F_splash_set_stop_mouse, 1},
    {"splash_show_video", F_splash_show_video, 2},
    {"splash_show_image", F_splash_show_image, 2},
    {"splash_show_text", F_splash_show_text, 2},
    {"show_image", F_show_image, 3},
    {"show_video", F_show_video, 3},
    {"show_text", F_show_text, 4},
};
// message_text_font, message_button_font and message_input_font share one template handler, told
// apart by its template argument.
constexpr DialogFunction kMessageFunctions[] = {
    {"show_message", F_show_message, 1},
    {"show_question", F_show_question, 1},
    {"show_message_ext", F_show_message_ext, 4},
    {"show_error", F_show_error, 2},
    {"show_info", F_show_info, 0},
    {"load_info", F_load_info, 1},
    {"message_background", F_message_background, 1},
    {"message_button", F_message_button, 1},
    {"message_alpha", F_message_alpha, 1},
    {"message_text_font", F_message_font<0>, 4},
    {"message_button_font", F_message_font<1>, 4},
    {"message_input_font", F_message_font<2>, 4},
    {"message_mouse_color", F_message_mouse_color, 1},
    {"message_input_color", F_message_input_color, 1},
    {"message_position", F_message_position, 2},
    {"message_size", F_message_size, 2},
    {"message_caption", F_message_caption, 2},
};
constexpr DialogFunction kInputFunctions[] = {
    {"show_menu", F_show_menu, 2},
    {"show_menu_pos", F_show_menu_pos, 4},
    {"get_integer", F_get_integer, 2},
    {"get_string", F_get_string, 2},
    {"get_color", F_get_color, 1},
    {"get_open_filename", F_get_open_filename, 2},
    {"get_save_filename", F_get_save_filename, 2},
    {"get_directory", F_get_directory, 1},
    {"get_directory_alt", F_get_directory_alt, 2},
};

// highscore_show_ext takes 7 arguments: the place at argument 0 and six settings after it.
constexpr DialogFunction kScoreFunctions[] = {
    {"highscore_show", F_highscore_show, 1},
    {"highscore_show_ext", F_highscore_show_ext, 7},
    {"highscore_set_background", F_highscore_set_background, 1},
    {"highscore_set_border", F_highscore_set_border, 1},
    {"highscore_set_font", F_highscore_set_font, 3},
    {"highscore_set_strings", F_highscore_set_strings, 3},
    {"highscore_set_colors", F_highscore_set_colors, 3},
    {"highscore_clear", F_highscore_clear, 0},
    {"highscore_add", F_highscore_add, 2},
    {"highscore_add_current", F_highscore_add_current, 0},
    {"highscore_value", F_highscore_value, 1},
    {"highscore_name", F_highscore_name, 1},
    {"draw_highscore", F_draw_highscore, 4},
};

}  // namespace

// The four tables are registered in the order splash, message, input, highscore.
void RegisterDialogFunctions(CFunctionTable& table) {
  for (const DialogFunction& f : kSplashFunctions)
    table.Register(f.name, f.handler, f.argc);
  for (const DialogFunction& f : kMessageFunctions)
    table.Register(f.name, f.handler, f.argc);
  for (const DialogFunction& f : kInputFunctions)
    table.Register(f.name, f.handler, f.argc);
  for (const DialogFunction& f : kScoreFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
