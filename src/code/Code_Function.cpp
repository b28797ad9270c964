/*
 * Keeps built-ins in a table whose position is the id, with a name map for lookup, and resolves a
 * name across scripts, extension functions and built-ins in one id space. FindFunction picks the
 * id; ArgumentCountOfId reads its range back to get the declared count.
 */
#include "code/Code_Function.h"

#include "code/Code_Language.h"
#include "code/Code_Lookup.h"

namespace zorvex {

int32_t CFunctionTable::Register(std::string_view name, BuiltinHandler handler, int32_t argc,
                                 RealForm real) {
  FunctionEntry e;
  e.name = std::string(name.substr(0, kMaxFunctionNameLength));
  e.handler = handler;
  e.argc = argc;
  // Only a one-argument built-in keeps its real form; any other count drops it.
  e.real = argc == 1 ? real : nullptr;
  int32_t id = Count();
  by_name_.emplace(e.name, id);  // the first entry of a name wins
  entries_.push_back(std::move(e));
  return id;
}

int32_t CFunctionTable::Find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? -1 : it->second;
}

bool FindFunction(const CLanguage& lang, std::string_view name, int32_t& id) {
  // Without a lookup, only built-ins can be found.
  if (lang.lookup) {
    int32_t script = lang.lookup->FindResource(ResourceKind::kScript, name);
    if (script >= 0) {
      id = kScriptIdBase + script;
      return true;
    }
    int32_t ext = lang.lookup->FindExtensionFunction(name);
    if (ext >= 0) {
      id = kExtensionIdBase + ext;
      return true;
    }
  }
  int32_t builtin = lang.functions ? lang.functions->Find(name) : -1;
  if (builtin < 0) return false;
  id = builtin;
  return true;
}

int32_t ArgumentCountOfId(const CLanguage& lang, int32_t id) {
  // The extension range is tested first because it lies above the script range: 500003 is
  // extension 3, while 100007 is script 7 and takes any count.
  if (id >= kExtensionIdBase)
    return lang.lookup ? lang.lookup->ExtensionArgumentCount(id - kExtensionIdBase)
                       : kNoSuchFunction;
  if (id >= kScriptIdBase) return kAnyArgumentCount;
  const FunctionEntry* e = lang.functions ? lang.functions->Entry(id) : nullptr;
  return e ? e->argc : kNoSuchFunction;
}

}  // namespace zorvex
