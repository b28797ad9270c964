/*
 * Turns a parsed token tree into an XProgram of linked nodes, each carrying the function that will
 * run it. BuildProgram sends the root through Builder's Statement or Expression, which recurse
 * over child tokens and append every node to the program's node store, linking operands by address
 * in a, b, c, d or in kids. Calls are sorted by id range into built-in, script and extension
 * calls. Variables with a constant local owner get frame slots recorded in local_ids. Once the
 * tree is complete, Specialise may swap node functions for faster ones.
 */
#include "code/Code_Exec.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "code/Code_Exec_Internal.h"
#include "code/Code_Function.h"
#include "code/Code_Language.h"
#include "code/Code_Round.h"
#include "code/Code_Tree.h"

namespace zorvex {

namespace {

// Owner codes other than the four named ones, such as an instance number, read through the
// unqualified list.
uint8_t ListSelector(int32_t owner) {
  switch (owner) {
    case kOwnerLocal:
      return kListLocal;
    case kOwnerSelf:
      return kListSelf;
    case kOwnerOther:
      return kListOther;
    case kOwnerGlobal:
      return kListGlobal;
    default:
      return kListUnqualified;
  }
}

// Maps a compound assignment to its binary operator; a plain assignment, or any other token, gives
// tk::kAssign, which later marks the node as a plain store.
int32_t CompoundOperator(int32_t assignment) {
  switch (assignment) {
    case tk::kAddAssign:
      return tk::kPlus;
    case tk::kSubAssign:
      return tk::kMinus;
    case tk::kMulAssign:
      return tk::kTimes;
    case tk::kDivAssign:
      return tk::kDivide;
    case tk::kOrAssign:
      return tk::kBitOr;
    case tk::kAndAssign:
      return tk::kBitAnd;
    case tk::kXorAssign:
      return tk::kBitXor;
    default:
      return tk::kAssign;
  }
}

// Makes the general tree: one function per kind of node, each operand run through its own
// node. Specialise (Code_Specialise) chooses the fast nodes on top of it.
class Builder {
 public:
  Builder(const CLanguage& lang, XProgram& p) : lang_(lang), p_(p) {}

  const XNode* Statement(const RToken& t) {
    switch (t.kind) {
      case tk::kEmptyProgram:
      case tk::kVar:
        return Simple(t, StNothing);
      case tk::kEmptyStatement:
        return Simple(t, StEmpty);
      case tk::kExit:
        return Simple(t, StExit);
      case tk::kBreak:
        return Simple(t, StBreak);
      case tk::kContinue:
        return Simple(t, StContinue);
      case tk::kFunction: {
        XNode& n = Call(t);
        // Script ids lie in [kScriptIdBase, kExtensionIdBase); as a statement such a call shares
        // the caller's result slot instead of getting a fresh real 0.
        if (n.op >= kScriptIdBase && n.op < kExtensionIdBase) n.fn = StCallScript;
        return &n;
      }
      case tk::kBlock: {
        XNode& n = New(t, StBlock);
        for (const RToken& c : t.children)
          n.kids.push_back(Statement(c));
        Seal(n);
        return &n;
      }
      case tk::kIf: {
        XNode& n = New(t, StIf);
        n.a = Expression(t.children[0]);
        n.b = Statement(t.children[1]);
        // The else branch is optional; c stays unset without it.
        if (t.children.size() > 2) n.c = Statement(t.children[2]);
        return &n;
      }
      case tk::kWhile:
      case tk::kRepeat:
      case tk::kWith: {
        XNode& n = New(t, t.kind == tk::kWhile    ? StWhile
                          : t.kind == tk::kRepeat ? StRepeat
                                                  : StWith);
        n.a = Expression(t.children[0]);
        n.b = Statement(t.children[1]);
        return &n;
      }
      case tk::kDo: {
        XNode& n = New(t, StDo);
        n.a = Statement(t.children[0]);
        n.b = Expression(t.children[1]);
        return &n;
      }
      case tk::kFor: {
        XNode& n = New(t, StFor);
        n.a = Statement(t.children[0]);
        n.b = Expression(t.children[1]);
        n.c = Statement(t.children[2]);
        n.d = Statement(t.children[3]);
        return &n;
      }
      case tk::kReturn: {
        XNode& n = New(t, StReturn);
        n.a = Expression(t.children[0]);
        return &n;
      }
      case tk::kSwitch: {
        XNode& n = New(t, StSwitch);
        n.a = Expression(t.children[0]);
        // The first child is the switched value; case labels and the statements between them
        // follow side by side in kids, in source order.
        for (size_t i = 1; i < t.children.size(); ++i)
          n.kids.push_back(Statement(t.children[i]));
        Seal(n);
        return &n;
      }
      case tk::kCase: {
        XNode& n = New(t, StCaseLabel);
        n.a = Expression(t.children[0]);
        return &n;
      }
      case tk::kDefault:
        return Simple(t, StDefaultLabel);
      case tk::kGlobalVar: {
        XNode& n = New(t, StGlobalVar);
        for (const RToken& c : t.children)
          n.kids.push_back(Simple(c, StNothing));
        Seal(n);
        return &n;
      }
      case tk::kAssign:
        return Assignment(t);
      default:
        // An expression as the whole of a piece of expression code.
        return Expression(t);
    }
  }

