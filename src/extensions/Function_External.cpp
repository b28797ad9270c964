// Functions of shared objects called from game code: external_define, external_call and
// external_free with their fixed-count forms, over the game's table
// (extensions/Extension_Library.h).
#include "extensions/Function_External.h"

#include "extensions/Extension_Library.h"
#include "functions/Function_Args.h"

namespace zorvex {

namespace {

// Every external function refuses to do anything in secure mode.
bool Refused(CGameCore& game) {
  if (!game.SecureMode()) return false;
  game.errors.ReportInContext(kDllSecureMessage, false);
  return true;
}

void ReportIfFailed(CGameCore& game, double id, RValue& result) {
  result.SetReal(id);
  if (id < 0) game.errors.ReportInContext(kDllDefineFailedMessage, false);
}

ZV_HANDLER(F_external_define) {
  if (Refused(game)) return;
  double id = 0;
  const std::string_view message = DefineFromArguments(GameLibraries(game), args, argc, id);
  result.SetReal(id);
  if (!message.empty()) game.errors.ReportInContext(message, false);
}

// external_define0 ... external_define4: library, name, the kinds of the N arguments, result
// kind; cdecl.
ZV_TEMPLATE_HANDLER(F_external_define_mixed, (int kCount), (kCount)) {
  if (Refused(game)) return;
  NativeKind kinds[kDllMaxMixedArguments + 1];
  for (int i = 0; i < kCount; ++i)
    kinds[i] = DllKind(args[2 + i]);
  ReportIfFailed(game,
                 GameLibraries(game).Define(args[0].str, args[1].str, kDllCdecl,
                                            std::span(kinds, static_cast<size_t>(kCount)),
                                            DllKind(args[2 + kCount])),
                 result);
}

// external_define5 ... external_define8: library, name, result kind; N reals, cdecl.
ZV_TEMPLATE_HANDLER(F_external_define_reals, (int kCount), (kCount)) {
  if (Refused(game)) return;
  NativeKind kinds[kCount];
  for (NativeKind& k : kinds)
    k = NativeKind::kReal;
  ReportIfFailed(
      game,
      GameLibraries(game).Define(args[0].str, args[1].str, kDllCdecl, kinds, DllKind(args[2])),
      result);
}

ZV_HANDLER(F_external_call) {
  if (Refused(game) || argc < 1) return;
  GameLibraries(game).Call(Int64(args[0]), args + 1, argc - 1, result);
}

ZV_HANDLER(F_external_free) {
  if (Refused(game)) return;
  GameLibraries(game).Free(args[0].str);
}

// In this order in the misc family.
constexpr BuiltinSpec kExternalFunctions[] = {
    {"external_define", F_external_define, kAnyArgumentCount},
    {"external_define0", F_external_define_mixed<0>, 3},
    {"external_define1", F_external_define_mixed<1>, 4},
    {"external_define2", F_external_define_mixed<2>, 5},
    {"external_define3", F_external_define_mixed<3>, 6},
    {"external_define4", F_external_define_mixed<4>, 7},
    {"external_define5", F_external_define_reals<5>, 3},
    {"external_define6", F_external_define_reals<6>, 3},
    {"external_define7", F_external_define_reals<7>, 3},
    {"external_define8", F_external_define_reals<8>, 3},
    {"external_call", F_external_call, kAnyArgumentCount},
    {"external_call0", F_external_call, 1},
    {"external_call1", F_external_call, 2},
    {"external_call2", F_external_call, 3},
    {"external_call3", F_external_call, 4},
    {"external_call4", F_external_call, 5},
    {"external_call5", F_external_call, 6},
    {"external_call6", F_external_call, 7},
    {"external_call7", F_external_call, 8},
    {"external_call8", F_external_call, 9},
    {"external_free", F_external_free, 1},
};

}  // namespace

void RegisterExternalFunctions(CFunctionTable& table) {
  table.Register(kExternalFunctions);
}

}  // namespace zorvex
