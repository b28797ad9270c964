/*
 * Built-in script functions for path resources held in game.resources.paths. Every handler takes
 * the path id as its first argument, turns it into a table index with Id, and looks it up through
 * PathArg or the table itself. Getters answer -1 for a missing path, and editors of a missing path
 * quietly do nothing. Duplicate, assign, append and delete report their failures. kPathFunctions
 * binds each handler to a script name and an argument count, and RegisterPathFunctions copies that
 * array into a CFunctionTable.
 */
#include "functions/Function_Resource_Path.h"

#include <iterator>
#include <memory>

#include "code/Code_Function.h"
#include "functions/Function_Args.h"
#include "resources/Path_Main.h"

namespace zorvex {

namespace {

constexpr std::string_view kDuplicateMissing = "Trying to duplicate non-existing path.";
constexpr std::string_view kAssignFailed = "Error assigning a path.";
constexpr std::string_view kAppendToMissing = "Appending to non-existing path.";
constexpr std::string_view kAppendMissing = "Appending a non-existing path.";
constexpr std::string_view kDeleteMissing = "Trying to delete non-existing path.";

// A path id; a number beyond the 32-bit range names no slot (rather than wrapping onto one).
int32_t Id(const RValue& v) {
  // Int64 widens the value first, so 4294967296 gives -1 here instead of the 0 that a plain 32-bit
  // cast would wrap it to.
  const int64_t id = Int64(v);
  return id >= INT32_MIN && id <= INT32_MAX ? static_cast<int32_t>(id) : -1;
}
CPathTable& Paths(CGameCore& game) {
  return game.resources.paths;
}
CPath* PathArg(CGameCore& game, const RValue* args) {
  return Paths(game).Get(Id(args[0]));
}

ZV_HANDLER(F_path_name) {
  result.SetString(Paths(game).Name(Id(args[0])));
}
ZV_HANDLER(F_path_exists) {
  result.SetReal(Paths(game).Exists(Id(args[0])) ? 1 : 0);
}

// Getters answer -1 for a missing path.
template <double (*get)(const CPath&)>
void Getter(CCallHost& host, CInstanceCore*, CInstanceCore*, int, RValue* args, RValue& result) {
  // There is one instance per field function; the game is reached through HostGame(host).
  const CPath* p = PathArg(HostGame(host), args);
  result.SetReal(p ? get(*p) : -1);
}
double Length(const CPath& p) {
  return p.length;
}
double Kind(const CPath& p) {
  return p.kind;
}
double Closed(const CPath& p) {
  return p.closed ? 1 : 0;
}
double Precision(const CPath& p) {
  return p.precision;
}
double Number(const CPath& p) {
  return static_cast<double>(p.points.size());
}

// A field of point n; outside the points x and y are 0 and the speed 1.
template <int field>
void PointGetter(CCallHost& host, CInstanceCore*, CInstanceCore*, int, RValue* args,
                 RValue& result) {
  const CPath* p = PathArg(HostGame(host), args);
  if (!p) return result.SetReal(-1);
  // The index stays 64-bit for the range test, so -1 is rejected before the size_t cast could make
  // it huge. With three points, n 3 gives 0 for x and y and 1 for the speed.
  const int64_t n = Int64(args[1]);
  if (n < 0 || n >= static_cast<int64_t>(p->points.size()))
    return result.SetReal(field == 2 ? 1 : 0);
  const CPathPoint& pt = p->points[static_cast<size_t>(n)];
  result.SetReal(field == 0 ? pt.x : field == 1 ? pt.y : pt.speed);
}
template <int field>
void PositionGetter(CCallHost& host, CInstanceCore*, CInstanceCore*, int, RValue* args,
                    RValue& result) {
  const CPath* p = PathArg(HostGame(host), args);
  if (!p) return result.SetReal(-1);
  // args[1].real is used as it is, with no conversion helper. The field number picks x, y or speed
  // from PointAt, as in PointGetter.
  const CCurvePoint at = p->PointAt(args[1].real);
  result.SetReal(field == 0 ? at.x : field == 1 ? at.y : at.speed);
}

ZV_HANDLER(F_path_set_kind) {
  // These setters and the point editors below change nothing and report nothing when the path is
  // missing.
  if (CPath* p = PathArg(game, args)) p->SetKind(Int64(args[1]));
}
ZV_HANDLER(F_path_set_closed) {
  if (CPath* p = PathArg(game, args)) p->SetClosed(Bool(args[1]));
}
ZV_HANDLER(F_path_set_precision) {
  if (CPath* p = PathArg(game, args)) p->SetPrecision(Int64(args[1]));
}
ZV_HANDLER(F_path_add) {
  // Takes no arguments. The new empty path gets kNewName, and the result is the id AppendNamed
  // returns.
  result.SetReal(Paths(game).AppendNamed(std::make_unique<CPath>(), CPathTable::kNewName));
}
ZV_HANDLER(F_path_duplicate) {
  const CPath* p = PathArg(game, args);
  if (!p) return game.errors.ReportInContext(kDuplicateMissing, false);
  // A fresh path is filled by CopyFrom and appended under kNewName, as path_add does, rather than
  // taking the source's name.
  auto copy = std::make_unique<CPath>();
  copy->CopyFrom(*p);
  result.SetReal(Paths(game).AppendNamed(std::move(copy), CPathTable::kNewName));
}
ZV_HANDLER(F_path_assign) {
  CPathTable& paths = Paths(game);
  const int32_t target = Id(args[0]);
  const CPath* source = paths.Get(Id(args[1]));
  // The source must exist, but the target need only be in range, since GetOrMake supplies a path
  // for an empty slot. Both failures share one message.
  if (!source || !paths.InRange(target)) return game.errors.ReportInContext(kAssignFailed, false);
  paths.GetOrMake(target)->CopyFrom(*source);
}
ZV_HANDLER(F_path_append) {
  CPath* p = PathArg(game, args);
  // The path appended to is checked before the one being appended, so when both are missing only
  // the first message appears.
  if (!p) return game.errors.ReportInContext(kAppendToMissing, false);
  const CPath* more = Paths(game).Get(Id(args[1]));
  if (!more) return game.errors.ReportInContext(kAppendMissing, false);
  p->Append(*more);
}
ZV_HANDLER(F_path_delete) {
  if (!Paths(game).Delete(Id(args[0]))) return game.errors.ReportInContext(kDeleteMissing, false);
  result.SetReal(1);
}
ZV_HANDLER(F_path_add_point) {
  if (CPath* p = PathArg(game, args)) p->AddPoint(D(args, 1), D(args, 2), D(args, 3));
}
// The second argument goes through L and the next three through D, in argument order.
ZV_HANDLER(F_path_insert_point) {
  if (CPath* p = PathArg(game, args))
    p->InsertPoint(L(args, 1), D(args, 2), D(args, 3), D(args, 4));
}
ZV_HANDLER(F_path_change_point) {
  if (CPath* p = PathArg(game, args))
    p->ChangePoint(L(args, 1), D(args, 2), D(args, 3), D(args, 4));
}
ZV_HANDLER(F_path_delete_point) {
  if (CPath* p = PathArg(game, args)) p->DeletePoint(L(args, 1));
}
ZV_HANDLER(F_path_clear_points) {
  if (CPath* p = PathArg(game, args)) p->ClearPoints();
}
ZV_HANDLER(F_path_reverse) {
  // Only rotate, scale and shift read values past the id; the other transforms take the path
  // alone.
  if (CPath* p = PathArg(game, args)) p->Reverse();
}
ZV_HANDLER(F_path_mirror) {
  if (CPath* p = PathArg(game, args)) p->Mirror();
}
ZV_HANDLER(F_path_flip) {
  if (CPath* p = PathArg(game, args)) p->Flip();
}
ZV_HANDLER(F_path_rotate) {
  if (CPath* p = PathArg(game, args)) p->Rotate(D(args, 1));
}
ZV_HANDLER(F_path_scale) {
  if (CPath* p = PathArg(game, args)) p->Scale(D(args, 1), D(args, 2));
}
ZV_HANDLER(F_path_shift) {
  if (CPath* p = PathArg(game, args)) p->Shift(D(args, 1), D(args, 2));
}

struct PathFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

constexpr PathFunction kPathFunctions[] = {
    {"path_name", F_path_name, 1},
    {"path_exists", F_path_exists, 1},
    {"path_get_name", F_path_name, 1},
    {"path_get_length", Getter<Length>, 1},
    {"path_get_kind", Getter<Kind>, 1},
    {"path_get_closed", Getter<Closed>, 1},
    {"path_get_precision", Getter<Precision>, 1},
    {"path_get_number", Getter<Number>, 1},
    {"path_get_point_x", PointGetter<0>, 2},
    {"path_get_point_y", PointGetter<1>, 2},
    {"path_get_point_speed", PointGetter<2>, 2},
    {"path_get_x", PositionGetter<0>, 2},
    {"path_get_y", PositionGetter<1>, 2},
    {"path_get_speed", PositionGetter<2>, 2},
    {"path_set_kind", F_path_set_kind, 2},
    {"path_set_closed", F_path_set_closed, 2},
    {"path_set_precision", F_path_set_precision, 2},
    {"path_add", F_path_add, 0},
    {"path_duplicate", F_path_duplicate, 1},
    {"path_assign", F_path_assign, 2},
    {"path_append", F_path_append, 2},
    {"path_delete", F_path_delete, 1},
    {"path_add_point", F_path_add_point, 4},
    {"path_insert_point", F_path_insert_point, 5},
    {"path_change_point", F_path_change_point, 5},
    {"path_delete_point", F_path_delete_point, 2},
    {"path_clear_points", F_path_clear_points, 1},
    {"path_reverse", F_path_reverse, 1},
    {"path_mirror", F_path_mirror, 1},
    {"path_flip", F_path_flip, 1},
    {"path_rotate", F_path_rotate, 2},
    {"path_scale", F_path_scale, 3},
    {"path_shift", F_path_shift, 3},
};
// Pins the table at 33 entries; adding or removing a function means changing this count too.
static_assert(std::size(kPathFunctions) == 33);

}  // namespace

void RegisterPathFunctions(CFunctionTable& table) {
  for (const PathFunction& f : kPathFunctions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
