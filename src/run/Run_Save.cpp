/*
 * Saves the running game into one stream and reads it back. WriteSavedGame writes the fixed game
 * values, the globals, every room slot (through WriteRoomState), the id counters, and then each
 * subsystem part as a name and a raw block. ReadSavedGame fills a separate CSavedGame and turns
 * any read error, impossible count or unexpected part into kDamaged, so nothing of the running
 * game changes until ApplySavedGame moves the result in. LoadGame chains these three steps;
 * SaveGame builds the whole stream in memory before touching the file.
 */
#include "run/Run_Save.h"

#include <optional>
#include <string_view>

#include "platform/Platform_File.h"
#include "platform/Platform_Path.h"
#include "run/Run_Game.h"
#include "runner/Option_Main.h"
#include "runner/Support_Stream.h"

namespace zorvex {

namespace {

// The smallest stored instance: fixed fields, an empty creation code and a variable list that
// is only its marker. Counts are checked against it before anything is allocated.
constexpr size_t kMinInstanceBytes = 360;
// x, y, background, left, top, width, height, depth, id, xscale, yscale, blend, alpha, visible.
constexpr size_t kTileBytes = 8 + 8 + 5 * 4 + 8 + 4 + 8 + 8 + 4 + 8 + 4;
// The marker that opens the stored global state.
constexpr int32_t kGlobalStateMarker = 700;

// The stream has no field tags, so this order must match ReadBack exactly; any swap on one side
// misreads every later field of the save.
void WriteBack(const CBack& b, CStream& s) {
  s.WriteBool(b.visible);
  s.WriteBool(b.foreground);
  s.WriteInt(b.index);
  s.WriteReal(b.x);
  s.WriteReal(b.y);
  s.WriteBool(b.htiled);
  s.WriteBool(b.vtiled);
  // The four doubles go out in the order xscale, yscale, hspeed, vspeed, the same order ReadBack's
  // pointer list uses.
  for (double v : {b.xscale, b.yscale, b.hspeed, b.vspeed})
    s.WriteReal(v);
  s.WriteInt(b.blend);
  s.WriteReal(b.alpha);
}

void ReadBack(CBack& b, CStream& s) {
  b.visible = s.ReadBool();
  b.foreground = s.ReadBool();
  b.index = s.ReadInt();
  b.x = s.ReadReal();
  b.y = s.ReadReal();
  b.htiled = s.ReadBool();
  b.vtiled = s.ReadBool();
  // Pointers let one loop fill the four fields in the order WriteBack wrote them.
  for (double* v : {&b.xscale, &b.yscale, &b.hspeed, &b.vspeed})
    *v = s.ReadReal();
  b.blend = s.ReadInt();
  b.alpha = s.ReadReal();
}

// Same rule as backgrounds: this order and ReadView's must stay identical.
void WriteView(const CView& v, CStream& s) {
  s.WriteBool(v.visible);
  for (int32_t i : {v.xview, v.yview, v.wview, v.hview, v.xport, v.yport, v.wport, v.hport})
    s.WriteInt(i);
  s.WriteReal(v.angle);
  for (int32_t i : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object})
    s.WriteInt(i);
}

void ReadView(CView& v, CStream& s) {
  v.visible = s.ReadBool();
  for (int32_t* i :
       {&v.xview, &v.yview, &v.wview, &v.hview, &v.xport, &v.yport, &v.wport, &v.hport})
    *i = s.ReadInt();
  v.angle = s.ReadReal();
  for (int32_t* i : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object})
    *i = s.ReadInt();
}

// The fields follow the order the kTileBytes sum lists, one term per field, which ReadCount relies
// on to bound the tile count.
void WriteTile(const CTile& t, CStream& s) {
  s.WriteReal(t.x);
  s.WriteReal(t.y);
  for (int32_t i : {t.background, t.left, t.top, t.width, t.height})
    s.WriteInt(i);
  s.WriteReal(t.depth);
  s.WriteInt(t.id);
  s.WriteReal(t.xscale);
  s.WriteReal(t.yscale);
  s.WriteInt(t.blend);
  s.WriteReal(t.alpha);
  s.WriteBool(t.visible);
}

