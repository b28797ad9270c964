/*
 * Builds the table of built-in variables that game code reads and writes, where each name maps to
 * a getter and, when writable, a setter sharing one signature (host, instance, array index,
 * value). Instance variables use member-pointer templates on the instance state, or an instance
 * method where more state must follow the write. Game values are reached through HostGame from the
 * call host. Room-bound values go through Room(), which is null without a running room, so reads
 * give 0 or empty and writes are dropped. RegisterBuiltinVariables fills the table once, and
 * ChangeLives and ChangeHealth fire the no-more events when the value falls to zero.
 */
#include "run/Run_Variables.h"

#include <ctime>
#include <filesystem>
#include <utility>

#include "code/Code_Round.h"
#include "platform/Platform_Path.h"
#include "run/IO_Main.h"
#include "run/Run_Command.h"
#include "run/Run_Game.h"
#include "run/Run_Main.h"
#include "runner/Support_Date.h"

namespace zorvex {

namespace {

using Getter = BuiltinGetter;
using Setter = BuiltinSetter;

// The instance getters and setters assume the core they are handed is a CInstance; static_cast
// makes no check at run time.
CInstance* Inst(CInstanceCore* i) {
  return static_cast<CInstance*>(i);
}

// The value conventions of the setters.
int32_t AsInteger(const RValue& v) {
  // Only the real member is read, so the str member of the value plays no part in the stored
  // integer.
  return RoundToInt32(v.real);
}
bool AsBoolean(const RValue& v) {
  // A value rounding to 1 or more is true, so 1.2 is true while 0.3 and any negative value are
  // false.
  return RoundToInt64(v.real) >= 1;
}
// An index outside 0 .. n-1 counts as index 0.
size_t IndexIn(int32_t index, int32_t n) {
  // Example with n = 8: index 5 stays 5, while -1 or 8 both become 0, so an out-of-range array
  // index reads or writes element 0 rather than going past the array.
  return index >= 0 && index < n ? static_cast<size_t>(index) : 0;
}

// --- Instance fields ---------------------------------------------------------------------

template <double CInstanceState::*F>
bool GetReal(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  // The member pointer F picks a double field of the instance state, so one template serves the
  // plain real fields of kInstanceVariables; the array index is ignored.
  out.SetReal(Inst(i)->*F);
  return true;
}
template <double CInstanceState::*F>
bool SetReal(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  // Stores the real unrounded and unchecked; fields whose writes must update other state use
  // SetThrough instead.
  Inst(i)->*F = v.real;
  return true;
}
template <int32_t CInstanceState::*F>
bool GetInt(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  // The int32 field is widened to a real for game code.
  out.SetReal(Inst(i)->*F);
  return true;
}
template <int32_t CInstanceState::*F>
bool SetInt(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  // The written real is rounded by AsInteger before it is stored.
  Inst(i)->*F = AsInteger(v);
  return true;
}
template <bool CInstanceState::*F>
bool GetBool(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  // A bool field reads as 1 or 0.
  out.SetReal(Inst(i)->*F ? 1 : 0);
  return true;
}
template <bool CInstanceState::*F>
bool SetBool(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  // Stored through AsBoolean, so writing 0.3 clears the field and 1.2 sets it.
  Inst(i)->*F = AsBoolean(v);
  return true;
}
// Fields written through an operation of the instance.
template <void (CInstance::*M)(double)>
bool SetThrough(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  (Inst(i)->*M)(v.real);
  return true;
}
// Like SetThrough, but the value is rounded by AsInteger first; sprite_index and mask_index use it
// because their instance methods take an integer.
template <void (CInstance::*M)(int32_t)>
bool SetIntThrough(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  (Inst(i)->*M)(AsInteger(v));
  return true;
}

bool GetX(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  out.SetReal(Inst(i)->x);
  return true;
}
bool SetX(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  // Goes through SetPosition with the current y instead of writing x alone, so whatever
  // SetPosition keeps in step with the position is updated too; SetY does the same with the
  // current x.
  Inst(i)->SetPosition(v.real, Inst(i)->y);
  return true;
}
bool GetY(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  out.SetReal(Inst(i)->y);
  return true;
}
bool SetY(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  Inst(i)->SetPosition(Inst(i)->x, v.real);
  return true;
}
bool GetId(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  // Read from the core without the downcast; the table gives id no setter, so it stays read-only
  // to game code.
  out.SetReal(i->id);
  return true;
}
bool GetObjectIndex(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  out.SetReal(i->object_index);
  return true;
}
bool GetAlarm(CCallHost&, CInstanceCore* i, int32_t index, RValue& out) {
  // The array index selects the alarm; an index outside 0 .. kAlarmCount-1 reads alarm 0.
  out.SetReal(Inst(i)->GetAlarm(static_cast<int32_t>(IndexIn(index, kAlarmCount))));
  return true;
}
bool SetAlarm(CCallHost&, CInstanceCore* i, int32_t index, const RValue& v) {
  // The new alarm value is rounded by AsInteger, and an out-of-range index writes alarm 0.
  Inst(i)->SetAlarm(static_cast<int32_t>(IndexIn(index, kAlarmCount)), AsInteger(v));
  return true;
}
bool GetImageSingle(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  const CInstance* inst = Inst(i);
  // Reads -1 while the image animates (any nonzero image_speed), otherwise the frame being held;
  // with image_speed 0 and image_index 3 it reads 3.
  out.SetReal(inst->image_speed != 0 ? -1 : inst->image_index);
  return true;
}
bool SetImageSingle(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  CInstance* inst = Inst(i);
  // A value of 0 or more holds the animation on that frame; a negative value restarts animation at
  // speed 1 and leaves image_index as it was. Writing 2 sets image_index 2 and image_speed 0, and
  // a later read gives 2.
  if (v.real >= 0) {
    inst->image_index = v.real;
    inst->image_speed = 0;
  } else {
    inst->image_speed = 1;
  }
  return true;
}
bool GetImageNumber(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  // Derived from the instance's sprite by ImageCount and not stored, so it has no setter.
  out.SetReal(Inst(i)->ImageCount());
  return true;
}
// Sprite measures times the scale; 0 without a sprite.
template <int32_t CSprite::*F, double CInstanceState::*Scale>
bool GetSpriteMeasure(CCallHost&, CInstanceCore* i, int32_t, RValue& out) {
  // Example: a sprite 32 wide at image_xscale 2 reads sprite_width 64; offsets scale the same way,
  // and a negative scale gives a negative measure.
  const CSprite* s = Inst(i)->Sprite();
  out.SetReal(s ? (s->*F) * (Inst(i)->*Scale) : 0.0);
  return true;
}
bool SetPathPosition(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  // Written through the instance method rather than the field, so the instance can act on the new
  // path position.
  Inst(i)->SetPathPosition(v.real);
  return true;
}
bool SetPathPositionPrevious(CCallHost&, CInstanceCore* i, int32_t, const RValue& v) {
  Inst(i)->SetPathPositionPrevious(v.real);
  return true;
}

// --- Arguments ---------------------------------------------------------------------------

template <int N>
bool GetArgument(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  // N is fixed when RegisterArguments instantiates this, with the integer sequence running from 0
  // to kArgumentCount-1, so no range check is made here.
  CGameCore& g = HostGame(host);
  out = g.language.arguments[N];
  return true;
}
template <int N>
bool SetArgument(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // Writes through WriteArgument rather than assigning the array element directly.
  g.language.WriteArgument(N, v);
  return true;
}
bool GetArgumentIndexed(CCallHost& host, CInstanceCore*, int32_t index, RValue& out) {
  CGameCore& g = HostGame(host);
  // argument[i] with i outside 0 .. kArgumentCount-1 reads argument0.
  out = g.language.arguments[IndexIn(index, kArgumentCount)];
  return true;
}
bool SetArgumentIndexed(CCallHost& host, CInstanceCore*, int32_t index, const RValue& v) {
  CGameCore& g = HostGame(host);
  g.language.WriteArgument(IndexIn(index, kArgumentCount), v);
  return true;
}
bool GetArgumentRelative(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // Registered without a setter, so game code can only read this flag.
  out.SetReal(g.run.argument_relative ? 1 : 0);
  return true;
}

// --- Game values -------------------------------------------------------------------------

bool GetRoom(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.run.room_index);
  return true;
}
bool SetRoom(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // The setter does not store room_index itself; it asks RoomGoto to change room, with the written
  // real rounded to an integer.
  RoomGoto(g, AsInteger(v));
  return true;
}
bool GetRoomFirst(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // room_first and room_last come from the room order of the resources, not from room numbering.
  out.SetReal(g.resources.room_order.FirstRoom());
  return true;
}
bool GetRoomLast(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.resources.room_order.LastRoom());
  return true;
}

