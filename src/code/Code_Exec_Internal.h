// What the interpreter's units share: the node functions that the tree builder (Code_Build)
// puts into nodes, defined with the evaluation (Code_Exec) and the calls (Code_Call), and the
// inline helpers more than one of them needs. Only those three units include it.
#pragma once

#include <cstdint>
#include <utility>

#include "code/Code_Exec.h"
#include "code/RValue.h"

namespace zorvex {

inline int Eval(const XNode& n, XFrame& f, RValue& out) {
  return n.fn(n, f, out);
}

// Moves a value; reals are copied.
[[gnu::always_inline]] inline void MoveValue(RValue& dst, RValue&& src) {
  if (src.kind == RValue::kReal) {
    dst.kind = RValue::kReal;
    dst.real = src.real;
    dst.str.clear();
  } else {
    dst = std::move(src);
  }
}

// Expressions (Code_Exec).
int ExConstReal(const XNode& n, XFrame& f, RValue& out);
int ExConstString(const XNode& n, XFrame& f, RValue& out);
int ExBuiltin(const XNode& n, XFrame& f, RValue& out);
int ExArgument(const XNode& n, XFrame& f, RValue& out);
int ExVarGeneric(const XNode& n, XFrame& f, RValue& out);
int ExUnary(const XNode& n, XFrame& f, RValue& out);
int ExNegate(const XNode& n, XFrame& f, RValue& out);
int ExNot(const XNode& n, XFrame& f, RValue& out);

// Statements and assignments (Code_Exec).
int StNothing(const XNode& n, XFrame& f, RValue& slot);
int StEmpty(const XNode& n, XFrame& f, RValue& slot);
int StExit(const XNode& n, XFrame& f, RValue& slot);
int StBreak(const XNode& n, XFrame& f, RValue& slot);
int StContinue(const XNode& n, XFrame& f, RValue& slot);
int StCaseLabel(const XNode& n, XFrame& f, RValue& slot);
int StDefaultLabel(const XNode& n, XFrame& f, RValue& slot);
int StBlock(const XNode& n, XFrame& f, RValue& slot);
int StReturn(const XNode& n, XFrame& f, RValue& slot);
int StGlobalVar(const XNode& n, XFrame& f, RValue& slot);
int StIf(const XNode& n, XFrame& f, RValue& slot);
int StWhile(const XNode& n, XFrame& f, RValue& slot);
int StDo(const XNode& n, XFrame& f, RValue& slot);
int StFor(const XNode& n, XFrame& f, RValue& slot);
int StForCounted(const XNode& n, XFrame& f, RValue& slot);
int StRepeat(const XNode& n, XFrame& f, RValue& slot);
int StSwitch(const XNode& n, XFrame& f, RValue& slot);
int StWith(const XNode& n, XFrame& f, RValue& slot);
int StAssignGeneric(const XNode& n, XFrame& f, RValue& slot);

// Calls (Code_Call).
int CallBuiltin(const XNode& n, XFrame& f, RValue& out);
int ExCallScript(const XNode& n, XFrame& f, RValue& out);
int StCallScript(const XNode& n, XFrame& f, RValue& slot);
int CallExtension(const XNode& n, XFrame& f, RValue& out);

// StForCounted whose condition compares the stepped variable with a real constant and whose
// step is a real constant, by comparison operator; null for other operators (Code_Exec).
XFn ForCountedConstFn(int32_t op);

// The functions of binary operators and their truth tests, by operator (Code_Exec).
XFn BinaryFn(int32_t op);
XTest BinaryTest(const XNode& n);
// The function of + - * between a plain variable or argument and a plain operand, chosen by
// the operands' access; null for other shapes.
XFn BinaryPlainFn(const XNode& n);

// The functions for a variable of a list owner (Code_Exec): reading it, `=`, `op=`, and
// `x = x op e` for x without index.
XFn ReadListFn(int32_t owner, bool indexed);
XFn SetListFn(int32_t owner, bool indexed);
XFn CombineListFn(int32_t owner, bool indexed);
XFn UpdateListFn(int32_t owner);
// `x += e` or `x -= e` (minus) for x without index and e read in place.
XFn AddListFn(int32_t owner, bool minus);

}  // namespace zorvex
