// Arbitrary code compiled and run in a small game: scripts calling each other and the built-in
// functions, `with` over the room's instances, arrays, strings and data structures. No input
// may crash the runner or leave the interpreter's nesting, argument frames or event context
// behind once the steps are over.
//
// The input is split at every backquote (a byte the language never uses): the parts before the
// last are the scripts scr_a, scr_b, scr_c and scr_d, the last part is the program. The program
// is the create event of obj_child and the step event of obj_parent, its parent, so it runs as
// each child is made and for every instance in each of two steps. A script or program that does
// not compile keeps only its lines that do (the program one action per line), so that most
// mutations still run code. The room rm_a holds two
// instances of each object (overlapping 16 x 16 boxes); rm_b one child.
//
// Runaway loops are libFuzzer's -timeout; run with -fork so that they do not stop the run.
// ZORVEX_SPECIALISE=0 runs it on the interpreter's general tree.
// Built-ins that touch files, processes, the clock, the screen or the desktop are left out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Fuzz_Code.h"
#include "code/Code_Main.h"
#include "code/Script_Main.h"
#include "game/Game.h"
#include "run/Event_Action.h"
#include "run/Event_Main.h"
#include "run/Run_Main.h"

namespace {

using namespace zorvex;
using fuzz::Compiles;
using fuzz::CompilingPieces;
using fuzz::kScriptNames;

constexpr int kSteps = 2;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Drawing, surfaces, windows and the display need a device or a desktop; files, processes, the
// clipboard, joysticks and waits reach outside the process or stop for the player; external
// functions would call whatever a shared object of the system holds.
bool Excluded(std::string_view name) {
  static const char* const kPrefixes[] = {
      "draw_",    "display_",  "window_",    "screen_",   "texture_",
      "surface_", "joystick_", "clipboard_", "external_",
  };
  static const char* const kNames[] = {
      "sprite_get_texture",
      "background_get_texture",
      "string_width",
      "string_height",
      "string_width_ext",
      "string_height_ext",
      "keyboard_wait",
      "mouse_wait",
      "io_handle",
      "keyboard_get_numlock",
      "keyboard_set_numlock",
      "sleep",
      "game_save",
      "game_load",
      "execute_file",
      "set_program_priority",
      "show_debug_message",
      "export_include_file",
      "export_include_file_location",
      "discard_include_file",
      "set_synchronization",
  };
  // Colour state and colour arithmetic stay: they are plain values.
  static const char* const kKept[] = {"draw_set_color", "draw_get_color", "draw_set_alpha",
                                      "draw_get_alpha"};
  for (const char* k : kKept)
    if (name == k) return false;
  for (const char* p : kPrefixes)
    if (name.starts_with(p)) return true;
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

void KeepSafeFunctions(CGame& game) {
  CFunctionTable kept;
  for (int32_t i = 0; i < game.functions.Count(); ++i) {
    const FunctionEntry* e = game.functions.Entry(i);
    if (!Excluded(e->name)) kept.Register(e->name, e->handler, e->argc);
  }
  game.functions = std::move(kept);
}

int32_t AddSprite(CGame& game) {
  auto s = std::make_unique<CSprite>();
  s->width = s->height = 16;
  s->bbox_left = s->bbox_top = 0;
  s->bbox_right = s->bbox_bottom = 15;
  s->precise = false;
  s->frames.emplace_back(16, 16, 0xFFFFFFFFu);
  s->frames.emplace_back(16, 16, 0xFF0000FFu);
  return game.resources.sprites.Append(std::move(s), "spr_box");
}

void AddRoom(CGame& game, const char* name, std::vector<CRoomInstance> placed) {
  auto r = std::make_unique<CRoom>();
  for (CRoomInstance& p : placed) {
    p.id = ++game.resources.rooms.last_instance_id;
    r->instances.push_back(p);
  }
  game.resources.room_order.order.push_back(game.resources.rooms.Append(std::move(r), name));
}

// The game, or null when some code does not compile.
std::unique_ptr<CGame> MakeGame(const std::vector<std::string_view>& scripts,
                                std::string_view program) {
  auto game = std::make_unique<CGame>();
  game->options.headless = true;
  game->options.fast = true;
  game->options.has_seed = true;
  game->options.seed = 1;
  game->options.max_steps = kSteps;
  KeepSafeFunctions(*game);
  InstallRuntime(*game);
  // ZORVEX_FUZZ_VERBOSE=1 prints the compile and run-time errors (to check seeds).
  static const bool verbose = std::getenv("ZORVEX_FUZZ_VERBOSE") != nullptr;
  game->errors.show_window = [](const std::string& m, bool) {
    if (verbose) std::fprintf(stderr, "%s\n", m.c_str());
    return false;
  };
  game->language.show_message = [](const std::string&) {};

  // Every resource exists, so that names resolve, before any code is checked.
  for (const char* name : kScriptNames)
    game->resources.scripts.Append(std::make_unique<CScript>(), name);
  const int32_t sprite = AddSprite(*game);
  auto parent = std::make_unique<CObject>();
  parent->sprite_index = sprite;
  CObject& parent_object = *parent;
  const int32_t p = game->resources.objects.Append(std::move(parent), "obj_parent");
  auto child = std::make_unique<CObject>();
  child->parent_index = p;
  child->sprite_index = sprite;
  CObject& child_object = *child;
  const int32_t c = game->resources.objects.Append(std::move(child), "obj_child");
  game->resources.rooms.last_instance_id = 100000;
  AddRoom(*game, "rm_a",
          {{0, 0, p, 0, ""}, {8, 8, c, 0, ""}, {12, 4, p, 0, ""}, {40, 0, c, 0, ""}});
  AddRoom(*game, "rm_b", {{20, 20, c, 0, ""}});

  for (size_t i = 0; i < scripts.size(); ++i) {
    std::string text;
    for (std::string_view line : CompilingPieces(game->language, scripts[i]))
      text.append(line).push_back('\n');
    if (!Compiles(game->language, text)) text.clear();
    game->resources.scripts.Get(static_cast<int32_t>(i))->source = std::move(text);
  }
  for (std::string_view a : CompilingPieces(game->language, program)) {
    parent_object.EventAt(kEventStep, 0)->AddCodeAction(std::string(a));
    child_object.EventAt(kEventCreate, 0)->AddCodeAction(std::string(a));
  }

  if (!CompileScripts(game->language) || !PrepareObjects(*game)) return nullptr;
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::CodeInput in =
      fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size));
  std::unique_ptr<CGame> game = MakeGame(in.scripts, in.program);
  if (!game) return 0;

  // The main loop as a run has it, for two steps: requests, room changes and the end of the
  // game included. Afterwards nothing may still be running, no argument frame taken and the
  // context be that outside every event.
  CLanguage& lang = game->language;
  int* const outer_dirty = lang.arguments_dirty;
  RunGame(*game);
  Check(!game->running);
  Check(lang.exec.depth == 0 && lang.exec.arg_depth == 0);
  Check(lang.arguments_dirty == outer_dirty);
  Check(game->errors.context.event_type == kNoEventType);
  return 0;
}