// Integer game values with a plain setter.
#define ZORVEX_INT_VALUE(NAME, EXPR)                                           \
  bool Get_##NAME(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {     \
    CGameCore& g = HostGame(host);                                             \
    out.SetReal(EXPR);                                                         \
    return true;                                                               \
  }                                                                            \
  bool Set_##NAME(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) { \
    CGameCore& g = HostGame(host);                                             \
    EXPR = AsInteger(v);                                                       \
    return true;                                                               \
  }
// Each line expands to a Get_/Set_ pair that reads the field as a real and stores AsInteger of the
// written value with no range check; writing 10.4 to score stores 10.
ZORVEX_INT_VALUE(transition_kind, g.run.transition_kind)
ZORVEX_INT_VALUE(score, g.run.score)
ZORVEX_INT_VALUE(cursor_sprite, g.run.cursor_sprite)
#undef ZORVEX_INT_VALUE

bool GetTransitionSteps(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.run.transition_steps);
  return true;
}
bool SetTransitionSteps(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // Kept at 1 or more: writing 0 or -5 stores 1, while writing 8 stores 8.
  g.run.transition_steps = std::max(1, AsInteger(v));
  return true;
}
bool GetLives(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.run.lives);
  return true;
}
bool SetLives(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // Goes through ChangeLives so that falling to zero can fire the no-more-lives event.
  ChangeLives(g, AsInteger(v));
  return true;
}
bool GetHealth(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.run.health);
  return true;
}
bool SetHealth(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // Health stays a real and is not rounded, unlike lives.
  ChangeHealth(g, v.real);
  return true;
}
bool GetGameId(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.game_id);
  return true;
}
bool GetWorkingDirectory(CCallHost&, CInstanceCore*, int32_t, RValue& out) {
  // An error from current_path is held in ec instead of thrown, and the path is then empty.
  std::error_code ec;
  // Folders go to games in their own form ('\', Windows-1252): filename_* split only on '\'.
  out.SetString(ToGamePath(std::filesystem::current_path(ec).string()));
  return true;
}
bool GetTempDirectory(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // The temporary folder is converted to the game's path form, like the working directory.
  out.SetString(ToGamePath(g.temp.Path()));
  return true;
}
bool GetProgramDirectory(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetString(ToGamePath(ProgramDirectory(g)));
  return true;
}
bool GetInstanceCount(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // Without a world there are no active instances, so the count is 0.
  out.SetReal(g.language.world ? g.language.world->ActiveCount() : 0);
  return true;
}
bool GetInstanceId(CCallHost& host, CInstanceCore*, int32_t index, RValue& out) {
  CGameCore& g = HostGame(host);
  CInstanceWorld* w = g.language.world;
  // The array index picks the n-th active instance; with no world, or an index outside 0 ..
  // ActiveCount()-1, the value reads -4 instead of an id.
  if (w && index >= 0 && index < w->ActiveCount())
    out.SetReal(w->Active(index)->id);
  else
    out.SetReal(-4);
  return true;
}