  const XNode* Expression(const RToken& t) {
    switch (t.kind) {
      case tk::kValue: {
        XNode& n = New(t, t.value.IsReal() ? ExConstReal : ExConstString);
        n.value = t.value;
        return &n;
      }
      case tk::kFunction: {
        XNode& n = Call(t);
        // A call inside an expression is never treated as pure, whatever its arguments.
        n.pure = false;
        return &n;
      }
      case tk::kVariable:
      case tk::kFixedVariable:
        return &VariableNode(t);
      case tk::kUnary: {
        XNode& n = New(t, ExUnary);
        n.a = Expression(t.children[0]);
        n.pure = n.a->pure;
        return &n;
      }
      case tk::kBinary: {
        XNode& n = New(t, ExBinaryGeneral);
        n.a = Expression(t.children[0]);
        n.b = Expression(t.children[1]);
        n.pure = n.a->pure && n.b->pure;
        return &n;
      }
      default:
        return Simple(t, StNothing);
    }
  }

 private:
  XNode& New(const RToken& t, XFn fn) {
    // Other nodes keep this node's address, so the node store must leave existing elements in
    // place as it grows.
    XNode& n = p_.nodes.emplace_back();
    n.fn = fn;
    n.kind = t.kind;
    n.op = t.op;
    n.pos = t.position;
    return n;
  }
  const XNode* Simple(const RToken& t, XFn fn) { return &New(t, fn); }
  // Call only after the last push: a later push can move the kids' storage and leave list pointing
  // at the old one.
  static void Seal(XNode& n) {
    n.list = n.kids.data();
    n.count = static_cast<int32_t>(n.kids.size());
  }

  XNode& Call(const RToken& t) {
    XNode& n = New(t, CallBuiltin);
    for (const RToken& c : t.children)
      n.kids.push_back(Expression(c));
    Seal(n);
    // Extensions are tested first because their ids lie above the script range; anything below
    // kScriptIdBase is a built-in.
    if (n.op >= kExtensionIdBase) {
      n.fn = CallExtension;
    } else if (n.op >= kScriptIdBase) {
      n.fn = ExCallScript;
    } else {
      // With no function table or no entry for the id, handler stays null and the call yields its
      // preset real 0.
      const FunctionEntry* e = lang_.functions ? lang_.functions->Entry(n.op) : nullptr;
      n.handler = e ? e->handler : nullptr;
      n.real = e ? e->real : nullptr;
    }
    return n;
  }

  // The variable node with its owner and indices resolved; its function reads it.
  XNode& VariableNode(const RToken& t) {
    XNode& n = New(t, ExVarGeneric);
    if (t.kind == tk::kFixedVariable) {
      n.owner_fixed = true;
      n.owner = t.fixed_owner;
      n.list_sel = ListSelector(n.owner);
      GiveSlot(n);
      return n;
    }
    const RToken& owner = t.children[0];
    // A real constant owner is fixed at build time by RoundToInt32, so it takes the same list and
    // slot path as a fixed variable.
    if (owner.kind == tk::kValue && owner.value.IsReal()) {
      n.owner_fixed = true;
      n.owner = RoundToInt32(owner.value.real);
      n.list_sel = ListSelector(n.owner);
      GiveSlot(n);
    } else {
      n.a = Expression(owner);
    }
    // Children after the owner are indices: owner plus two indices gives nindex 2 and sets both c
    // and d.
    n.nindex = static_cast<int32_t>(t.children.size()) - 1;
    if (n.nindex >= 1) n.c = Expression(t.children[1]);
    if (n.nindex >= 2) n.d = Expression(t.children[2]);
    // A missing owner expression or index counts as pure.
    n.pure = (!n.a || n.a->pure) && (!n.c || n.c->pure) && (!n.d || n.d->pure);
    return n;
  }

  // A local user variable named with a fixed owner lives in the slot of its name.
  void GiveSlot(XNode& n) {
    // Only local user variables, with ids above the built-in range, get a slot here.
    if (n.owner != kOwnerLocal || n.op <= kLastBuiltinVariableId) return;
    std::vector<int32_t>& ids = p_.local_ids;
    size_t i = 0;
    // The linear search keeps one slot per name: locals named a, b, a in that order get slots 0,
    // 1, 0 and local_ids becomes [a, b], the count RunFrame acquires slots for.
    while (i < ids.size() && ids[i] != n.op)
      ++i;
    if (i == ids.size()) ids.push_back(n.op);
    n.slot = static_cast<int32_t>(i);
  }

  const XNode* Assignment(const RToken& t) {
    XNode& n = New(t, StAssignGeneric);
    n.op = CompoundOperator(t.op);
    // The target is built as a variable node directly, never as a general expression.
    XNode& target = VariableNode(t.children[0]);
    n.a = &target;
    n.b = Expression(t.children[1]);
    return &n;
  }

  const CLanguage& lang_;
  XProgram& p_;
};

}  // namespace

std::unique_ptr<XProgram> BuildProgram(const CLanguage& lang, const RToken& root, bool expression) {
  auto p = std::make_unique<XProgram>();
  Builder b(lang, *p);
  p->root = expression ? b.Expression(root) : b.Statement(root);
  // Specialisation runs on the finished tree, after every node and slot exists.
  if (Specialising()) Specialise(lang, *p);
  return p;
}

}  // namespace zorvex
