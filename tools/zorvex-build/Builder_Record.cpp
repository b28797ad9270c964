/*
 * Keeps resources and sections in their stored binary form and reads them back into a project. On
 * the unpacker's side, KeepDifferingRecords rebuilds the unpacked folder with ReadProject,
 * compares the header data, the included-file and extension sections and every resource record
 * with the loaded game, writes a file for each that differs, and then checks once more. On the
 * builder's side, ReadKeptRecords runs as a project reader and lays each kept file over what the
 * text readers put into the tables. WithTable picks a kind's table so that one generic lambda can
 * serve all nine kinds.
 */
#include "zorvex-build/Builder_Record.h"

#include <fstream>

#include "game/Game.h"
#include "runner/Option_Main.h"
#include "runner/Runner_Information.h"
#include "runner/Support_File.h"
#include "runner/Support_Stream.h"
#include "zorvex-build/Builder_Text.h"
#include "zorvex-build/Builder_Unpack.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {

// Calls fn(table) with the table of a kind.
template <class Resources, class Fn>
auto WithTable(Resources& r, ProjectKind kind, Fn&& fn) {
  // kRoom, and any value outside the enumerators, both reach the return after the switch, so every
  // path returns and all branches give the type that fn returns.
  switch (kind) {
    case ProjectKind::kSound:
      return fn(r.sounds);
    case ProjectKind::kSprite:
      return fn(r.sprites);
    case ProjectKind::kBackground:
      return fn(r.backgrounds);
    case ProjectKind::kPath:
      return fn(r.paths);
    case ProjectKind::kScript:
      return fn(r.scripts);
    case ProjectKind::kFont:
      return fn(r.fonts);
    case ProjectKind::kTimeLine:
      return fn(r.time_lines);
    case ProjectKind::kObject:
      return fn(r.objects);
    case ProjectKind::kRoom:
      break;
  }
  return fn(r.rooms);
}

// Most resource types read themselves from the stream alone.
template <class T>
bool ReadRecord(CResources&, T& item, CStream& s) {
  return item.ReadFrom(s);
}
// A room record needs the background and object tables. ReadKeptRecords goes through the kinds in
// kProjectKinds order, with rooms last, so any kept background or object is already in place when
// a kept room is read.
template <>
bool ReadRecord<CRoom>(CResources& r, CRoom& item, CStream& s) {
  return item.ReadFrom(s, r.backgrounds, r.objects);
}

// For example, a sprite "spr_ball" gives folder/sprites/spr_ball followed by kRecordExtension.
fs::path RecordPath(const fs::path& folder, ProjectKind kind, const std::string& name) {
  return folder / KindInfo(kind).folder / (name + kRecordExtension);
}

// trunc replaces any earlier file. A failed open, write or close leaves the stream failed, and a
// single check after close catches all three.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

