#!/usr/bin/env bash
# Functions of shared objects end to end, on the tests' own library (ZORVEX_TEST_LIBRARY,
# tests/native/test_native.c): defined, called and freed through external_*, named "x.dll" and
# found as libx.so beside the game; and carried in an extension package under its .dll name,
# with its initialisation and finalisation functions, beside a script file. Under --secure the
# DLL functions refuse with their message and the package's initialisation keeps the game from
# starting.
set -u
builder=$1 runner=$2 work=$3
lib=${ZORVEX_TEST_LIBRARY:?the test library is not set}
rm -rf "$work" && mkdir -p "$work/calls/rooms" "$work/calls/objects" "$work/calls/scripts" "$work/run"
cd "$work"
fails=0
fail() { echo "FAIL $1"; fails=$((fails + 1)); }
# Runs a game from run/ (so the library is found beside the game, not in the working folder).
play() { (cd run && "$runner" "../$1" --headless --fast --max-steps 1 --debug-messages "${@:2}" > out.txt 2> err.txt); }

# The expected lines, worked out from tests/native/test_native.c:
# nt_mix(2, "abc", 5, "A") = 1000*2 + 100*3 + 10*5 + 65 = 2415; nt_sum11(1 .. 11) = sum of
# i*i = 506; nt_count counts up from 0; a call with another argument count gives 0; the
# missing function is -1; after external_free the entries give 0.
echo '{"game_id": 3010}' > calls/game.json
echo '{"instances": [{"object": "probe", "x": 0, "y": 0}]}' > calls/rooms/rm.json
echo '{"events": {"create": "calls();"}}' > calls/objects/probe.json
cat > calls/scripts/calls.zvs <<'ZVS'
var lib, a, m, s, j, c, n;
lib = "Native.DLL";
a = external_define0(lib, "nt_answer", ty_real);
show_debug_message("answer " + string(external_call0(a)));
m = external_define4(lib, "nt_mix", ty_real, ty_string, ty_real, ty_string, ty_real);
show_debug_message("mix " + string(external_call(m, 2, "abc", 5, "A")));
s = external_define(lib, "nt_sum11", dll_stdcall, ty_real, 11, ty_real, ty_real, ty_real, ty_real,
                    ty_real, ty_real, ty_real, ty_real, ty_real, ty_real, ty_real);
show_debug_message("sum11 " + string(external_call(s, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)));
j = external_define2(lib, "nt_join", ty_string, ty_string, ty_string);
show_debug_message("join " + string(external_call2(j, "left", "right")));
c = external_define0(lib, "nt_count", ty_real);
external_call0(c);
show_debug_message("count " + string(external_call0(c)));
show_debug_message("other count " + string(external_call1(a, 3)));
n = external_define0(lib, "nt_missing", ty_real);
show_debug_message("missing " + string(n));
external_free("NATIVE.dll");
show_debug_message("freed " + string(external_call0(a)) + " " + string(external_call0(c)));
ZVS
"$builder" calls -o calls.exe || { echo "build failed"; exit 1; }
cp "$lib" libnative.so

play calls.exe
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(cat run/err.txt)"
printf '%s\n' "answer 42" "mix 2415" "sum11 506" "join left+right" "count 2" "other count 0" \
  "missing -1" "freed 0 0" > expected.txt
diff expected.txt run/out.txt > /dev/null || fail "external functions: $(diff expected.txt run/out.txt)"
[ "$(grep -c 'Error defining an external function.' run/err.txt)" = 1 ] ||
  fail "the missing function's message: $(cat run/err.txt)"
# A Windows DLL under the name as given is passed over for libnative.so.
printf 'MZ\x90\0this program cannot be run in DOS mode' > native.dll
play calls.exe
diff expected.txt run/out.txt > /dev/null || fail "beside a Windows DLL: $(diff expected.txt run/out.txt)"
rm -f native.dll

# Secure mode: every external function says so and does nothing; the calls give 0.
play calls.exe --secure
status=$?
[ "$status" = 0 ] || fail "secure: exit status $status"
printf '%s\n' "answer 0" "mix 0" "sum11 0" "join 0" "count 0" "other count 0" "missing 0" \
  "freed 0 0" > expected_secure.txt
diff expected_secure.txt run/out.txt > /dev/null ||
  fail "secure external functions: $(diff expected_secure.txt run/out.txt)"
# 16 calls of external functions, each refused once.
[ "$(grep -c 'In secure mode you cannot use DLLs' run/err.txt)" = 16 ] ||
  fail "secure: the DLL messages: $(cat run/err.txt)"
grep -q 'Error defining' run/err.txt && fail "secure: a definition was tried"

