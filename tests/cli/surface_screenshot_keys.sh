#!/usr/bin/env bash
# F9 and screen_save write the screen, not the surface that is being drawn into: the game draws
# into a surface every step (and calls screen_save while the surface is the target) and shows it
# in the bottom-right quarter of its green 32 x 32 room.
set -u
builder=$1 runner=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
cd "$work"
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }

"$builder" "$here/../render_games/surface_screenshot/project" -o game.exe ||
  { echo "build failed"; exit 1; }
printf '3 key_down 120\n4 key_up 120\n' > keys.txt
"$runner" game.exe --headless --fast --max-steps 5 --input keys.txt > out.txt 2>&1 ||
  fail "runner: $(cat out.txt)"
# Blue, green, red of pixel (x, y) of a 24-bit 32 x 32 bitmap (rows bottom-up, 96 bytes each).
pixel() { od -An -tu1 -j $((54 + (31 - $3) * 96 + $2 * 3)) -N3 "$1" | xargs; }
for f in during.bmp screenshot100.bmp; do
  [ -f $f ] || { fail "$f missing"; continue; }
  [ "$(pixel $f 0 0)" = "0 255 0" ] || fail "$f (0, 0) is $(pixel $f 0 0), not green"
  [ "$(pixel $f 31 15)" = "0 255 0" ] || fail "$f (31, 15) is $(pixel $f 31 15), not green"
  [ "$(pixel $f 20 20)" = "255 0 0" ] || fail "$f (20, 20) is $(pixel $f 20 20), not blue"
  [ "$(pixel $f 28 28)" = "0 0 255" ] || fail "$f (28, 28) is $(pixel $f 28 28), not red"
done
[ $fails = 0 ] && echo ok
exit $fails