// A kept file beside game.json (none: nothing to do), read whole by `read`, which must take it
// to its end; otherwise the error says the file is not `what`.
template <class Read>
bool ReadKeptFile(const CProject& project, const char* file, const char* what, std::string& error,
                  Read&& read) {
  // With an error_code, exists reports false instead of throwing, so a path that cannot be
  // examined counts as no kept file.
  std::error_code ec;
  const fs::path path = project.folder / file;
  if (!fs::exists(path, ec)) return true;
  std::string bytes;
  bool ok = ReadFileBytes(path, bytes);
  if (ok) {
    CStream s(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    try {
      // Requiring the position to reach the size rejects trailing bytes. A read past the end
      // throws StreamReadError and is treated like a false from read, and a file that cannot be
      // read gets the same message.
      ok = read(s) && s.Position() == s.Size();
    } catch (const StreamReadError&) {
      ok = false;
    }
  }
  if (!ok) error = std::string(file) + ": not " + what;
  return ok;
}

// The section read here replaces the whole section in the project's resources, whatever the text
// readers put there.
bool ReadSectionFile(CProject& project, const char* file, SectionId section, std::string& error) {
  return ReadKeptFile(project, file, "a kept section of this kind", error,
                      [&](CStream& s) { return project.resources->ReadSection(section, s); });
}

// The layout is the name string, then the compressed block, in the same order as
// KeepSupportLibrary writes it.
bool ReadSupportLibraryFile(CProject& project, std::string& error) {
  return ReadKeptFile(
      project, kSupportLibraryRecordFile, "a kept support library block", error, [&](CStream& s) {
        project.support_library_name = s.ReadString();
        std::unique_ptr<CStream> block = s.ReadCompressedBlock();
        project.support_library.assign(block->Data(), block->Data() + block->Size());
        return true;
      });
}

const std::vector<uint8_t>& Bytes(const CStream& s) {
  return s.Bytes();
}

// What differs between the game and the rebuilt project, outside the resources; empty when
// nothing does.
std::string GameDifference(const CGame& game, const CProject& p) {
  // Both values go through the same writer and their bytes are compared, so every field that the
  // writer stores takes part without a field-by-field comparison.
  auto same = [](auto&& write_a, auto&& write_b) {
    CStream a, b;
    write_a(a);
    write_b(b);
    return Bytes(a) == Bytes(b);
  };
  if (game.game_id != p.game_id || game.game_guid != p.guid || game.debug_mode != p.debug_mode)
    return "the game id, identifier or debug mode";
  if (!same([&](CStream& s) { WriteSettings(s, game.settings); },
            [&](CStream& s) { WriteSettings(s, p.settings); }))
    return "the settings";
  if (!same([&](CStream& s) { WriteGameInformation(s, game.information); },
            [&](CStream& s) { WriteGameInformation(s, p.information); }))
    return "the game information";
  // room_order holds the indices resolved after every reader ran, and the two are compared element
  // by element.
  if (game.resources.room_order.order != p.room_order) return "the room order";
  if (game.resources.library_init.code != p.resources->library_init.code)
    return "the library initialisation code";
  return {};
}

}  // namespace

// The record is written into a fresh stream. An empty slot returns false and leaves out untouched.
bool ResourceRecord(const CResources& resources, ProjectKind kind, int32_t index,
                    std::vector<uint8_t>& out) {
  return WithTable(resources, kind, [&](const auto& table) {
    const auto* item = table.Get(index);
    if (!item) return false;
    CStream s;
    item->WriteTo(s);
    out = Bytes(s);
    return true;
  });
}

// Only catalog entries with a name and an existing record file are read. A kept record replaces
// the slot at that entry's index. The first file that fails stops reading with an error; no
// default stands in, unlike NoteFault.
bool ReadKeptRecords(CProject& project, std::string& error) {
  for (const ProjectKindInfo& k : kProjectKinds) {
    const auto& entries = project.Entries(k.kind);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name.empty()) continue;
      const fs::path path = RecordPath(project.folder, k.kind, entries[i].name);
      std::error_code ec;
      if (!fs::exists(path, ec)) continue;
      const std::string display = std::string(k.folder) + "/" + entries[i].name + kRecordExtension;
      std::string bytes;
      if (!ReadFileBytes(path, bytes)) {
        error = display + ": cannot be read";
        return false;
      }
      const bool ok = WithTable(*project.resources, k.kind, [&](auto& table) {
        using T = std::remove_reference_t<decltype(*table.Get(0))>;
        auto item = std::make_unique<T>();
        CStream s(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        try {
          if (!ReadRecord(*project.resources, *item, s) || s.Position() != s.Size()) return false;
        } catch (const StreamReadError&) {
          return false;
        }
        // The item is put into the table only after the whole record has been read and its end
        // reached.
        table.Put(static_cast<int32_t>(i), std::move(item));
        return true;
      });
      if (!ok) {
        error = display + ": not a stored record of a " + k.noun;
        return false;
      }
    }
  }
  // The && chain stops at the first kept section that fails, and error names that file.
  return ReadSectionFile(project, kIncludedRecordFile, SectionId::kIncludedFiles, error) &&
         ReadSectionFile(project, kExtensionsRecordFile, SectionId::kExtensionPackages, error) &&
         ReadSupportLibraryFile(project, error);
}

