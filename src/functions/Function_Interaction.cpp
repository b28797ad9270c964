// Built-in functions of the interaction family: the keyboard, the mouse buttons and joysticks.
#include "functions/Function_Interaction.h"

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "functions/Function_Args.h"
#include "platform/Platform_Joystick.h"
#include "platform/Platform_Keyboard.h"
#include "run/IO_Main.h"
#include "run/Run_Main.h"
#include "run/Run_Wait.h"

namespace zorvex {

namespace {

// Built-in script handlers for keyboard, mouse and joystick input, with a table that registers
// them. The checks of held, pressed and released keys and buttons read game.input through
// templates over a CInputState member function, so one body serves all three states. Direct key
// checks, key posting and numlock go to game.loop instead. Handlers that clear or wait first call
// ProcessMessages or PumpWhileWaiting, so queued messages are applied before the state is read or
// cleared. Each joystick handler fills a fresh JoystickState through ReadJoystick and falls back
// to a fixed value when the read fails.
constexpr int32_t kNumLockKey = 144;
// Stick positions that count as pushed, on the 0-65535 scale.
constexpr int32_t kStickLow = 20000;
// On that scale, an axis below 20000 counts as pushed low and one above 44000 as pushed high.
// Values from 20000 to 44000 inclusive count as centred.
constexpr int32_t kStickHigh = 44000;

double Truth(bool b) {
  // Results reach scripts as reals, so true becomes 1 and false becomes 0.
  return b ? 1 : 0;
}

// key 0: no key; key 1: any key; 2-255: that key; others: false.
template <bool (CInputState::*Flag)(int32_t) const>
double KeyCheck(const CInputState& in, int32_t key) {
  // The scan over codes 0 to 255 stops at the first key that is set. Key 1 gives that finding and
  // key 0 its negation, so with one key held, key 1 gives 1 and key 0 gives 0.
  if (key == 0 || key == 1) {
    bool any = false;
    for (int32_t k = 0; k <= 255 && !any; ++k)
      any = (in.*Flag)(k);
    return Truth(key == 1 ? any : !any);
  }
  return Truth((in.*Flag)(key));
}

// button -1: any; 0: none; 1-3: that button; others: false.
template <bool (CInputState::*Flag)(int32_t) const>
double ButtonCheck(const CInputState& in, int32_t button) {
  if (button == -1 || button == 0) {
    // Only buttons 1 to 3 count for the any and none checks.
    const bool any = (in.*Flag)(1) || (in.*Flag)(2) || (in.*Flag)(3);
    return Truth(button == -1 ? any : !any);
  }
  return Truth((in.*Flag)(button));
}

ZV_HANDLER(F_keyboard_check) {
  // The same template serves all three keyboard checks; each handler picks which CInputState flag
  // it reads.
  result.SetReal(KeyCheck<&CInputState::KeyHeld>(game.input, Int(args[0])));
}
ZV_HANDLER(F_keyboard_check_pressed) {
  result.SetReal(KeyCheck<&CInputState::KeyPressed>(game.input, Int(args[0])));
}
ZV_HANDLER(F_keyboard_check_released) {
  result.SetReal(KeyCheck<&CInputState::KeyReleased>(game.input, Int(args[0])));
}
ZV_HANDLER(F_keyboard_check_direct) {
  // Asks game.loop for the key's state at this moment, not for the per-step state kept in
  // game.input.
  result.SetReal(Truth(game.loop.KeyDownNow(Int(args[0]))));
}
ZV_HANDLER(F_keyboard_set_map) {
  game.input.SetKeyMap(Int(args[0]), Int(args[1]));
}
ZV_HANDLER(F_keyboard_get_map) {
  result.SetReal(game.input.KeyMap(Int(args[0])));
}
ZV_HANDLER(F_keyboard_unset_map) {
  // Ignores its arguments and resets the whole map.
  game.input.ResetKeyMap();
}
ZV_HANDLER(F_keyboard_get_numlock) {
  result.SetReal(Truth(NumLockOn()));
}
ZV_HANDLER(F_keyboard_set_numlock) {
  const bool on = IsTrue(args[0].real);
  // Nothing is posted when numlock is already in the wanted state.
  if (NumLockOn() == on) return;
  // The key press and release reach the game as from the keyboard.
  game.loop.Post(InputMessage{InputKind::kKeyDown, kNumLockKey});
  game.loop.Post(InputMessage{InputKind::kKeyUp, kNumLockKey});
  SetNumLockState(on);
}
ZV_HANDLER(F_keyboard_key_press) {
  // The message is only posted here. The key state changes when the loop processes its messages.
  game.loop.Post(InputMessage{InputKind::kKeyDown, Int(args[0])});
}
ZV_HANDLER(F_keyboard_key_release) {
  game.loop.Post(InputMessage{InputKind::kKeyUp, Int(args[0])});
}
ZV_HANDLER(F_keyboard_clear) {
  // Pending messages are processed first, so a press still in the queue is applied before the key
  // is cleared rather than after.
  game.loop.ProcessMessages();
  game.input.ClearKey(Int(args[0]));
}
ZV_HANDLER(F_mouse_check_button) {
  result.SetReal(ButtonCheck<&CInputState::ButtonHeld>(game.input, Int(args[0])));
}
ZV_HANDLER(F_mouse_check_button_pressed) {
  result.SetReal(ButtonCheck<&CInputState::ButtonPressed>(game.input, Int(args[0])));
}
ZV_HANDLER(F_mouse_check_button_released) {
  result.SetReal(ButtonCheck<&CInputState::ButtonReleased>(game.input, Int(args[0])));
}
ZV_HANDLER(F_mouse_clear) {
  game.loop.ProcessMessages();
  game.input.ClearButton(Int(args[0]));
}
ZV_HANDLER(F_io_clear) {
  // Follows the same order as the clears above, then clears all input through ClearInput.
  game.loop.ProcessMessages();
  ClearInput(game);
}
ZV_HANDLER(F_io_handle) {
  game.loop.ProcessMessages();
}

// Waits, processing messages every 50 ms, until `arrived` says so. Headless runs have no
// player: there the next step's scripted input stands for the awaited key or click, and the
// wait ends when no scripted input is left.
template <class Arrived>
void WaitForInput(CGameCore& g, Arrived&& arrived) {
  // Each round pumps once and checks for arrival. In headless runs it then feeds one scripted
  // input and checks again, and only after that does it sleep. The wait ends on arrival, when the
  // loop stops going on, or when headless input runs out.
  for (;;) {
    const bool loop_goes_on = PumpWhileWaiting(g);
    if (arrived() || !loop_goes_on) return;
    if (g.options.headless && !DeliverNextScriptedInput(g)) return;
    if (arrived()) return;
    // 50000 is the value passed for the 50 ms pause between rounds.
    g.graphics.clock.Wait(50000);
  }
}
ZV_HANDLER(F_keyboard_wait) {
  // Reset first so a key seen before the call does not end the wait at once. mouse_wait does the
  // same with the last button.
  game.input.keyboard_lastkey = 0;
  WaitForInput(game, [&game] { return game.input.keyboard_lastkey != 0; });
}
ZV_HANDLER(F_mouse_wait) {
  game.input.mouse_lastbutton = 0;
  WaitForInput(game, [&game] { return game.input.mouse_lastbutton != 0; });
}

// Joystick id 2 is the second joystick; anything else the first.
bool Joystick(const RValue& id, JoystickState& s) {
  // ReadJoystick is given 0 or 1, so ids 0, 1 and 7 all read the first joystick.
  return ReadJoystick(Int(id) == 2 ? 1 : 0, s);
}
ZV_HANDLER(F_joystick_exists) {
  JoystickState s;
  result.SetReal(Truth(Joystick(args[0], s)));
}
ZV_HANDLER(F_joystick_direction) {
  JoystickState s;
  if (!Joystick(args[0], s)) {
    // With no joystick the result is 101, the same value a centred stick gives below.
    result.SetReal(101);
    return;
  }
  // Column is 0, 1 or 2 for x low, centred or high, and row is 103, 100 or 97 for y low, centred
  // or high. So x high with y low gives 103 + 2 = 105, and both axes centred give 101.
  const int32_t column = s.axes[0] < kStickLow ? 0 : s.axes[0] > kStickHigh ? 2 : 1;
  const int32_t row = s.axes[1] < kStickLow ? 103 : s.axes[1] > kStickHigh ? 97 : 100;
  result.SetReal(row + column);
}
ZV_HANDLER(F_joystick_name) {
  JoystickState s;
  result.SetString(Joystick(args[0], s) ? s.name : std::string());
}
ZV_HANDLER(F_joystick_axes) {
  JoystickState s;
  result.SetReal(Joystick(args[0], s) ? s.axis_count : 0);
}
ZV_HANDLER(F_joystick_buttons) {
  JoystickState s;
  result.SetReal(Joystick(args[0], s) ? s.button_count : 0);
}
ZV_HANDLER(F_joystick_has_pov) {
  JoystickState s;
  result.SetReal(Truth(Joystick(args[0], s) && s.has_pov));
}
ZV_HANDLER(F_joystick_check_button) {
  JoystickState s;
  const int32_t b = Int(args[1]);
  // Buttons 1 to 32 map to bits 0 to 31 of s.buttons; button 3, for example, tests bit 2. Numbers
  // out of that range give 0 without reading the joystick.
  result.SetReal(Truth(b >= 1 && b <= 32 && Joystick(args[0], s) && (s.buttons >> (b - 1)) & 1u));
}
ZV_TEMPLATE_HANDLER(F_joystick_pos, (int Axis), (Axis)) {
  JoystickState s;
  // Maps the axis from its 0-65535 scale to about -1..1: 0 gives -1, 32767 gives 0 and 65535 gives
  // about 1.00003. With no joystick the result is 0.
  result.SetReal(Joystick(args[0], s) ? s.axes[Axis] / 32767.0 - 1 : 0.0);
}
ZV_HANDLER(F_joystick_pov) {
  JoystickState s;
  if (!Joystick(args[0], s)) {
    result.SetReal(-1);
    return;
  }
  // pov is in hundredths of a degree, so 9000 gives 90. Anything over 36000, such as 65535, gives
  // -1, and a missing joystick also gives -1.
  const double angle = s.pov / 100.0;
  result.SetReal(angle > 360 ? -1 : angle);
}

// argc is the number of script arguments each function takes.
struct InteractionFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

constexpr InteractionFunction kInteractionFunctions[] = {
    {"keyboard_check", F_keyboard_check, 1},
    {"keyboard_check_pressed", F_keyboard_check_pressed, 1},
    {"keyboard_check_released", F_keyboard_check_released, 1},
    {"keyboard_check_direct", F_keyboard_check_direct, 1},
    {"keyboard_set_map", F_keyboard_set_map, 2},
    {"keyboard_get_map", F_keyboard_get_map, 1},
    {"keyboard_unset_map", F_keyboard_unset_map, 0},
    {"keyboard_get_numlock", F_keyboard_get_numlock, 0},
    {"keyboard_set_numlock", F_keyboard_set_numlock, 1},
    {"keyboard_key_press", F_keyboard_key_press, 1},
    {"keyboard_key_release", F_keyboard_key_release, 1},
    {"keyboard_clear", F_keyboard_clear, 1},
    {"mouse_check_button", F_mouse_check_button, 1},
    {"mouse_check_button_pressed", F_mouse_check_button_pressed, 1},
    {"mouse_check_button_released", F_mouse_check_button_released, 1},
    {"mouse_clear", F_mouse_clear, 1},
    {"io_clear", F_io_clear, 0},
    {"io_handle", F_io_handle, 0},
    {"keyboard_wait", F_keyboard_wait, 0},
    {"mouse_wait", F_mouse_wait, 0},
    {"joystick_exists", F_joystick_exists, 1},
    {"joystick_direction", F_joystick_direction, 1},
    {"joystick_name", F_joystick_name, 1},
    {"joystick_axes", F_joystick_axes, 1},
    {"joystick_buttons", F_joystick_buttons, 1},
    {"joystick_has_pov", F_joystick_has_pov, 1},
    {"joystick_check_button", F_joystick_check_button, 2},
    {"joystick_xpos", F_joystick_pos<0>, 1},
    {"joystick_ypos", F_joystick_pos<1>, 1},
    {"joystick_zpos", F_joystick_pos<2>, 1},
    {"joystick_rpos", F_joystick_pos<3>, 1},
    {"joystick_upos", F_joystick_pos<4>, 1},
    {"joystick_vpos", F_joystick_pos<5>, 1},
    {"joystick_pov", F_joystick_pov, 1},
};

}  // namespace

void RegisterInteractionFunctions(CFunctionTable& table) {
  // Registers each row by name, handler and argument count, in table order.
  for (const InteractionFunction& f : kInteractionFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
