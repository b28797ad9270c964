/*
 * Lists each resource kind's folder into the project catalog, checking file shapes and names, then
 * orders entries by game.json's resource_order and builds the per-kind name index.
 * ListProjectFolders must run before any reader: it clears catalog and index, runs ListKind for
 * every kind, rejects a name used by two resources of any kinds, then applies the listed order and
 * fills index and room_names. Readers then walk the entries, calling SkipEmptySlot for the empty
 * entries the order inserts. They use LoadEntryJson, ResolveName and CodeField, and CodeField
 * records every code text in project.code through NoteCode.
 */
#include "zorvex-build/Builder_Catalog.h"

#include <algorithm>
#include <map>

#include "zorvex-build/Builder_Messages.h"
#include "zorvex-build/Builder_Text.h"
#include "zorvex-build/Builder_Unpack.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {

// How the resources of a kind lie in their folder.
enum class Shape {
  kFolder,      // sprites/NAME/
  kPicture,     // backgrounds/NAME.png + NAME.json
  kSoundFile,   // sounds/NAME.wav + NAME.json
  kScriptFile,  // scripts/NAME.zvs
  kJson,        // objects/NAME.json (code files and sub-folders of code beside them)
};

// Pairs a kind with its folder layout and the hint appended to its errors.
struct KindShape {
  ProjectKind kind;
  Shape shape;
  const char* hint;
};

// ListProjectFolders walks these in this order, so when two kinds share a name, the error names
// the file of the later kind.
constexpr KindShape kShapes[kProjectKindCount] = {
    {ProjectKind::kSound, Shape::kSoundFile,
     "sounds are NAME.wav, NAME.ogg, NAME.mid or NAME.mp3, with an optional NAME.json"},
    {ProjectKind::kSprite, Shape::kFolder,
     "a sprite is a folder sprites/NAME/ holding 0.png, 1.png, ... and sprite.json"},
    {ProjectKind::kBackground, Shape::kPicture,
     "backgrounds are NAME.png or NAME.bmp, with an optional NAME.json"},
    {ProjectKind::kPath, Shape::kJson, "paths are NAME.json"},
    {ProjectKind::kScript, Shape::kScriptFile, "scripts are NAME.zvs"},
    {ProjectKind::kFont, Shape::kJson, "fonts are NAME.json"},
    {ProjectKind::kTimeLine, Shape::kJson, "time lines are NAME.json"},
    {ProjectKind::kObject, Shape::kJson, "objects are NAME.json"},
    {ProjectKind::kRoom, Shape::kJson, "rooms are NAME.json"},
};

constexpr const char* kPictureExtensions[] = {".png", ".bmp"};
constexpr const char* kSoundExtensions[] = {".wav", ".ogg", ".mid", ".midi", ".mp3"};
// Notes may sit anywhere; code files beside the JSON files that use them.
constexpr const char* kNoteExtensions[] = {".txt", ".md"};
// Files with the old extension are never skipped: both ListKind and ReadCodeText refuse them with
// a rename hint.
constexpr const char* kOldCodeExtension = ".gml";

// Case-sensitive test of the last four characters of name, with at least one character before
// them: "a.gml" passes, ".gml" does not. ext is taken as four characters long.
bool HasCodeExtension(const std::string& name, const char* ext) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0;
}

template <size_t N>
bool OneOf(const std::string& ext, const char* const (&list)[N]) {
  for (const char* e : list)
    if (ext == e) return true;
  return false;
}

// stem drops only the last extension: "a.b.png" gives "a.b", which IsResourceName then refuses.
std::string Stem(const fs::path& p) {
  return p.stem().string();
}

