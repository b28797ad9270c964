/*
 * Implements the instance commands of game code: destroying, copying and changing instances,
 * setting sprites, counting and finding them by object, id or distance, and activating or
 * deactivating them. Each works on the current room's instance lists and does nothing when there
 * are none. Destroyed and replaced instances stay in the lists with their mark set, and every
 * search skips them. Activation commands only set flags on the instances, then call
 * ApplyActivation once to move them between the active and inactive lists.
 */
#include "run/Run_Instance.h"

#include <string>

#include "run/Event_Main.h"
#include "run/Run_Game.h"
#include "run/Run_Main.h"

namespace zorvex {

namespace {

// Whether the object is `ancestor` or descends from it.
bool IsOrDescendsFrom(const CObjectTable& objects, int32_t object, int32_t ancestor) {
  // Parents are acyclic; the bound only keeps a damaged chain from looping.
  for (int32_t guard = objects.Count(); guard >= 0 && object >= 0; --guard) {
    if (object == ancestor) return true;
    const CObject* o = objects.Get(object);
    if (!o) return false;
    // A parent index that names no object ends the walk with false.
    object = o->parent_index;
    if (!objects.Exists(object)) return false;
  }
  return false;
}

void Deactivate(CInstance* inst) {
  // A marked instance is left alone, so a destroyed one is never deactivated.
  if (inst && !inst->marked) inst->deactivated = true;
}

void Activate(CInstance* inst) {
  if (inst) inst->deactivated = false;
}

bool Live(const CInstance* inst) {
  return inst && !inst->marked;
}

// The live instances of -3 (the active list) or of an object (its family list), in list order;
// `visit` returns false to stop.
template <class Visit>
void ForEachLive(CInstanceLists& lists, int32_t obj, Visit&& visit) {
  // Any obj other than -3 is taken as an object index; callers rule out the other special values
  // first.
  const std::vector<CInstance*>& list = obj == kOwnerAll ? lists.ActiveList() : lists.Family(obj);
  for (CInstance* inst : list)
    if (!inst->marked && !visit(inst)) return;
}

template <class Better>
int32_t BestInstance(CGameCore& game, double x, double y, int32_t obj, double start,
                     Better&& better) {
  CInstanceLists* lists = game.run.Instances();
  // Only -3 and object indexes are searched; self, other, instance ids and values below -3 give
  // noone.
  if (!lists || obj < kOwnerAll || obj == kOwnerSelf || obj == kOwnerOther ||
      obj >= kFirstInstanceId)
    return kOwnerNoone;
  double best = start;
  int32_t found = kOwnerNoone;
  ForEachLive(*lists, obj, [&](CInstance* inst) {
    const double dx = inst->x - x, dy = inst->y - y;
    // Squared distances keep the same order as real ones, so no square root is needed.
    const double d = dx * dx + dy * dy;
    // The comparison is strict, so on a tie the instance earlier in the list is kept. With the
    // start of 1e10 for nearest, an instance 100000 or more away is never found; the start of -1
    // for furthest lets any instance win.
    if (better(d, best)) {
      best = d;
      found = inst->id;
    }
    return true;
  });
  return found;
}

}  // namespace

void DestroyInstance(CGameCore& game, CInstance* self) {
  if (!self) return;
  // The destroy event runs before the mark, so the instance still counts as live inside its own
  // event.
  PerformEvent(game, self, self, kEventDestroy, 0);
  self->marked = true;
}

CInstance* CopyInstance(CGameCore& game, CInstance* self, bool perform_event) {
  CInstanceLists* lists = game.run.Instances();
  if (!self || !lists) return nullptr;
  CInstance* copy = lists->AddInstance(game.resources, self->object_index, self->x, self->y,
                                       game.resources.rooms.last_instance_id);
  // CopyState carries the id over too, so the id AddInstance gave the copy is saved and put back.
  const int32_t new_id = copy->id;
  copy->CopyState(*self);
  copy->id = new_id;
  if (perform_event) PerformEvent(game, copy, copy, kEventCreate, 0);
  return copy;
}

void ChangeInstance(CGameCore& game, CInstance* self, int32_t object, bool perform_events) {
  if (!game.resources.objects.Exists(object)) {
    game.errors.ReportInContext(kChangeMissingObjectMessage + std::to_string(object), false);
    return;
  }
  CInstanceLists* lists = game.run.Instances();
  if (!self || !lists) return;
  // The old instance's destroy event runs before its replacement exists.
  if (perform_events) PerformEvent(game, self, self, kEventDestroy, 0);
  CInstance* changed = lists->AddInstance(game.resources, object, self->x, self->y,
                                          game.resources.rooms.last_instance_id);
  changed->CopyState(*self);
  // Back to the object it was filed under by AddInstance, with that object's sprite, mask,
  // depth and flags.
  changed->SetObject(object);
  // The old instance is marked only after its state has been copied.
  self->marked = true;
  if (perform_events) PerformEvent(game, changed, changed, kEventCreate, 0);
}

void SetInstanceSprite(CGameCore& game, CInstance* self, int32_t sprite) {
  if (!game.resources.sprites.Exists(sprite)) {
    game.errors.ReportInContext(kSetMissingSpriteMessage + std::to_string(sprite), false);
    return;
  }
  if (self) self->SetSprite(sprite);
}

void DestroyAtPosition(CGameCore& game, double x, double y) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  const int count = lists->ActiveCount();
  // The count taken on entry bounds the walk, and the live count is checked as well, since the
  // destroy events run here may change the active list.
  for (int i = 0; i < count && i < lists->ActiveCount(); ++i) {
    CInstance* inst = lists->ActiveAt(i);
    if (inst->PointInside(true, x, y)) DestroyInstance(game, inst);
  }
}