void ReadTile(CTile& t, CStream& s) {
  t.x = s.ReadReal();
  t.y = s.ReadReal();
  for (int32_t* i : {&t.background, &t.left, &t.top, &t.width, &t.height})
    *i = s.ReadInt();
  t.depth = s.ReadReal();
  t.id = s.ReadInt();
  t.xscale = s.ReadReal();
  t.yscale = s.ReadReal();
  t.blend = s.ReadInt();
  t.alpha = s.ReadReal();
  t.visible = s.ReadBool();
}

// A count read from the file that the rest of it can hold, at `unit` bytes an entry.
int32_t ReadCount(CStream& s, size_t unit) {
  // Dividing the remaining bytes instead of multiplying avoids overflow: with 3600 bytes left and
  // a unit of 360, counts 0 to 10 pass, while 11 or -1 throw before anything is allocated.
  const int32_t n = s.ReadInt();
  if (n < 0 || static_cast<size_t>(n) > s.Remaining() / unit)
    throw StreamReadError("count beyond the end of the save");
  return n;
}

std::unique_ptr<CInstance> ReadInstance(CGameCore& game, CStream& s) {
  auto inst = std::make_unique<CInstance>();
  // A fresh instance takes the stored record; the object is found again by its index.
  inst->Create(game.resources, 0, -1, 0, 0);
  inst->ReadFromStream(s);
  return inst;
}

// Throws StreamReadError on anything a writer cannot have made.
std::unique_ptr<CRoomState> ReadRoomState(CGameCore& game, CStream& s) {
  // The version comes first so a record of another layout is rejected before any of its fields are
  // read.
  if (s.ReadInt() != kRoomStateVersion) throw StreamReadError("room record of another version");
  auto state = std::make_unique<CRoomState>(game.resources.objects);
  CRoom& r = state->room;
  r.caption = s.ReadString();
  r.width = s.ReadInt();
  r.height = s.ReadInt();
  r.speed = s.ReadInt();
  r.persistent = s.ReadBool();
  r.background_color = s.ReadInt();
  r.background_showcolor = s.ReadBool();
  r.creation_code = s.ReadString();
  const int32_t layers = s.ReadInt();
  // The fixed background array is indexed directly, so the count must not exceed it; layers not
  // read keep the fresh CRoom's defaults.
  if (layers < 0 || layers > kRoomLayerCount) throw StreamReadError("too many layers");
  for (int32_t i = 0; i < layers; ++i)
    ReadBack(r.backgrounds[static_cast<size_t>(i)], s);
  r.views_enabled = s.ReadBool();
  const int32_t views = s.ReadInt();
  if (views < 0 || views > kRoomViewCount) throw StreamReadError("too many views");
  for (int32_t i = 0; i < views; ++i)
    ReadView(r.views[static_cast<size_t>(i)], s);
  // Each instance takes at least kMinInstanceBytes, so a corrupted huge count fails here instead
  // of looping through garbage.
  const int32_t active = ReadCount(s, kMinInstanceBytes);
  for (int32_t i = 0; i < active; ++i)
    state->instances.AdoptActive(ReadInstance(game, s));
  const int32_t inactive = ReadCount(s, kMinInstanceBytes);
  for (int32_t i = 0; i < inactive; ++i)
    state->instances.AdoptInactive(ReadInstance(game, s));
  const int32_t tiles = ReadCount(s, kTileBytes);
  // The resize happens only after ReadCount has bounded the tile count by the bytes left.
  r.tiles.resize(static_cast<size_t>(tiles));
  for (CTile& t : r.tiles)
    ReadTile(t, s);
  return state;
}

// The parts after the last field, up to the end of the file. A part nobody keeps, a part stored
// twice, an empty one and one whose reader leaves bytes over are not what our writer makes.
bool ReadSavedParts(CGameCore& game, CStream& s, std::vector<std::unique_ptr<CSavedPart>>& out) {
  // The output gets one slot per registered part, in hook order, so ApplySavedGame can pair slot i
  // with parts[i].
  const std::vector<const CSavePart*>& parts = game.run.hooks.save_parts;
  out.clear();
  out.resize(parts.size());
  std::vector<bool> seen(parts.size());
  while (!s.AtEnd()) {
    const std::string name = s.ReadString();
    size_t i = 0;
    while (i < parts.size() && name != parts[i]->name)
      ++i;
    // An unknown name leaves i at parts.size(); both that and a second copy of a part count as
    // damage.
    if (i == parts.size() || seen[i]) return false;
    seen[i] = true;
    std::unique_ptr<CStream> body = s.ReadRawBlock();
    // WriteSavedGame skips empty bodies, so a zero-size block cannot come from it.
    if (body->Size() == 0) return false;  // an empty part is never written
    out[i] = parts[i]->read(game, *body);
    // The part reader must consume its block exactly; null or leftover bytes mean damage.
    if (!out[i] || !body->AtEnd()) return false;
  }
  return true;
}

}  // namespace

