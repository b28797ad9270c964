#!/usr/bin/env bash
# The game information and splash screens outside the game window open windows of their own
# (no --headless, SDL's offscreen driver, which keeps every picture put on such a window as a
# BMP file when asked): their size, place, border and stay-on-top as the settings say, modal
# ones closed by scripted input at their window, a non-modal one leaving the game running.
set -u
builder=$1 runner=$2 work=$3
rm -rf "$work" && mkdir -p "$work/game/objects" "$work/game/rooms" "$work/run"
cd "$work"
# Centred on the offscreen driver's 1024 x 768 screen: (1024 - 400) / 2, (768 - 300) / 2.
cat > game/game.json <<'JSON'
{"name": "OwnWindows", "game_id": 12,
 "game_information": {"caption": "About", "in_game_window": false, "left": -1, "top": -1,
   "width": 400, "height": 300, "show_border": true, "sizeable": true, "stay_on_top": true,
   "modal": true, "background_color": 14811135,
   "text": "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Fly with the arrows.\\par}"}}
JSON
echo '{"instances": [{"object": "obj", "x": 0, "y": 0}]}' > game/rooms/rm.json
# The splash picture: 100 x 50, red on the left half, blue on the right; fitted into 300 x 200
# it is scaled by min(300 / 100, 200 / 50) = 3 and the window adapts to 300 x 150.
cat > game/objects/obj.json <<'JSON'
{"events": {"create": "n = 1; show_info(); show_debug_message('info closed'); splash_set_main(0); splash_set_caption('Intro'); splash_set_size(300, 200); splash_set_top(0); splash_show_image('pic.png', 0); show_debug_message('splash closed'); splash_show_video('clip.y4m', 0); show_debug_message('video ended'); splash_set_interrupt(0); splash_set_border(0); splash_set_adapt(0); splash_set_color(c_lime); splash_show_image('pic.png', 250); show_debug_message('went on'); splash_show_text('notes.txt', 0); show_debug_message('text shown');",
 "step": "show_debug_message('step ' + string(n)); n += 1;"}}
JSON
python3 - run/pic.png <<'PY' || exit 1
import struct, sys, zlib
w, h = 100, 50
rows = b''.join(b'\0' + (b'\xff\0\0' * 50 + b'\0\0\xff' * 50) for _ in range(h))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
open(sys.argv[1], 'wb').write(png)
# An 8 x 4 video of two frames at 10 a second: red, then blue (Y, then U and V per 2 x 2 block).
with open(sys.argv[1].replace('pic.png', 'clip.y4m'), 'wb') as f:
    f.write(b'YUV4MPEG2 W8 H4 F10:1 Ip A1:1 C420jpeg\n')
    for y, u, v in ((76, 85, 255), (29, 255, 107)):
        f.write(b'FRAME\n' + bytes([y]) * 32 + bytes([u]) * 8 + bytes([v]) * 8)
PY
echo 'Notes for the player.' > run/notes.txt
# Step 1's Esc closes the information, step 2's press the splash; nothing reaches the game.
cat > input.txt <<'TXT'
1 key_down 27
2 mouse_move 20 20
2 mouse_down left
TXT
"$builder" game -o game.exe || exit 1
cd run
SDL_VIDEO_OFFSCREEN_SAVE_FRAMES=1 timeout 120 "$runner" ../game.exe --fast --max-steps 3 --seed 1 \
  --debug-messages --input ../input.txt > ../out.txt 2> ../err.txt
status=$?
cd ..
fail() {
  echo "FAIL $1 (exit status $status)"
  cat err.txt
  exit 1
}
printf 'info closed\nsplash closed\nvideo ended\nwent on\ntext shown\nstep 1\nstep 2\nstep 3\n' > want.txt
[ "$status" = 0 ] && diff -u want.txt out.txt || fail "game output"
# The windows as the desktop has them. The video (8 x 4, fitted by min(37.5, 50)) reuses the
# splash window; the next splash has no border: a window of another border is made anew, where
# the first one was; the text shown while it is open reuses that one.
sed -n 's/^\[window [0-9]*\] /[window] /p' err.txt > windows.txt
cat > want_windows.txt <<'TXT'
[window] About: 400x300 at 312,234, sizeable border, on top
[window] Intro: 300x150 at 290,164, fixed border
[window] Intro: 300x150 at 290,164, fixed border
[window] Intro: 300x200 at 290,164, no border
[window] Intro: 300x200 at 290,164, no border
TXT
diff -u want_windows.txt windows.txt || fail "windows"