// --- The current room --------------------------------------------------------------------

// Without a running room the room's values read as 0 (or empty) and writes change nothing.
CRoom* Room(CGameCore& g) {
  // The room held by the running room state.
  return g.run.current ? &g.run.current->room : nullptr;
}

template <int32_t CRoom::*F>
bool GetRoomInt(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  const CRoom* r = Room(g);
  // Example: room_width reads 0 when no room is running.
  out.SetReal(r ? r->*F : 0);
  return true;
}
template <int32_t CRoom::*F>
bool SetRoomInt(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // Room integers are stored with no range check; room_speed has its own setter because it needs
  // one.
  if (CRoom* r = Room(g)) r->*F = AsInteger(v);
  return true;
}
template <bool CRoom::*F>
bool GetRoomBool(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  const CRoom* r = Room(g);
  // Binds as (r && r->*F) ? 1 : 0, so a missing room reads as false.
  out.SetReal(r && r->*F ? 1 : 0);
  return true;
}
template <bool CRoom::*F>
bool SetRoomBool(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  if (CRoom* r = Room(g)) r->*F = AsBoolean(v);
  return true;
}
bool GetRoomCaption(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  const CRoom* r = Room(g);
  // Without a running room the caption reads as an empty string.
  out.SetString(r ? r->caption : std::string());
  return true;
}
bool SetRoomCaption(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  if (CRoom* r = Room(g)) r->caption = v.str;
  return true;
}
bool SetRoomSpeed(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // The check comes before the room lookup, so a speed rounding to 0 or below is delivered as an
  // error and the setter returns false even with no running room; no other setter here returns
  // false.
  const int32_t speed = AsInteger(v);
  if (speed <= 0) {
    g.errors.Deliver(kRoomSpeedMessage, false);
    return false;
  }
  if (CRoom* r = Room(g)) r->speed = speed;
  return true;
}

