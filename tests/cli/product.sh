#!/usr/bin/env bash
# The programs as a player meets them: a project folder played with one command, --watch
# starting the game again in place, --version and --help, the --input format with vk_ names,
# --record-input replayed to the same pictures, and every failure named with its path and reason
# and its documented exit status.
set -u
builder=$1 runner=$2 work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$work" && mkdir -p "$work"
cd "$work"
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
# expect_run STATUS NAME ARGS...: runs the runner headless, output in NAME.out and NAME.err.
expect_run() {
  local want=$1 name=$2; shift 2
  timeout 120 "$runner" "$@" > "$name.out" 2> "$name.err"
  local status=$?
  [ "$status" = "$want" ] && return 0
  fail "$name: exit status $status, expected $want"; cat "$name.err"; return 1
}
has() {  # has FILE LINE: FILE holds exactly that line
  grep -qxF -- "$2" "$1" && return 0
  fail "$1 lacks: $2"; cat "$1"; return 1
}

# --version names the project's version on both programs; --help lists every input event.
for p in "$runner" "$builder"; do
  "$p" --version > version.txt || fail "$p --version"
  grep -qE "^zorvex-(run|build) [0-9]+\.[0-9]+\.[0-9]+( \(git [0-9a-f]+\))?$" version.txt ||
    { fail "version text"; cat version.txt; }
done
"$runner" --help > help.txt || fail "--help"
for word in key_down key_up char mouse_move mouse_down mouse_up wheel_up wheel_down close \
            vk_left --watch --record-input "Exit status"; do
  grep -qF -- "$word" help.txt || fail "--help does not mention $word"
done

# A project folder plays as it is; it is the program's folder, as if the game file lay in it.
cp -r "$root/examples/demo" demo
expect_run 0 folder demo --headless --fast --max-steps 30 && echo "ok folder plays"

# A project that does not build: the builder's messages, placed in their files, and exit 1.
cp -r demo broken
echo '{"sprite": "spr_none"}' > broken/objects/obj_wall.json
printf 'x = 1;\ny = ;\n' > broken/objects/game_step.zvs
expect_run 1 broken broken --headless --max-steps 5 &&
  has broken.err 'broken/objects/obj_wall.json:1:2: error: field "sprite": no sprite named "spr_none"' &&
  has broken.err 'broken/objects/game_step.zvs:2:5: error: Unexpected symbol in expression. (field "events.step" of objects/obj_game.json)' &&
  echo "ok broken project"

# Failures name the path and the reason.
mkdir empty
expect_run 1 empty empty --headless &&
  grep -qF 'empty: is a folder without game.json' empty.err && echo "ok folder without game.json" ||
  { fail "folder without game.json"; cat empty.err; }
expect_run 1 missing nothing.exe --headless &&
  has missing.err 'zorvex-run: nothing.exe: No such file or directory' && echo "ok missing file"
"$builder" demo -o no-such-folder/demo.exe 2> nodir.err
[ $? = 1 ] && has nodir.err 'no-such-folder/demo.exe: error: cannot be written: No such file or directory' &&
  echo "ok unwritable output"
"$builder" demo -o demo.exe > built.txt || fail "demo build"
grep -qE '^zorvex-build: built demo.exe \([0-9.]+ (kB|MB)\) in [0-9.]+ s$' built.txt ||
  { fail "no success line"; cat built.txt; }

