#include "code/Code_Exec.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "code/Code_Exec_Internal.h"
#include "code/Code_Instance.h"
#include "code/Code_Language.h"
#include "code/Code_Lookup.h"
#include "code/Code_Main.h"
#include "code/Code_RealForm.h"

namespace zorvex {

namespace {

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

// The argument count of a call node as its function knows it: a count fixed when the node is
// chosen (0 ... kFixedArguments), so the arguments are evaluated without a loop, or kAnyCount
// for the node's own count.
constexpr int kAnyCount = -1;
constexpr int kFixedArguments = 3;

template <int N>
[[gnu::always_inline]] inline int CountOf(const XNode& n) {
  if constexpr (N == kAnyCount)
    return n.count;
  else
    return N;
}

// A local that exists is read in place; with NegateLocal (built-ins' arguments), so is `-x`
// for a local x holding a real (ExNegate's steps for a real). Anything else (a missing local
// too, which then reports) runs its node.
template <int N, bool NegateLocal>
[[gnu::always_inline]] inline int EvalArgumentsOf(const XNode& n, XFrame& f, RValue* args) {
  if constexpr (N == kAnyCount) {
    return EvalArguments(n, f, args);
  } else {
    for (int i = 0; i < N; ++i) {
      const XNode& e = *n.list[i];
      if (e.access == kAccessListVar && e.list_sel == kListLocal) {
        if (const RVariable* v = LocalVar(e, f)) {
          CopyValue(args[i], v->value);
          continue;
        }
      } else if (NegateLocal && e.peek == &PeekNegateLocal) {
        const RVariable* v = LocalVar(*e.a, f);
        if (v && v->value.kind == RValue::kReal) {
          args[i].SetReal(-v->value.real);
          continue;
        }
      }
      if (Eval(e, f, args[i])) return kExecError;
    }
    return kExecNormal;
  }
}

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

// RunCode's work, inlined into the script call so that a call is one native frame: the checks
// of the depth, the frame with its local variables, the program. Executions nest through
// script calls and built-in functions that run code; every one of them is counted, and one
// past kMaxCallDepth is refused, the same on the general tree and with the fast nodes. The
// native stack is a backstop with a message of its own: the outermost execution (depth 0)
// sets the lowest frame address allowed and every other one compares its own with it. The
// depth, locals and slots are given back on every way out, so a step abandoned by an
// exception leaves the interpreter as it found it.
template <bool Nested>
[[gnu::always_inline]] inline bool RunFrame(CLanguage& lang, const CCode& code,
                                            const XProgram& program, CInstanceCore* self,
                                            CInstanceCore* other, RValue& result) {
  CExecState& ex = lang.exec;
  const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (!Nested && ex.depth == 0) [[unlikely]] {
    ex.stack_limit = here > kMaxExecutionStack ? here - kMaxExecutionStack : 0;
  } else if (ex.depth >= kMaxCallDepth || here < ex.stack_limit) [[unlikely]] {
    RecordError(lang, code, 0, ex.depth >= kMaxCallDepth ? kCallDepthMessage : kNativeStackMessage);
    return false;
  }
  // The frame gives back the depth, its locals and slots however the execution ends.
  struct Frame : XFrame {
    using XFrame::XFrame;
    ~Frame() {
      --lang.exec.depth;
      if (locals) [[unlikely]]
        lang.ReleaseLocals(locals);
      if (slot_block) lang.ReleaseSlots(slot_block, slot_count);
    }
  };
  Frame f(lang, code, &lang.globals.list, self, other);
  ++ex.depth;
  if (int32_t n = static_cast<int32_t>(program.local_ids.size())) {
    f.slot_block = lang.AcquireSlots(n);
    f.slots = f.slot_block->data();
    f.slot_ids = program.local_ids.data();
    f.slot_count = n;
  }
  // A program that is only `return e` has e evaluated into the result, as its return would;
  // any other program that is a block has its statements run here, a native frame fewer.
  if (program.returns) return Eval(*program.returns, f, result) != kExecError;
  return RunStatement(*program.root, f, result) != kExecError;
}

// Runs a script with `frame` (the call's arguments first, the rest cleared) as the argument
// array. A call from code (InPlace) runs with two instances on an attached language, so
// compiled code that is not a constant runs straight away; anything else takes
// CCode::Execute's checks.
template <bool InPlace>
[[gnu::always_inline]] inline bool RunScript(CLanguage& lang, CCode& code, int32_t index,
                                             CInstanceCore* self, CInstanceCore* other,
                                             RValue& slot, CArgumentFrame& frame) {
  const XProgram* program = code.Program();
  bool ok;
  {
    CArgumentsInUse in_use(lang, frame);
    if (InPlace && program && code.Kind() != kCodeConstant) [[likely]] {
      ClearError(lang);
      ok = RunFrame<true>(lang, code, *program, self, other, slot);
    } else {
      ok = code.Execute(lang, self, other, slot);
    }
  }
  if (!ok) [[unlikely]]
    FailScript(lang, index, slot);
  return ok;
}

// A script call from code: the call's arguments are evaluated straight into the argument
// frame of its depth, which then becomes the callee's argument array; nothing is copied and
// nothing allocated. N is the argument count when the node fixes it (kAnyCount otherwise).
template <bool Expression, int N>
int CallScriptNode(const XNode& n, XFrame& f, RValue& out) {
  CLanguage& lang = f.lang;
  const int count = CountOf<N>(n);
  ArgumentScope scope(lang.exec, count);
  if (EvalArgumentsOf<N, false>(n, f, scope.args)) return kExecError;
  // A script called in an expression gets a fresh result of real 0; one called as a
  // statement shares the caller's result slot.
  if constexpr (Expression) out.SetReal(0);
  const int32_t index = n.op - kScriptIdBase;
  CCode* code = n.script_code;
  if (n.script_lookup != lang.lookup || !code) [[unlikely]] {
    code = lang.ScriptCode(index);
    if (!code) return kExecError;
    n.script_lookup = lang.lookup;
    n.script_code = code;
  }
  // The clean mark is at least the count (ArgumentScope); entries above it are rare.
  if (scope.frame.dirty > count) [[unlikely]]
    ZeroRest(scope.args, count, scope.frame.dirty);
  return RunScript<true>(lang, *code, index, f.self, f.other, out, scope.frame) ? kExecNormal
                                                                                : kExecError;
}

template <int N>
int CallBuiltinNode(const XNode& n, XFrame& f, RValue& out) {
  const int count = CountOf<N>(n);
  ArgumentScope scope(f.lang.exec, count);
  if (EvalArgumentsOf<N, true>(n, f, scope.args)) return kExecError;
  out.SetReal(0);
  // The language is attached to its game (see CCode::Execute).
  if (n.handler) n.handler(*f.lang.host, f.self, f.other, count, scope.args, out);
  return kExecNormal;
}

// The general node's steps once its one argument has been evaluated (into v).
[[gnu::noinline]] int CallWithArgument(const XNode& n, XFrame& f, RValue& out, RValue& v) {
  ArgumentScope scope(f.lang.exec, 1);
  MoveValue(scope.args[0], std::move(v));
  out.SetReal(0);
  if (n.handler) n.handler(*f.lang.host, f.self, f.other, 1, scope.args, out);
  return kExecNormal;
}

[[gnu::noinline]] int CallPlainArgument(const XNode& n, XFrame& f, RValue& out) {
  return CallBuiltinNode<1>(n, f, out);
}

// A built-in with a real form (FunctionEntry::real) called with one argument: a real argument
// goes through the form, without an argument frame. Anything else takes the general node's
// steps: an argument that is run is run once, and handed over; one read in place is read
// again there, which reports a missing variable.
template <uint8_t Access, RealForm Form>
int CallRealForm(const XNode& n, XFrame& f, RValue& out) {
  const XNode& e = *n.list[0];
  double r;
  if constexpr (Access == kAccessRun) {
    RValue v;
    if (Eval(e, f, v)) return kExecError;
    if (v.kind == RValue::kReal && ApplyForm<Form>(n, v.real, r)) [[likely]] {
      out.SetReal(r);
      return kExecNormal;
    }
    return CallWithArgument(n, f, out, v);
  } else {
    const RValue* v = PeekOf<Access>(e, f);
    if (v && v->kind == RValue::kReal && ApplyForm<Form>(n, v->real, r)) [[likely]] {
      out.SetReal(r);
      return kExecNormal;
    }
    return CallPlainArgument(n, f, out);
  }
}

template <RealForm Form>
XFn RealFormByAccess(const XNode& n) {
  switch (SpecialAccess(*n.list[0])) {
    case kAccessConst:
      return &CallRealForm<kAccessConst, Form>;
    case kAccessArgument:
      return &CallRealForm<kAccessArgument, Form>;
    case kAccessLocal:
      return &CallRealForm<kAccessLocal, Form>;
    case kAccessListVar:
      return &CallRealForm<kAccessListVar, Form>;
    default:
      return &CallRealForm<kAccessRun, Form>;
  }
}

// The commonest forms are inlined into their nodes; the others are called through the entry.
XFn RealFormFn(const XNode& n) {
  return ByInlinedForm(n.real, [&]<RealForm Form>() { return RealFormByAccess<Form>(n); });
}

// `x += f(...)` and `x -= f(...)` for a local x and a built-in f without a real form: the
// call's steps (arguments, result preset to real 0, handler) with the result in the frame
// entry after the arguments rather than in a value of its own, then StAddLocalRun's.
template <bool Minus, int N>
int StAddLocalCall(const XNode& n, XFrame& f, RValue& slot) {
  const XNode& call = *n.b;
  const int count = CountOf<N>(call);
  ArgumentScope scope(f.lang.exec, count + 1);
  if (EvalArgumentsOf<N, true>(call, f, scope.args)) return kExecError;
  RValue& v = scope.args[count];
  v.SetReal(0);
  if (call.handler) call.handler(*f.lang.host, f.self, f.other, count, scope.args, v);
  RVariable* var = LocalVar(*n.a, f);
  if (var && var->value.kind == RValue::kReal && v.kind == RValue::kReal) [[likely]] {
    double x = Minus ? var->value.real - v.real : var->value.real + v.real;
    var->value.real = x;
    WriteSlotReal(f, slot, x);
    return kExecNormal;
  }
  return AddLocalValue(n, f, slot, v);
}

template <int N>
struct AddLocalCall {
  static int Run(const XNode& n, XFrame& f, RValue& slot) {
    return StAddLocalCall<false, N>(n, f, slot);
  }
};
template <int N>
struct SubtractLocalCall {
  static int Run(const XNode& n, XFrame& f, RValue& slot) {
    return StAddLocalCall<true, N>(n, f, slot);
  }
};

// The function of a call node by its argument count, from the general one (Fn<kAnyCount>).
template <template <int> class Fn>
XFn ByArgumentCount(int32_t count) {
  static_assert(kFixedArguments == 3);
  switch (count) {
    case 0:
      return &Fn<0>::Run;
    case 1:
      return &Fn<1>::Run;
    case 2:
      return &Fn<2>::Run;
    case 3:
      return &Fn<3>::Run;
    default:
      return &Fn<kAnyCount>::Run;
  }
}

template <int N>
struct BuiltinCall {
  static int Run(const XNode& n, XFrame& f, RValue& out) { return CallBuiltinNode<N>(n, f, out); }
};
template <int N>
struct ScriptCallExpression {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return CallScriptNode<true, N>(n, f, out);
  }
};
template <int N>
struct ScriptCallStatement {
  static int Run(const XNode& n, XFrame& f, RValue& out) {
    return CallScriptNode<false, N>(n, f, out);
  }
};

}  // namespace

