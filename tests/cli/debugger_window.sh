#!/usr/bin/env bash
# A game in debug mode with a desktop (no --headless; SDL's offscreen driver keeps every picture
# put on a window of our own as a BMP file): the debugger window opens beside the game window
# at 10, 10, stays on top, shows the watches of the watch file with their values, and the run
# commands' states follow the game: Stop lit while it runs, dimmed once it has ended.
set -u
builder=$1 runner=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/run"
cd "$work"
"$builder" "$here/../games/debugger_watches" -o game.exe || exit 1
cd run
# Not --fast: the 50 ms timer of the window ticks while the ten steps of a third of a second run.
SDL_VIDEO_OFFSCREEN_SAVE_FRAMES=1 timeout 120 "$runner" ../game.exe --max-steps 10 --seed 1 \
  --debug-messages --debug-watches "$here/../games/debugger_watches/watches.txt" \
  > ../out.txt 2> ../err.txt
status=$?
cd ..
fail() {
  echo "FAIL $1 (exit status $status)"
  cat err.txt
  exit 1
}
[ "$status" = 0 ] || fail "exit status"
[ "$(grep -c '^step' out.txt)" = 20 ] || fail "game output"
sed -n 's/^\[window [0-9]*\] /[window] /p' err.txt > windows.txt
echo '[window] Debug Information: 360x420 at 10,10, sizeable border, on top' > want_windows.txt
diff -u want_windows.txt windows.txt || fail "windows"
# The watches after the tenth step: 20 steps of the two counters, the first one at 10 + 25.
grep '^\[watch\]' err.txt | tail -n 7 > last_watches.txt
cat > want_watches.txt <<'TXT'
[watch] global.total: 20
[watch] x: 0
[watch] instance_number(obj_counter): 2
[watch] 1/0: COMPILE ERROR
[watch] never_set: ERROR
[watch] (100001).x: 35
[watch] global.total / 8: 2.50
TXT
diff -u want_watches.txt last_watches.txt || fail "watches"

u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
# Pixel (x, y) of a bottom-up BMP file as "R G B".
pixel() {
  local f=$1 x=$2 y=$3 off h bytes stride
  off=$(u32 "$f" 10) h=$(u32 "$f" 22) bytes=$(($(u16 "$f" 28) / 8))
  stride=$((($(u32 "$f" 18) * bytes + 3) / 4 * 4))
  od -An -tu1 -j $((off + (h - 1 - y) * stride + x * bytes)) -N3 "$f" | awk '{ print $3, $2, $1 }'
}
# Pixels of rows y0 to y1, columns x0 to x1, brighter than 150 in every channel (text).
bright() {
  local f=$1 off h bytes stride
  off=$(u32 "$f" 10) h=$(u32 "$f" 22) bytes=$(($(u16 "$f" 28) / 8))
  stride=$((($(u32 "$f" 18) * bytes + 3) / 4 * 4))
  od -An -v -tu1 -w"$stride" -j $((off + (h - 1 - $5) * stride)) -N $((($5 - $3 + 1) * stride)) "$f" |
    awk -v x0="$2" -v x1="$4" -v b="$bytes" '{ for (x = x0; x <= x1; ++x) if ($(x * b + 1) > 150 && $(x * b + 2) > 150 && $(x * b + 3) > 150) ++n }
      END { print n + 0 }'
}
id=$(sed -n 's/^\[window \([0-9]*\)\] .*/\1/p' err.txt)
pictures=($(ls run/SDL_window"$id"-*.bmp | sort))
[ "${#pictures[@]}" -ge 3 ] || fail "only ${#pictures[@]} pictures of the window"
last=${pictures[-1]}
[ "$(u32 "$last" 18)x$(u32 "$last" 22)" = 360x420 ] || fail "the window's picture is not 360x420"
# The tool bar: the Add button's green plus is always lit; Stop's red square is lit in a picture
# of the running game and dimmed in the last one (the game has ended).
[ "$(pixel "$last" 157 42)" = "80 220 90" ] || fail "Add button $(pixel "$last" 157 42)"
[ "$(pixel "$last" 124 42)" != "220 70 60" ] || fail "Stop still lit after the end"
lit=0
for p in "${pictures[@]}"; do
  [ "$(pixel "$p" 124 42)" = "220 70 60" ] && lit=1
done
[ "$lit" = 1 ] || fail "Stop never lit while the game ran"
# Seven rows of text in both columns of the grid (rows from y 78, 19 pixels each), none below.
for row in 0 1 2 3 4 5 6; do
  y=$((80 + row * 19))
  [ "$(bright "$last" 10 "$y" 170 $((y + 12)))" -gt 10 ] || fail "no expression in row $row"
  [ "$(bright "$last" 185 "$y" 350 $((y + 12)))" -gt 5 ] || fail "no value in row $row"
done
[ "$(bright "$last" 10 230 350 380)" = 0 ] || fail "text below the watches"
echo ok
