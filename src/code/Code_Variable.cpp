/*
 * Maps variable names to ids and carries a variable reference (an owner value, an id and a
 * combined index) to the storage it names. Names are looked up in the built-in table first;
 * otherwise CVariableNames gives them a user id, appending names in order of first appearance.
 * ReadVariable and WriteVariable switch on the owner. Locals go to the context's fixed slots or to
 * its lazily acquired list, globals to the language's globals, self and other to the context's
 * instances, and non-negative owners to an object's family or to one instance found by
 * FindInstanceById. Every instance access ends in ReadInstanceVariable or WriteInstanceVariable,
 * which send built-in ids to getters and setters through the host and other ids to the instance's
 * own variable list.
 */
#include "code/Code_Variable.h"

#include "code/Code_Instance.h"
#include "code/Code_Language.h"

namespace zorvex {

// A known name returns its existing id. A new name's id is the first user id plus the count before
// appending, so the third new name gets kFirstUserVariableId + 2.
int32_t CVariableNames::FindOrAdd(std::string_view name) {
  auto it = ids_.find(name);
  if (it != ids_.end()) return it->second;
  int32_t id = kFirstUserVariableId + Count();
  names_.emplace_back(name);
  ids_.emplace(names_.back(), id);
  return id;
}

int32_t CVariableNames::Find(std::string_view name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? -1 : it->second;
}

const std::string* CVariableNames::Name(int32_t id) const {
  // The id is widened to 64 bits so the subtraction cannot overflow. Ids below the first user id
  // give a negative position and return null.
  int64_t i = int64_t{id} - kFirstUserVariableId;
  if (i < 0 || i >= Count()) return nullptr;
  return &names_[static_cast<size_t>(i)];
}

int32_t ResolveVariableName(CLanguage& lang, std::string_view name) {
  int32_t id = lang.builtins.Find(name);
  // Built-in names win: a user name equal to a built-in resolves to the built-in id and never
  // enters the user table.
  return id >= 0 ? id : lang.names.FindOrAdd(name);
}

std::string VariableName(const CLanguage& lang, int32_t id) {
  // Ids below the first user id are treated as built-in table positions; a negative id, or one
  // past the table, gets the placeholder.
  if (id < kFirstUserVariableId) {
    const BuiltinVariableEntry* e = lang.builtins.Entry(id);
    return e ? e->name : "<unknown built-in variable>";
  }
  const std::string* n = lang.names.Name(id);
  return n ? *n : "<unknown variable>";
}

bool ReadInstanceVariable(CLanguage& lang, CInstanceCore* inst, int32_t id, int64_t index,
                          RValue& out) {
  // Built-in ids are served by the entry's getter, which needs the host; a missing entry, getter
  // or host makes the read fail. The index is narrowed to 32 bits for the getter.
  if (id <= kLastBuiltinVariableId) {
    const BuiltinVariableEntry* e = lang.builtins.Entry(id);
    if (!e || !e->getter || !lang.host) return false;
    return e->getter(*lang.host, inst, static_cast<int32_t>(index), out);
  }
  // With uninitialised_as_zero set, a missing variable or element reads as real 0.
  return inst->variables.GetValue(id, index, out, lang.uninitialised_as_zero);
}

bool WriteInstanceVariable(CLanguage& lang, CInstanceCore* inst, int32_t id, int64_t index,
                           const RValue& v) {
  if (id <= kLastBuiltinVariableId) {
    const BuiltinVariableEntry* e = lang.builtins.Entry(id);
    // A setter runs only for entries flagged writable. Non-built-in writes always report success,
    // because SetValue creates the variable when it is absent.
    if (!e || !e->writable || !lang.host) return false;
    return e->setter(*lang.host, inst, static_cast<int32_t>(index), v);
  }
  inst->variables.SetValue(id, index, v);
  return true;
}

CInstanceCore* FindInstanceById(CLanguage& lang, int32_t id) {
  CInstanceWorld* w = lang.world;
  if (!w) return nullptr;
  int n = w->ActiveCount();
  CInstanceIdCache& c = lang.id_cache;
  // The two most recently found positions are tried first; a hit there must be live and leaves the
  // cache as it is. A position outside the current active count is skipped.
  for (int32_t pos : {c.newer, c.older}) {
    if (pos >= 0 && pos < n) {
      CInstanceCore* inst = w->Active(pos);
      if (inst->id == id && !inst->marked) return inst;
    }
  }
  // An id is held by one live instance at most, but an instance changed into another object
  // leaves its marked predecessor with the same id in the list until the removal pass: the
  // live one is the answer.
  CInstanceCore* marked = nullptr;
  // Scans from the end. On a live match, the found position becomes newer and the previous newer
  // becomes older. The marked instance kept is the first one met from the end.
  for (int i = n; i-- > 0;) {
    CInstanceCore* inst = w->Active(i);
    if (inst->id != id) continue;
    if (inst->marked) {
      if (!marked) marked = inst;
      continue;
    }
    c.older = c.newer;
    c.newer = i;
    return inst;
  }
  return marked;
}

CInstanceCore* FirstLiveInstance(CLanguage& lang, int32_t owner) {
  CInstanceWorld* w = lang.world;
  if (!w) return nullptr;
  // Owner -3 walks the whole active list in order; any other owner is taken as an object, and its
  // family list is walked.
  if (owner == kOwnerAll) {
    int n = w->ActiveCount();
    for (int i = 0; i < n; ++i) {
      CInstanceCore* inst = w->Active(i);
      if (!inst->marked) return inst;
    }
    return nullptr;
  }
  int n = w->FamilyCount(owner);
  for (int i = 0; i < n; ++i) {
    CInstanceCore* inst = w->Family(owner, i);
    if (!inst->marked) return inst;
  }
  return nullptr;
}

namespace {

// The slot of a local name, present or not; null when the code gave the name no slot.
RVariable* LocalSlot(CVariableContext& ctx, int32_t id) {
  // Linear scan over the slot ids; the first matching slot wins.
  for (int32_t i = 0; i < ctx.slot_count; ++i)
    if (ctx.slot_ids[i] == id) return &ctx.slots[i];
  return nullptr;
}

}  // namespace

bool ReadVariable(CLanguage& lang, CVariableContext& ctx, int32_t owner, int32_t id, int64_t index,
                  RValue& out) {
  switch (owner) {
    case kOwnerLocal:
      if (RVariable* v = LocalSlot(ctx, id)) {
        // A slot whose id is still 0 was never written, so no element read is tried. A written
        // slot whose element lies beyond its extent follows the same uninitialised rule.
        if (v->id != 0 && ReadElement(*v, index, out)) return true;
        if (!lang.uninitialised_as_zero) return false;
        out.SetReal(0);
        return true;
      }
      // A name without a slot reads from the context's local list; if none has been acquired yet,
      // the read fails even when uninitialised_as_zero is set.
      return ctx.locals && ctx.locals->GetValue(id, index, out, lang.uninitialised_as_zero);
    case kOwnerUnqualified:
      // For an unqualified name, a declared global takes precedence over self's instance variable.
      if (lang.globals.IsDeclaredGlobal(id))
        return lang.globals.Get(id, index, out, lang.uninitialised_as_zero);
      return ReadInstanceVariable(lang, ctx.self, id, index, out);
    case kOwnerGlobal:
      return lang.globals.Get(id, index, out, lang.uninitialised_as_zero);
    case kOwnerNoone:
      return false;
    case kOwnerAll: {
      // Owner -3 reads from the first live instance of the active list only.
      CInstanceCore* inst = FirstLiveInstance(lang, owner);
      return inst && ReadInstanceVariable(lang, inst, id, index, out);
    }
    case kOwnerOther:
      return ReadInstanceVariable(lang, ctx.other, id, index, out);
    case kOwnerSelf:
      return ReadInstanceVariable(lang, ctx.self, id, index, out);
    default:
      break;
  }
  // Other negative owners name nothing. Values from 0 up to kFirstInstanceId are objects, read
  // through the first live member of the family. Larger values are instance ids, and a marked
  // instance found that way counts as absent.
  if (owner < 0) return false;
  CInstanceCore* inst;
  if (owner < kFirstInstanceId) {
    inst = FirstLiveInstance(lang, owner);
  } else {
    inst = FindInstanceById(lang, owner);
    if (inst && inst->marked) inst = nullptr;
  }
  return inst && ReadInstanceVariable(lang, inst, id, index, out);
}

bool WriteVariable(CLanguage& lang, CVariableContext& ctx, int32_t owner, int32_t id, int64_t index,
                   const RValue& v) {
  switch (owner) {
    case kOwnerLocal:
      if (RVariable* slot = LocalSlot(ctx, id)) {
        // Setting the slot's id marks it written, which later reads check.
        slot->id = id;
        WriteElement(*slot, index, v);
        return true;
      }
      // A name without a slot gets the local list acquired from the language on its first write.
      if (!ctx.locals) ctx.locals = lang.AcquireLocals();
      ctx.locals->SetValue(id, index, v);
      return true;
    case kOwnerUnqualified:
      if (lang.globals.IsDeclaredGlobal(id)) {
        lang.globals.Set(id, index, v);
        return true;
      }
      return WriteInstanceVariable(lang, ctx.self, id, index, v);
    case kOwnerGlobal:
      lang.globals.Set(id, index, v);
      return true;
    case kOwnerNoone:
      return false;
    case kOwnerOther:
      return WriteInstanceVariable(lang, ctx.other, id, index, v);
    case kOwnerSelf:
      return WriteInstanceVariable(lang, ctx.self, id, index, v);
    case kOwnerAll:
      break;
    default:
      if (owner < 0) return false;
      break;
  }
  CInstanceWorld* w = lang.world;
  // A write to an instance id that is absent or marked is dropped but still reports success; so is
  // a family or all-instances write when there is no world.
  if (owner >= kFirstInstanceId) {
    CInstanceCore* inst = FindInstanceById(lang, owner);
    if (!inst || inst->marked) return true;
    return WriteInstanceVariable(lang, inst, id, index, v);
  }
  if (!w) return true;
  // Every live instance of the active list or of the object's family, in list order; the
  // result is that of the last one written.
  bool all = owner == kOwnerAll;
  int n = all ? w->ActiveCount() : w->FamilyCount(owner);
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    CInstanceCore* inst = all ? w->Active(i) : w->Family(owner, i);
    if (inst->marked) continue;
    // Only the last live instance's result is kept: if the first write fails and the last
    // succeeds, the call returns true, and with no live instance it returns true.
    ok = WriteInstanceVariable(lang, inst, id, index, v);
  }
  return ok;
}

}  // namespace zorvex