int CallBuiltin(const XNode& n, XFrame& f, RValue& out) {
  return CallBuiltinNode<kAnyCount>(n, f, out);
}

int ExCallScript(const XNode& n, XFrame& f, RValue& out) {
  return CallScriptNode<true, kAnyCount>(n, f, out);
}

int StCallScript(const XNode& n, XFrame& f, RValue& slot) {
  return CallScriptNode<false, kAnyCount>(n, f, slot);
}

XFn CallFn(const XNode& n) {
  if (n.fn == CallBuiltin && n.count == 1 && n.real) return RealFormFn(n);
  if (n.fn == CallBuiltin) return ByArgumentCount<BuiltinCall>(n.count);
  if (n.fn == ExCallScript) return ByArgumentCount<ScriptCallExpression>(n.count);
  if (n.fn == StCallScript) return ByArgumentCount<ScriptCallStatement>(n.count);
  return n.fn;
}

namespace {

// `x = s(...)` for a local x without index and a script s: once x exists, the call writes
// its value straight into x. Its arguments are read before it clears its result, and a
// script cannot reach its caller's locals, so nothing sees x in between; after a failure
// the caller's frame ends with it. A missing x takes the general steps, which report or
// make it.
int StSetLocalScript(const XNode& n, XFrame& f, RValue& slot) {
  RVariable* x = LocalVar(*n.a, f);
  if (!x) [[unlikely]]
    return SetListFn(kOwnerLocal, false)(n, f, slot);
  if (Eval(*n.b, f, x->value)) return kExecError;
  WriteSlot(f, slot, x->value);
  return kExecNormal;
}

}  // namespace