// Lists one kind's folder into the catalog (sorted by name for now).
bool ListKind(CProject& project, const KindShape& shape, std::string& error) {
  const ProjectKindInfo& info = KindInfo(shape.kind);
  const std::string folder = info.folder;
  auto& list = project.catalog[static_cast<size_t>(shape.kind)];
  // Companion files are keyed by stem and checked only after the loop, so the order in which the
  // folder lists them does not matter.
  std::map<std::string, std::string> companions;  // NAME -> display of NAME.json or NAME.record
  for (const fs::directory_entry& e : FolderEntries(project.folder / folder)) {
    const std::string file = e.path().filename().string();
    const std::string display = folder + "/" + file;
    const std::string ext = LowerExtension(e.path());
    std::error_code ec;
    // The error-code form makes an entry that cannot be examined count as a file instead of
    // throwing.
    const bool is_dir = e.is_directory(ec);
    std::string name;
    bool resource = false;
    // Record files are companions in every shape, so this test comes before the switch.
    if (!is_dir && ext == kRecordExtension) {  // a kept record (Builder_Record.h)
      companions[Stem(e.path())] = display;
      continue;
    }
    switch (shape.shape) {
      case Shape::kFolder:
        resource = is_dir;
        name = file;
        break;
      case Shape::kPicture:
      case Shape::kSoundFile:
        if (!is_dir && ext == ".json") {
          companions[Stem(e.path())] = display;
          continue;
        }
        resource = !is_dir && (shape.shape == Shape::kPicture ? OneOf(ext, kPictureExtensions)
                                                              : OneOf(ext, kSoundExtensions));
        name = Stem(e.path());
        break;
      case Shape::kScriptFile:
        resource = !is_dir && ext == kCodeExtension;
        name = Stem(e.path());
        break;
      case Shape::kJson:
        // Sub-folders and code files belong to the JSON resources. Any other file that is not
        // .json falls through to the error below.
        if (is_dir || ext == kCodeExtension) continue;  // code used by the JSON files
        resource = ext == ".json";
        name = Stem(e.path());
        break;
    }
    // A file that is not a resource is skipped only when it is a note. A .gml file gets the rename
    // hint, and anything else is an error.
    if (!resource) {
      if (!is_dir && OneOf(ext, kNoteExtensions)) continue;
      if (!is_dir && ext == kOldCodeExtension) {
        error =
            display + ": code files take the extension .zvs (rename it " + Stem(e.path()) + ".zvs)";
        return false;
      }
      // The noun's first letter picks the article: "object" gives "an object", "sprite" gives "a
      // sprite".
      const bool vowel = std::string_view("aeiou").find(info.noun[0]) != std::string_view::npos;
      error = display + ": not " + (vowel ? "an " : "a ") + info.noun + " (" + shape.hint + ")";
      return false;
    }
    if (!IsResourceName(name)) {
      error = display + ": \"" + name +
              "\" cannot name a resource: names are letters, digits and _, and do not begin "
              "with a digit";
      return false;
    }
    // Two files with the same stem, such as sky.png and sky.bmp, would make one resource twice, so
    // the second one is an error.
    for (const CProjectEntry& other : list) {
      if (other.name == name) {
        error = display + ": a second file for the " + info.noun + " \"" + name + "\" (" +
                other.display + ")";
        return false;
      }
    }
    list.push_back(CProjectEntry{name, e.path(), display});
  }
  // A companion with no resource of its name is an error, for example backgrounds/sky.json with no
  // sky picture.
  for (const auto& [name, display] : companions) {
    bool found = false;
    for (const CProjectEntry& entry : list)
      found = found || entry.name == name;
    if (!found) {
      error =
          display + ": there is no " + info.noun + " \"" + name + "\" for it (" + shape.hint + ")";
      return false;
    }
  }
  return true;
}

// The names game.json lists come first, in their order; the rest keep their sorted order.
bool ApplyListedOrder(CProject& project, ProjectKind kind, std::string& error) {
  const auto& listed = project.listed_order[static_cast<size_t>(kind)];
  auto& list = project.catalog[static_cast<size_t>(kind)];
  std::vector<CProjectEntry> ordered;
  // Marks catalog entries already placed, so a name listed twice is caught and each unlisted entry
  // is appended exactly once.
  std::vector<bool> taken(list.size(), false);
  for (size_t i = 0; i < listed.size(); ++i) {
    const std::string field =
        std::string("resource_order.") + KindInfo(kind).folder + "[" + std::to_string(i) + "]";
    // An empty name stands for a null slot. The placeholder entry has an empty name, which
    // SkipEmptySlot later turns into a null resource.
    if (listed[i].empty()) {  // null: an empty slot
      ordered.push_back(CProjectEntry{});
      continue;
    }
    size_t k = 0;
    while (k < list.size() && list[k].name != listed[i])
      ++k;
    if (k == list.size()) {
      error = "game.json: field \"" + field + "\": no " + KindInfo(kind).noun + " named \"" +
              listed[i] + "\"";
      return false;
    }
    if (taken[k]) {
      error = "game.json: field \"" + field + "\": \"" + listed[i] + "\" is listed twice";
      return false;
    }
    taken[k] = true;
    ordered.push_back(list[k]);
  }
  // Unlisted entries follow in their sorted order. For example, list [a, b, c] with listed [c,
  // null, a] becomes [c, empty, a, b].
  for (size_t k = 0; k < list.size(); ++k)
    if (!taken[k]) ordered.push_back(std::move(list[k]));
  list = std::move(ordered);
  return true;
}

}  // namespace