void WriteRoomState(const CRoomState& state, CStream& s) {
  const CRoom& r = state.room;
  s.WriteInt(kRoomStateVersion);
  s.WriteString(r.caption);
  s.WriteInt(r.width);
  s.WriteInt(r.height);
  s.WriteInt(r.speed);
  s.WriteBool(r.persistent);
  s.WriteInt(r.background_color);
  s.WriteBool(r.background_showcolor);
  s.WriteString(r.creation_code);
  // The full array sizes are written even though the reader accepts smaller counts.
  s.WriteInt(kRoomLayerCount);
  for (const CBack& b : r.backgrounds)
    WriteBack(b, s);
  s.WriteBool(r.views_enabled);
  s.WriteInt(kRoomViewCount);
  for (const CView& v : r.views)
    WriteView(v, s);
  const CInstanceLists& lists = state.instances;
  // Active instances go first, then inactive; ReadRoomState adopts them back into the same lists
  // in the same order.
  s.WriteInt(lists.ActiveCount());
  for (const CInstance* inst : lists.ActiveList())
    inst->WriteToStream(s);
  s.WriteInt(lists.InactiveCount());
  for (const CInstance* inst : lists.InactiveList())
    inst->WriteToStream(s);
  s.WriteInt(r.TileCount());
  for (const CTile& t : r.tiles)
    WriteTile(t, s);
}

void WriteSavedGame(const CGameCore& game, CStream& s) {
  const CRunState& run = game.run;
  // Every field here must mirror ReadSavedGame in order and type.
  s.WriteInt(kSaveVersion);
  s.WriteInt(game.game_id);
  s.WriteInt(run.room_index);
  s.WriteInt(run.transition_kind);
  s.WriteInt(run.score);
  s.WriteInt(run.lives);
  s.WriteReal(run.health);
  s.WriteInt(run.cursor_sprite);
  s.WriteInt(run.cursor_frame);
  s.WriteBool(game.graphics.automatic_draw);
  // The globals writer's output is expected to begin with kGlobalStateMarker, which ReadSavedGame
  // checks.
  game.language.globals.WriteToStream(s);
  s.WriteInt(static_cast<int32_t>(run.rooms.size()));
  for (const std::unique_ptr<CRoomState>& state : run.rooms) {
    // A flag per slot: slots without a state store only false and read back as null.
    s.WriteBool(state != nullptr);
    if (state) WriteRoomState(*state, s);
  }
  s.WriteInt(game.resources.rooms.last_instance_id);
  s.WriteInt(game.resources.rooms.last_tile_id);
  for (const CSavePart* part : run.hooks.save_parts) {
    CStream body;
    part->write(game, body);
    // Skipping empty bodies keeps a game without such state byte-identical to a file written
    // without the part.
    if (body.Size() == 0) continue;
    s.WriteString(part->name);
    s.WriteRawBlock(body);
  }
}

SaveReadResult ReadSavedGame(CGameCore& game, CStream& s, CSavedGame& out) {
  try {
    // Version and game id are checked first because they have their own results and messages.
    if (s.ReadInt() != kSaveVersion) return SaveReadResult::kOtherVersion;
    if (s.ReadInt() != game.game_id) return SaveReadResult::kOtherGame;
    out.room_index = s.ReadInt();
    out.transition_kind = s.ReadInt();
    out.score = s.ReadInt();
    out.lives = s.ReadInt();
    out.health = s.ReadReal();
    out.cursor_sprite = s.ReadInt();
    out.cursor_frame = s.ReadInt();
    out.automatic_draw = s.ReadBool();
    // A global state with another marker would be skipped and leave the rest misread.
    if (s.ReadInt() != kGlobalStateMarker) return SaveReadResult::kDamaged;
    // This steps back over the marker just read, so the globals reader starts at its own marker.
    s.Seek(s.Position() - 4);
    out.globals.ReadFromStream(s);
    // The slot count is bounded at 4 bytes a slot before the vector is resized.
    const int32_t slots = ReadCount(s, 4);
    out.rooms.clear();
    out.rooms.resize(static_cast<size_t>(slots));
    for (std::unique_ptr<CRoomState>& slot : out.rooms)
      if (s.ReadBool()) slot = ReadRoomState(game, s);
    out.last_instance_id = s.ReadInt();
    out.last_tile_id = s.ReadInt();
    // Parts run to the end of the stream, so trailing bytes that match no part make the file
    // damaged.
    if (!ReadSavedParts(game, s, out.parts)) return SaveReadResult::kDamaged;
  } catch (const StreamReadError&) {
    return SaveReadResult::kDamaged;
  }
  // The game can only go on in a room that has a state.
  if (out.room_index < 0 || static_cast<size_t>(out.room_index) >= out.rooms.size() ||
      !out.rooms[static_cast<size_t>(out.room_index)])
    return SaveReadResult::kDamaged;
  return SaveReadResult::kOk;
}

