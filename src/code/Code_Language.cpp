/*
 * Keeps the language's reusable scratch memory: script code cached per lookup, and pools of
 * emptied local-variable lists and slot blocks. Executions take these with Acquire and hand them
 * back with Release, so repeated script calls reuse earlier allocations.
 */
#include "code/Code_Language.h"

#include "code/Code_Lookup.h"

namespace zorvex {

CLanguage::CLanguage() {
  // Code run outside any script call reads and writes outer_ until CArgumentsInUse points these at
  // another frame.
  arguments = outer_.values;
  arguments_dirty = &outer_.dirty;
  AddBuiltinConstants(constants);
  builtins.show_message = [this](const std::string& m) { ShowMessage(m); };
}

CLanguage::~CLanguage() = default;

CCode* CLanguage::FindScriptCode(int32_t index) {
  if (!lookup) return nullptr;
  CCode* code = lookup->ScriptCode(index);
  // Null codes and negative indices go uncached; ScriptCode's unsigned compare sends a negative
  // index here every time.
  if (!code || index < 0) return code;
  // A different lookup makes every remembered answer stale, so the cache starts over for it.
  if (script_owner_ != lookup) {
    script_codes_.clear();
    script_owner_ = lookup;
  }
  const size_t i = static_cast<size_t>(index);
  // Index 5 with three entries grows the cache to six, leaving entries 3 and 4 null until asked.
  if (script_codes_.size() <= i) script_codes_.resize(i + 1);
  script_codes_[i] = code;
  return code;
}

CVariableList* CLanguage::AcquireLocals() {
  if (free_locals_.empty()) return new CVariableList();
  CVariableList* l = free_locals_.back().release();
  free_locals_.pop_back();
  return l;
}

void CLanguage::ReleaseLocals(CVariableList* list) {
  if (!list) return;
  list->Clear();
  free_locals_.emplace_back(list);
}

std::vector<RVariable>* CLanguage::AcquireSlots(int32_t count) {
  std::vector<RVariable>* block;
  if (free_slots_.empty()) {
    block = new std::vector<RVariable>();
  } else {
    block = free_slots_.back().release();
    free_slots_.pop_back();
  }
  // A reused block may be larger than count; it is never shrunk.
  if (block->size() < static_cast<size_t>(count)) block->resize(static_cast<size_t>(count));
  return block;
}

void CLanguage::ReleaseSlots(std::vector<RVariable>* block, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    RVariable& v = (*block)[static_cast<size_t>(i)];
    // An id of 0 marks a slot holding no variable, so it is skipped.
    if (v.id == 0) continue;
    v.id = 0;
    v.value.SetReal(0);
    // Short texts keep their buffer for the next execution; long ones give it back.
    if (v.value.str.capacity() > 256) std::string().swap(v.value.str);
    v.rows.clear();
  }
  free_slots_.emplace_back(block);
}

}  // namespace zorvex
