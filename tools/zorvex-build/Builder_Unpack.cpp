/*
 * Writes a stored game out as a project folder that the builder's readers take back. UnpackGame
 * checks the target and loads the game headless through LoadGameAsStored. CUnpacker::MapNames then
 * gives every resource a unique file name via CNameMap, and the writers put game.json and one
 * folder per kind into a hidden staging folder beside the target. Fields equal to those of a
 * freshly made object are dropped, code goes inline or into .zvs files, and game text is converted
 * from Windows-1252 to UTF-8. The staging folder replaces the target only after every writer and
 * record step succeeds.
 */
#include "zorvex-build/Builder_Unpack.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>

#include "game/Game.h"
#include "game/Game_Load.h"
#include "platform/Platform_Dialog.h"
#include "platform/Platform_Text.h"
#include "runner/Runner_Information.h"
#include "runner/Support_Read.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_ActionNames.h"
#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Events.h"
#include "zorvex-build/Builder_Project.h"
#include "zorvex-build/Builder_Readers.h"
#include "zorvex-build/Builder_Record.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {

// Game text is Windows-1252; project files are UTF-8.
std::string ToUtf8(std::string_view text) {
  // Each byte goes through Cp1252CodePoint and is written as one to three UTF-8 bytes: 0xE9
  // becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9. The three-byte form is used for every code
  // point from 0x800 up.
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const uint32_t c = Cp1252CodePoint(static_cast<uint8_t>(ch));
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool WriteBytes(const fs::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  // Missing parent folders are made first. That step's own error is ignored, and any failure shows
  // in the stream state checked after close.
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

// Indented by two, as dump(2) does, but a list of plain values stays on one line, so that an
// action reads like a call: {"move.set_motion": [0, 4]}.
std::string OneLineJson(const Json& j) {
  // Plain values use dump(). Containers are rebuilt with ", " and ": " separators and no line
  // breaks at any depth.
  if (!j.is_structured()) return j.dump();
  std::string out = j.is_array() ? "[" : "{";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    out += first ? "" : ", ";
    if (j.is_object()) out += Json(it.key()).dump() + ": ";
    out += OneLineJson(it.value());
    first = false;
  }
  return out + (j.is_array() ? "]" : "}");
}

// Whether a value is a plain value or a list of them.
bool IsFlat(const Json& j) {
  // An empty list counts as flat too.
  return !j.is_structured() || (j.is_array() && std::none_of(j.begin(), j.end(), [](const Json& e) {
                                  return e.is_structured();
                                }));
}

void PrettyJson(const Json& j, int indent, std::string& out) {
  const std::string pad(static_cast<size_t>(indent) + 2, ' ');
  // A small object of plain values on one line: {"score.set": [10], "relative": true}.
  if (j.is_object() && indent > 0 && std::all_of(j.begin(), j.end(), IsFlat)) {
    std::string line = OneLineJson(j);
    // The one-line form is kept only if it fits in 96 columns together with the indent; otherwise
    // the object falls through to the multi-line form.
    if (line.size() + static_cast<size_t>(indent) <= 96) {
      out += line;
      return;
    }
  }
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      out += (first ? "" : ",\n") + pad + Json(it.key()).dump() + ": ";
      PrettyJson(it.value(), indent + 2, out);
      first = false;
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "}";
    return;
  }
  // A list holding an object or a list gets one element per line; a flat list stays on one line
  // whatever its length.
  if (j.is_array() && !IsFlat(j)) {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += (i ? ",\n" : "") + pad;
      PrettyJson(j[i], indent + 2, out);
    }
    out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "]";
    return;
  }
  out += OneLineJson(j);
}

bool WriteJson(const fs::path& path, const Json& j, std::string& error) {
  std::string text;
  PrettyJson(j, 0, text);
  // Every file ends with a newline.
  return WriteBytes(path, text + "\n", error);
}

// 0xAARRGGBB pixels, rows top first.
bool WritePng(const fs::path& path, int32_t w, int32_t h, const uint32_t* pixels,
              std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  // w and h are checked before the write is tried, so a zero or negative size gives the same
  // message as a failed write. Row stride 0 lets libpng take rows of exactly w pixels packed back
  // to back.
  if (w <= 0 || h <= 0 || !png_image_write_to_file(&png, path.c_str(), 0, pixels, 0, nullptr)) {
    error = path.string() + ": cannot be written as a PNG picture";
    return false;
  }
  return true;
}

// File names for the stored names: letters, digits and _, not beginning with a digit, unique
// across every kind; where one differs from the stored name the mapping goes to game.json.
class CNameMap {
 public:
  // Every character outside letters, digits and _ becomes _, an empty result takes the kind's
  // noun, and a leading digit gets a _ prefix. A clash with any name already handed out, of any
  // kind, adds _2, _3, and so on. After a sound "hero", a sprite "hero" becomes hero_2, and "3d
  // ship" becomes _3d_ship.
  std::string Map(const std::string& stored, const char* noun) {
    std::string n;
    for (char c : stored) {
      const bool ok =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
      n.push_back(ok ? c : '_');
    }
    if (n.empty()) n = noun;
    for (char& c : n)
      if (c == ' ') c = '_';
    if (n[0] >= '0' && n[0] <= '9') n = "_" + n;
    std::string unique = n;
    for (int k = 2; used_.count(unique); ++k)
      unique = n + "_" + std::to_string(k);
    used_.insert(unique);
    return unique;
  }

 private:
  // Every name returned so far, shared by all kinds mapped through this object.
  std::set<std::string> used_;
};

// Drops the fields whose value is the one the builder takes when the field is absent, so an
// unpacked file says only what the game chose.
void DropDefaults(Json& j, const Json& defaults) {
  // Only fields named in defaults are compared; fields absent from defaults, or with other values,
  // stay.
  for (auto it = defaults.begin(); it != defaults.end(); ++it) {
    auto field = j.find(it.key());
    if (field != j.end() && *field == it.value()) j.erase(field);
  }
}