// Background layers and views, indexed 0-7: the entry of the room's array.
inline CBack& RoomEntry(CRoom& r, int32_t index, CBack*) {
  // The unused pointer parameter only selects the overload from the template's S, so GetRoomEntry
  // and SetRoomEntry reach backgrounds or views through one template; an index out of range picks
  // entry 0.
  return r.backgrounds[IndexIn(index, kRoomLayerCount)];
}
inline CView& RoomEntry(CRoom& r, int32_t index, CView*) {
  return r.views[IndexIn(index, kRoomViewCount)];
}
template <class S, class T, T S::*F>
bool GetRoomEntry(CCallHost& host, CInstanceCore*, int32_t index, RValue& out) {
  CGameCore& g = HostGame(host);
  CRoom* r = Room(g);
  // Bool, int32 and double fields are widened to a real; background_x of layer 2 at 16.5 reads
  // 16.5.
  out.SetReal(r ? static_cast<double>(RoomEntry(*r, index, static_cast<S*>(nullptr)).*F) : 0.0);
  return true;
}
template <class S, class T, T S::*F>
bool SetRoomEntry(CCallHost& host, CInstanceCore*, int32_t index, const RValue& v) {
  CGameCore& g = HostGame(host);
  CRoom* r = Room(g);
  if (!r) return true;
  // The conversion is chosen at compile time from the field's type: bools by AsBoolean, int32
  // fields by AsInteger, doubles stored raw. Writing 1.2 to view_visible sets it, 0.3 clears it.
  T& field = RoomEntry(*r, index, static_cast<S*>(nullptr)).*F;
  if constexpr (std::is_same_v<T, bool>)
    field = AsBoolean(v);
  else if constexpr (std::is_same_v<T, int32_t>)
    field = AsInteger(v);
  else
    field = v.real;
  return true;
}
template <class T, T CBack::*F>
constexpr auto GetLayer = GetRoomEntry<CBack, T, F>;
template <class T, T CBack::*F>
constexpr auto SetLayer = SetRoomEntry<CBack, T, F>;
template <class T, T CView::*F>
constexpr auto GetView = GetRoomEntry<CView, T, F>;
template <class T, T CView::*F>
constexpr auto SetView = SetRoomEntry<CView, T, F>;
template <int32_t CBackground::*F>
bool GetLayerBackgroundSize(CCallHost& host, CInstanceCore*, int32_t index, RValue& out) {
  CGameCore& g = HostGame(host);
  const CRoom* r = Room(g);
  // Looks up the background resource named by the layer's index; with no room, or when Get yields
  // null for that index, the size reads 0.
  const CBackground* b =
      r ? g.resources.backgrounds.Get(r->backgrounds[IndexIn(index, kRoomLayerCount)].index)
        : nullptr;
  out.SetReal(b ? b->*F : 0);
  return true;
}
bool GetViewCurrent(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // view_current comes from the graphics state, not the room, and is read-only.
  out.SetReal(g.graphics.view_current);
  return true;
}

// --- Input -------------------------------------------------------------------------------

bool GetMouseX(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // The mouse position is taken from the graphics views, widened to a real.
  out.SetReal(static_cast<double>(g.graphics.ViewsMouse().x));
  return true;
}
bool GetMouseY(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(static_cast<double>(g.graphics.ViewsMouse().y));
  return true;
}
// Integers stored only inside [Lo, Hi].
template <int32_t CInputState::*F, int32_t Lo, int32_t Hi>
bool GetInput(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  // Lo and Hi play no part in the read.
  CGameCore& g = HostGame(host);
  out.SetReal(g.input.*F);
  return true;
}
template <int32_t CInputState::*F, int32_t Lo, int32_t Hi>
bool SetInput(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  const int32_t n = AsInteger(v);
  // Writes outside [Lo, Hi] are dropped and the old value stays: with 1 .. 3, writing 4 or 0
  // leaves mouse_button as it was, while 2.2 rounds to 2 and is stored.
  if (n >= Lo && n <= Hi) g.input.*F = n;
  return true;
}
bool GetLastChar(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // A one-character string of the stored byte; a zero byte gives a string of length 1 holding
  // '\0', not an empty string.
  out.SetString(std::string(1, static_cast<char>(g.input.keyboard_lastchar)));
  return true;
}
bool SetLastChar(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // An empty string leaves the last character unchanged; of a longer string only the first byte is
  // kept.
  if (!v.str.empty()) g.input.keyboard_lastchar = static_cast<uint8_t>(v.str[0]);
  return true;
}
bool GetKeyboardString(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetString(g.input.keyboard_string);
  return true;
}
bool SetKeyboardString(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  g.input.keyboard_string = v.str;
  return true;
}

