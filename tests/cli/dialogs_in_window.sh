#!/usr/bin/env bash
# Dialogs drawn in the game window (no --headless, SDL's offscreen driver): scripted input of the
# coming steps answers them, and the game goes on with the answers.
set -u
builder=$1 runner=$2 work=$3
rm -rf "$work" && mkdir -p "$work/game/objects" "$work/game/rooms"
cd "$work"
echo '{"name": "InWindow", "game_id": 9}' > game/game.json
echo '{"instances": [{"object": "obj", "x": 0, "y": 0}]}' > game/rooms/rm.json
cat > game/objects/obj.json <<'JSON'
{"events": {"create": "show_debug_message('ext ' + string(show_message_ext('Go?', '', '&Go', ''))); show_debug_message('name ' + get_string('Name?', 'x')); show_debug_message('menu ' + string(show_menu('a|-|b', 7))); show_debug_message('question ' + string(show_question('Quit?')));"}}
JSON
# Step 2 answers the first dialog, 3 the second, and so on; letters arrive as characters.
cat > input.txt <<'TXT'
2 char 103
3 char 90
3 char 111
3 char 13
4 key_down 40
5 key_down 40
6 char 13
7 char 27
TXT
"$builder" game -o game.exe || exit 1
timeout 120 "$runner" game.exe --fast --max-steps 8 --seed 1 --debug-messages --input input.txt \
  > out.txt 2> err.txt
status=$?
printf 'ext 2\nname Zo\nmenu 1\nquestion 0\n' > want.txt
if [ "$status" != 0 ] || ! diff -u want.txt out.txt; then
  echo "FAIL exit status $status"; cat err.txt; exit 1
fi
echo ok