// A colour 0x00BBGGRR as "#RRGGBB"; a value with other bits stays a number.
Json ColorJson(int32_t color) {
  // The red byte is the low one: 0x0000FF gives "#FF0000". Negative values and values above
  // 0xFFFFFF are written as plain numbers.
  if (color < 0 || color > 0xFFFFFF) return color;
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return text;
}

Json InformationJson(const CGameInformation& info) {
  // Built the same way for the game's information and for a default CGameInformation, so GameJson
  // can drop the fields that match.
  return {{"background_color", ColorJson(info.background_color)},
          {"in_game_window", info.in_game_window},
          {"caption", ToUtf8(info.caption)},
          {"left", info.left},
          {"top", info.top},
          {"width", info.width},
          {"height", info.height},
          {"show_border", info.show_border},
          {"sizeable", info.sizeable},
          {"stay_on_top", info.stay_on_top},
          {"modal", info.modal}};
}

Json SpriteJson(const CSprite& s) {
  Json j = Json::object();
  // The origin is always written as a two-number array, never "center"; the box appears only in
  // manual mode (2).
  j["origin"] = Json::array({s.xoffset, s.yoffset});
  j["bbox_mode"] = NameOrNumber(s.bbox_mode, BBoxModeNames());
  if (s.bbox_mode == 2)
    j["bbox"] = Json::array({s.bbox_left, s.bbox_top, s.bbox_right, s.bbox_bottom});
  j["precise"] = s.precise;
  j["transparent"] = s.transparent;
  j["smooth"] = s.smooth;
  j["preload"] = s.preload;
  return j;
}

Json LayerJson(const CBack& b, const Json& background) {
  return {{"background", background},
          {"visible", b.visible},
          {"foreground", b.foreground},
          {"x", static_cast<int32_t>(b.x)},
          {"y", static_cast<int32_t>(b.y)},
          {"htiled", b.htiled},
          {"vtiled", b.vtiled},
          {"hspeed", static_cast<int32_t>(b.hspeed)},
          {"vspeed", static_cast<int32_t>(b.vspeed)},
          {"stretch", b.stretch}};
}

Json ViewJson(const CView& v, const Json& follow) {
  // A size the builder refuses is left at its default; the record keeps the real one.
  auto size = [](int32_t n, int32_t fallback) { return n >= 1 ? n : fallback; };
  return {{"visible", v.visible},
          {"xview", v.xview},
          {"yview", v.yview},
          {"wview", size(v.wview, 640)},
          {"hview", size(v.hview, 480)},
          {"xport", v.xport},
          {"yport", v.yport},
          {"wport", size(v.wport, 640)},
          {"hport", size(v.hport, 480)},
          {"hborder", v.hborder},
          {"vborder", v.vborder},
          {"hspeed", v.hspeed},
          {"vspeed", v.vspeed},
          {"follow", follow}};
}

// The layers or views of a room: an entry as the fresh room has it is null (the builder keeps
// it), another one says what differs from the fresh entry with "visible" true (the builder's
// start for an entry it is given); nulls at the end are left out.
Json Entries(std::vector<Json> entries, const std::vector<Json>& fresh) {
  // fresh is read at each index of entries, so it must be at least as long. With three views where
  // only the second differs, the list is [null, {...}]; with none differing it is empty and the
  // room leaves the field out. Because "visible": true is among the dropped fields, only a hidden
  // entry writes "visible".
  Json list = Json::array();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == fresh[i]) {
      list.push_back(nullptr);
      continue;
    }
    Json given = fresh[i];
    given["visible"] = true;
    DropDefaults(entries[i], given);
    list.push_back(entries[i]);
  }
  while (!list.empty() && list.back().is_null())
    list.erase(list.size() - 1);
  return list;
}

// Holds what the writers share: the game being unpacked, the staging root that every file goes
// under, and the error text each step fills. It also holds the file names, which MapNames fills
// before any writer runs, since the writers and Nameable look names up there.
struct CUnpacker {
  CGame& game;
  fs::path root;
  std::string& error;
  // File names by kind and index ("" for an empty slot).
  std::array<std::vector<std::string>, kProjectKindCount> names;
  // Folder name to file name to original name, in UTF-8, for each resource whose file name differs
  // from its stored name; GameJson writes it into game.json.
  Json stored_names = Json::object();

  // Unchecked index, valid only for kinds and indexes MapNames has filled; it gives "" for an
  // empty slot.
  const std::string& Name(ProjectKind k, int32_t i) const {
    return names[static_cast<size_t>(k)][static_cast<size_t>(i)];
  }
  // Bounds-checked: a negative or out-of-range index, or an empty slot, gives JSON null.
  Json NameOr(ProjectKind k, int32_t i) const {
    const auto& list = names[static_cast<size_t>(k)];
    if (i < 0 || i >= static_cast<int32_t>(list.size()) || list[static_cast<size_t>(i)].empty())
      return nullptr;
    return list[static_cast<size_t>(i)];
  }

  template <class Table>
  void MapNames(CNameMap& map, ProjectKind kind, const Table& table) {
    auto& list = names[static_cast<size_t>(kind)];
    for (int32_t i = 0; i < table.Count(); ++i) {
      if (!table.Exists(i)) {
        list.emplace_back();
        continue;
      }
      const std::string stored = table.Name(i);
      list.push_back(map.Map(stored, KindInfo(kind).noun));
      if (list.back() != stored) stored_names[KindInfo(kind).folder][list.back()] = ToUtf8(stored);
    }
  }

  // Code in a field: inline when it is one line the builder reads back as code, else a file
  // beside the JSON file.
  bool Code(const std::string& code, const fs::path& folder, const std::string& stem, Json& out) {
    // Code stays inline only when it is one non-empty line that would not read as a file name. "x
    // = 1" stays inline, while "score.value" (over four characters, a dot, no space, quote,
    // bracket, ; or =) goes to a file, as does empty code. The file is STEM.zvs in folder, and out
    // holds its name.
    const bool multi_line = code.find_first_of("\r\n") != std::string::npos;
    const bool word = code.find_first_of(" \t;(){}=\"'") == std::string::npos;
    const bool looks_like_file = word && code.size() > 4 && code.find('.') != std::string::npos;
    if (!multi_line && !looks_like_file && !code.empty()) {
      out = ToUtf8(code);
      return true;
    }
    const std::string file = stem + ".zvs";
    out = file;
    return WriteBytes(folder / file, ToUtf8(code), error);
  }