// --- Caption -----------------------------------------------------------------------------

template <bool CRunState::*F>
bool GetShow(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.run.*F ? 1 : 0);
  return true;
}
template <bool CRunState::*F>
bool SetShow(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  g.run.*F = AsBoolean(v);
  // Writing show_score also sets score_forced, chosen at compile time; writing show_lives or
  // show_health does not.
  if constexpr (F == &CRunState::show_score) g.run.score_forced = true;
  return true;
}
template <std::string CRunState::*F>
bool GetCaption(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetString(g.run.*F);
  return true;
}
template <std::string CRunState::*F>
bool SetCaption(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // Caption strings are stored as written, with no check.
  g.run.*F = v.str;
  return true;
}

// --- Time --------------------------------------------------------------------------------

bool GetFps(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.run.fps);
  return true;
}
bool GetCurrentTime(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // Milliseconds of the monotonic clock; with --fast it includes the waits that were skipped.
  const int64_t us =
      g.options.fast ? g.run.fast_clock.MonotonicMicros() : CSystemTimeSource().MonotonicMicros();
  out.SetReal(static_cast<double>(us / 1000));
  return true;
}
template <int Part>
bool GetDatePart(CCallHost&, CInstanceCore*, int32_t, RValue& out) {
  CDateTimeParts p;
  // The date and time are read and decoded afresh on each access, so reading current_minute and
  // then current_hour can straddle a change of hour.
  DecodeDateTime(CurrentDateTime(), p);
  double v = 0;
  // Part is a template argument, so each instantiation takes one fixed branch: 0 to 5 give year
  // through minute and any other value, 6 in the table, gives the second. The weekday comes from
  // Weekday on the day number.
  switch (Part) {
    case 0:
      v = static_cast<double>(p.year);
      break;
    case 1:
      v = p.month;
      break;
    case 2:
      v = p.day;
      break;
    case 3:
      v = Weekday(p.day_number);
      break;
    case 4:
      v = p.hour;
      break;
    case 5:
      v = p.minute;
      break;
    default:
      v = p.second;
      break;
  }
  out.SetReal(v);
  return true;
}

// --- Event context and errors ------------------------------------------------------------

template <int32_t CEventContext::*F>
bool GetContext(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  // The event context is held by the error state, and these variables are read-only.
  out.SetReal(g.errors.context.*F);
  return true;
}
bool GetSecureMode(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.SecureMode() ? 1 : 0);
  return true;
}
bool GetErrorOccurred(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetReal(g.errors.occurred ? 1 : 0);
  return true;
}
bool SetErrorOccurred(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  // Stored through IsTrue on the real rather than AsBoolean.
  g.errors.occurred = IsTrue(v.real);
  return true;
}
bool GetErrorLast(CCallHost& host, CInstanceCore*, int32_t, RValue& out) {
  CGameCore& g = HostGame(host);
  out.SetString(g.errors.last_message);
  return true;
}
bool SetErrorLast(CCallHost& host, CInstanceCore*, int32_t, const RValue& v) {
  CGameCore& g = HostGame(host);
  g.errors.last_message = v.str;
  return true;
}

// One table row: the name game code uses, its getter, and its setter, which is nullptr where the
// variable gets no setter.
struct Variable {
  const char* name;
  Getter get;
  Setter set;
};

// A fold expression registers argument0, argument1 and so on in increasing order, each with getter
// and setter instantiated for its N.
template <int... N>
void RegisterArguments(CBuiltinVariableTable& t, std::integer_sequence<int, N...>) {
  (t.Register("argument" + std::to_string(N), GetArgument<N>, SetArgument<N>), ...);
}

using S = CInstanceState;

