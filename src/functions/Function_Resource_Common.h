// What the files of the resource family share: the table of each kind, the strict flags, the
// name, exists and getter handlers every kind has, and the table of registrations.
#pragma once

#include <cstdint>

#include "code/Code_Function.h"
#include "functions/Function_Args.h"

namespace zorvex {

// The few flags that count as true only above one half (smooth and preload, mostly).
inline bool Strict(const RValue* a, int i) {
  return a[i].real > 0.5;
}

template <class T>
CResourceTable<T>& TableOf(CGameCore& game);
template <>
inline CResourceTable<CSprite>& TableOf<CSprite>(CGameCore& game) {
  return game.resources.sprites;
}
template <>
inline CResourceTable<CBackground>& TableOf<CBackground>(CGameCore& game) {
  return game.resources.backgrounds;
}
template <>
inline CResourceTable<CFont>& TableOf<CFont>(CGameCore& game) {
  return game.resources.fonts;
}
template <>
inline CResourceTable<CScript>& TableOf<CScript>(CGameCore& game) {
  return game.resources.scripts;
}
template <>
inline CResourceTable<CTimeLine>& TableOf<CTimeLine>(CGameCore& game) {
  return game.resources.time_lines;
}
template <>
inline CResourceTable<CObject>& TableOf<CObject>(CGameCore& game) {
  return game.resources.objects;
}
template <>
inline CResourceTable<CRoom>& TableOf<CRoom>(CGameCore& game) {
  return game.resources.rooms;
}

// The resource named by the first argument, or null.
template <class T>
T* Arg0(CGameCore& game, const RValue* args) {
  return TableOf<T>(game).Get(I(args, 0));
}

ZV_TEMPLATE_HANDLER(F_resource_name, (class T), (T)) {
  result.SetString(TableOf<T>(game).Name(I(args, 0)));
}
ZV_TEMPLATE_HANDLER(F_resource_exists, (class T), (T)) {
  result.SetReal(TableOf<T>(game).Exists(I(args, 0)) ? 1 : 0);
}

// A property of an existing resource; -1 for a missing one (flags too).
template <class T>
using Getter = double (*)(const T&);
ZV_TEMPLATE_HANDLER(F_resource_get, (class T, Getter<T> Get), (T, Get)) {
  const T* r = Arg0<T>(game, args);
  result.SetReal(r ? Get(*r) : -1.0);
}

struct CResourceFunction {
  const char* name;
  BuiltinHandler handler;
  int32_t argc;
};

template <size_t N>
void RegisterAll(CFunctionTable& table, const CResourceFunction (&functions)[N]) {
  for (const CResourceFunction& f : functions)
    table.Register(f.name, f.handler, f.argc);
}

}  // namespace zorvex