  bool Actions(const CEvent& event, const fs::path& folder, const std::string& stem, Json& out);
  const ActionName* Nameable(const CAction& a) const;
  bool NamedAction(const CAction& a, const ActionName& entry, const fs::path& folder,
                   const std::string& stem, Json& out);
  bool GameJson();
  bool Sprites();
  bool Backgrounds();
  bool Sounds();
  bool Paths();
  bool Scripts();
  bool Fonts();
  bool TimeLines();
  bool Objects();
  bool Rooms();
  bool Included();
  bool Extensions();
};

bool IsPlainCodeAction(const CAction& a) {
  // Builds the action that the bare code string would become and compares it with this one,
  // ignoring function_id and the compiled form. A match means the action can be written as just
  // its code.
  CAction plain = CAction::FromCode(a.arguments[0]);
  CAction copy = a;
  copy.function_id = -1;
  copy.compiled.reset();
  plain.function_id = -1;
  return copy == plain;
}

// The table's entry when writing the action by name gives back exactly this stored action:
// every argument a text the name form reads back, every resource argument a name the project
// knows by that very name (or a number).
const ActionName* CUnpacker::Nameable(const CAction& a) const {
  // The name form is refused when the table has no entry or the argument count differs from
  // entry->args. It is also refused when the action uses relative, not, or an applies_to other
  // than -1 that the entry does not offer.
  const ActionName* entry = FindActionName(a.library_id, a.action_id);
  if (!entry || a.argument_count != static_cast<int32_t>(std::strlen(entry->args))) return nullptr;
  if ((a.relative && !entry->relative) || (a.not_flag && !entry->question) ||
      (a.applies_to != -1 && !entry->applies_to))
    return nullptr;
  // An applies_to of 0 or more must be an object with a file name. -2 is written as "other", and
  // values below -2 have no name form.
  if (a.applies_to >= 0 && NameOr(ProjectKind::kObject, a.applies_to).is_null()) return nullptr;
  if (a.applies_to < -2) return nullptr;
  std::vector<std::string> args(a.arguments.begin(), a.arguments.begin() + a.argument_count);
  for (size_t i = 0; i < args.size(); ++i) {
    if (!ChoiceTextReadsBack(*entry, i, args[i])) return nullptr;
    ProjectKind kind;
    // Only resource arguments face the next check: the text must be a whole number, or a file name
    // of that kind that is not among the renamed ones in stored_names.
    if (!ActionArgResource(entry->args[i], kind)) continue;
    const std::string& text = args[i];
    const auto& list = names[static_cast<size_t>(kind)];
    const bool listed = std::find(list.begin(), list.end(), text) != list.end();
    const auto renames = stored_names.find(KindInfo(kind).folder);
    const bool renamed = renames != stored_names.end() && renames->contains(text);
    if (!IsWholeNumberText(text) && (!listed || renamed)) return nullptr;
  }
  // The final test rebuilds the action from the name form and compares it with the stored one,
  // with function_id copied over and the compiled form cleared. Any other difference refuses the
  // name.
  CAction made = MakeNamedAction(*entry, args, a.relative, a.applies_to, a.not_flag);
  CAction stored = a;
  stored.function_id = made.function_id;
  stored.compiled.reset();
  return stored == made ? entry : nullptr;
}

// A menu argument's choice by name, when the stored text is exactly the number the name reads
// back as.
Json ChoiceName(const ActionName& entry, size_t arg, const std::string& text) {
  // Matches only the exact decimal text: "1" finds the choice of value 1, while "01" finds none
  // and stays as written.
  if (!IsWholeNumberText(text)) return nullptr;
  for (const NamedValue& n : ActionArgChoices(entry, arg))
    if (std::to_string(n.value) == text) return n.name;
  return nullptr;
}

bool CUnpacker::NamedAction(const CAction& a, const ActionName& entry, const fs::path& folder,
                            const std::string& stem, Json& out) {
  Json args = Json::array();
  for (int32_t i = 0; i < a.argument_count; ++i) {
    const std::string& text = a.arguments[static_cast<size_t>(i)];
    Json v;
    if (entry.kind == CAction::kCode) {
      if (!Code(text, folder, stem, v)) return false;
    } else if (const Json name = ChoiceName(entry, static_cast<size_t>(i), text); !name.is_null()) {
      v = name;
    } else {
      // Numbers as numbers where they read back as the same text.
      const Json number = Json::parse(text, nullptr, false);
      // JSON forbids leading zeros, so "007" fails to parse and stays the text "007". A parse
      // error gives a discarded value instead of throwing.
      v = number.is_number() && number.dump() == text ? number : Json(ToUtf8(text));
    }
    args.push_back(std::move(v));
  }
  out = Json::object();
  // The action is one object keyed by its full name, with the argument list as the value.
  // relative, applies_to and not appear only when set.
  out[ActionFullName(entry)] = std::move(args);
  if (a.relative) out["relative"] = true;
  if (a.applies_to == -2) out["applies_to"] = "other";
  if (a.applies_to >= 0) out["applies_to"] = NameOr(ProjectKind::kObject, a.applies_to);
  if (a.not_flag) out["not"] = true;
  return true;
}