void ChangeAtPosition(CGameCore& game, double x, double y, int32_t object, bool perform_events) {
  if (!game.resources.objects.Exists(object)) {
    game.errors.ReportInContext(kChangeMissingObjectMessage + std::to_string(object), false);
    return;
  }
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  const int count = lists->ActiveCount();
  // ChangeInstance marks each instance it replaces, so the same walk rules as above apply.
  for (int i = 0; i < count && i < lists->ActiveCount(); ++i) {
    CInstance* inst = lists->ActiveAt(i);
    if (inst->PointInside(true, x, y)) ChangeInstance(game, inst, object, perform_events);
  }
}

CInstance* FindLiveInstance(CGameCore& game, int32_t id) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return nullptr;
  const std::vector<CInstance*>& active = lists->ActiveList();
  // Searched from the back: if several entries carry the id, the live one nearest the end wins.
  for (size_t i = active.size(); i-- > 0;)
    if (active[i]->id == id && !active[i]->marked) return active[i];
  return nullptr;
}

int32_t FindInstance(CGameCore& game, int32_t obj, int32_t n) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists || n < 0) return kOwnerNoone;
  // An id names at most one instance, so only n 0 can succeed, and it gives the id itself.
  if (obj >= kFirstInstanceId) return n == 0 && FindLiveInstance(game, obj) ? obj : kOwnerNoone;
  if (obj < kOwnerAll || obj == kOwnerSelf || obj == kOwnerOther) return kOwnerNoone;
  int32_t found = kOwnerNoone;
  int32_t seen = 0;
  ForEachLive(*lists, obj, [&](CInstance* inst) {
    // For n 2, the first two live instances are skipped and the third one's id is returned; noone
    // when there are only two.
    if (seen++ < n) return true;
    found = inst->id;
    return false;
  });
  return found;
}

bool InstanceExists(CGameCore& game, CInstance* self, CInstance* other, int32_t obj) {
  return InstanceNumber(game, self, other, obj) > 0;
}

int32_t InstanceNumber(CGameCore& game, CInstance* self, CInstance* other, int32_t obj) {
  // Self and other count as 1 only while they exist and are not marked.
  if (obj == kOwnerSelf) return Live(self) ? 1 : 0;
  if (obj == kOwnerOther) return Live(other) ? 1 : 0;
  if (obj >= kFirstInstanceId) return FindLiveInstance(game, obj) ? 1 : 0;
  CInstanceLists* lists = game.run.Instances();
  // Values below -3 count nothing; -3 counts every live active instance.
  if (!lists || obj < kOwnerAll) return 0;
  int32_t count = 0;
  ForEachLive(*lists, obj, [&](CInstance*) {
    ++count;
    return true;
  });
  return count;
}

