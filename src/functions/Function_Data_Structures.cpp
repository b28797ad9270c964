/*
 * Provides the ds_ built-in functions over six kinds of structure (stacks, queues, lists, maps,
 * priority queues and grids), each kept in its own table on game.data_structures and addressed by
 * a whole-number id. TableOf picks the table for a kind at compile time, so the shared operations
 * are written once as templates and instantiated per kind. A handler first resolves its id through
 * Lookup, which reports a missing structure and returns null, and then calls the structure's
 * method. Comparisons take the shared precision from ds_set_precision, and shuffles draw on the
 * structures' own random source. The template arguments choose the operation, statistic or
 * found-value form.
 */
#include "functions/Function_Data_Structures.h"

#include <cmath>
#include <memory>

#include "code/Code_Function.h"
#include "code/Code_Round.h"
#include "data_structures/Support_Data_Structures.h"
#include "functions/Function_Args.h"

namespace zorvex {

namespace {

// Reported for any id with no structure. The handler then returns without touching the result.
constexpr const char* kNoSuchStructure = "Data structure with index does not exist.";
constexpr const char* kNotHexadecimal =
    "Cannot read the data structure: the string is not hexadecimal.";
constexpr const char* kCorruptForm =
    "Cannot read the data structure: the string is incomplete or damaged.";
constexpr const char* kGridTooLarge = "Cannot make a grid that large.";

using Op = CDS_Grid::Op;

// Truth results are the reals 1 and 0.
void SetBool(RValue& result, bool b) {
  result.SetReal(b ? 1.0 : 0.0);
}

// A null pointer leaves the result as it was, so a missing value (e.g. the top of an empty stack)
// answers with the handler's preset result.
void SetOptional(RValue& result, const RValue* v) {
  if (v) result = *v;
}

// Only declared for the general case. Each specialisation below maps one kind to its table, so
// using any other kind fails to link.
template <class T>
CDS_Table<T>& TableOf(CDataStructures& ds);
template <>
CDS_Table<CDS_Stack>& TableOf(CDataStructures& ds) {
  return ds.stacks;
}
template <>
CDS_Table<CDS_Queue>& TableOf(CDataStructures& ds) {
  return ds.queues;
}
template <>
CDS_Table<CDS_List>& TableOf(CDataStructures& ds) {
  return ds.lists;
}
template <>
CDS_Table<CDS_Map>& TableOf(CDataStructures& ds) {
  return ds.maps;
}
template <>
CDS_Table<CDS_Priority>& TableOf(CDataStructures& ds) {
  return ds.priorities;
}
template <>
CDS_Table<CDS_Grid>& TableOf(CDataStructures& ds) {
  return ds.grids;
}

// The structure named by id, or null after reporting that it does not exist.
template <class T>
T* Lookup(CGameCore& game, const RValue& id) {
  // The id is rounded to a whole number first. For an id the table does not hold, Get's null is
  // passed back after the report.
  T* s = TableOf<T>(game.data_structures).Get(Int64(id));
  if (!s) game.errors.ReportInContext(kNoSuchStructure, false);
  return s;
}

// Read on every call, so a new precision applies from the next operation onward.
double Precision(CGameCore& game) {
  return game.data_structures.precision;
}

// ---------------------------------------------------------------------------------------------
// Operations every kind shares

ZV_TEMPLATE_HANDLER(Create, (class T), (T)) {
  // The new structure is handed to the table, and the id it assigns becomes the result.
  result.SetReal(TableOf<T>(game.data_structures).Create(std::make_unique<T>()));
}

ZV_TEMPLATE_HANDLER(Destroy, (class T), (T)) {
  // Destroy's false for an unknown id becomes the same report Lookup gives.
  if (!TableOf<T>(game.data_structures).Destroy(Int64(args[0])))
    game.errors.ReportInContext(kNoSuchStructure, false);
}

ZV_TEMPLATE_HANDLER(Clear, (class T), (T)) {
  if (T* s = Lookup<T>(game, args[0])) s->Clear();
}

// Both ids are looked up directly instead of through Lookup, so one missing structure or two gives
// a single report.
ZV_TEMPLATE_HANDLER(Copy, (class T), (T)) {
  CDS_Table<T>& table = TableOf<T>(game.data_structures);
  T* target = table.Get(Int64(args[0]));
  T* source = table.Get(Int64(args[1]));
  if (!target || !source) {
    game.errors.ReportInContext(kNoSuchStructure, false);
    return;
  }
  // Copying a structure onto itself is skipped, so self-assignment never runs.
  if (target != source) *target = *source;
}

ZV_TEMPLATE_HANDLER(Size, (class T), (T)) {
  // The size comes back as a real.
  if (T* s = Lookup<T>(game, args[0])) result.SetReal(s->Size());
}

ZV_TEMPLATE_HANDLER(Empty, (class T), (T)) {
  // Empty is derived from Size, so it always agrees with ds_*_size.
  if (T* s = Lookup<T>(game, args[0])) SetBool(result, s->Size() == 0);
}

ZV_TEMPLATE_HANDLER(Write, (class T), (T)) {
  // The structure is serialised by its own Write, and the text becomes the result string.
  if (T* s = Lookup<T>(game, args[0])) result.SetString(s->Write());
}

// A string of another kind is refused silently; one that cannot be read at all is reported.
// Either way the structure keeps its content.
ZV_TEMPLATE_HANDLER(Read, (class T), (T)) {
  T* s = Lookup<T>(game, args[0]);
  if (!s) return;
  // Only the two unreadable outcomes are reported. kWrongKind falls through silently with kOk, as
  // the comment above says.
  switch (s->Read(args[1].str)) {
    case DSReadResult::kNotHex:
      game.errors.ReportInContext(kNotHexadecimal, false);
      break;
    case DSReadResult::kCorrupt:
      game.errors.ReportInContext(kCorruptForm, false);
      break;
    case DSReadResult::kOk:
    case DSReadResult::kWrongKind:
      break;
  }
}

ZV_HANDLER(SetPrecision) {
  // The magnitude is stored, so a precision of -0.01 is kept as 0.01.
  game.data_structures.precision = std::fabs(args[0].real);
}

// ---------------------------------------------------------------------------------------------
// Stack

ZV_HANDLER(StackPush) {
  if (auto* s = Lookup<CDS_Stack>(game, args[0])) s->Push(args[1]);
}

ZV_HANDLER(StackPop) {
  // The result takes whatever Pop returns, in place of the preset value.
  if (auto* s = Lookup<CDS_Stack>(game, args[0])) result = s->Pop();
}

ZV_HANDLER(StackTop) {
  // Top gives a pointer, and SetOptional keeps the preset result when it is null.
  if (auto* s = Lookup<CDS_Stack>(game, args[0])) SetOptional(result, s->Top());
}

// ---------------------------------------------------------------------------------------------
// Queue

ZV_HANDLER(QueueEnqueue) {
  if (auto* q = Lookup<CDS_Queue>(game, args[0])) q->Enqueue(args[1]);
}

ZV_HANDLER(QueueDequeue) {
  if (auto* q = Lookup<CDS_Queue>(game, args[0])) result = q->Dequeue();
}

ZV_HANDLER(QueueHead) {
  // Head and Tail follow the same null-means-preset rule as StackTop.
  if (auto* q = Lookup<CDS_Queue>(game, args[0])) SetOptional(result, q->Head());
}

ZV_HANDLER(QueueTail) {
  if (auto* q = Lookup<CDS_Queue>(game, args[0])) SetOptional(result, q->Tail());
}

// ---------------------------------------------------------------------------------------------
// List

ZV_HANDLER(ListAdd) {
  if (auto* l = Lookup<CDS_List>(game, args[0])) l->Add(args[1]);
}

ZV_HANDLER(ListInsert) {
  // The position is rounded to a whole number before Insert sees it. Replace and Delete below
  // round theirs the same way.
  if (auto* l = Lookup<CDS_List>(game, args[0])) l->Insert(Int64(args[1]), args[2]);
}

ZV_HANDLER(ListReplace) {
  if (auto* l = Lookup<CDS_List>(game, args[0])) l->Replace(Int64(args[1]), args[2]);
}

ZV_HANDLER(ListDelete) {
  if (auto* l = Lookup<CDS_List>(game, args[0])) l->Delete(Int64(args[1]));
}

ZV_HANDLER(ListFindIndex) {
  // The search uses the shared precision for comparing values.
  if (auto* l = Lookup<CDS_List>(game, args[0]))
    result.SetReal(l->FindIndex(args[1], Precision(game)));
}

ZV_HANDLER(ListFindValue) {
  // At gives a pointer, so an index it does not resolve leaves the preset result.
  if (auto* l = Lookup<CDS_List>(game, args[0])) SetOptional(result, l->At(Int64(args[1])));
}

ZV_HANDLER(ListSort) {
  // The second argument counts as true from 0.5 upward and is passed as Sort's flag.
  if (auto* l = Lookup<CDS_List>(game, args[0])) l->Sort(IsTrue(args[1].real), Precision(game));
}

ZV_HANDLER(ListShuffle) {
  // Uses the data structures' own random source, not the game's.
  if (auto* l = Lookup<CDS_List>(game, args[0])) l->Shuffle(game.data_structures.random);
}

// ---------------------------------------------------------------------------------------------
// Map

ZV_HANDLER(MapAdd) {
  // Each map operation passes the shared precision alongside the key.
  if (auto* m = Lookup<CDS_Map>(game, args[0])) m->Add(args[1], args[2], Precision(game));
}

ZV_HANDLER(MapReplace) {
  if (auto* m = Lookup<CDS_Map>(game, args[0])) m->Replace(args[1], args[2], Precision(game));
}

ZV_HANDLER(MapDelete) {
  if (auto* m = Lookup<CDS_Map>(game, args[0])) m->Delete(args[1], Precision(game));
}

ZV_HANDLER(MapExists) {
  // Existence is decided by whether FindValue yields a value at all.
  if (auto* m = Lookup<CDS_Map>(game, args[0]))
    SetBool(result, m->FindValue(args[1], Precision(game)) != nullptr);
}

ZV_HANDLER(MapFindValue) {
  if (auto* m = Lookup<CDS_Map>(game, args[0]))
    SetOptional(result, m->FindValue(args[1], Precision(game)));
}

// The key-returning lookups leave the preset real 0 when there is no such key.
ZV_HANDLER(MapFindPrevious) {
  // FindPrevious writes the key into the result itself, which keeps its preset 0 when there is no
  // such key.
  if (auto* m = Lookup<CDS_Map>(game, args[0])) m->FindPrevious(args[1], Precision(game), result);
}

ZV_HANDLER(MapFindNext) {
  if (auto* m = Lookup<CDS_Map>(game, args[0])) m->FindNext(args[1], Precision(game), result);
}

ZV_HANDLER(MapFindFirst) {
  // First and Last also write into the result directly.
  if (auto* m = Lookup<CDS_Map>(game, args[0])) m->First(result);
}

ZV_HANDLER(MapFindLast) {
  if (auto* m = Lookup<CDS_Map>(game, args[0])) m->Last(result);
}

// ---------------------------------------------------------------------------------------------
// Priority queue

ZV_HANDLER(PriorityAdd) {
  // Adding takes no precision. Only the lookups and changes by value below pass it.
  if (auto* p = Lookup<CDS_Priority>(game, args[0])) p->Add(args[1], args[2]);
}

ZV_HANDLER(PriorityChangePriority) {
  if (auto* p = Lookup<CDS_Priority>(game, args[0]))
    p->ChangePriority(args[1], args[2], Precision(game));
}

ZV_HANDLER(PriorityFindPriority) {
  if (auto* p = Lookup<CDS_Priority>(game, args[0]))
    SetOptional(result, p->FindPriority(args[1], Precision(game)));
}

ZV_HANDLER(PriorityDeleteValue) {
  if (auto* p = Lookup<CDS_Priority>(game, args[0])) p->DeleteValue(args[1], Precision(game));
}

// One body serves four functions: kMin chooses the lowest or highest entry, and kDelete whether it
// is removed. For example, ds_priority_delete_min is <true, true>.
ZV_TEMPLATE_HANDLER(PriorityExtreme, (bool kMin, bool kDelete), (kMin, kDelete)) {
  auto* p = Lookup<CDS_Priority>(game, args[0]);
  if (!p) return;
  int32_t i = kMin ? p->MinIndex(Precision(game)) : p->MaxIndex(Precision(game));
  // A negative index means no entry was found, and the result keeps its preset value.
  if (i < 0) return;
  if (kDelete)
    result = p->TakeAt(i);
  else
    result = p->ValueAt(i);
}

// ---------------------------------------------------------------------------------------------
// Grid

ZV_HANDLER(GridCreate) {
  // The size is checked before the grid enters the table, so a grid that cannot be made never
  // receives an id and the result is -1.
  auto grid = std::make_unique<CDS_Grid>();
  if (!grid->Resize(Int64(args[0]), Int64(args[1]))) {
    game.errors.ReportInContext(kGridTooLarge, false);
    result.SetReal(-1);
    return;
  }
  result.SetReal(game.data_structures.grids.Create(std::move(grid)));
}

ZV_HANDLER(GridResize) {
  // A failed resize is only reported here. What the grid holds afterwards is up to Resize.
  if (auto* g = Lookup<CDS_Grid>(game, args[0]))
    if (!g->Resize(Int64(args[1]), Int64(args[2])))
      game.errors.ReportInContext(kGridTooLarge, false);
}

ZV_HANDLER(GridWidth) {
  if (auto* g = Lookup<CDS_Grid>(game, args[0])) result.SetReal(g->Width());
}

ZV_HANDLER(GridHeight) {
  if (auto* g = Lookup<CDS_Grid>(game, args[0])) result.SetReal(g->Height());
}

ZV_HANDLER(GridClear) {
  // ClearTo sets the grid to the given value.
  if (auto* g = Lookup<CDS_Grid>(game, args[0])) g->ClearTo(args[1]);
}

// kOp chooses set, add or multiply. The three grid function families below share the same three
// operations.
ZV_TEMPLATE_HANDLER(GridModify, (Op kOp), (kOp)) {
  if (auto* g = Lookup<CDS_Grid>(game, args[0]))
    g->Modify(kOp, Int64(args[1]), Int64(args[2]), args[3]);
}

// The four region numbers are rounded and passed in order with the value.
ZV_TEMPLATE_HANDLER(GridModifyRegion, (Op kOp), (kOp)) {
  if (auto* g = Lookup<CDS_Grid>(game, args[0]))
    g->ModifyRegion(kOp, Int64(args[1]), Int64(args[2]), Int64(args[3]), Int64(args[4]), args[5]);
}

// The disk's centre and radius stay reals, unlike the rounded region bounds.
ZV_TEMPLATE_HANDLER(GridModifyDisk, (Op kOp), (kOp)) {
  if (auto* g = Lookup<CDS_Grid>(game, args[0]))
    g->ModifyDisk(kOp, args[1].real, args[2].real, args[3].real, args[4]);
}

// The target grid comes first and the source second. Like Copy, a missing grid gives one report
// for either id.
ZV_TEMPLATE_HANDLER(GridModifyGridRegion, (Op kOp), (kOp)) {
  CDS_Table<CDS_Grid>& grids = game.data_structures.grids;
  CDS_Grid* target = grids.Get(Int64(args[0]));
  CDS_Grid* source = grids.Get(Int64(args[1]));
  if (!target || !source) {
    game.errors.ReportInContext(kNoSuchStructure, false);
    return;
  }
  // The six remaining arguments are rounded and passed in order to ModifyFromGrid.
  target->ModifyFromGrid(kOp, *source, Int64(args[2]), Int64(args[3]), Int64(args[4]),
                         Int64(args[5]), Int64(args[6]), Int64(args[7]));
}

ZV_HANDLER(GridGet) {
  // Cell coordinates are rounded before Get.
  if (auto* g = Lookup<CDS_Grid>(game, args[0])) result = g->Get(Int64(args[1]), Int64(args[2]));
}

// Selects which field of the grid statistics a handler returns.
enum class Stat { kSum, kMax, kMin, kMean };

// Maps a Stat to its field of the statistics Stats carries.
double Pick(const CDS_Grid::Stats& st, Stat s) {
  switch (s) {
    case Stat::kSum:
      return st.sum;
    case Stat::kMax:
      return st.max;
    case Stat::kMin:
      return st.min;
    case Stat::kMean:
      return st.mean;
  }
  // Reached only for a value outside the four enumerators.
  return 0.0;
}

// The region's statistics are computed once, and the template argument picks the one field
// returned.
ZV_TEMPLATE_HANDLER(GridRegionStat, (Stat kStat), (kStat)) {
  if (auto* g = Lookup<CDS_Grid>(game, args[0]))
    result.SetReal(Pick(
        g->RegionStats(Int64(args[1]), Int64(args[2]), Int64(args[3]), Int64(args[4])), kStat));
}

// Same as the region form, but over a disk given by real centre and radius.
ZV_TEMPLATE_HANDLER(GridDiskStat, (Stat kStat), (kStat)) {
  if (auto* g = Lookup<CDS_Grid>(game, args[0]))
    result.SetReal(Pick(g->DiskStats(args[1].real, args[2].real, args[3].real), kStat));
}

// Selects what the value-finding functions report: whether it exists, or its x or y.
enum class Found { kExists, kX, kY };

void SetFound(RValue& result, Found what, bool found, int32_t x, int32_t y) {
  if (!found) return;  // every form answers 0
  // For a hit at cell (3, 5), the exists form gives 1, the x form 3 and the y form 5.
  result.SetReal(what == Found::kExists ? 1.0 : (what == Found::kX ? x : y));
}

ZV_TEMPLATE_HANDLER(GridValueRegion, (Found kWhat), (kWhat)) {
  auto* g = Lookup<CDS_Grid>(game, args[0]);
  if (!g) return;
  // These are filled by the search only when it finds the value.
  int32_t x = 0, y = 0;
  // The four region bounds are rounded, and the value is compared with the shared precision.
  bool found = g->FindInRegion(Int64(args[1]), Int64(args[2]), Int64(args[3]), Int64(args[4]),
                               args[5], Precision(game), x, y);
  SetFound(result, kWhat, found, x, y);
}

ZV_TEMPLATE_HANDLER(GridValueDisk, (Found kWhat), (kWhat)) {
  auto* g = Lookup<CDS_Grid>(game, args[0]);
  if (!g) return;
  int32_t x = 0, y = 0;
  // The disk's centre and radius pass as reals, with the shared precision for the comparison.
  bool found =
      g->FindInDisk(args[1].real, args[2].real, args[3].real, args[4], Precision(game), x, y);
  SetFound(result, kWhat, found, x, y);
}

ZV_HANDLER(GridShuffle) {
  // Uses the data structures' random source, as ListShuffle does.
  if (auto* g = Lookup<CDS_Grid>(game, args[0])) g->Shuffle(game.data_structures.random);
}

#undef DS_HANDLER

// One registration row: the name games call, its handler, and its fixed argument count.
struct Entry {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

// Registration order is part of the function ids games were compiled against.
const Entry kFunctions[] = {
    {"ds_set_precision", SetPrecision, 1},

    {"ds_stack_create", Create<CDS_Stack>, 0},
    {"ds_stack_destroy", Destroy<CDS_Stack>, 1},
    {"ds_stack_clear", Clear<CDS_Stack>, 1},
    {"ds_stack_copy", Copy<CDS_Stack>, 2},
    {"ds_stack_size", Size<CDS_Stack>, 1},
    {"ds_stack_empty", Empty<CDS_Stack>, 1},
    {"ds_stack_push", StackPush, 2},
    {"ds_stack_pop", StackPop, 1},
    {"ds_stack_top", StackTop, 1},
    {"ds_stack_write", Write<CDS_Stack>, 1},
    {"ds_stack_read", Read<CDS_Stack>, 2},

    {"ds_queue_create", Create<CDS_Queue>, 0},
    {"ds_queue_destroy", Destroy<CDS_Queue>, 1},
    {"ds_queue_clear", Clear<CDS_Queue>, 1},
    {"ds_queue_copy", Copy<CDS_Queue>, 2},
    {"ds_queue_size", Size<CDS_Queue>, 1},
    {"ds_queue_empty", Empty<CDS_Queue>, 1},
    {"ds_queue_enqueue", QueueEnqueue, 2},
    {"ds_queue_dequeue", QueueDequeue, 1},
    {"ds_queue_head", QueueHead, 1},
    {"ds_queue_tail", QueueTail, 1},
    {"ds_queue_write", Write<CDS_Queue>, 1},
    {"ds_queue_read", Read<CDS_Queue>, 2},

    {"ds_list_create", Create<CDS_List>, 0},
    {"ds_list_destroy", Destroy<CDS_List>, 1},
    {"ds_list_clear", Clear<CDS_List>, 1},
    {"ds_list_copy", Copy<CDS_List>, 2},
    {"ds_list_size", Size<CDS_List>, 1},
    {"ds_list_empty", Empty<CDS_List>, 1},
    {"ds_list_add", ListAdd, 2},
    {"ds_list_insert", ListInsert, 3},
    {"ds_list_replace", ListReplace, 3},
    {"ds_list_delete", ListDelete, 2},
    {"ds_list_find_index", ListFindIndex, 2},
    {"ds_list_find_value", ListFindValue, 2},
    {"ds_list_sort", ListSort, 2},
    {"ds_list_shuffle", ListShuffle, 1},
    {"ds_list_write", Write<CDS_List>, 1},
    {"ds_list_read", Read<CDS_List>, 2},

    {"ds_map_create", Create<CDS_Map>, 0},
    {"ds_map_destroy", Destroy<CDS_Map>, 1},
    {"ds_map_clear", Clear<CDS_Map>, 1},
    {"ds_map_copy", Copy<CDS_Map>, 2},
    {"ds_map_size", Size<CDS_Map>, 1},
    {"ds_map_empty", Empty<CDS_Map>, 1},
    {"ds_map_add", MapAdd, 3},
    {"ds_map_replace", MapReplace, 3},
    {"ds_map_delete", MapDelete, 2},
    {"ds_map_exists", MapExists, 2},
    {"ds_map_find_value", MapFindValue, 2},
    {"ds_map_find_previous", MapFindPrevious, 2},
    {"ds_map_find_next", MapFindNext, 2},
    {"ds_map_find_first", MapFindFirst, 1},
    {"ds_map_find_last", MapFindLast, 1},
    {"ds_map_write", Write<CDS_Map>, 1},
    {"ds_map_read", Read<CDS_Map>, 2},

    {"ds_priority_create", Create<CDS_Priority>, 0},
    {"ds_priority_destroy", Destroy<CDS_Priority>, 1},
    {"ds_priority_clear", Clear<CDS_Priority>, 1},
    {"ds_priority_copy", Copy<CDS_Priority>, 2},
    {"ds_priority_size", Size<CDS_Priority>, 1},
    {"ds_priority_empty", Empty<CDS_Priority>, 1},
    {"ds_priority_add", PriorityAdd, 3},
    {"ds_priority_change_priority", PriorityChangePriority, 3},
    {"ds_priority_find_priority", PriorityFindPriority, 2},
    {"ds_priority_delete_value", PriorityDeleteValue, 2},
    {"ds_priority_delete_min", PriorityExtreme<true, true>, 1},
    {"ds_priority_find_min", PriorityExtreme<true, false>, 1},
    {"ds_priority_delete_max", PriorityExtreme<false, true>, 1},
    {"ds_priority_find_max", PriorityExtreme<false, false>, 1},
    {"ds_priority_write", Write<CDS_Priority>, 1},
    {"ds_priority_read", Read<CDS_Priority>, 2},

    {"ds_grid_create", GridCreate, 2},
    {"ds_grid_destroy", Destroy<CDS_Grid>, 1},
    {"ds_grid_copy", Copy<CDS_Grid>, 2},
    {"ds_grid_resize", GridResize, 3},
    {"ds_grid_width", GridWidth, 1},
    {"ds_grid_height", GridHeight, 1},
    {"ds_grid_clear", GridClear, 2},
    {"ds_grid_set", GridModify<Op::kSet>, 4},
    {"ds_grid_add", GridModify<Op::kAdd>, 4},
    {"ds_grid_multiply", GridModify<Op::kMultiply>, 4},
    {"ds_grid_set_region", GridModifyRegion<Op::kSet>, 6},
    {"ds_grid_add_region", GridModifyRegion<Op::kAdd>, 6},
    {"ds_grid_multiply_region", GridModifyRegion<Op::kMultiply>, 6},
    {"ds_grid_set_disk", GridModifyDisk<Op::kSet>, 5},
    {"ds_grid_add_disk", GridModifyDisk<Op::kAdd>, 5},
    {"ds_grid_multiply_disk", GridModifyDisk<Op::kMultiply>, 5},
    {"ds_grid_set_grid_region", GridModifyGridRegion<Op::kSet>, 8},
    {"ds_grid_add_grid_region", GridModifyGridRegion<Op::kAdd>, 8},
    {"ds_grid_multiply_grid_region", GridModifyGridRegion<Op::kMultiply>, 8},
    {"ds_grid_get", GridGet, 3},
    {"ds_grid_get_sum", GridRegionStat<Stat::kSum>, 5},
    {"ds_grid_get_max", GridRegionStat<Stat::kMax>, 5},
    {"ds_grid_get_min", GridRegionStat<Stat::kMin>, 5},
    {"ds_grid_get_mean", GridRegionStat<Stat::kMean>, 5},
    {"ds_grid_get_disk_sum", GridDiskStat<Stat::kSum>, 4},
    {"ds_grid_get_disk_max", GridDiskStat<Stat::kMax>, 4},
    {"ds_grid_get_disk_min", GridDiskStat<Stat::kMin>, 4},
    {"ds_grid_get_disk_mean", GridDiskStat<Stat::kMean>, 4},
    {"ds_grid_value_exists", GridValueRegion<Found::kExists>, 6},
    {"ds_grid_value_x", GridValueRegion<Found::kX>, 6},
    {"ds_grid_value_y", GridValueRegion<Found::kY>, 6},
    {"ds_grid_value_disk_exists", GridValueDisk<Found::kExists>, 5},
    {"ds_grid_value_disk_x", GridValueDisk<Found::kX>, 5},
    {"ds_grid_value_disk_y", GridValueDisk<Found::kY>, 5},
    {"ds_grid_shuffle", GridShuffle, 1},
    {"ds_grid_write", Write<CDS_Grid>, 1},
    {"ds_grid_read", Read<CDS_Grid>, 2},
};

}  // namespace

// Registers the entries one by one in table order. That order sets the function ids, per the note
// on the table.
void RegisterDataStructureFunctions(CFunctionTable& table) {
  for (const Entry& e : kFunctions)
    table.Register(e.name, e.handler, e.argc);
}

}  // namespace zorvex