bool CUnpacker::Actions(const CEvent& event, const fs::path& folder, const std::string& stem,
                        Json& out) {
  out = Json::array();
  for (size_t i = 0; i < event.actions.size(); ++i) {
    const CAction& a = event.actions[i];
    // File stems gain _0, _1, ... only when the event has several actions, so a lone action's code
    // file is just STEM.zvs.
    const std::string s = event.actions.size() == 1 ? stem : stem + "_" + std::to_string(i);
    Json v;
    if (IsPlainCodeAction(a)) {
      if (!Code(a.arguments[0], folder, s, v)) return false;
      out.push_back(v);
      continue;
    }
    if (const ActionName* entry = Nameable(a)) {
      if (!NamedAction(a, *entry, folder, s, v)) return false;
      out.push_back(v);
      continue;
    }
    // Fallback for actions that no name fits: the stored fields are written out raw, starting with
    // the library and action numbers.
    v = Json::object();
    v["library"] = a.library_id;
    v["action"] = a.action_id;
    // Kinds and execution types by the names the builder reads, numbers beyond them.
    static constexpr const char* kKinds[] = {"normal", "begin",  "end",      "else",
                                             "exit",   "repeat", "variable", "code"};
    static constexpr const char* kExeTypes[] = {"none", "function", "code"};
    // Kinds 0 to 7 and execution types 0 to 2 get the names in the tables; any other value is
    // written as its number.
    v["kind"] = a.kind >= 0 && a.kind < 8 ? Json(kKinds[a.kind]) : Json(a.kind);
    v["exe_type"] =
        a.exe_type >= 0 && a.exe_type < 3 ? Json(kExeTypes[a.exe_type]) : Json(a.exe_type);
    if (!a.function_name.empty()) v["function"] = ToUtf8(a.function_name);
    // For a code-kind action the code is its first argument. Other kinds write their own code
    // field only when it is not empty, then their arguments as text together with their kinds.
    if (a.kind == CAction::kCode) {
      Json c;
      if (!Code(a.arguments[0], folder, s, c)) return false;
      v["code"] = c;
    } else {
      if (!a.code.empty()) {
        Json c;
        if (!Code(a.code, folder, s, c)) return false;
        v["code"] = c;
      }
      if (a.argument_count > 0) {
        Json args = Json::array(), kinds = Json::array();
        // Capped at kMaxArguments even if argument_count is larger.
        for (int32_t k = 0; k < a.argument_count && k < CAction::kMaxArguments; ++k) {
          args.push_back(ToUtf8(a.arguments[static_cast<size_t>(k)]));
          kinds.push_back(a.argument_kinds[static_cast<size_t>(k)]);
        }
        v["args"] = args;
        v["arg_kinds"] = kinds;
      }
    }
    v["relative"] = a.relative;
    v["may_be_relative"] = a.may_be_relative;
    // -2 is written as "other". An object index without a file name, -1, or any other value leaves
    // the field out.
    if (a.applies_to == -2)
      v["applies_to"] = "other";
    else if (a.applies_to >= 0 && !NameOr(ProjectKind::kObject, a.applies_to).is_null())
      v["applies_to"] = NameOr(ProjectKind::kObject, a.applies_to);
    v["applies_to_offered"] = a.applies_to_offered;
    v["question"] = a.is_question;
    v["not"] = a.not_flag;
    out.push_back(v);
  }
  // An event with one action is written as that action, not as a one-element list.
  if (out.size() == 1) out = Json(out[0]);
  return true;
}

// Sixteen bytes in stored order give 32 uppercase hex digits, high nibble first.
std::string HexGuid(const std::array<uint8_t, 16>& g) {
  static const char* kHex = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : g) {
    s.push_back(kHex[b >> 4]);
    s.push_back(kHex[b & 15]);
  }
  return s;
}

bool CUnpacker::GameJson() {
  Json j = Json::object();
  j["game_id"] = game.game_id;
  j["guid"] = HexGuid(game.game_guid);
  if (game.debug_mode) j["debug_mode"] = true;
  // Only settings that differ from a default CSettings are copied, into the top level of
  // game.json.
  Json settings = SettingsToJson(game.settings);
  DropDefaults(settings, SettingsToJson(CSettings()));
  for (auto it = settings.begin(); it != settings.end(); ++it)
    j[it.key()] = it.key() == "window_color" ? ColorJson(it.value().get<int32_t>()) : it.value();
  const std::pair<const char*, const std::unique_ptr<CImage>*> images[] = {
      {"progress_back_image", &game.settings.progress_back_image},
      {"progress_front_image", &game.settings.progress_front_image},
      {"loading_image", &game.settings.loading_image}};
  // Each image set in the settings is written as FIELD.png beside game.json, and the field holds
  // that file name.
  for (const auto& [field, image] : images) {
    if (!*image) continue;
    const std::string file = std::string(field) + ".png";
    if (!WritePng(root / file, (*image)->width, (*image)->height, (*image)->pixels.data(), error))
      return false;
    j[field] = file;
  }
  Json constants = Json::object();
  // constant_values is read at every index of constant_names, so both lists must be equally long.
  for (size_t i = 0; i < game.settings.constant_names.size(); ++i)
    constants[ToUtf8(game.settings.constant_names[i])] = ToUtf8(game.settings.constant_values[i]);
  if (!constants.empty()) j["constants"] = constants;
  const CGameInformation& info = game.information;
  Json gi = InformationJson(info);
  DropDefaults(gi, InformationJson(CGameInformation()));
  // Non-empty information text goes to information.rtf, converted to UTF-8, and the field names
  // the file.
  if (!info.text.empty()) {
    if (!WriteBytes(root / "information.rtf", ToUtf8(info.text), error)) return false;
    gi["text_file"] = "information.rtf";
  }
  if (!gi.empty()) j["game_information"] = gi;
  // Without a room order every room plays in number order.
  Json order = Json::array();
  bool number_order = true;
  const std::vector<int32_t>& rooms = game.resources.room_order.order;
  for (size_t i = 0; i < rooms.size(); ++i) {
    // A room index without a file name stays a number in the list.
    order.push_back(NameOr(ProjectKind::kRoom, rooms[i]).is_null()
                        ? Json(rooms[i])
                        : NameOr(ProjectKind::kRoom, rooms[i]));
    number_order = number_order && rooms[i] == static_cast<int32_t>(i);
  }
  const auto& room_names = names[static_cast<size_t>(ProjectKind::kRoom)];
  // room_order is left out only when it lists 0, 1, 2, ... covering every room slot and no slot is
  // empty. An order of rooms [0, 2, 1], or a game with a deleted room, writes the list.
  if (!number_order || rooms.size() != room_names.size() ||
      std::count(room_names.begin(), room_names.end(), std::string()) > 0)
    j["room_order"] = order;
  // Names in byte order without gaps number themselves; other kinds list their order.
  Json resource_order = Json::object();
  for (const ProjectKindInfo& k : kProjectKinds) {
    const auto& list_names = names[static_cast<size_t>(k.kind)];
    // A kind whose names are in std::string order with no empty slot is left out. Otherwise its
    // full name list is written, with null for empty slots; names ["b", "a"] are written.
    if (std::is_sorted(list_names.begin(), list_names.end()) &&
        std::count(list_names.begin(), list_names.end(), std::string()) == 0)
      continue;
    Json list = Json::array();
    for (const std::string& n : list_names)
      list.push_back(n.empty() ? Json() : Json(n));
    resource_order[k.folder] = list;
  }
  if (!resource_order.empty()) j["resource_order"] = resource_order;
  Json init = Json::array();
  for (size_t i = 0; i < game.resources.library_init.code.size(); ++i) {
    Json c;
    // Each library init code gets the stem library_init_N, so their files do not clash.
    if (!Code(game.resources.library_init.code[i], root, "library_init_" + std::to_string(i), c))
      return false;
    init.push_back(c);
  }
  if (!init.empty()) j["library_init_code"] = init;
  if (!stored_names.empty()) j["stored_names"] = stored_names;
  return WriteJson(root / "game.json", j, error);
}

