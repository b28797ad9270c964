#include "code/Code_Exec.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "code/Code_Exec_Internal.h"
#include "code/Code_Instance.h"
#include "code/Code_Language.h"
#include "code/Code_Lookup.h"
#include "code/Code_Main.h"

namespace zorvex {

namespace {

inline bool CallScriptInPlace(CLanguage& lang, int32_t index, CInstanceCore* self,
                              CInstanceCore* other, RValue& slot, CArgumentFrame& frame, int count);

// The argument frame of one call. The call's own arguments go to its first `count` entries,
// so those are no longer known to be 0.
class ArgumentScope : public CArgumentScope {
 public:
  ArgumentScope(CExecState& s, int count) : CArgumentScope(s), args(frame.values) {
    if (frame.dirty < count) frame.dirty = count;
  }

  RValue* const args;
};

inline int EvalArguments(const XNode& n, XFrame& f, RValue* args) {
  for (int i = 0; i < n.count; ++i)
    if (Eval(*n.list[i], f, args[i])) return kExecError;
  return kExecNormal;
}

}  // namespace

int CallBuiltin(const XNode& n, XFrame& f, RValue& out) {
  ArgumentScope scope(f.lang.exec, n.count);
  if (EvalArguments(n, f, scope.args)) return kExecError;
  out.SetReal(0);
  // The language is attached to its game (see CCode::Execute).
  if (n.handler) n.handler(*f.lang.host, f.self, f.other, n.count, scope.args, out);
  return kExecNormal;
}

// A script called in an expression gets a fresh result of real 0.
int ExCallScript(const XNode& n, XFrame& f, RValue& out) {
  ArgumentScope scope(f.lang.exec, n.count);
  if (EvalArguments(n, f, scope.args)) return kExecError;
  out.SetReal(0);
  if (!CallScriptInPlace(f.lang, n.op - kScriptIdBase, f.self, f.other, out, scope.frame, n.count))
    return kExecError;
  return kExecNormal;
}

// A script called as a statement shares the caller's result slot.
int StCallScript(const XNode& n, XFrame& f, RValue& slot) {
  ArgumentScope scope(f.lang.exec, n.count);
  if (EvalArguments(n, f, scope.args)) return kExecError;
  if (!CallScriptInPlace(f.lang, n.op - kScriptIdBase, f.self, f.other, slot, scope.frame, n.count))
    return kExecError;
  return kExecNormal;
}

int CallExtension(const XNode& n, XFrame& f, RValue& out) {
  ArgumentScope scope(f.lang.exec, n.count);
  if (EvalArguments(n, f, scope.args)) return kExecError;
  out.SetReal(0);
  CLanguageLookup* lookup = f.lang.lookup;
  if (!lookup ||
      !lookup->CallExtension(n.op - kExtensionIdBase, f.self, f.other, n.count, scope.args, out))
    return kExecError;
  return kExecNormal;
}

namespace {

// The entries after a call's arguments read as real 0. Buffers are reused: only the entries
// below the buffer's clean mark can hold anything else.
inline void ZeroRest(RValue* args, int from, int& dirty) {
  for (int i = from; i < dirty; ++i)
    if (args[i].kind != RValue::kReal || std::bit_cast<uint64_t>(args[i].real) != 0)
      args[i].SetReal(0);
  dirty = from;
}

// A failed script gives "ERROR" (as CCode::Evaluate) and prefixes the message with its name.
[[gnu::noinline]] void FailScript(CLanguage& lang, int32_t index, RValue& slot) {
  slot.SetString("ERROR");
  lang.error.message = "In script " + lang.lookup->ScriptName(index) + ":\r" + lang.error.message;
}

// Runs a script with `frame` (the call's arguments first) as the argument array.
[[gnu::always_inline]] inline bool RunScript(CLanguage& lang, CCode& code, int32_t index,
                                             CInstanceCore* self, CInstanceCore* other,
                                             RValue& slot, CArgumentFrame& frame) {
  bool ok;
  {
    CArgumentsInUse in_use(lang, frame);
    ok = code.Execute(lang, self, other, slot);
  }
  if (!ok) [[unlikely]]
    FailScript(lang, index, slot);
  return ok;
}

// A script call from code: the argument frame of the call becomes the argument array. The
// caller runs with two instances on an attached language, so compiled code that is not a
// constant runs straight away.
[[gnu::always_inline]] inline bool CallScriptInPlace(CLanguage& lang, int32_t index,
                                                     CInstanceCore* self, CInstanceCore* other,
                                                     RValue& slot, CArgumentFrame& frame,
                                                     int count) {
  CCode* code = lang.lookup ? lang.lookup->ScriptCode(index) : nullptr;
  if (!code) return false;
  ZeroRest(frame.values, count, frame.dirty);
  const XProgram* program = code->Program();
  if (!program || code->Kind() == kCodeConstant) [[unlikely]]
    return RunScript(lang, *code, index, self, other, slot, frame);
  bool ok;
  {
    CArgumentsInUse in_use(lang, frame);
    ClearError(lang);
    ok = RunCode(lang, *code, *program, self, other, slot);
  }
  if (!ok) [[unlikely]]
    FailScript(lang, index, slot);
  return ok;
}

}  // namespace

bool CallScript(CLanguage& lang, int32_t index, CInstanceCore* self, CInstanceCore* other,
                RValue& slot, RValue* args, int count) {
  CCode* code = lang.lookup ? lang.lookup->ScriptCode(index) : nullptr;
  if (!code) return false;
  if (count > kArgumentCount) count = kArgumentCount;
  CArgumentScope scope(lang.exec);
  CArgumentFrame& frame = scope.frame;
  for (int i = 0; i < count; ++i)
    MoveValue(frame.values[i], std::move(args[i]));
  if (frame.dirty < count) frame.dirty = count;
  ZeroRest(frame.values, count, frame.dirty);
  return RunScript(lang, *code, index, self, other, slot, frame);
}

}  // namespace zorvex