// For an unnamed entry, appends a null resource with no name to the matching list and returns
// true, so resource indexes stay equal to catalog positions. For a named entry, returns false and
// changes nothing.
bool SkipEmptySlot(CProject& project, ProjectKind kind, const CProjectEntry& entry) {
  if (!entry.name.empty()) return false;
  CResources& r = *project.resources;
  switch (kind) {
    case ProjectKind::kSound:
      r.sounds.Append(nullptr, {});
      break;
    case ProjectKind::kSprite:
      r.sprites.Append(nullptr, {});
      break;
    case ProjectKind::kBackground:
      r.backgrounds.Append(nullptr, {});
      break;
    case ProjectKind::kPath:
      r.paths.Append(nullptr, {});
      break;
    case ProjectKind::kScript:
      r.scripts.Append(nullptr, {});
      break;
    case ProjectKind::kFont:
      r.fonts.Append(nullptr, {});
      break;
    case ProjectKind::kTimeLine:
      r.time_lines.Append(nullptr, {});
      break;
    case ProjectKind::kObject:
      r.objects.Append(nullptr, {});
      break;
    case ProjectKind::kRoom:
      r.rooms.Append(nullptr, {});
      break;
  }
  return true;
}

// Only ASCII letters, digits and _, not starting with a digit: "_x1" passes, while "1x", "a-b" and
// any non-ASCII name fail.
bool IsResourceName(std::string_view name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// A missing folder, or a path that is not a folder, gives an empty list. Names starting with '.'
// are left out. The byte-wise sort ("B" before "a") sets the catalog's default order.
std::vector<fs::directory_entry> FolderEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (!name.empty() && name[0] != '.') out.push_back(e);
  }
  std::sort(out.begin(), out.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  return out;
}

// Lowercases ASCII letters only and keeps the dot: "Sky.PNG" gives ".png".
std::string LowerExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool ListProjectFolders(CProject& project, std::string& error) {
  for (auto& list : project.catalog)
    list.clear();
  for (auto& map : project.index)
    map.clear();
  for (const KindShape& shape : kShapes)
    if (!ListKind(project, shape, error)) return false;
  // Resource names are constants of game code: one name, one resource.
  std::map<std::string, const CProjectEntry*> seen;
  for (const KindShape& shape : kShapes) {
    for (const CProjectEntry& e : project.catalog[static_cast<size_t>(shape.kind)]) {
      auto [it, fresh] = seen.emplace(e.name, &e);
      if (!fresh) {
        error = e.display + ": the name \"" + e.name + "\" is already used by " +
                it->second->display + " (game code knows resources by their names)";
        return false;
      }
    }
  }
  // The order is applied before indexing, so index values are final positions counting empty
  // slots. Empty names are never indexed.
  for (const KindShape& shape : kShapes) {
    if (!ApplyListedOrder(project, shape.kind, error)) return false;
    const auto& list = project.catalog[static_cast<size_t>(shape.kind)];
    auto& map = project.index[static_cast<size_t>(shape.kind)];
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i].name.empty()) map.emplace(list[i].name, static_cast<int32_t>(i));
  }
  // Room names follow the final room order, with an empty string for each empty slot.
  project.room_names.clear();
  for (const CProjectEntry& e : project.Entries(ProjectKind::kRoom))
    project.room_names.push_back(e.name);
  return true;
}