# An unpacked project says what the game chose and no more: no larger than the hand-written
# one, colours as "#RRGGBB", and it builds back to the same bytes.
"$builder" --unpack demo.exe -o unpacked > /dev/null || fail "unpack"
text_size() { (cd "$1" && find . \( -name '*.json' -o -name '*.zvs' -o -name '*.rtf' -o -name '*.md' \) -exec cat {} + | wc -c); }
[ "$(text_size unpacked)" -le "$(text_size demo)" ] || fail "the unpacked demo is larger: $(text_size unpacked) > $(text_size demo)"
grep -qF '"window_color": "#000000"' unpacked/game.json || fail "window colour not as #RRGGBB"
# Music in an OGG file is background music unless it says otherwise.
[ "$(tr -d ' \n' < unpacked/sounds/mus_theme.json)" = "{}" ] || fail "sound defaults written"
grep -qE '"(persistent|show_color|views_enabled)"' unpacked/rooms/*.json && fail "room defaults written"
"$builder" unpacked -o unpacked.exe > /dev/null && cmp -s demo.exe unpacked.exe && echo "ok readable unpack" ||
  fail "the unpacked demo does not build back to the same bytes"

# Input files: vk_ names wherever a key code is; a bad line is named, with the valid events, and
# no usage text follows.
printf '# the ship flies right, then down\n3 key_down vk_right\n12 key_up vk_right\n' > input.txt
printf '14 key_down 40\n20 key_up vk_down\n21 mouse_move 100 80\n22 mouse_down left\n' >> input.txt
printf '23 mouse_up left\n24 char 65\n25 wheel_up\n' >> input.txt
printf '1 key_down vk_left\n2 key_down vk_sideways\n' > bad-input.txt
expect_run 2 bad-input demo.exe --input bad-input.txt
[ "$(wc -l < bad-input.err)" = 1 ] &&
  grep -qF 'bad-input.txt:2: error: a key is a virtual-key code 0 to 255 or its vk_ name' bad-input.err &&
  echo "ok bad input line" || { fail "bad input line"; cat bad-input.err; }
printf '1 press vk_left\n' > bad-event.txt
expect_run 2 bad-event demo.exe --input bad-event.txt
has bad-event.err 'bad-event.txt:1: error: unknown event "press" (the events are key_down KEY, key_up KEY, char CODE, mouse_move X Y, mouse_down BUTTON, mouse_up BUTTON, wheel_up, wheel_down, close)'

# --record-input writes what the run was given, with its steps; played again it draws the same.
expect_run 0 record demo.exe --headless --fast --max-steps 40 --seed 5 --input input.txt \
  --record-input recorded.txt --screenshot 26:first-26.png --screenshot 40:first-40.png
# The recording names keys by their vk_ names.
grep -v '^#' input.txt | sed 's/key_down 40$/key_down vk_down/' | diff -u - recorded.txt && echo "ok recording matches its input" ||
  fail "the recording differs from the input"
expect_run 0 replay demo.exe --headless --fast --max-steps 40 --seed 5 --input recorded.txt \
  --screenshot 26:again-26.png --screenshot 40:again-40.png
cmp -s first-26.png again-26.png && cmp -s first-40.png again-40.png && echo "ok replay" ||
  fail "the replay draws differently"
cmp -s first-26.png first-40.png && fail "the input changed nothing on the screen"

# Screenshots that cannot be written, or whose step never comes: named, and exit status 3.
expect_run 3 shot-dir demo.exe --headless --fast --max-steps 3 --screenshot 2:no-dir/shot.png &&
  grep -qF 'zorvex-run: no-dir/shot.png: cannot write the screenshot of step 2: No such file or directory' shot-dir.err &&
  echo "ok screenshot into a missing folder" || { fail "screenshot into a missing folder"; cat shot-dir.err; }
expect_run 3 shot-late demo.exe --headless --fast --max-steps 3 --screenshot 9:late.png &&
  has shot-late.err 'zorvex-run: late.png: no screenshot, the game ended after step 3' &&
  [ ! -e late.png ] && echo "ok screenshot never reached"

# --watch: a change that builds starts the game again (its create event runs anew); a change
# that does not build is reported and the game goes on; the new game ends the run.
mkdir -p watched/rooms watched/objects
echo '{"room_order": ["rm"]}' > watched/game.json
echo '{"instances": [{"object": "obj_a", "x": 0, "y": 0}]}' > watched/rooms/rm.json
echo '{"events": {"create": "show_debug_message(\"first\");"}}' > watched/objects/obj_a.json
timeout 120 "$runner" watched --watch --headless --debug-messages > watch.out 2> watch.err &
watcher=$!
wait_for() {  # wait_for FILE TEXT: until FILE holds TEXT (30 s at most)
  for _ in $(seq 300); do
    grep -qF -- "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_for watch.out first || fail "watch: the game did not start"
echo '{"events": {"create": "show_debug_message(\"second\" +);"}}' > watched/objects/obj_a.json
wait_for watch.err 'watched/objects/obj_a.json:1:13: error: field "events.create" (code line 1, column' ||
  { fail "watch: no build error"; cat watch.err; }
echo '{"events": {"create": "show_debug_message(\"second\"); game_end();"}}' > watched/objects/obj_a.json
wait "$watcher"
status=$?
[ "$status" = 0 ] && [ "$(cat watch.out)" = "$(printf 'first\nsecond')" ] && echo "ok watch" ||
  { fail "watch: status $status"; cat watch.out watch.err; }

[ "$fails" = 0 ]