void ApplySavedGame(CGameCore& game, CSavedGame&& saved) {
  CRunState& run = game.run;
  // The current room is detached before the move below destroys the old room states that current
  // points into.
  SetCurrentRoom(game, nullptr);
  // Instances carried between rooms are dropped; only the saved rooms' instances remain.
  run.carried.clear();
  run.rooms = std::move(saved.rooms);
  run.room_index = saved.room_index;
  // ReadSavedGame has checked that this slot exists and is non-null.
  SetCurrentRoom(game, run.rooms[static_cast<size_t>(saved.room_index)].get());
  // The id cache is reset because every instance it could refer to has just been replaced.
  game.language.id_cache = CInstanceIdCache{};
  run.transition_kind = saved.transition_kind;
  run.score = saved.score;
  run.lives = saved.lives;
  run.health = saved.health;
  run.cursor_sprite = saved.cursor_sprite;
  run.cursor_frame = saved.cursor_frame;
  game.graphics.automatic_draw = saved.automatic_draw;
  game.language.globals = std::move(saved.globals);
  game.resources.rooms.last_instance_id = saved.last_instance_id;
  game.resources.rooms.last_tile_id = saved.last_tile_id;
  const std::vector<const CSavePart*>& parts = game.run.hooks.save_parts;
  // Every part's apply runs, with null for parts absent from the file; the size guard covers a
  // saved game whose parts vector is shorter.
  for (size_t i = 0; i < parts.size(); ++i)
    parts[i]->apply(game, i < saved.parts.size() ? std::move(saved.parts[i]) : nullptr);
  // The drawing region is fitted last, once the new current room is in place.
  FitRegionToCurrentRoom(game);
}

void SaveGame(CGameCore& game, const std::string& file) {
  const std::optional<WriteTarget> target = game.FileToWrite(file);
  // Without a write target (secure mode) nothing is written, and a non-fatal error is reported.
  if (!target) {
    game.errors.ReportInContext(kSecureSaveMessage + file, false);
    return;
  }
  CStream s;
  WriteSavedGame(game, s);
  if (!WriteFileAtomically(target->path, s.Bytes(), target->scope))
    game.errors.ReportInContext(kSaveFailedMessage + file, false);
}

void LoadGame(CGameCore& game, const std::string& file) {
  const std::string path = TranslatePath(file);
  // A missing file is ignored silently, whereas an unreadable one reports an error.
  if (!IsRegularFile(path)) return;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, bytes) != FileResult::kOk) {
    game.errors.ReportInContext(kLoadFailedMessage + file, false);
    return;
  }
  CStream s(std::move(bytes));
  CSavedGame saved;
  // Only kOk reaches ApplySavedGame; every other result reports and leaves the game as it was.
  switch (ReadSavedGame(game, s, saved)) {
    case SaveReadResult::kOk:
      ApplySavedGame(game, std::move(saved));
      return;
    case SaveReadResult::kOtherVersion:
      game.errors.ReportInContext(kLoadOtherVersionMessage, false);
      return;
    case SaveReadResult::kOtherGame:
      game.errors.ReportInContext(kLoadOtherGameMessage, false);
      return;
    case SaveReadResult::kDamaged:
      game.errors.ReportInContext(kLoadFailedMessage + file, false);
      return;
  }
}

void InstallSaveLoad(CGameCore& game) {
  game.run.hooks.save_game = [](CGameCore& g, const std::string& file) { SaveGame(g, file); };
  game.run.hooks.load_game = [](CGameCore& g, const std::string& file) { LoadGame(g, file); };
}

}  // namespace zorvex