// Only an optional file that does not exist yields an empty object. An existence check that fails
// also counts as absent.
bool LoadEntryJson(const fs::path& path, const std::string& display, bool optional, Json& out,
                   std::string& error) {
  std::error_code ec;
  if (optional && !fs::exists(path, ec)) {
    out = Json::object();
    return true;
  }
  return LoadJsonFile(path, display, out, error);
}

// Every entry name of the kind, including empty slot names, is offered to DidYouMean.
// ResolveNameValue appends the result directly after its message.
std::string SuggestName(const CProject& project, ProjectKind kind, std::string_view name) {
  std::vector<std::string> names;
  for (const CProjectEntry& e : project.Entries(kind))
    names.push_back(e.name);
  return DidYouMean(name, names);
}

// null means no resource (-1). A string is looked up with Find, and a negative result means no
// such name. Any other JSON type is refused.
bool ResolveNameValue(const CProject& project, const Json& value, ProjectKind kind, int32_t& out,
                      std::string& why) {
  const char* noun = KindInfo(kind).noun;
  if (value.is_null()) {
    out = -1;
    return true;
  }
  if (!value.is_string()) {
    why = std::string("expected the name of a ") + noun + " (or null)";
    return false;
  }
  const std::string name = value.get<std::string>();
  out = project.Find(kind, name);
  if (out < 0) {
    why = std::string("no ") + noun + " named \"" + name + "\"" + SuggestName(project, kind, name);
    return false;
  }
  return true;
}

// An absent field succeeds and leaves out unchanged, so callers preset the default.
bool ResolveName(const CProject& project, CJsonFields& f, const char* field, ProjectKind kind,
                 int32_t& out) {
  if (!f.Has(field)) return true;
  std::string why;
  if (!ResolveNameValue(project, f.object().at(field), kind, out, why)) return f.Fail(field, why);
  return true;
}

bool ReadCodeText(const fs::path& base, const std::string& base_display, const std::string& text,
                  std::string& out, std::string& why, std::string* code_file) {
  // A file name is one word ending in .zvs; anything else is code. A word ending in .gml is a
  // code file of the old extension, which as code would only fail later with a puzzling message.
  const bool word = text.find_first_of(" \t\r\n;(){}=\"'") == std::string::npos;
  if (word && HasCodeExtension(text, kOldCodeExtension)) {
    why = "\"" + text + "\": code files take the extension .zvs (rename it " +
          text.substr(0, text.size() - 4) + ".zvs)";
    return false;
  }
  const bool file = word && HasCodeExtension(text, kCodeExtension);
  std::string game_text;
  const bool ok = file ? ReadGameTextFile(base / text, base_display + "/" + text, game_text, why)
                       : ToGameText(text, game_text, why);
  if (!ok) return false;
  // File text and inline code both pass through WithCrLf. code_file receives the file name, or an
  // empty string for inline code.
  out = WithCrLf(game_text);
  if (code_file) *code_file = file ? text : std::string();
  return true;
}

// An absent field succeeds with out unchanged. A non-string fails through f.String. Code that
// reads is recorded as program code with its file and field name.
bool CodeField(CProject& project, CJsonFields& f, const char* field, const fs::path& base,
               const std::string& base_display, std::string& out) {
  if (!f.Has(field)) return true;
  std::string text;
  if (!f.String(field, text)) return false;
  std::string why, code_file;
  if (!ReadCodeText(base, base_display, text, out, why, &code_file)) return f.Fail(field, why);
  NoteCode(project, CodeUse::kProgram, out, f.file(), f.FieldName(field), std::move(code_file));
  return true;
}

void NoteCode(CProject& project, CodeUse use, std::string text, std::string file, std::string field,
              std::string code_file) {
  // The last member of the record starts out default-constructed.
  project.code.push_back(CCodeOrigin{
      use, std::move(text), std::move(file), std::move(field), std::move(code_file), {}});
}

// "backgrounds/sky.png" gives "backgrounds". A display with no slash gives ".".
std::string DisplayFolder(const CProjectEntry& entry) {
  const size_t slash = entry.display.rfind('/');
  return slash == std::string::npos ? std::string(".") : entry.display.substr(0, slash);
}

}  // namespace zorvex