bool CUnpacker::Sprites() {
  const auto& table = game.resources.sprites;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CSprite* s = table.Get(i);
    if (!s) continue;
    // Frames are written as 0.png, 1.png, ... in frame order, the layout ListFrames reads back.
    const fs::path dir = root / "sprites" / Name(ProjectKind::kSprite, i);
    for (int32_t f = 0; f < s->FrameCount(); ++f) {
      const CBitmap32& b = s->frames[static_cast<size_t>(f)];
      if (!WritePng(dir / (std::to_string(f) + ".png"), b.width(), b.height(), b.Pixels(), error))
        return false;
    }
    if (s->FrameCount() == 0) {  // a folder needs a frame; the record keeps the sprite as it is
      const uint32_t pixel = 0;
      if (!WritePng(dir / "0.png", 1, 1, &pixel, error)) return false;
    }
    Json j = SpriteJson(*s);
    // Compared with a default CSprite's fields, so only the chosen settings remain.
    DropDefaults(j, SpriteJson(CSprite()));
    if (!WriteJson(dir / "sprite.json", j, error)) return false;
  }
  return true;
}

bool CUnpacker::Backgrounds() {
  const auto& table = game.resources.backgrounds;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CBackground* b = table.Get(i);
    if (!b) continue;
    const fs::path base = root / "backgrounds" / Name(ProjectKind::kBackground, i);
    const CBitmap32& img = b->image;
    // A background without an image, or with a zero size, still gets a 1 x 1 picture of pixel 0,
    // so its .png exists.
    if (b->has_image && img.width() > 0 && img.height() > 0) {
      if (!WritePng(base.string() + ".png", img.width(), img.height(), img.Pixels(), error))
        return false;
    } else {
      const uint32_t pixel = 0;
      if (!WritePng(base.string() + ".png", 1, 1, &pixel, error)) return false;
    }
    auto fields = [](const CBackground& back) {
      return Json{
          {"transparent", back.transparent}, {"smooth", back.smooth}, {"preload", back.preload}};
    };
    Json j = fields(*b);
    DropDefaults(j, fields(CBackground()));
    if (!WriteJson(base.string() + ".json", j, error)) return false;
  }
  return true;
}

bool CUnpacker::Sounds() {
  const auto& table = game.resources.sounds;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CSound* s = table.Get(i);
    if (!s) continue;
    const fs::path base = root / "sounds" / Name(ProjectKind::kSound, i);
    // The extension is lowercased, and anything but .wav, .ogg, .mid, .midi or .mp3 is written as
    // .wav. The data bytes are written unchanged either way.
    std::string ext = s->file_type;
    for (char& c : ext)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext != ".wav" && ext != ".ogg" && ext != ".mid" && ext != ".midi" && ext != ".mp3")
      ext = ".wav";  // the record beside it keeps the rest
    const std::string_view data(reinterpret_cast<const char*>(s->data.data()), s->data.size());
    if (!WriteBytes(base.string() + ext, data, error)) return false;
    auto fields = [](const CSound& sound) {
      // A negative kind is written as 0.
      return Json{{"kind", NameOrNumber(sound.kind < 0 ? 0 : sound.kind, SoundKindNames())},
                  {"effects", sound.effects},
                  {"volume", sound.volume},
                  {"pan", sound.pan},
                  {"preload", sound.preload}};
    };
    Json j = fields(*s);
    // The builder takes a wave file for a normal sound and any other for background music.
    Json defaults = fields(CSound());
    // The default kind follows the extension written, as ReadSound does. A .ogg sound of kind
    // background drops its kind, while a .wav of kind background keeps it.
    defaults["kind"] =
        NameOrNumber(ext == ".wav" ? CSound::kNormal : CSound::kBackground, SoundKindNames());
    DropDefaults(j, defaults);
    if (!WriteJson(base.string() + ".json", j, error)) return false;
  }
  return true;
}

bool CUnpacker::Paths() {
  const auto& table = game.resources.paths;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CPath* p = table.Get(i);
    if (!p) continue;
    Json points = Json::array();
    for (const CPathPoint& pt : p->points)
      points.push_back(Json::array({pt.x, pt.y, pt.speed}));
    auto fields = [](const CPath& path) {
      return Json{{"kind", NameOrNumber(path.kind, PathKindNames())},
                  {"closed", path.closed},
                  {"precision", path.precision}};
    };
    Json j = fields(*p);
    DropDefaults(j, fields(CPath()));
    // Points are added after DropDefaults, so they are written even as an empty list; each point
    // is [x, y, speed].
    j["points"] = points;
    if (!WriteJson(root / "paths" / (Name(ProjectKind::kPath, i) + ".json"), j, error))
      return false;
  }
  return true;
}