int32_t NearestInstance(CGameCore& game, double x, double y, int32_t obj) {
  return BestInstance(game, x, y, obj, 1e10, [](double d, double best) { return d < best; });
}

int32_t FurthestInstance(CGameCore& game, double x, double y, int32_t obj) {
  return BestInstance(game, x, y, obj, -1, [](double d, double best) { return d > best; });
}

bool InstanceInRegion(const CInstance& inst, double left, double top, double width, double height) {
  // With a shape, the box must overlap the region, and touching counts: with left 0 and width 10,
  // a box whose left edge is 10 is inside. Without a shape, the position must lie within the
  // region, edges included.
  if (inst.HasShape())
    return left <= inst.bbox_right && left + width >= inst.bbox_left && top <= inst.bbox_bottom &&
           top + height >= inst.bbox_top;
  return left <= inst.x && inst.x <= left + width && top <= inst.y && inst.y <= top + height;
}

void DeactivateAll(CGameCore& game, CInstance* self, bool not_me) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  for (CInstance* inst : lists->ActiveList())
    if (!(not_me && inst == self)) Deactivate(inst);
  // One ApplyActivation after all flags are set moves the instances together.
  lists->ApplyActivation();
}

void DeactivateObject(CGameCore& game, CInstance* self, CInstance* other, int32_t obj) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  if (obj == kOwnerSelf) {
    Deactivate(self);
  } else if (obj == kOwnerOther) {
    Deactivate(other);
  } else if (obj == kOwnerAll) {
    for (CInstance* inst : lists->ActiveList())
      Deactivate(inst);
  } else if (obj >= kFirstInstanceId) {
    // Ids are matched over the whole active list.
    for (CInstance* inst : lists->ActiveList())
      if (inst->id == obj) Deactivate(inst);
  } else if (obj >= 0) {
    for (CInstance* inst : lists->Family(obj))
      Deactivate(inst);
  }
  lists->ApplyActivation();
}

void DeactivateRegion(CGameCore& game, CInstance* self, double left, double top, double width,
                      double height, bool inside, bool not_me) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  for (CInstance* inst : lists->ActiveList()) {
    if (not_me && inst == self) continue;
    // With inside false, the instances outside the region are the ones deactivated.
    if (InstanceInRegion(*inst, left, top, width, height) == inside) Deactivate(inst);
  }
  lists->ApplyActivation();
}

void ActivateAll(CGameCore& game) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  for (CInstance* inst : lists->InactiveList())
    Activate(inst);
  lists->ApplyActivation();
}

void ActivateObject(CGameCore& game, CInstance* self, CInstance* other, int32_t obj) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  if (obj == kOwnerSelf) {
    Activate(self);
  } else if (obj == kOwnerOther) {
    Activate(other);
  } else if (obj == kOwnerAll) {
    for (CInstance* inst : lists->InactiveList())
      Activate(inst);
  } else if (obj >= kFirstInstanceId) {
    for (CInstance* inst : lists->InactiveList())
      if (inst->id == obj) Activate(inst);
  } else if (obj >= 0) {
    const CObjectTable& objects = game.resources.objects;
    // Each inactive instance is tested against the object by walking its parent chain.
    for (CInstance* inst : lists->InactiveList())
      if (IsOrDescendsFrom(objects, inst->object_index, obj)) Activate(inst);
  }
  lists->ApplyActivation();
}

void ActivateRegion(CGameCore& game, double left, double top, double width, double height,
                    bool inside) {
  CInstanceLists* lists = game.run.Instances();
  if (!lists) return;
  for (CInstance* inst : lists->InactiveList())
    if (InstanceInRegion(*inst, left, top, width, height) == inside) Activate(inst);
  lists->ApplyActivation();
}

}  // namespace zorvex
