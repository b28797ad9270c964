/*
 * Turns game state into the debugger's information texts. DebugValueText formats one value and
 * DebugLine pads a name before it. The three text builders join such lines into CR LF sections
 * split by kDebugSeparator. Built-in values come through the language's builtin getters, and user
 * variables straight from a variable list. The global text reads through a temporary instance that
 * lives only for the call, while the local and instances texts walk the active instance list,
 * which may be absent.
 */
#include "debugger/Debug_Info.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "code/Code_Variable.h"
#include "platform/Platform_File.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

constexpr size_t kNameWidth = 20;
constexpr int kSignificantDigits = 10;

// Fixed point with `decimals` decimals of the value cut to 10 significant digits; scientific
// when more than 10 digits stand before the point.
std::string FixedText(double a, int decimals) {
  char buf[400];
  // Rounds to 10 significant digits by printing in scientific form and reading the text back, so
  // the fixed output never shows more digits than that: 123.4567890123 with 10 decimals prints as
  // 123.4567890000.
  std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, a);
  const double rounded = std::strtod(buf, nullptr);
  if (std::fabs(rounded) >= 1e10) {
    // "1.234567890e+10" without the mantissa's trailing zeros: "1.23456789E+10".
    std::string s = buf;
    const size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    // Stops at one character so the mantissa can never be emptied; a point left bare once the
    // zeros are gone is dropped next.
    while (mantissa.size() > 1 && mantissa.back() == '0')
      mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    return mantissa + "E" + s.substr(e + 1);
  }
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return buf;
}

// The scalar value of a built-in variable read with the instance; real 0 for a name the table
// does not have.
RValue BuiltinValue(CGameCore& game, std::string_view name, CInstance* inst) {
  RValue v;
  const int32_t id = game.language.builtins.Find(name);
  const BuiltinVariableEntry* e = game.language.builtins.Entry(id);
  // A name missing from the table may give an id with no entry, and a getter may fail; both fall
  // back to real 0.
  if (!e || !e->getter || !e->getter(game, inst, 0, v)) v.SetReal(0);
  return v;
}

void AppendBuiltins(std::string& out, CGameCore& game, CInstance* inst,
                    std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    out += DebugLine(n, BuiltinValue(game, n, inst));
}

void AppendVariables(std::string& out, CGameCore& game, const CVariableList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const RVariable& v = list.At(i);
    out += DebugLine(VariableName(game.language, v.id), v.value);
  }
}

}  // namespace

std::string DebugValueText(const RValue& v) {
  if (v.IsString()) return v.str;
  const double a = v.real;
  double scale = 1;
  // Tries scales 1, 100, 10^4, 10^6 and 10^8 for d = 0, 2, 4, 6 and 8 decimals. 1.5 fails at d 0
  // and is whole at 150, so it prints as FixedText(1.5, 2), "1.50". 3 is whole at once and prints
  // as "3". A NaN fails every comparison and reaches the 10-decimal form.
  for (int d = 0; d <= 8; d += 2, scale *= 100) {
    const double scaled = a * scale;
    if (!(std::fabs(scaled - std::nearbyint(scaled)) < 1e-12)) continue;
    if (d > 0) return FixedText(a, d);
    char buf[400];
    const double n = std::nearbyint(a);
    // Keeps the cast to long long within its range; larger whole values print through %.0f
    // instead.
    if (std::fabs(n) < 9e18)
      std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
    else
      std::snprintf(buf, sizeof buf, "%.0f", n);
    return buf;
  }
  return FixedText(a, 10);
}

std::string DebugLine(std::string_view name, const RValue& v) {
  std::string line(name);
  line += ':';
  // The padding counts the colon: "x:" gains 18 spaces to reach column 20.
  if (line.size() < kNameWidth) line.resize(kNameWidth, ' ');
  line += DebugValueText(v);
  line += "\r\n";
  // String values may carry zero characters; they are removed from the whole line.
  std::erase(line, '\0');
  return line;
}

std::string GlobalValuesText(CGameCore& game) {
  // Built-in getters read through an instance; this one is freed when the function returns.
  std::unique_ptr<CInstance> temp = NewTemporaryInstance(game);
  std::string out;
  AppendBuiltins(out, game, temp.get(),
                 {"mouse_x", "mouse_y", "mouse_button", "mouse_lastbutton", "keyboard_key",
                  "keyboard_lastkey", "keyboard_lastchar", "keyboard_string"});
  out += kDebugSeparator;
  AppendBuiltins(out, game, temp.get(),
                 {"score", "lives", "health", "room", "room_width", "room_height", "room_speed",
                  "room_persistent", "cursor_sprite"});
  out += kDebugSeparator;
  AppendBuiltins(out, game, temp.get(),
                 {"working_directory", "temp_directory", "program_directory", "secure_mode",
                  "error_occurred", "error_last"});
  out += kDebugSeparator;
  AppendVariables(out, game, game.language.globals.list);
  return out;
}

std::string LocalValuesText(CGameCore& game, int32_t id, std::string_view object_name) {
  CInstance* found = nullptr;
  if (CInstanceLists* lists = game.run.Instances()) {
    for (int i = 0; i < lists->ActiveCount() && !found; ++i) {
      CInstance* inst = lists->ActiveAt(i);
      // Marked instances are passed over. The first active instance whose id or object name
      // matches wins, so a name shows one instance only.
      if (inst->marked) continue;
      if (inst->id == id || game.resources.objects.Name(inst->object_index) == object_name)
        found = inst;
    }
  }
  if (!found) return "NO SUCH INSTANCE EXISTS";
  std::string out;
  AppendBuiltins(out, game, found,
                 {"x", "y", "direction", "speed", "hspeed", "vspeed", "friction", "gravity",
                  "gravity_direction"});
  out += kDebugSeparator;
  // image_scale names no built-in variable: it reads as 0.
  AppendBuiltins(
      out, game, found,
      {"id", "object_index", "sprite_index", "image_index", "image_single", "image_speed",
       "image_scale", "mask_index", "solid", "visible", "persistent", "depth"});
  out += kDebugSeparator;
  AppendBuiltins(out, game, found,
                 {"path_index", "path_position", "path_orientation", "path_scale"});
  out += kDebugSeparator;
  AppendVariables(out, game, found->variables);
  return out;
}

std::string InstancesText(CGameCore& game) {
  std::string out = "   Id     Object Name    Sprite Name\r\n";
  out += std::string(36, '_') + "\r\n";
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return out;
  for (int i = 0; i < lists->ActiveCount(); ++i) {
    const CInstance* inst = lists->ActiveAt(i);
    if (inst->marked) continue;
    const std::string object = game.resources.objects.Name(inst->object_index);
    const std::string sprite = game.resources.sprites.Name(inst->sprite_index);
    char head[32];
    // The id is right-aligned in six columns, and each name after it is right-aligned in 14
    // columns; longer names are not cut.
    std::snprintf(head, sizeof head, "%6d ", inst->id);
    std::string line = head;
    if (object.size() < 14) line.append(14 - object.size(), ' ');
    line += object + " ";
    if (sprite.size() < 14) line.append(14 - sprite.size(), ' ');
    line += sprite + "\r\n";
    out += line;
  }
  return out;
}

bool SaveInfoText(const std::string& path, std::string_view text) {
  return WriteFileAtomically(path, text);
}

}  // namespace zorvex