// Reads the header the way the game file lays it out: two ints, a bool, the settings, then the
// support library's name and its compressed block. Any failure to open or parse returns true and
// keeps nothing.
bool KeepSupportLibrary(const fs::path& game_file, const fs::path& folder, std::string& error) {
  CStream file;
  std::string name;
  std::unique_ptr<CStream> bytes;
  try {
    if (OpenGameData(game_file.string(), kGameDataOffset, file) != GameDataOpen::kOk) return true;
    file.ReadInt();  // magic and version: the game has been loaded already
    file.ReadInt();
    file.ReadBool();
    CSettings settings;
    if (!ReadSettings(file, settings)) return true;
    name = file.ReadString();
    bytes = file.ReadCompressedBlock();
  } catch (const StreamReadError&) {
    return true;  // the loader has judged the file; nothing more to keep
  }
  // A default CProject carries the builder's own name and an empty library, so a game that has
  // just those needs no record.
  const CProject plain;
  if (name == plain.support_library_name && bytes->Size() == 0) return true;
  CStream record;
  record.WriteString(name);
  record.WriteCompressedBlock(*bytes);
  return WriteFile(folder / kSupportLibraryRecordFile, Bytes(record), error);
}

// The section that an empty CResources writes is the baseline, and a file is written only when the
// real section's bytes differ from it.
bool KeepSection(const CResources& resources, SectionId section, const fs::path& path,
                 std::string& error) {
  CStream empty, s;
  CResources none;
  none.WriteSection(section, empty);
  resources.WriteSection(section, s);
  if (Bytes(s) == Bytes(empty)) return true;
  return WriteFile(path, Bytes(s), error);
}

// Runs at most two passes. Pass 0 writes a file for everything that differs and returns true if
// nothing did. Pass 1 rebuilds with those files in place, and any remaining difference is an
// error. Differences outside the resources fail in either pass, because no record covers them.
bool KeepDifferingRecords(const CGame& game,
                          const std::array<std::vector<std::string>, kProjectKindCount>& names,
                          const fs::path& folder, std::string& error) {
  for (int pass = 0; pass < 2; ++pass) {
    CProject p;
    std::string why;
    // A fresh project each pass means pass 1 reads the record files that pass 0 wrote.
    if (!ReadProject(folder, p, why)) {
      error = "the unpacked project does not build: " + why;
      return false;
    }
    if (std::string d = GameDifference(game, p); !d.empty()) {
      error = "the unpacked project does not give back " + d;
      return false;
    }
    bool differs = false;
    // Included files and extension packages whose text does not give them back are kept as
    // their whole sections instead.
    const std::pair<SectionId, const char*> sections[] = {
        {SectionId::kIncludedFiles, kIncludedRecordFile},
        {SectionId::kExtensionPackages, kExtensionsRecordFile}};
    for (const auto& [id, file] : sections) {
      CStream want, got;
      game.resources.WriteSection(id, want);
      p.resources->WriteSection(id, got);
      // Sections are compared byte for byte. When they differ, the text form is removed and the
      // whole section is written in its place.
      if (want.Bytes() == got.Bytes()) continue;
      if (pass == 1) {
        error = std::string("the unpacked project does not give back ") +
                (id == SectionId::kIncludedFiles ? "the included files" : "the extension packages");
        return false;
      }
      differs = true;
      std::error_code ec;
      if (id == SectionId::kIncludedFiles) {
        fs::remove_all(folder / "included", ec);
        fs::remove(folder / "included.json", ec);
      } else {
        fs::remove_all(folder / "extensions", ec);
      }
      if (!WriteFile(folder / file, want.Bytes(), error)) return false;
    }
    for (const ProjectKindInfo& k : kProjectKinds) {
      const auto& list = names[static_cast<size_t>(k.kind)];
      // The index i in names matches the resource index. For empty slots ResourceRecord leaves
      // want or got empty, so two empty slots compare equal, while a slot that is empty on one
      // side only counts as a difference.
      for (size_t i = 0; i < list.size(); ++i) {
        std::vector<uint8_t> want, got;
        ResourceRecord(game.resources, k.kind, static_cast<int32_t>(i), want);
        ResourceRecord(*p.resources, k.kind, static_cast<int32_t>(i), got);
        if (want == got) continue;
        if (pass == 1) {
          error = "the unpacked project does not give back the " + std::string(k.noun) + " \"" +
                  list[i] + "\"";
          return false;
        }
        differs = true;
        if (!WriteFile(RecordPath(folder, k.kind, list[i]), want, error)) return false;
      }
    }
    // In pass 0 this means the text form already gives the game back. In pass 1 every difference
    // has already returned false, so reaching here means success.
    if (!differs) return true;
  }
  return true;
}

}  // namespace zorvex