// Variables on an instance; hspeed, vspeed, direction, speed, image_xscale, image_yscale,
// image_angle, sprite_index and mask_index are written through instance methods, the rest of the
// writable ones directly.
const Variable kInstanceVariables[] = {
    {"x", GetX, SetX},
    {"y", GetY, SetY},
    {"xprevious", GetReal<&S::xprevious>, SetReal<&S::xprevious>},
    {"yprevious", GetReal<&S::yprevious>, SetReal<&S::yprevious>},
    {"xstart", GetReal<&S::xstart>, SetReal<&S::xstart>},
    {"ystart", GetReal<&S::ystart>, SetReal<&S::ystart>},
    {"hspeed", GetReal<&S::hspeed>, SetThrough<&CInstance::SetHSpeed>},
    {"vspeed", GetReal<&S::vspeed>, SetThrough<&CInstance::SetVSpeed>},
    {"direction", GetReal<&S::direction>, SetThrough<&CInstance::SetDirection>},
    {"speed", GetReal<&S::speed>, SetThrough<&CInstance::SetSpeed>},
    {"friction", GetReal<&S::friction>, SetReal<&S::friction>},
    {"gravity", GetReal<&S::gravity>, SetReal<&S::gravity>},
    {"gravity_direction", GetReal<&S::gravity_direction>, SetReal<&S::gravity_direction>},
    {"object_index", GetObjectIndex, nullptr},
    {"id", GetId, nullptr},
    {"alarm", GetAlarm, SetAlarm},
    {"solid", GetBool<&S::solid>, SetBool<&S::solid>},
    {"visible", GetBool<&S::visible>, SetBool<&S::visible>},
    {"persistent", GetBool<&S::persistent>, SetBool<&S::persistent>},
    {"depth", GetReal<&S::depth>, SetReal<&S::depth>},
    {"bbox_left", GetInt<&S::bbox_left>, nullptr},
    {"bbox_right", GetInt<&S::bbox_right>, nullptr},
    {"bbox_top", GetInt<&S::bbox_top>, nullptr},
    {"bbox_bottom", GetInt<&S::bbox_bottom>, nullptr},
    {"sprite_index", GetInt<&S::sprite_index>, SetIntThrough<&CInstance::SetSprite>},
    {"image_index", GetReal<&S::image_index>, SetReal<&S::image_index>},
    {"image_single", GetImageSingle, SetImageSingle},
    {"image_number", GetImageNumber, nullptr},
    {"sprite_width", GetSpriteMeasure<&CSprite::width, &S::image_xscale>, nullptr},
    {"sprite_height", GetSpriteMeasure<&CSprite::height, &S::image_yscale>, nullptr},
    {"sprite_xoffset", GetSpriteMeasure<&CSprite::xoffset, &S::image_xscale>, nullptr},
    {"sprite_yoffset", GetSpriteMeasure<&CSprite::yoffset, &S::image_yscale>, nullptr},
    {"image_xscale", GetReal<&S::image_xscale>, SetThrough<&CInstance::SetImageXScale>},
    {"image_yscale", GetReal<&S::image_yscale>, SetThrough<&CInstance::SetImageYScale>},
    {"image_angle", GetReal<&S::image_angle>, SetThrough<&CInstance::SetImageAngle>},
    {"image_alpha", GetReal<&S::image_alpha>, SetReal<&S::image_alpha>},
    {"image_speed", GetReal<&S::image_speed>, SetReal<&S::image_speed>},
    {"image_blend", GetInt<&S::image_blend>, SetInt<&S::image_blend>},
    {"mask_index", GetInt<&S::mask_index>, SetIntThrough<&CInstance::SetMask>},
    {"path_index", GetInt<&S::path_index>, nullptr},
    {"path_position", GetReal<&S::path_position>, SetPathPosition},
    {"path_positionprevious", GetReal<&S::path_positionprevious>, SetPathPositionPrevious},
    {"path_speed", GetReal<&S::path_speed>, SetReal<&S::path_speed>},
    {"path_scale", GetReal<&S::path_scale>, SetReal<&S::path_scale>},
    {"path_orientation", GetReal<&S::path_orientation>, SetReal<&S::path_orientation>},
    {"path_endaction", GetInt<&S::path_endaction>, SetInt<&S::path_endaction>},
    {"timeline_index", GetInt<&S::timeline_index>, SetInt<&S::timeline_index>},
    {"timeline_position", GetReal<&S::timeline_position>, SetReal<&S::timeline_position>},
    {"timeline_speed", GetReal<&S::timeline_speed>, SetReal<&S::timeline_speed>},
};