bool CUnpacker::Scripts() {
  const auto& table = game.resources.scripts;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CScript* s = table.Get(i);
    if (!s) continue;
    // The script source is written whole as NAME.zvs in UTF-8, with its stored line ends.
    if (!WriteBytes(root / "scripts" / (Name(ProjectKind::kScript, i) + ".zvs"), ToUtf8(s->source),
                    error))
      return false;
  }
  return true;
}

bool CUnpacker::Fonts() {
  const auto& table = game.resources.fonts;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CFont* f = table.Get(i);
    if (!f) continue;
    auto fields = [](const CFont& font) {
      return Json{{"font", ToUtf8(font.name)}, {"size", font.size},   {"bold", font.bold},
                  {"italic", font.italic},     {"first", font.first}, {"last", font.last}};
    };
    Json j = fields(*f);
    DropDefaults(j, fields(CFont()));
    if (!WriteJson(root / "fonts" / (Name(ProjectKind::kFont, i) + ".json"), j, error))
      return false;
  }
  return true;
}

bool CUnpacker::TimeLines() {
  const auto& table = game.resources.time_lines;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CTimeLine* t = table.Get(i);
    if (!t) continue;
    const std::string name = Name(ProjectKind::kTimeLine, i);
    Json moments = Json::object();
    for (const CMoment& m : t->moments) {
      Json v;
      // Each moment's actions use the stem NAME_STEP, so step 30 of time line t writes t_30.zvs,
      // or t_30_0.zvs and on when it has several actions.
      if (!Actions(*m.event, root / "timelines", name + "_" + std::to_string(m.step), v))
        return false;
      // Keys are the decimal steps that ParseStep reads back.
      moments[std::to_string(m.step)] = v;
    }
    if (!WriteJson(root / "timelines" / (name + ".json"), Json{{"moments", moments}}, error))
      return false;
  }
  return true;
}

bool CUnpacker::Objects() {
  auto& table = game.resources.objects;
  for (int32_t i = 0; i < table.Count(); ++i) {
    CObject* o = table.Get(i);
    if (!o) continue;
    const std::string name = Name(ProjectKind::kObject, i);
    auto fields = [this](const CObject& object) {
      // sprite, parent and mask are file names, or null for an index without one. The same lambda
      // applied to a default CObject gives the values DropDefaults compares with.
      return Json{{"sprite", NameOr(ProjectKind::kSprite, object.sprite_index)},
                  {"solid", object.solid},
                  {"visible", object.visible},
                  {"depth", object.depth},
                  {"persistent", object.persistent},
                  {"parent", NameOr(ProjectKind::kObject, object.parent_index)},
                  {"mask", NameOr(ProjectKind::kSprite, object.mask_index)}};
    };
    Json j = fields(*o);
    DropDefaults(j, fields(CObject()));
    Json events = Json::object();
    for (int32_t t = 0; t < kEventTypeCount; ++t) {
      for (const CEventEntry& e : o->Events(t)) {
        // For event type 4 the event number is an object index, so that object's file name goes
        // into the key text.
        const Json other = t == 4 ? NameOr(ProjectKind::kObject, e.number) : Json();
        const std::string key =
            EventKeyText(t, e.number, other.is_null() ? std::string() : other.get<std::string>());
        if (key.empty()) continue;  // kept by the record
        std::string stem = name + "_" + key;
        // ':' in the key becomes '_' in file stems.
        for (char& c : stem)
          if (c == ':') c = '_';
        Json v;
        if (!Actions(*e.event, root / "objects", stem, v)) return false;
        events[key] = v;
      }
    }
    if (!events.empty()) j["events"] = events;
    if (!WriteJson(root / "objects" / (name + ".json"), j, error)) return false;
  }
  return true;
}

