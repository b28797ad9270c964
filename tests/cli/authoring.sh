#!/usr/bin/env bash
# Writing games as text: every kind of code field refused at build time with its place and the
# compiler's message, old code-file names refused, a project without game.json, --unpack of good
# and broken games, and --watch rebuilding after a change.
set -u
builder=$1 runner=$2 work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work" && mkdir -p "$work"
cd "$work"
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }

# One project with a fault in each kind of code field; every fault is listed, in reading order
# (game.json, scripts, time lines, objects, rooms). Positions count from the line's start as the
# runner's own messages do.
mkdir -p bad/scripts bad/objects bad/timelines bad/rooms
cat > bad/game.json <<'EOF'
{"constants": {"SPEED": "3 +", "OK": 2}, "library_init_code": ["a = ;"]}
EOF
printf 'x = 1;\r\ny = ;\r\n' > bad/scripts/scr_bad.zvs
printf 'a = 1;\nb = 2;\nc = ;\n' > bad/objects/player_create.zvs
cat > bad/objects/obj_a.json <<'EOF'
{"events": {
  "create": "player_create.zvs",
  "step": "undefined_fn(1);",
  "draw": {"function": "missing_fn"},
  "alarm:0": {"code": "if ( {"},
  "alarm:1": {"function": "show_debug_message", "args": ["1 +"]},
  "alarm:2": {"kind": "variable", "args": ["x", "* 2"]},
  "alarm:3": [{"move.jump_start": []}, {"move.set_motion": [0, "4 +"]}]}}
EOF
echo '{"moments": {"5": "z = ;"}}' > bad/timelines/tl.json
cat > bad/rooms/room_main.json <<'EOF'
{"creation_code": "q = ;", "instances": [{"object": "obj_a", "creation_code": "r = ;"}]}
EOF
cat > bad.want <<'EOF'
bad/game.json:1:16: error: field "constants.SPEED" (code line 1, column 3): Unexpected symbol in expression.
bad/game.json:1:64: error: field "library_init_code[0]" (code line 1, column 5): Unexpected symbol in expression.
bad/scripts/scr_bad.zvs:2:5: error: Unexpected symbol in expression.
bad/timelines/tl.json:1:14: error: field "moments.5" (code line 1, column 5): Unexpected symbol in expression.
bad/objects/player_create.zvs:3:5: error: Unexpected symbol in expression. (field "events.create" of objects/obj_a.json)
bad/objects/obj_a.json:3:3: error: field "events.step" (code line 1, column 1): Unknown function or script: undefined_fn
bad/objects/obj_a.json:4:12: error: field "events.draw.function": no function or script named "missing_fn"
bad/objects/obj_a.json:5:15: error: field "events.alarm:0.code" (code line 1, column 6): Unexpected symbol in expression.
bad/objects/obj_a.json:6:58: error: field "events.alarm:1.args[0]" (code line 1, column 3): Unexpected symbol in expression.
bad/objects/obj_a.json:7:35: error: field "events.alarm:2.args" (code line 1, column 5): Unexpected symbol in expression.
bad/objects/obj_a.json:8:64: error: field "events.alarm:3[1].move.set_motion[1]" (code line 1, column 3): Unexpected symbol in expression.
bad/rooms/room_main.json:1:2: error: field "creation_code" (code line 1, column 5): Unexpected symbol in expression.
bad/rooms/room_main.json:1:62: error: field "instances[0].creation_code" (code line 1, column 5): Unexpected symbol in expression.
EOF
"$builder" bad -o bad.exe 2> bad.err
status=$?
if [ "$status" != 1 ] || ! diff -u bad.want bad.err || [ -e bad.exe ]; then
  fail "code errors: status $status"
else
  echo "ok code errors"
fi
# An action by name with a resource that does not exist is refused while reading, with its place.
mkdir -p named/objects named/rooms
echo '{"events": {"step": [{"sound.play": ["snd_gone", 0]}]}}' > named/objects/obj_a.json
echo '{}' > named/rooms/r.json
"$builder" named -o named.exe 2> named.err
grep -qxF 'named/objects/obj_a.json:1:38: error: field "events.step[0].sound.play[0]": no sound named "snd_gone" (sound.play takes a sound here)' named.err &&
  [ ! -e named.exe ] && echo "ok named action" || { fail "named action"; cat named.err; }
# The same project without the check builds (the runner then tells at load).
"$builder" bad -o bad.exe --no-code-check 2> /dev/null || fail "--no-code-check"