// Game-wide variables, whose getters and setters ignore the instance pointer they are passed.
const Variable kGameVariables[] = {
    {"argument_relative", GetArgumentRelative, nullptr},
    {"room", GetRoom, SetRoom},
    {"room_first", GetRoomFirst, nullptr},
    {"room_last", GetRoomLast, nullptr},
    {"transition_kind", Get_transition_kind, Set_transition_kind},
    {"transition_steps", GetTransitionSteps, SetTransitionSteps},
    {"score", Get_score, Set_score},
    {"lives", GetLives, SetLives},
    {"health", GetHealth, SetHealth},
    {"game_id", GetGameId, nullptr},
    {"working_directory", GetWorkingDirectory, nullptr},
    {"temp_directory", GetTempDirectory, nullptr},
    {"program_directory", GetProgramDirectory, nullptr},
    {"instance_count", GetInstanceCount, nullptr},
    {"instance_id", GetInstanceId, nullptr},
    {"room_width", GetRoomInt<&CRoom::width>, nullptr},
    {"room_height", GetRoomInt<&CRoom::height>, nullptr},
    {"room_caption", GetRoomCaption, SetRoomCaption},
    {"room_speed", GetRoomInt<&CRoom::speed>, SetRoomSpeed},
    {"room_persistent", GetRoomBool<&CRoom::persistent>, SetRoomBool<&CRoom::persistent>},
    {"background_color", GetRoomInt<&CRoom::background_color>,
     SetRoomInt<&CRoom::background_color>},
    {"background_showcolor", GetRoomBool<&CRoom::background_showcolor>,
     SetRoomBool<&CRoom::background_showcolor>},
    {"background_visible", GetLayer<bool, &CBack::visible>, SetLayer<bool, &CBack::visible>},
    {"background_foreground", GetLayer<bool, &CBack::foreground>,
     SetLayer<bool, &CBack::foreground>},
    {"background_index", GetLayer<int32_t, &CBack::index>, SetLayer<int32_t, &CBack::index>},
    {"background_x", GetLayer<double, &CBack::x>, SetLayer<double, &CBack::x>},
    {"background_y", GetLayer<double, &CBack::y>, SetLayer<double, &CBack::y>},
    {"background_width", GetLayerBackgroundSize<&CBackground::width>, nullptr},
    {"background_height", GetLayerBackgroundSize<&CBackground::height>, nullptr},
    {"background_htiled", GetLayer<bool, &CBack::htiled>, SetLayer<bool, &CBack::htiled>},
    {"background_vtiled", GetLayer<bool, &CBack::vtiled>, SetLayer<bool, &CBack::vtiled>},
    {"background_xscale", GetLayer<double, &CBack::xscale>, SetLayer<double, &CBack::xscale>},
    {"background_yscale", GetLayer<double, &CBack::yscale>, SetLayer<double, &CBack::yscale>},
    {"background_hspeed", GetLayer<double, &CBack::hspeed>, SetLayer<double, &CBack::hspeed>},
    {"background_vspeed", GetLayer<double, &CBack::vspeed>, SetLayer<double, &CBack::vspeed>},
    {"background_alpha", GetLayer<double, &CBack::alpha>, SetLayer<double, &CBack::alpha>},
    {"background_blend", GetLayer<int32_t, &CBack::blend>, SetLayer<int32_t, &CBack::blend>},
    {"view_enabled", GetRoomBool<&CRoom::views_enabled>, SetRoomBool<&CRoom::views_enabled>},
    {"view_current", GetViewCurrent, nullptr},
    {"view_visible", GetView<bool, &CView::visible>, SetView<bool, &CView::visible>},
    {"view_xview", GetView<int32_t, &CView::xview>, SetView<int32_t, &CView::xview>},
    {"view_yview", GetView<int32_t, &CView::yview>, SetView<int32_t, &CView::yview>},
    {"view_wview", GetView<int32_t, &CView::wview>, SetView<int32_t, &CView::wview>},
    {"view_hview", GetView<int32_t, &CView::hview>, SetView<int32_t, &CView::hview>},
    {"view_xport", GetView<int32_t, &CView::xport>, SetView<int32_t, &CView::xport>},
    {"view_yport", GetView<int32_t, &CView::yport>, SetView<int32_t, &CView::yport>},
    {"view_wport", GetView<int32_t, &CView::wport>, SetView<int32_t, &CView::wport>},
    {"view_hport", GetView<int32_t, &CView::hport>, SetView<int32_t, &CView::hport>},
    {"view_angle", GetView<double, &CView::angle>, SetView<double, &CView::angle>},
    {"view_hborder", GetView<int32_t, &CView::hborder>, SetView<int32_t, &CView::hborder>},
    {"view_vborder", GetView<int32_t, &CView::vborder>, SetView<int32_t, &CView::vborder>},
    {"view_hspeed", GetView<int32_t, &CView::hspeed>, SetView<int32_t, &CView::hspeed>},
    {"view_vspeed", GetView<int32_t, &CView::vspeed>, SetView<int32_t, &CView::vspeed>},
    {"view_object", GetView<int32_t, &CView::object>, SetView<int32_t, &CView::object>},
    {"mouse_x", GetMouseX, nullptr},
    {"mouse_y", GetMouseY, nullptr},
    {"mouse_button", GetInput<&CInputState::mouse_button, 1, 3>,
     SetInput<&CInputState::mouse_button, 1, 3>},
    {"mouse_lastbutton", GetInput<&CInputState::mouse_lastbutton, 1, 3>,
     SetInput<&CInputState::mouse_lastbutton, 1, 3>},
    {"keyboard_key", GetInput<&CInputState::keyboard_key, 0, 255>,
     SetInput<&CInputState::keyboard_key, 0, 255>},
    {"keyboard_lastkey", GetInput<&CInputState::keyboard_lastkey, 0, 255>,
     SetInput<&CInputState::keyboard_lastkey, 0, 255>},
    {"keyboard_lastchar", GetLastChar, SetLastChar},
    {"keyboard_string", GetKeyboardString, SetKeyboardString},
    {"cursor_sprite", Get_cursor_sprite, Set_cursor_sprite},
    {"show_score", GetShow<&CRunState::show_score>, SetShow<&CRunState::show_score>},
    {"show_lives", GetShow<&CRunState::show_lives>, SetShow<&CRunState::show_lives>},
    {"show_health", GetShow<&CRunState::show_health>, SetShow<&CRunState::show_health>},
    {"caption_score", GetCaption<&CRunState::caption_score>, SetCaption<&CRunState::caption_score>},
    {"caption_lives", GetCaption<&CRunState::caption_lives>, SetCaption<&CRunState::caption_lives>},
    {"caption_health", GetCaption<&CRunState::caption_health>,
     SetCaption<&CRunState::caption_health>},
    {"fps", GetFps, nullptr},
    {"current_time", GetCurrentTime, nullptr},
    {"current_year", GetDatePart<0>, nullptr},
    {"current_month", GetDatePart<1>, nullptr},
    {"current_day", GetDatePart<2>, nullptr},
    {"current_weekday", GetDatePart<3>, nullptr},
    {"current_hour", GetDatePart<4>, nullptr},
    {"current_minute", GetDatePart<5>, nullptr},
    {"current_second", GetDatePart<6>, nullptr},
    {"event_type", GetContext<&CEventContext::event_type>, nullptr},
    {"event_number", GetContext<&CEventContext::event_number>, nullptr},
    {"event_object", GetContext<&CEventContext::object_index>, nullptr},
    {"event_action", GetContext<&CEventContext::action_index>, nullptr},
    {"secure_mode", GetSecureMode, nullptr},
    {"error_occurred", GetErrorOccurred, SetErrorOccurred},
    {"error_last", GetErrorLast, SetErrorLast},
};

}  // namespace