bool CUnpacker::Rooms() {
  const auto& table = game.resources.rooms;
  // A default CRoom supplies both the field defaults and the fresh layers and views that Entries
  // compares with.
  const CRoom fresh;
  std::vector<Json> fresh_layers, fresh_views;
  for (const CBack& b : fresh.backgrounds)
    fresh_layers.push_back(LayerJson(b, NameOr(ProjectKind::kBackground, b.index)));
  for (const CView& v : fresh.views)
    fresh_views.push_back(ViewJson(v, NameOr(ProjectKind::kObject, v.object)));
  auto fields = [](const CRoom& r) {
    return Json{{"width", r.width},
                {"height", r.height},
                {"speed", r.speed},
                {"caption", ToUtf8(r.caption)},
                {"color", ColorJson(r.background_color)},
                {"show_color", r.background_showcolor},
                {"persistent", r.persistent},
                {"views_enabled", r.views_enabled}};
  };
  for (int32_t i = 0; i < table.Count(); ++i) {
    const CRoom* r = table.Get(i);
    if (!r) continue;
    const std::string name = Name(ProjectKind::kRoom, i);
    Json j = fields(*r);
    DropDefaults(j, fields(fresh));
    if (!r->creation_code.empty()) {
      Json c;
      if (!Code(r->creation_code, root / "rooms", name + "_creation", c)) return false;
      j["creation_code"] = c;
    }
    std::vector<Json> layers, views;
    for (const CBack& b : r->backgrounds)
      layers.push_back(LayerJson(b, NameOr(ProjectKind::kBackground, b.index)));
    for (const CView& v : r->views)
      views.push_back(ViewJson(v, NameOr(ProjectKind::kObject, v.object)));
    if (Json list = Entries(layers, fresh_layers); !list.empty()) j["backgrounds"] = list;
    if (Json list = Entries(views, fresh_views); !list.empty()) j["views"] = list;
    Json tiles = Json::array();
    for (const CTile& t : r->tiles) {
      const CBackground* back = game.resources.backgrounds.Get(t.background);
      // Tiles the builder could not place are kept by the record.
      if (!back || t.left < 0 || t.top < 0 || t.width < 1 || t.height < 1 ||
          t.left + t.width > back->width || t.top + t.height > back->height)
        continue;
      // A tile is written only if its source rectangle lies inside its background: left 16 with
      // width 48 fits a 64-wide background, while width 49 does not.
      Json tile = {{"background", NameOr(ProjectKind::kBackground, t.background)},
                   {"x", static_cast<int32_t>(t.x)},
                   {"y", static_cast<int32_t>(t.y)},
                   {"left", t.left},
                   {"top", t.top},
                   {"width", t.width},
                   {"height", t.height},
                   {"depth", static_cast<int32_t>(t.depth)}};
      // Without them a tile lies at 0, 0 with the rest of its background from its corner, behind
      // the instances.
      DropDefaults(tile, {{"x", 0},
                          {"y", 0},
                          {"left", 0},
                          {"top", 0},
                          {"width", back->width - t.left},
                          {"height", back->height - t.top},
                          {"depth", 1000000}});
      // The width and height defaults depend on the tile: on a 64 x 64 background, a tile at left
      // 16 drops its width only when it is 48.
      tiles.push_back(tile);
    }
    if (!tiles.empty()) j["tiles"] = tiles;
    Json instances = Json::array();
    for (size_t k = 0; k < r->instances.size(); ++k) {
      const CRoomInstance& in = r->instances[k];
      // An instance whose object index has no file name is skipped; an x or y of 0 is dropped.
      Json v = {{"object", NameOr(ProjectKind::kObject, in.object)},
                {"x", StoredInt(in.x)},
                {"y", StoredInt(in.y)}};
      if (v["object"].is_null()) continue;  // kept by the record
      DropDefaults(v, {{"x", 0}, {"y", 0}});
      if (!in.creation_code.empty()) {
        Json c;
        // Each instance's code gets the stem NAME_instance_K, where K is its position in the
        // room's list, skipped instances included.
        if (!Code(in.creation_code, root / "rooms", name + "_instance_" + std::to_string(k), c))
          return false;
        v["creation_code"] = c;
      }
      instances.push_back(v);
    }
    if (!instances.empty()) j["instances"] = instances;
    if (!WriteJson(root / "rooms" / (name + ".json"), j, error)) return false;
  }
  return true;
}

bool CUnpacker::Included() {
  const auto& files = game.resources.included_files.files;
  // The text form holds files stored in the game, under names a folder can hold, in the order
  // the builder sorts them; any other list is kept as its section.
  std::string last;
  std::set<std::string> seen;
  for (const CDataFile& d : files) {
    const std::string name = ToUtf8(d.file_name);
    // A first pass checks every file before anything is written; one failing file sends the whole
    // section to KeepSection at once. Names must be strictly ascending, so a repeat also fails:
    // after "b", both "a" and "b" fail.
    if (!d.stored || !d.data_present || name.empty() || name[0] == '.' ||
        name.find_first_of("/\\") != std::string::npos || name == "included.json" ||
        (!last.empty() && name <= last) || d.included_size != static_cast<int32_t>(d.data.size()))
      return KeepSection(game.resources, SectionId::kIncludedFiles, root / kIncludedRecordFile,
                         error);
    last = name;
  }
  Json options = Json::object();
  for (const CDataFile& d : files) {
    const std::string name = ToUtf8(d.file_name);
    const std::string_view data(reinterpret_cast<const char*>(d.data.data()), d.data.size());
    if (!WriteBytes(root / "included" / name, data, error)) return false;
    Json o = {{"export", d.export_mode},
              {"overwrite", d.overwrite},
              {"free_after_export", d.free_after_export},
              {"remove_at_end", d.remove_at_end},
              {"source", ToUtf8(d.source_path)}};
    if (d.export_mode == CDataFile::kFolder) o["folder"] = ToUtf8(d.export_folder);
    options[name] = o;
  }
  // With no included files nothing is written, and the step succeeds.
  return files.empty() || WriteJson(root / "included.json", options, error);
}

// A package folder per package; what the text cannot say (another order, seed or call kind)
// makes the comparison keep the whole section instead.
bool CUnpacker::Extensions() {
  // Removes any package folders already written before the section is kept as a record, so the two
  // forms are not both left.
  auto keep = [this] {
    std::error_code ec;
    fs::remove_all(root / "extensions", ec);
    return KeepSection(game.resources, SectionId::kExtensionPackages, root / kExtensionsRecordFile,
                       error);
  };
  for (const CExtensionPackage& pkg : game.resources.extensions.packages) {
    const std::string name = ToUtf8(pkg.name);
    // A package whose name fails IsResourceName sends the whole section to keep().
    if (!IsResourceName(name)) return keep();
    const fs::path dir = root / "extensions" / name;
    Json files = Json::array();
    for (const CExtensionFile& file : pkg.files) {
      Json f = {{"file", ToUtf8(file.file_name)},
                {"kind", file.kind},
                {"init", ToUtf8(file.init_function)},
                {"final", ToUtf8(file.final_function)}};
      if (file.HasContent()) {
        const std::string fname = ToUtf8(file.file_name);
        if (fname.empty() || fname == "package.json" || fname[0] == '.' ||
            fname.find_first_of("/\\") != std::string::npos)
          return keep();
        const std::string bytes(file.content.begin(), file.content.end());
        // Script files are converted to UTF-8; other kinds keep their bytes.
        if (!WriteBytes(dir / fname, file.kind == CExtensionFile::kScript ? ToUtf8(bytes) : bytes,
                        error))
          return false;
      }
      Json functions = Json::array();
      for (const CExtensionFunction& fn : file.functions) {
        Json args = Json::array();
        for (int32_t k = 0; k < fn.argument_count; ++k)
          args.push_back(fn.argument_kinds[static_cast<size_t>(k)] == CExtensionFunction::kString
                             ? "string"
                             : "real");
        Json j = {{"name", ToUtf8(fn.name)},
                  {"external", ToUtf8(fn.external_name)},
                  {"id", fn.id},
                  {"args", fn.argument_count < 0 ? Json(-1) : args},
                  {"result", fn.result_kind == CExtensionFunction::kString ? 1 : 2}};
        // Left out, the call kind stays 0; 11 and 12 have names.
        if (fn.call_kind != 0) j["call"] = fn.call_kind;
        functions.push_back(j);
      }
      f["functions"] = functions;
      Json constants = Json::object();
      for (const CExtensionConstant& c : file.constants)
        constants[ToUtf8(c.name)] = ToUtf8(c.value);
      f["constants"] = constants;
      files.push_back(f);
    }
    if (!WriteJson(dir / "package.json", {{"folder", ToUtf8(pkg.folder_name)}, {"files", files}},
                   error))
      return false;
  }
  return true;
}

}  // namespace

