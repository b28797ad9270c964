/*
 * A fixed catalog of the action libraries and the actions a project file can write as
 * "library.action", together with the argument places that offer named menu choices and what each
 * argument letter means. ReadNamedAction is the main path. It takes the one dotted key of a JSON
 * object, finds the library and action in these tables, turns each JSON argument into the text the
 * action stores (code, colour, game text, number, boolean, menu choice or resource name), checks
 * the "relative", "applies_to" and "not" options, and builds the CAction through MakeNamedAction.
 * ChoiceByName and ChoiceTextReadsBack use the same choice lists, one to turn names into numbers
 * and the other to tell whether stored text would read back unchanged. Every lookup is a linear
 * scan of a constexpr array.
 */
#include "zorvex-build/Builder_ActionNames.h"

#include <cstring>

#include "code/Code_Constant.h"

#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Events.h"
#include "zorvex-build/Builder_Messages.h"
#include "zorvex-build/Builder_Project.h"
#include "zorvex-build/Builder_Text.h"

namespace zorvex {

namespace {

// A library's name is the part of a named action before the dot. ActionFullName dereferences the
// lookup by id without a check, so the library_id of each row in kNames must appear here.
constexpr ActionLibrary kLibraries[] = {
    {1, "move"},     {2, "instance"},   {3, "sprite"}, {4, "sound"},
    {5, "room"},     {6, "timing"},     {7, "info"},   {8, "game"},
    {9, "resource"}, {10, "control"},   {11, "score"}, {12, "lives"},
    {13, "health"},  {14, "particles"}, {15, "cd"},    {16, "draw"},
};

// Short marks keep the table one action a line: N a normal action; Q a question, R relative
// offered, A applies-to offered, _ not.
constexpr int32_t N = CAction::kNormal;
// Each row of kNames lists library id, action id, short name, runtime function (empty for none),
// action kind, question flag, argument letters (see kArgKinds), relative flag, applies-to flag and
// the argument names used in messages.
constexpr bool Q = true, R = true, A = true, _ = false;

// Action ids are the library id times 100 plus the action's place in its library, so every id
// is unique across the libraries too.
constexpr ActionName kNames[] = {
    // move
    {1, 101, "move", "action_move", N, _, "SE", R, A, "directions, speed"},
    {1, 102, "set_motion", "action_set_motion", N, _, "EE", R, A, "direction, speed"},
    {1, 103, "hspeed", "action_set_hspeed", N, _, "E", R, A, "hspeed"},
    {1, 104, "vspeed", "action_set_vspeed", N, _, "E", R, A, "vspeed"},
    {1, 105, "gravity", "action_set_gravity", N, _, "EE", R, A, "direction, amount"},
    {1, 106, "friction", "action_set_friction", N, _, "E", R, A, "friction"},
    {1, 107, "towards", "action_move_point", N, _, "EEE", R, A, "x, y, speed"},
    {1, 108, "jump_to", "action_move_to", N, _, "EE", R, A, "x, y"},
    {1, 109, "jump_start", "action_move_start", N, _, "", _, A, ""},
    {1, 110, "jump_random", "action_move_random", N, _, "EE", _, A, "hsnap, vsnap"},
    {1, 111, "snap", "action_snap", N, _, "EE", _, A, "hsnap, vsnap"},
    {1, 112, "wrap", "action_wrap", N, _, "M", _, A, "direction"},
    {1, 113, "reverse_x", "action_reverse_xdir", N, _, "", _, A, ""},
    {1, 114, "reverse_y", "action_reverse_ydir", N, _, "", _, A, ""},
    {1, 115, "contact", "action_move_contact", N, _, "EEM", _, A, "direction, maximum, against"},
    {1, 116, "bounce", "action_bounce", N, _, "BM", _, A, "precise, against"},
    {1, 117, "path", "action_path", N, _, "pEMB", _, A, "path, speed, end_action, absolute"},
    {1, 118, "path_end", "action_path_end", N, _, "", _, A, ""},
    {1, 119, "path_position", "action_path_position", N, _, "E", R, A, "position"},
    {1, 120, "path_speed", "action_path_speed", N, _, "E", R, A, "speed"},
    {1, 121, "linear_step", "action_linear_step", N, _, "EEEB", R, A, "x, y, speed, stop_at"},
    {1, 122, "potential_step", "action_potential_step", N, _, "EEEB", R, A, "x, y, speed, avoid"},
    {1, 123, "path_old", "action_path_old", N, _, "pEE", _, A, "path, speed, end_action"},
    // instance
    {2, 201, "create", "action_create_object", N, _, "oEE", R, A, "object, x, y"},
    {2, 202, "create_moving", "action_create_object_motion", N, _, "oEEEE", R, A,
     "object, x, y, speed, direction"},
    {2, 203, "create_random", "action_create_object_random", N, _, "ooooEE", R, A,
     "object1, object2, object3, object4, x, y"},
    {2, 204, "change", "action_change_object", N, _, "oB", _, A, "object, perform"},
    {2, 205, "destroy", "action_kill_object", N, _, "", _, A, ""},
    {2, 206, "destroy_at", "action_kill_position", N, _, "EE", R, A, "x, y"},
    // sprite
    {3, 301, "set", "action_set_sprite", N, _, "sE", _, A, "sprite, scale"},
    {3, 302, "set_image", "action_sprite_set", N, _, "sEE", _, A, "sprite, subimage, speed"},
    {3, 303, "transform", "action_sprite_transform", N, _, "EEEM", _, A,
     "xscale, yscale, angle, mirror"},
    {3, 304, "color", "action_sprite_color", N, _, "cE", _, A, "colour, alpha"},
    // sound
    {4, 401, "play", "action_sound", N, _, "nB", _, _, "sound, loop"},
    {4, 402, "stop", "action_end_sound", N, _, "n", _, _, "sound"},
    {4, 403, "if_playing", "action_if_sound", N, Q, "n", _, _, "sound"},
    // room
    {5, 501, "previous", "action_previous_room", N, _, "M", _, _, "transition"},
    {5, 502, "next", "action_next_room", N, _, "M", _, _, "transition"},
    {5, 503, "restart", "action_current_room", N, _, "M", _, _, "transition"},
    {5, 504, "go", "action_another_room", N, _, "rM", _, _, "room, transition"},
    {5, 505, "if_previous", "action_if_previous_room", N, Q, "", _, _, ""},
    {5, 506, "if_next", "action_if_next_room", N, Q, "", _, _, ""},
    // timing
    {6, 601, "alarm", "action_set_alarm", N, _, "EM", R, A, "steps, alarm"},
    {6, 602, "sleep", "action_sleep", N, _, "EB", _, _, "milliseconds, redraw"},
    {6, 603, "timeline", "action_set_timeline", N, _, "tE", _, A, "time_line, position"},
    {6, 604, "timeline_position", "action_set_timeline_position", N, _, "E", R, A, "position"},
    // info
    {7, 701, "message", "action_message", N, _, "T", _, _, "text"},
    {7, 702, "show_info", "action_show_info", N, _, "", _, _, ""},
    {7, 703, "video", "action_show_video", N, _, "TBB", _, _, "file, full_screen, loop"},
    {7, 704, "webpage", "action_webpage", N, _, "T", _, _, "address"},
    // game
    {8, 801, "end", "action_end_game", N, _, "", _, _, ""},
    {8, 802, "restart", "action_restart_game", N, _, "", _, _, ""},
    {8, 803, "save", "action_save_game", N, _, "T", _, _, "file"},
    {8, 804, "load", "action_load_game", N, _, "T", _, _, "file"},
    // resource
    {9, 901, "replace_sprite", "action_replace_sprite", N, _, "sTE", _, _, "sprite, file, images"},
    {9, 902, "replace_sound", "action_replace_sound", N, _, "nT", _, _, "sound, file"},
    {9, 903, "replace_background", "action_replace_background", N, _, "bT", _, _,
     "background, file"},
    // control: blocks, repeat, exit, code, variables and the questions
    {10, 1001, "begin", "", CAction::kBeginBlock, _, "", _, _, ""},
    {10, 1002, "end", "", CAction::kEndBlock, _, "", _, _, ""},
    {10, 1003, "else", "", CAction::kElse, _, "", _, _, ""},
    {10, 1004, "exit", "", CAction::kExit, _, "", _, _, ""},
    {10, 1005, "repeat", "", CAction::kRepeat, _, "E", _, _, "times"},
    {10, 1006, "code", "", CAction::kCode, _, "S", _, A, "code"},
    {10, 1007, "variable", "", CAction::kSetVariable, _, "EE", R, A, "variable, value"},
    {10, 1008, "if", "action_if", N, Q, "E", _, A, "expression"},
    {10, 1009, "if_variable", "action_if_variable", N, Q, "EEM", _, A, "a, b, op"},
    {10, 1010, "if_empty", "action_if_empty", N, Q, "EEM", R, A, "x, y, objects"},
    {10, 1011, "if_collision", "action_if_collision", N, Q, "EEM", R, A, "x, y, objects"},
    {10, 1012, "if_object", "action_if_object", N, Q, "oEE", R, A, "object, x, y"},
    {10, 1013, "if_number", "action_if_number", N, Q, "oEM", _, _, "object, number, op"},
    {10, 1014, "if_dice", "action_if_dice", N, Q, "E", _, _, "sides"},
    {10, 1015, "if_question", "action_if_question", N, Q, "T", _, _, "text"},
    {10, 1016, "if_mouse", "action_if_mouse", N, Q, "M", _, _, "button"},
    {10, 1017, "if_aligned", "action_if_aligned", N, Q, "EE", _, A, "hsnap, vsnap"},
    {10, 1018, "script", "action_execute_script", N, _, "xEEEEE", _, A,
     "script, argument0, argument1, argument2, argument3, argument4"},
    {10, 1019, "inherited", "action_inherited", N, _, "", _, _, ""},
    // score
    {11, 1101, "set", "action_set_score", N, _, "E", R, _, "score"},
    {11, 1102, "if", "action_if_score", N, Q, "EM", _, _, "value, op"},
    {11, 1103, "draw", "action_draw_score", N, _, "EET", R, A, "x, y, caption"},
    {11, 1104, "caption", "action_set_caption", N, _, "BTBTBT", _, _,
     "show_score, score_caption, show_lives, lives_caption, show_health, health_caption"},
    {11, 1105, "highscores", "action_highscore_show", N, _, "bBccF", _, _,
     "background, border, new_colour, other_colour, font"},
    {11, 1106, "clear_highscores", "action_highscore_clear", N, _, "", _, _, ""},
    {11, 1107, "highscores_old", "action_highscore", N, _, "", _, _, ""},
    // lives
    {12, 1201, "set", "action_set_life", N, _, "E", R, _, "lives"},
    {12, 1202, "if", "action_if_life", N, Q, "EM", _, _, "value, op"},
    {12, 1203, "draw", "action_draw_life", N, _, "EET", R, A, "x, y, caption"},
    {12, 1204, "draw_images", "action_draw_life_images", N, _, "EEs", R, A, "x, y, sprite"},
    // health
    {13, 1301, "set", "action_set_health", N, _, "E", R, _, "health"},
    {13, 1302, "if", "action_if_health", N, Q, "EM", _, _, "value, op"},
    {13, 1303, "draw", "action_draw_health", N, _, "EEEEMM", R, A,
     "x1, y1, x2, y2, back_colour, bar_colour"},
    // particles
    {14, 1401, "system", "action_partsyst_create", N, _, "E", _, _, "depth"},
    {14, 1402, "destroy_system", "action_partsyst_destroy", N, _, "", _, _, ""},
    {14, 1403, "clear", "action_partsyst_clear", N, _, "", _, _, ""},
    {14, 1404, "type_old", "action_parttype_create_old", N, _, "EMEEcc", _, _,
     "type, shape, size_min, size_max, colour_start, colour_end"},
    {14, 1405, "type", "action_parttype_create", N, _, "EMsEEE", _, _,
     "type, shape, sprite, size_min, size_max, size_increment"},
    {14, 1406, "color", "action_parttype_color", N, _, "EMccEE", _, _,
     "type, colour_kind, colour1, colour2, alpha_start, alpha_end"},
    {14, 1407, "life", "action_parttype_life", N, _, "EEE", _, _, "type, min, max"},
    {14, 1408, "speed", "action_parttype_speed", N, _, "EEEEEE", _, _,
     "type, speed_min, speed_max, direction_min, direction_max, friction"},
    {14, 1409, "gravity", "action_parttype_gravity", N, _, "EEE", _, _, "type, amount, direction"},
    {14, 1410, "secondary", "action_parttype_secondary", N, _, "EEEEE", _, _,
     "type, step_type, step_number, death_type, death_number"},
    {14, 1411, "emitter", "action_partemit_create", N, _, "EMEEEE", _, _,
     "emitter, shape, x_min, x_max, y_min, y_max"},
    {14, 1412, "destroy_emitter", "action_partemit_destroy", N, _, "E", _, _, "emitter"},
    {14, 1413, "burst", "action_partemit_burst", N, _, "EEE", _, _, "emitter, type, number"},
    {14, 1414, "stream", "action_partemit_stream", N, _, "EEE", _, _, "emitter, type, number"},
    // cd
    {15, 1501, "play", "action_cd_play", N, _, "EE", _, _, "first, last"},
    {15, 1502, "stop", "action_cd_stop", N, _, "", _, _, ""},
    {15, 1503, "pause", "action_cd_pause", N, _, "", _, _, ""},
    {15, 1504, "resume", "action_cd_resume", N, _, "", _, _, ""},
    {15, 1505, "if_present", "action_cd_present", N, Q, "", _, _, ""},
    {15, 1506, "if_playing", "action_cd_playing", N, Q, "", _, _, ""},
    // draw
    {16, 1601, "sprite", "action_draw_sprite", N, _, "sEEE", R, A, "sprite, x, y, subimage"},
    {16, 1602, "background", "action_draw_background", N, _, "bEEB", R, A,
     "background, x, y, tiled"},
    {16, 1603, "text", "action_draw_text", N, _, "TEE", R, A, "text, x, y"},
    {16, 1604, "text_transformed", "action_draw_text_transformed", N, _, "TEEEEE", R, A,
     "text, x, y, xscale, yscale, angle"},
    {16, 1605, "rectangle", "action_draw_rectangle", N, _, "EEEEB", R, A,
     "x1, y1, x2, y2, outline"},
    {16, 1606, "gradient_h", "action_draw_gradient_hor", N, _, "EEEEcc", R, A,
     "x1, y1, x2, y2, colour1, colour2"},
    {16, 1607, "gradient_v", "action_draw_gradient_vert", N, _, "EEEEcc", R, A,
     "x1, y1, x2, y2, colour1, colour2"},
    {16, 1608, "ellipse", "action_draw_ellipse", N, _, "EEEEB", R, A, "x1, y1, x2, y2, outline"},
    {16, 1609, "ellipse_gradient", "action_draw_ellipse_gradient", N, _, "EEEEcc", R, A,
     "x1, y1, x2, y2, colour1, colour2"},
    {16, 1610, "line", "action_draw_line", N, _, "EEEE", R, A, "x1, y1, x2, y2"},
    {16, 1611, "arrow", "action_draw_arrow", N, _, "EEEEE", R, A, "x1, y1, x2, y2, size"},
    {16, 1612, "variable", "action_draw_variable", N, _, "EEE", R, A, "value, x, y"},
    {16, 1613, "color", "action_color", N, _, "c", _, _, "colour"},
    {16, 1614, "font", "action_font", N, _, "fM", _, _, "font, align"},
    {16, 1615, "cursor", "action_set_cursor", N, _, "sB", _, _, "sprite, show"},
    {16, 1616, "fullscreen", "action_fullscreen", N, _, "M", _, _, "mode"},
    {16, 1617, "snapshot", "action_snapshot", N, _, "T", _, _, "file"},
    {16, 1618, "effect", "action_effect", N, _, "MEEEcB", R, A, "kind, x, y, size, colour, above"},
    {16, 1619, "font_old", "action_draw_font", N, _, "f", _, _, "font"},
    {16, 1620, "font_old6", "action_draw_font_old", N, _, "TEEBBB", _, _,
     "name, size, colour, bold, italic, underline"},
    {16, 1621, "fill_color", "action_fill_color", N, _, "c", _, _, "colour"},
    {16, 1622, "line_color", "action_line_color", N, _, "c", _, _, "colour"},
};

// The choices of menu arguments by name. Lists shared by several actions come first.
constexpr NamedValue kCompare[] = {{"equal", 0}, {"smaller", 1}, {"larger", 2}};
// In every list the value is the number stored in the action's argument, and a name is looked up
// only within the list attached to that argument.
constexpr NamedValue kAgainst[] = {{"solid", 0}, {"all", 1}};
constexpr NamedValue kTransitions[] = {{"none", 0},
                                       {"create_from_left", 1},
                                       {"create_from_right", 2},
                                       {"create_from_top", 3},
                                       {"create_from_bottom", 4},
                                       {"create_from_center", 5},
                                       {"shift_from_left", 6},
                                       {"shift_from_right", 7},
                                       {"shift_from_top", 8},
                                       {"shift_from_bottom", 9},
                                       {"interlaced_from_left", 10},
                                       {"interlaced_from_right", 11},
                                       {"interlaced_from_top", 12},
                                       {"interlaced_from_bottom", 13},
                                       {"push_from_left", 14},
                                       {"push_from_right", 15},
                                       {"push_from_top", 16},
                                       {"push_from_bottom", 17},
                                       {"rotate_left", 18},
                                       {"rotate_right", 19},
                                       {"blend", 20},
                                       {"fade_out_and_in", 21}};
constexpr NamedValue kParticleShapes[] = {
    {"pixel", 0},      {"disk", 1},   {"square", 2}, {"line", 3},  {"star", 4},
    {"circle", 5},     {"ring", 6},   {"sphere", 7}, {"flare", 8}, {"spark", 9},
    {"explosion", 10}, {"cloud", 11}, {"smoke", 12}, {"snow", 13}};
constexpr NamedValue kWrap[] = {{"horizontal", 0}, {"vertical", 1}, {"both", 2}};
constexpr NamedValue kEndAction[] = {{"stop", 0}, {"restart", 1}, {"continue", 2}, {"reverse", 3}};
constexpr NamedValue kMirror[] = {{"none", 0}, {"horizontal", 1}, {"vertical", 2}, {"both", 3}};
constexpr NamedValue kAlarms[] = {{"alarm_0", 0}, {"alarm_1", 1},   {"alarm_2", 2},
                                  {"alarm_3", 3}, {"alarm_4", 4},   {"alarm_5", 5},
                                  {"alarm_6", 6}, {"alarm_7", 7},   {"alarm_8", 8},
                                  {"alarm_9", 9}, {"alarm_10", 10}, {"alarm_11", 11}};
constexpr NamedValue kMouseButtons[] = {{"none", 0}, {"left", 1}, {"right", 2}, {"middle", 3}};
// The back and bar colour lists differ: the bar list starts with two gradients, so "black" is 1
// for back_colour but 2 for bar_colour. This is why health.draw attaches a separate list to each
// of its last two arguments.
constexpr NamedValue kBackColors[] = {
    {"none", 0},  {"black", 1},   {"gray", 2},  {"silver", 3},   {"white", 4}, {"maroon", 5},
    {"green", 6}, {"olive", 7},   {"navy", 8},  {"purple", 9},   {"teal", 10}, {"red", 11},
    {"lime", 12}, {"yellow", 13}, {"blue", 14}, {"fuchsia", 15}, {"aqua", 16}};
constexpr NamedValue kBarColors[] = {
    {"green_to_red", 0}, {"white_to_black", 1}, {"black", 2}, {"gray", 3},  {"silver", 4},
    {"white", 5},        {"maroon", 6},         {"green", 7}, {"olive", 8}, {"navy", 9},
    {"purple", 10},      {"teal", 11},          {"red", 12},  {"lime", 13}, {"yellow", 14},
    {"blue", 15},        {"fuchsia", 16},       {"aqua", 17}};
constexpr NamedValue kColorKinds[] = {{"mixed", 0}, {"changing", 1}};
constexpr NamedValue kEmitterShapes[] = {
    {"rectangle", 0}, {"ellipse", 1}, {"diamond", 2}, {"line", 3}};
constexpr NamedValue kAlign[] = {{"left", 0}, {"center", 1}, {"right", 2}};
constexpr NamedValue kScreenModes[] = {{"switch", 0}, {"window", 1}, {"fullscreen", 2}};
constexpr NamedValue kEffects[] = {
    {"explosion", 0}, {"ring", 1},  {"ellipse", 2}, {"firework", 3}, {"smoke", 4}, {"smokeup", 5},
    {"star", 6},      {"spark", 7}, {"flare", 8},   {"cloud", 9},    {"rain", 10}, {"snow", 11}};

// Every menu argument of the table, by action id and argument place.
struct ChoiceArg {
  int32_t action_id;
  // A zero-based place in the action's argument letters; for example, {1303, 4} is health.draw's
  // back_colour.
  size_t arg;
  std::span<const NamedValue> names;
};
// Matching is by action_id alone, which is enough because action ids are unique across libraries.
// An argument not listed here has no choices, and ActionArgChoices returns an empty span for it.
constexpr ChoiceArg kChoiceArgs[] = {
    {112, 0, kWrap},
    {115, 2, kAgainst},
    {116, 1, kAgainst},
    {117, 2, kEndAction},
    {303, 3, kMirror},
    {501, 0, kTransitions},
    {502, 0, kTransitions},
    {503, 0, kTransitions},
    {504, 1, kTransitions},
    {601, 1, kAlarms},
    {1009, 2, kCompare},
    {1010, 2, kAgainst},
    {1011, 2, kAgainst},
    {1013, 2, kCompare},
    {1016, 0, kMouseButtons},
    {1102, 1, kCompare},
    {1202, 1, kCompare},
    {1302, 1, kCompare},
    {1303, 4, kBackColors},
    {1303, 5, kBarColors},
    {1404, 1, kParticleShapes},
    {1405, 1, kParticleShapes},
    {1406, 1, kColorKinds},
    {1411, 1, kEmitterShapes},
    {1614, 1, kAlign},
    {1616, 0, kScreenModes},
    {1618, 0, kEffects},
};

struct ArgKindInfo {
  char letter;
  // This is the number stored in CAction::argument_kinds for the letter; it equals the row's place
  // in kArgKinds.
  int32_t kind;
  // This is meaningful only where is_resource is true. ReadNamedAction reads it only then, and the
  // other rows hold kSound unread.
  ProjectKind resource;
  bool is_resource;
};
constexpr ArgKindInfo kArgKinds[] = {
    {'E', 0, ProjectKind::kSound, false},    {'S', 1, ProjectKind::kSound, false},
    {'T', 2, ProjectKind::kSound, false},    {'B', 3, ProjectKind::kSound, false},
    {'M', 4, ProjectKind::kSound, false},    {'s', 5, ProjectKind::kSprite, true},
    {'n', 6, ProjectKind::kSound, true},     {'b', 7, ProjectKind::kBackground, true},
    {'p', 8, ProjectKind::kPath, true},      {'x', 9, ProjectKind::kScript, true},
    {'o', 10, ProjectKind::kObject, true},   {'r', 11, ProjectKind::kRoom, true},
    {'f', 12, ProjectKind::kFont, true},     {'c', 13, ProjectKind::kSound, false},
    {'t', 14, ProjectKind::kTimeLine, true}, {'F', 15, ProjectKind::kSound, false},
};

// An unknown letter falls back to the 'E' row: kind 0 and not a resource.
const ArgKindInfo& ArgInfo(char letter) {
  for (const ArgKindInfo& k : kArgKinds)
    if (k.letter == letter) return k;
  return kArgKinds[0];
}

// The fields an action written by name may have beside its name.
constexpr const char* kOptions[] = {"relative", "applies_to", "not"};

// These keys may appear beside the action's dotted name; ReadNamedAction skips them when looking
// for that name.
bool IsOption(const std::string& key) {
  for (const char* o : kOptions)
    if (key == o) return true;
  return false;
}

// For example, Plural(1, "argument") is "1 argument" and Plural(0, "argument") is "0 arguments".
std::string Plural(size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// True for an identifier-like word: letters, digits and underscores, not starting with a digit.
// "kind" passes; "(kind)", "2x" and "" do not.
bool IsBareWord(const std::string& text) {
  return !text.empty() && !(text[0] >= '0' && text[0] <= '9') &&
         text.find_first_not_of(
             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
             std::string::npos;
}

bool IsBuiltinConstant(const std::string& text) {
  // The built-in constant table is built once, on the first call, by a function-local static whose
  // initialisation C++ runs only once even across threads.
  static const CConstantTable builtin = [] {
    CConstantTable t;
    AddBuiltinConstants(t);
    return t;
  }();
  return builtin.Find(text) != nullptr;
}

}  // namespace

// Tells whether text stored in a choice argument can be written out as it is and read back
// unchanged by ChoiceByName. Whole numbers and arguments without choices always can. Text equal to
// a choice name cannot, because reading it back turns it into the choice's number. Beyond that, an
// expression or built-in constant can, and any other bare word cannot. For the compare list: "1"
// gives true, "equal" false, "a+b" true and "foo" false.
bool ChoiceTextReadsBack(const ActionName& a, size_t arg, const std::string& text) {
  const std::span<const NamedValue> names = ActionArgChoices(a, arg);
  if (names.empty() || IsWholeNumberText(text)) return true;
  for (const NamedValue& n : names)
    if (text == n.name) return false;
  return !IsBareWord(text) || IsBuiltinConstant(text);
}

// An optional leading minus followed by at least one digit. "-12" passes; "", "-", "+3" and "1.5"
// fail.
bool IsWholeNumberText(const std::string& s) {
  size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Sets kind to the letter's resource kind and returns whether the letter names a resource at all.
bool ActionArgResource(char letter, ProjectKind& kind) {
  const ArgKindInfo& k = ArgInfo(letter);
  kind = k.resource;
  return k.is_resource;
}

std::span<const ActionLibrary> ActionLibraries() {
  return kLibraries;
}
std::span<const ActionName> ActionNames() {
  return kNames;
}

const ActionLibrary* FindActionLibrary(int32_t id) {
  for (const ActionLibrary& l : kLibraries)
    if (l.id == id) return &l;
  return nullptr;
}

const ActionLibrary* FindActionLibrary(const std::string& name) {
  for (const ActionLibrary& l : kLibraries)
    if (name == l.name) return &l;
  return nullptr;
}

const ActionName* FindActionName(int32_t library_id, int32_t action_id) {
  for (const ActionName& a : kNames)
    if (a.library_id == library_id && a.action_id == action_id) return &a;
  return nullptr;
}

// For example, library 11 with "set" gives "score.set".
std::string ActionFullName(const ActionName& a) {
  return std::string(FindActionLibrary(a.library_id)->name) + "." + a.name;
}

std::span<const NamedValue> ActionArgChoices(const ActionName& a, size_t arg) {
  for (const ChoiceArg& c : kChoiceArgs)
    if (c.action_id == a.action_id && c.arg == arg) return c.names;
  return {};
}

// It has three outcomes. It returns false when the argument has no choices or the text should stay
// code. It returns true with out set to the choice's number when the text names a choice. It
// returns true with error set when the text is a bare word that is none of these. ReadNamedAction
// tells the last two apart by whether error is empty.
bool ChoiceByName(const CProject& project, const ActionName& a, size_t arg, const std::string& text,
                  std::string& out, std::string& error) {
  const std::span<const NamedValue> names = ActionArgChoices(a, arg);
  if (names.empty()) return false;
  std::vector<std::string> all;
  for (const NamedValue& n : names) {
    if (text == n.name) {
      out = std::to_string(n.value);
      return true;
    }
    all.push_back(n.name);
  }
  // Code stays code: an expression, a constant or a resource; a bare word that is none of these
  // is taken for a mistyped choice (a variable is written in parentheses: "(kind)").
  if (!IsBareWord(text) || IsBuiltinConstant(text)) return false;
  // A bare word naming one of the project's own constants stays code.
  for (const std::string& c : project.settings.constant_names)
    if (c == text) return false;
  // A bare word naming a resource of any kind also stays code.
  for (int k = 0; k < kProjectKindCount; ++k)
    if (project.Find(static_cast<ProjectKind>(k), text) >= 0) return false;
  std::string list;
  for (const std::string& n : all)
    list += (list.empty() ? "" : ", ") + n;
  // For score.if with "smal", the message reads roughly "no choice "smal" for score.if", then
  // DidYouMean's suggestion, then "(its choices: equal, smaller, larger, or their numbers)".
  error = "no choice \"" + text + "\" for " + ActionFullName(a) + DidYouMean(text, all) +
          " (its choices: " + list + ", or their numbers)";
  return true;
}

int32_t ActionArgKind(char letter) {
  return ArgInfo(letter).kind;
}

// Any key containing a dot marks the object as a named action; for example, {"move.jump_to": [0,
// 0]}.
bool IsNamedAction(const Json& v) {
  if (!v.is_object()) return false;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key().find('.') != std::string::npos) return true;
  return false;
}

// Copies the table entry's flags and sets the arguments. Only as many arguments as the entry has
// letters are set: extra texts in args are ignored, and missing ones keep CAction's default.
CAction MakeNamedAction(const ActionName& entry, const std::vector<std::string>& args,
                        bool relative, int32_t applies_to, bool not_flag) {
  CAction a;
  a.library_id = entry.library_id;
  a.action_id = entry.action_id;
  a.kind = entry.kind;
  a.is_question = entry.question;
  a.may_be_relative = entry.relative;
  a.applies_to_offered = entry.applies_to;
  a.function_name = entry.function;
  // exe_type is set only for an entry with a function, or of kind code or set variable. Block,
  // else, exit and repeat rows keep CAction's default.
  if (*entry.function)
    a.exe_type = CAction::kExeFunction;
  else if (entry.kind == CAction::kCode || entry.kind == CAction::kSetVariable)
    a.exe_type = CAction::kExeCode;
  // The argument count is the number of letters; for example, "pEMB" gives 4.
  a.argument_count = static_cast<int32_t>(std::strlen(entry.args));
  for (size_t i = 0; i < std::strlen(entry.args); ++i) {
    a.argument_kinds[i] = ActionArgKind(entry.args[i]);
    if (i < args.size()) a.arguments[i] = args[i];
  }
  a.relative = relative;
  a.applies_to = applies_to;
  a.not_flag = not_flag;
  return a;
}

bool ReadNamedAction(const CActionSource& source, const Json& v, const std::string& field,
                     CAction& action, std::string& error) {
  CJsonFields f(v, source.file, field, error);
  // The one field that is not an option names the action.
  std::string key;
  // Exactly one key must be neither an option nor free of a dot. If no such key exists, key stays
  // empty, both halves of the split below are "", and the library lookup fails with the list of
  // libraries.
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (IsOption(it.key())) continue;
    if (!key.empty() || it.key().find('.') == std::string::npos)
      return f.Fail(it.key(),
                    "unknown field (an action written by name has its name and "
                    "\"relative\", \"applies_to\" or \"not\")");
    key = it.key();
  }
  const std::string at = f.FieldName(key);
  const size_t dot = key.find('.');
  // "move.jump_to" splits at 4 into "move" and "jump_to". Only the first dot splits, so "a.b.c"
  // gives library "a" and action "b.c".
  const std::string library_name = key.substr(0, dot), name = key.substr(dot + 1);
  const ActionLibrary* library = FindActionLibrary(library_name);
  if (!library) {
    std::string all;
    for (const ActionLibrary& l : kLibraries)
      all += std::string(all.empty() ? "" : ", ") + l.name;
    return f.Fail(
        key, "no action library named \"" + library_name + "\" (the libraries are " + all + ")");
  }
  const ActionName* entry = nullptr;
  std::string all;
  std::vector<std::string> names;
  // Every action name of the library is gathered, both for the list in the message and for
  // DidYouMean's suggestion.
  for (const ActionName& a : kNames) {
    if (a.library_id != library->id) continue;
    if (name == a.name) entry = &a;
    all += std::string(all.empty() ? "" : ", ") + a.name;
    names.push_back(a.name);
  }
  if (!entry)
    return f.Fail(key, "no action \"" + name + "\" in library " + library->name +
                           DidYouMean(name, names) + " (its actions: " + all + ")");

  // The arguments, as texts the way the old form takes them.
  const Json& list = v.at(key);
  if (!list.is_array())
    return f.Fail(key, "expected the list of the action's arguments ([] for none)");
  const size_t want = std::strlen(entry->args);
  // A script called by an action takes the arguments it uses; the others are 0.
  const bool calls_script = want > 0 && entry->args[0] == static_cast<char>(ActionArg::kScript);
  const size_t least = calls_script ? 1 : want;
  // For example, 3 arguments for "EE" give "takes 2 arguments (x, y), not 3". An empty list for a
  // six-letter script action gives "takes 1 to 6 arguments (...), not 0".
  if (list.size() < least || list.size() > want)
    return f.Fail(key, "takes " + std::string(least < want ? "1 to " : "") +
                           Plural(want, "argument") +
                           (want ? " (" + std::string(entry->arg_names) + ")" : "") + ", not " +
                           std::to_string(list.size()));
  std::vector<std::string> args;
  std::string code_file;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& arg = list[i];
    const std::string arg_field = key + "[" + std::to_string(i) + "]";
    std::string text, why;
    // For a code action, any string goes to ReadCodeText, which can read the code from a file
    // beside the JSON file; code_file records that file for NoteActionCode.
    if (arg.is_string() && entry->kind == CAction::kCode) {
      // Code, or a .zvs file beside the JSON file.
      if (!ReadCodeText(source.base, source.base_display, arg.get<std::string>(), text, why,
                        &code_file))
        return f.Fail(arg_field, why);
    } else if (arg.is_string() && entry->args[i] == static_cast<char>(ActionArg::kColor) &&
               arg.get<std::string>().starts_with('#')) {
      // Only strings starting with '#' in a colour place are parsed as hex; other strings fall
      // through to game text.
      int32_t color = 0;
      if (!ParseHexColor(arg.get<std::string>(), color))
        return f.Fail(arg_field, "expected a colour \"#RRGGBB\", a number or an expression");
      text = std::to_string(color);
    } else if (arg.is_string()) {
      if (!ToGameText(arg.get<std::string>(), text, why)) return f.Fail(arg_field, why);
    } else if (arg.is_number()) {
      // A JSON number keeps its JSON spelling; for example, 3 gives "3" and 0.5 gives "0.5".
      text = arg.dump();
    } else if (arg.is_boolean()) {
      text = arg.get<bool>() ? "1" : "0";
    } else {
      return f.Fail(arg_field, "expected a string or a number");
    }
    // This runs after the text conversion. A matched choice name replaces text with the choice's
    // number, and a mistyped bare word fails here with ChoiceByName's message.
    if (arg.is_string() && entry->args[i] == static_cast<char>(ActionArg::kChoice) &&
        ChoiceByName(source.project, *entry, i, arg.get<std::string>(), text, why) && !why.empty())
      return f.Fail(arg_field, why);
    const ArgKindInfo& kind = ArgInfo(entry->args[i]);
    // A resource argument may be a whole-number index, which is not checked. Otherwise the name
    // must exist in the project, and it is kept as a name rather than turned into an index.
    if (kind.is_resource && !IsWholeNumberText(text) &&
        source.project.Find(kind.resource, text) < 0)
      return f.Fail(arg_field, "no " + std::string(KindInfo(kind.resource).noun) + " named \"" +
                                   text + "\"" + SuggestName(source.project, kind.resource, text) +
                                   " (" + ActionFullName(*entry) + " takes " +
                                   (kind.resource == ProjectKind::kObject ? "an " : "a ") +
                                   KindInfo(kind.resource).noun + " here)");
    args.push_back(std::move(text));
  }
  // Arguments a script call leaves out are filled with "0", so args always has one text per
  // letter.
  args.resize(want, "0");

  const std::string full = ActionFullName(*entry);
  bool relative = false, not_flag = false;
  // An option the action does not offer fails even when its value is false or absent of meaning,
  // because presence is checked before the value is read.
  if (f.Has("relative") && !entry->relative)
    return f.Fail("relative", full + " has no relative choice");
  if (f.Has("not") && !entry->question) return f.Fail("not", full + " is not a question");
  if (f.Has("applies_to") && !entry->applies_to)
    return f.Fail("applies_to", full + " always applies to self");
  if (!f.Bool("relative", relative) || !f.Bool("not", not_flag)) return false;
  // -1 is the value kept when "applies_to" is not given.
  int32_t applies_to = -1;
  if (f.Has("applies_to")) {
    std::string why;
    if (!ParseAppliesTo(source.project, v.at("applies_to"), applies_to, why))
      return f.Fail("applies_to", why);
  }
  CAction a = MakeNamedAction(*entry, args, relative, applies_to, not_flag);
  NoteActionCode(source, a, at, at, f.FieldName(key + "[0]"), code_file);
  // action is assigned only here, so every failure above leaves the caller's action unchanged.
  action = std::move(a);
  return true;
}

}  // namespace zorvex