void RegisterBuiltinVariables(CGameCore& game) {
  CBuiltinVariableTable& t = game.language.builtins;
  // argument0 is the first name registered, so finding it means the table is already filled and a
  // second call returns without registering anything twice.
  if (t.Find("argument0") >= 0) return;
  // Order of registration: argument0 upward, then the indexed argument, then instance variables,
  // then game variables.
  RegisterArguments(t, std::make_integer_sequence<int, kArgumentCount>());
  t.Register("argument", GetArgumentIndexed, SetArgumentIndexed);
  for (const Variable& v : kInstanceVariables)
    t.Register(v.name, v.get, v.set);
  for (const Variable& v : kGameVariables)
    t.Register(v.name, v.get, v.set);
}

void ChangeLives(CGameCore& game, int32_t lives) {
  const int32_t old = game.run.lives;
  game.run.lives = lives;
  // Fires only on the crossing: 3 to 0 runs the event, 0 to -1 does not because the old value is
  // not above 0, and 3 to 2 does not. The new value is stored first, so the handlers see it.
  if (old > 0 && lives <= 0) PerformEventForAll(game, kEventOther, kOtherNoMoreLives);
}

void ChangeHealth(CGameCore& game, double health) {
  const double old = game.run.health;
  game.run.health = health;
  // Written as !(health > 0) so that a NaN counts as no health: falling from 10 to NaN fires the
  // event, as does 10 to 0.
  if (old > 0 && !(health > 0)) PerformEventForAll(game, kEventOther, kOtherNoMoreHealth);
}

std::string ProgramDirectory(const CGameCore& game) {
  std::error_code ec;
  std::filesystem::path p;
  // With a game path, the parent of its absolute form; otherwise the directory of the running
  // executable read from /proc/self/exe. Errors go to ec, and a failed call leaves an empty path.
  if (!game.options.game_path.empty()) {
    p = std::filesystem::absolute(game.options.game_path, ec).parent_path();
  } else {
    p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  }
  std::string s = p.string();
  // Trailing slashes are trimmed but a lone root is kept: "/games/" becomes "/games" and "/" stays
  // "/".
  while (s.size() > 1 && s.back() == '/')
    s.pop_back();
  return s;
}

}  // namespace zorvex