u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
u16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }
# Whether pixel (x, y) of a bottom-up BMP file of 24 or 32 bits is "R G B", within 10 a channel.
pixel_is() {
  local f=$1 x=$2 y=$3 off w h bytes stride
  off=$(u32 "$f" 10) w=$(u32 "$f" 18) h=$(u32 "$f" 22) bytes=$(($(u16 "$f" 28) / 8))
  stride=$(((w * bytes + 3) / 4 * 4))
  od -An -tu1 -j $((off + (h - 1 - y) * stride + x * bytes)) -N3 "$f" |
    awk -v want="$4" 'function d(a, b) { return a > b ? a - b : b - a }
      { split(want, c, " "); exit !(d($3, c[1]) <= 10 && d($2, c[2]) <= 10 && d($1, c[3]) <= 10) }'
}
# The first or last picture a window was given, checked for its size and a few pixels.
check_window() {
  local id=$1 which=$2 size=$3 f
  shift 3
  f=$(ls run/SDL_window"$id"-*.bmp 2>/dev/null | sort | if [ "$which" = first ]; then head -n 1; else tail -n 1; fi)
  [ -n "$f" ] || fail "no picture of window $id"
  [ "$(u32 "$f" 18)x$(u32 "$f" 22)" = "$size" ] || fail "window $id is $(u32 "$f" 18)x$(u32 "$f" 22)"
  while [ $# -gt 0 ]; do
    pixel_is "$f" "$1" "$2" "$3" || fail "window $id ($which) pixel $1,$2 is not $3"
    shift 3
  done
}
# How many pixels of rows y0 to y1 are dark, in the last picture of a window.
dark_pixels() {
  local f off w h bytes stride
  f=$(ls run/SDL_window"$1"-*.bmp | sort | tail -n 1)
  off=$(u32 "$f" 10) w=$(u32 "$f" 18) h=$(u32 "$f" 22) bytes=$(($(u16 "$f" 28) / 8))
  stride=$(((w * bytes + 3) / 4 * 4))
  od -An -v -tu1 -w"$stride" -j $((off + (h - 1 - $3) * stride)) -N $((($3 - $2 + 1) * stride)) "$f" |
    awk -v n="$w" -v b="$bytes" '{ for (x = 0; x < n; ++x) if ($(x * b + 1) < 100 && $(x * b + 2) < 100 && $(x * b + 3) < 100) ++d }
      END { print d + 0 }'
}
ids=($(sed -n 's/^\[window \([0-9]*\)\] .*/\1/p' err.txt))
[ "${ids[1]}" = "${ids[2]}" ] || fail "the video has a window of another id"
# The information's background (14811135 = 0xE1FFFF) below the one line of text.
check_window "${ids[0]}" last 400x300 5 290 "255 255 225" 395 290 "255 255 225"
# The adapted splash: the picture scaled three times fills the window.
check_window "${ids[1]}" first 300x150 10 75 "255 0 0" 140 75 "255 0 0" 160 75 "0 0 255" 290 140 "0 0 255"
# The video's last frame fills the same window.
check_window "${ids[2]}" last 300x150 10 10 "0 0 255" 290 140 "0 0 255"
# The same picture fitted into 300 x 200 (300 x 150) and centred on the splash colour.
check_window "${ids[3]}" first 300x200 150 10 "0 255 0" 150 190 "0 255 0" 10 100 "255 0 0" 290 100 "0 0 255"
# The text in the same window: its one line on white.
[ "${ids[3]}" = "${ids[4]}" ] || fail "the text has a window of another id"
check_window "${ids[4]}" last 300x200 150 100 "255 255 255" 290 190 "255 255 255"
[ "$(dark_pixels "${ids[4]}" 0 30)" -gt 30 ] || fail "no text in the text splash"
[ "$(dark_pixels "${ids[4]}" 31 199)" = 0 ] || fail "more than the text in the text splash"
echo ok