# The old extension: a field naming a .gml file, and a .gml file in a resource folder.
mkdir -p old/rooms old/objects
echo '{"events": {"create": "init.gml"}}' > old/objects/obj_a.json
echo '{}' > old/rooms/r.json
"$builder" old -o old.exe 2> old.err
grep -qxF 'old/objects/obj_a.json:1:13: error: field "events.create": "init.gml": code files take the extension .zvs (rename it init.zvs)' old.err ||
  { fail "old field"; cat old.err; }
echo '{}' > old/objects/obj_a.json
touch old/objects/init.gml
"$builder" old -o old.exe 2> old.err
grep -qxF 'old/objects/init.gml: error: code files take the extension .zvs (rename it init.zvs)' old.err ||
  { fail "old file"; cat old.err; }
# Without game.json (and with no other file but a room) a project builds.
rm old/objects/init.gml
"$builder" old -o old.exe 2> old.err && [ -s old.exe ] && echo "ok no game.json" || fail "no game.json"

# Unpacking: a broken game ends with the runner's message and writes nothing; a folder that is
# not empty is refused unless --force; an unpacked game builds and runs like the original.
"$builder" "$root/examples/demo" -o demo.exe || fail "demo build"
head -c 1979999 demo.exe > short.exe
cp demo.exe corrupt.exe
printf 'Z' | dd of=corrupt.exe bs=1 seek=$(($(stat -c %s demo.exe) - 1)) conv=notrunc status=none
for c in "short.exe:Error: Not a valid game file." \
         "corrupt.exe:Failed to load the game data. File seems corrupted."; do
  file=${c%%:*} message=${c#*:}
  "$builder" --unpack "$file" -o unpacked 2> unpack.err
  status=$?
  if [ "$status" != 1 ] || ! grep -qxF "$file: error: $message" unpack.err || [ -e unpacked ] ||
     ls -A | grep -q unpacking; then
    fail "unpack $file: status $status"; cat unpack.err
  else
    echo "ok unpack $file"
  fi
done
mkdir unpacked && touch unpacked/keep.txt
"$builder" --unpack demo.exe -o unpacked 2> unpack.err
if [ $? != 1 ] || ! grep -qxF "unpacked: error: the folder is not empty (--force replaces it)" unpack.err ||
   [ ! -e unpacked/keep.txt ]; then
  fail "unpack into a full folder"; cat unpack.err
fi
"$builder" --unpack demo.exe -o unpacked --force || fail "unpack --force"
[ -e unpacked/keep.txt ] && fail "--force kept an old file"
"$builder" unpacked -o again.exe || fail "unpacked demo does not build"
mkdir keep && cp demo.exe keep/
"$builder" --unpack keep/demo.exe -o keep --force 2> keep.err
grep -qxF "keep: error: holds the game file or the current folder, so it is not replaced" keep.err &&
  [ -e keep/demo.exe ] || { fail "--force on the game's own folder"; cat keep.err; }
game=$root/tests/games/timeline_motion
"$builder" "$game" -o moving.exe && "$builder" --unpack moving.exe -o moving &&
  "$builder" moving -o moving-again.exe || fail "timeline_motion does not unpack"
"$runner" moving-again.exe --headless --fast --max-steps "$(cat "$game/steps" 2> /dev/null || echo 100)" \
  --seed 1 --debug-messages > moving.out 2> /dev/null
diff -u "$game/expected.txt" moving.out && echo "ok unpack runs" || fail "the unpacked game runs differently"

# Watching: a build at start, a fault reported after a change, a build again after the fix.
cp -r "$root/examples/demo" watched
"$builder" --watch watched -o watched.exe > watch.out 2> watch.err &
watcher=$!
wait_for() {  # wait_for FILE TEXT COUNT: until FILE holds COUNT lines with TEXT (10 s at most)
  for _ in $(seq 100); do
    [ "$(grep -cF -- "$2" "$1")" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for watch.out "built watched.exe (" 1 || fail "watch: no first build"
echo 'broken = ;' > watched/objects/game_step.zvs
wait_for watch.err 'watched/objects/game_step.zvs:1:10: error: Unexpected symbol in expression. (field "events.step" of objects/obj_game.json)' 1 || fail "watch: no error"
cp "$root/examples/demo/objects/game_step.zvs" watched/objects/game_step.zvs
wait_for watch.out "built watched.exe (" 2 || fail "watch: no build after the fix"
kill "$watcher"
wait "$watcher" 2> /dev/null
grep "built" watch.out | head -3

[ "$fails" = 0 ]