# An extension package: the library under its .dll name, with its initialisation (the counter
# starts at 100) and finalisation (which prints the counter after the game) functions, and a
# script file and a constant beside it.
mkdir -p pkg/rooms pkg/objects pkg/extensions/native
# The game's constant uses the package's: the builder's check defines them first, as loading does.
echo '{"game_id": 3011, "constants": {"GAME_LEVEL": "NATIVE_LEVEL + 1"}}' > pkg/game.json
echo '{"instances": [{"object": "probe", "x": 0, "y": 0}]}' > pkg/rooms/rm.json
cp "$lib" pkg/extensions/native/native.dll
cat > pkg/extensions/native/util.zvs <<'ZVS'
this line belongs to no function
#define util_twice
return argument0 * 2 + NATIVE_LEVEL
ZVS
cat > pkg/extensions/native/package.json <<'JSON'
{"files": [
  {"file": "native.dll", "kind": "library", "init": "nat_init", "final": "nat_final",
   "functions": [
     {"name": "nat_init", "external": "nt_init", "call": "cdecl", "args": 0, "result": "real"},
     {"name": "nat_final", "external": "nt_final", "call": "cdecl", "args": 0, "result": "real"},
     {"name": "nat_count", "external": "nt_count", "call": "stdcall", "args": 0, "result": "real"},
     {"name": "nat_sum16", "external": "nt_sum16", "call": "cdecl", "args": 16, "result": "real"},
     {"name": "nat_join", "external": "nt_join", "args": ["string", "string"], "result": "string"},
     {"name": "nat_text", "external": "nt_text_of", "args": ["real"], "result": "string"},
     {"name": "nat_nothing", "external": "nt_nothing", "args": 0, "result": "string"},
     {"name": "nat_missing", "external": "nt_missing", "args": 0, "result": "real"}]},
  {"file": "util.zvs", "kind": "script", "constants": {"NATIVE_LEVEL": "3 * 4"},
   "functions": [{"name": "util_twice", "args": 1, "result": "real"},
                 {"name": "util_none", "args": 0, "result": "real"}]}]}
JSON
cat > pkg/objects/probe.json <<'JSON'
{"events": {"create": "show_debug_message('count ' + string(nat_count())); show_debug_message('sum16 ' + string(nat_sum16(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16))); show_debug_message('join ' + nat_join('a', 'b')); show_debug_message('text ' + nat_text(2.5)); show_debug_message('nothing [' + nat_nothing() + ']'); show_debug_message('missing ' + string(nat_missing())); show_debug_message('twice ' + string(util_twice(15))); show_debug_message('none ' + string(util_none())); show_debug_message('level ' + string(GAME_LEVEL));"}}
JSON
"$builder" pkg -o pkg.exe || { echo "package build failed"; exit 1; }
play pkg.exe
status=$?
[ "$status" = 0 ] || fail "package: exit status $status: $(cat run/err.txt)"
# sum16(1 .. 16) = sum of i*i = 1496; util_twice(15) = 30 + 12; the finalisation prints the
# counter after the game has ended.
printf '%s\n' "count 101" "sum16 1496" "join a+b" "text <2.5>" "nothing []" "missing 0" "twice 42" \
  "none 0" "level 13" "native final after 101" > expected_pkg.txt
diff expected_pkg.txt run/out.txt > /dev/null || fail "package: $(diff expected_pkg.txt run/out.txt)"
[ -s run/err.txt ] && fail "package: messages: $(cat run/err.txt)"

# Secure mode: the initialisation function is refused with its fatal message, so the game does
# not start (its create event never runs).
play pkg.exe --secure
status=$?
[ "$status" = 0 ] || fail "package, secure: exit status $status"
[ -s run/out.txt ] && fail "package, secure: the game started: $(cat run/out.txt)"
[ "$(grep -c 'In secure mode you cannot use extension packages.' run/err.txt)" = 1 ] ||
  fail "package, secure: $(cat run/err.txt)"

# A missing initialisation function keeps the game from starting (the finalisation functions
# still run as the game ends); a missing finalisation function ends it with its message after
# the game ran.
sed -i 's/"init": "nat_init"/"init": "nat_begin"/' pkg/extensions/native/package.json
"$builder" pkg -o pkg.exe || { echo "package build failed"; exit 1; }
play pkg.exe
status=$?
[ "$status" = 0 ] || fail "no init: exit status $status"
# The game ends as by any fatal error, and ending it runs the finalisation functions.
[ "$(cat run/out.txt)" = "native final after 0" ] || fail "no init: the game started: $(cat run/out.txt)"
grep -q 'Could not locate initialization function nat_begin' run/err.txt ||
  fail "no init: $(cat run/err.txt)"
sed -i -e 's/"init": "nat_begin"/"init": "nat_init"/' -e 's/"final": "nat_final"/"final": "nat_end"/' \
  pkg/extensions/native/package.json
"$builder" pkg -o pkg.exe || { echo "package build failed"; exit 1; }
play pkg.exe
status=$?
[ "$status" = 0 ] || fail "no final: exit status $status"
grep -qx 'count 101' run/out.txt || fail "no final: the game did not run: $(cat run/out.txt)"
grep -q 'native final' run/out.txt && fail "no final: a finalisation ran"
grep -q 'Could not locate finalization function nat_end' run/err.txt ||
  fail "no final: $(cat run/err.txt)"

[ "$fails" = 0 ] && echo "ok"
exit "$fails"