XFn SetLocalScriptFn(const XNode& n) {
  const XNode& t = *n.a;
  const XNode& e = *n.b;
  if (n.kind != tk::kAssign || n.op != tk::kAssign || !t.owner_fixed || t.owner != kOwnerLocal ||
      t.access != kAccessListVar || t.nindex != 0 || e.kind != tk::kFunction ||
      e.op < kScriptIdBase || e.op >= kExtensionIdBase)
    return nullptr;
  return &StSetLocalScript;
}

XFn AddLocalCallFn(bool minus, const XNode& call) {
  if (call.fn == CallBuiltin || call.real || call.count >= kArgumentCount) return nullptr;
  return minus ? ByArgumentCount<SubtractLocalCall>(call.count)
               : ByArgumentCount<AddLocalCall>(call.count);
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

bool RunCode(CLanguage& lang, const CCode& code, const XProgram& program, CInstanceCore* self,
             CInstanceCore* other, RValue& result) {
  return RunFrame<false>(lang, code, program, self, other, result);
}

bool CallScript(CLanguage& lang, int32_t index, CInstanceCore* self, CInstanceCore* other,
                RValue& slot, RValue* args, int count) {
  CCode* code = lang.ScriptCode(index);
  if (!code) return false;
  if (count > kArgumentCount) count = kArgumentCount;
  CArgumentScope scope(lang.exec);
  CArgumentFrame& frame = scope.frame;
  for (int i = 0; i < count; ++i)
    MoveValue(frame.values[i], std::move(args[i]));
  if (frame.dirty < count) frame.dirty = count;
  ZeroRest(frame.values, count, frame.dirty);
  return RunScript<false>(lang, *code, index, self, other, slot, frame);
}

bool CallGameFunction(CLanguage& lang, int32_t id, CInstanceCore* self, CInstanceCore* other,
                      RValue& result, RValue* args, int count) {
  if (id >= kExtensionIdBase)
    return lang.lookup &&
           lang.lookup->CallExtension(id - kExtensionIdBase, self, other, count, args, result);
  return CallScript(lang, id - kScriptIdBase, self, other, result, args, count);
}

}  // namespace zorvex