bool LoadGameAsStored(const fs::path& file, CGame& game, std::string& error) {
  // Built once: a copy of SectionTable with only the game-information reader replaced by
  // ReadGameInformationAsStored.
  static const std::vector<SectionEntry> kTable = [] {
    std::vector<SectionEntry> t(SectionTable().begin(), SectionTable().end());
    for (SectionEntry& e : t)
      if (e.id == SectionId::kGameInformation)
        e.reader = [](CGame& g, CStream& s) {
          return ReadGameInformationAsStored(s, g.information);
        };
    return t;
  }();
  // Dialogs go to a scripted service kept by pointer, so after a failed load the last message
  // shown becomes the error text. With none shown, the error says the file cannot be loaded.
  auto dialogs = std::make_unique<CScriptedDialogService>();
  CScriptedDialogService* shown = dialogs.get();
  game.dialogs = std::move(dialogs);
  game.options.headless = true;
  game.options.game_path = file.string();
  game.sections = kTable;
  game.temp.Create();  // extension packages unpack into it
  if (OpenGameFileTrapped(game)) return true;
  error = file.string() + ": " +
          (shown->shown.empty() ? std::string("cannot be loaded") : shown->shown.back().text);
  return false;
}

bool UnpackGame(const fs::path& game_file, const fs::path& folder, bool force, std::string& error) {
  std::error_code ec;
  // An existing path that is not a folder is refused, and a non-empty folder passes only with
  // force.
  const bool exists = fs::exists(folder, ec);
  if (exists && !fs::is_directory(folder, ec)) {
    error = folder.string() + ": not a folder";
    return false;
  }
  if (exists && !fs::is_empty(folder, ec) && !force) {
    error = folder.string() + ": the folder is not empty (--force replaces it)";
    return false;
  }
  // --force replaces the folder: never one that holds the game itself (or the current folder).
  auto holds = [&ec](const fs::path& outer, const fs::path& inner) {
    // True when inner lies inside outer or is outer itself. lexically_relative gives "g.gam" for
    // /a/b/g.gam under /a/b, "." for the same path, and "../c" for /a/c, which is outside.
    const fs::path a = fs::weakly_canonical(fs::absolute(outer, ec), ec).lexically_normal();
    const fs::path b = fs::weakly_canonical(fs::absolute(inner, ec), ec).lexically_normal();
    const fs::path rel = b.lexically_relative(a);
    return !rel.empty() && *rel.begin() != "..";
  };
  if (exists && (holds(folder, game_file) || holds(folder, fs::current_path(ec)))) {
    error = folder.string() + ": holds the game file or the current folder, so it is not replaced";
    return false;
  }
  CGame game;
  // The game is loaded before the staging folder is made, so a load failure leaves nothing behind.
  if (!LoadGameAsStored(game_file, game, error)) return false;

  // Made beside the folder and moved into its place once it is known to build back.
  fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  // For out/mygame the staging folder is out/.mygame.unpacking; one left from an earlier run is
  // removed first.
  const fs::path staging = parent / ("." + folder.filename().string() + ".unpacking");
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  // Removes the staging folder on every return until success clears the path.
  struct Cleanup {
    fs::path p;
    ~Cleanup() {
      std::error_code e;
      if (!p.empty()) fs::remove_all(p, e);
    }
  } cleanup{staging};

  CUnpacker u{game, staging, error, {}, Json::object()};
  CNameMap map;
  CResources& res = game.resources;
  // Names are mapped for every kind before any file is written, since game.json and cross
  // references look them up. The order here decides which kind keeps a name that two kinds share.
  u.MapNames(map, ProjectKind::kSound, res.sounds);
  u.MapNames(map, ProjectKind::kSprite, res.sprites);
  u.MapNames(map, ProjectKind::kBackground, res.backgrounds);
  u.MapNames(map, ProjectKind::kPath, res.paths);
  u.MapNames(map, ProjectKind::kScript, res.scripts);
  u.MapNames(map, ProjectKind::kFont, res.fonts);
  u.MapNames(map, ProjectKind::kTimeLine, res.time_lines);
  u.MapNames(map, ProjectKind::kObject, res.objects);
  u.MapNames(map, ProjectKind::kRoom, res.rooms);
  if (res.rooms.Count() == 0) {
    error = game_file.string() + ": the game has no room, which a project folder needs";
    return false;
  }
  if (!u.GameJson() || !u.Sprites() || !u.Backgrounds() || !u.Sounds() || !u.Paths() ||
      !u.Scripts() || !u.Fonts() || !u.TimeLines() || !u.Objects() || !u.Rooms())
    return false;
  if (!u.Included() || !u.Extensions()) return false;
  if (!KeepSupportLibrary(game_file, staging, error)) return false;
  if (!KeepDifferingRecords(game, u.names, staging, error)) return false;

  // The old folder is removed only after staging is complete, and then staging is renamed into its
  // place.
  if (exists) fs::remove_all(folder, ec);
  fs::rename(staging, folder, ec);
  if (ec) {
    error = folder.string() + ": cannot be made (" + ec.message() + ")";
    return false;
  }
  // Clearing the path keeps the destructor from removing the folder that now holds the result.
  cleanup.p.clear();
  return true;
}

}  // namespace zorvex
