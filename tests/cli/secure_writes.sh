#!/usr/bin/env bash
# Under --secure every writing function of every family refuses names that reach past the working
# folder (an absolute path, "..", a drive letter, mixed separators) and never writes through a link
# that sits in the folder: nothing outside the working folder changes. The same game without
# --secure does change it, so the check can fail.
set -u
builder=$1 runner=$2 work=$3
rm -rf "$work" && mkdir -p "$work/project/rooms" "$work/project/objects" "$work/project/included"
cd "$work"
fails=0
fail() { echo "FAIL $1"; fails=$((fails + 1)); }

# Each writer, by tag, with the message its refusal of a name with a path gives. The name in a
# message is shown as <name>.
declare -A refusal=(
  [bin1]="In secure mode you cannot write file <name>"
  [bin2]="In secure mode you cannot write file <name>"
  [bin0]="Error opening binary file."
  [txtw]="In secure mode you cannot write file <name>"
  [txta]="In secure mode you cannot append to file <name>"
  [curw]="In secure mode you cannot write file <name>"
  [cura]="In secure mode you cannot append to file <name>"
  [del]="In Secure mode you cannot delete file <name>"
  [renfrom]="In Secure mode you cannot rename file <name> into got_ren"
  [rento]="In Secure mode you cannot rename file mine.txt into <name>"
  [copyfrom]="In Secure mode you cannot copy file <name> to got_copy"
  [copyto]="In Secure mode you cannot copy file mine.txt to <name>"
  [dir]="In Secure mode you cannot create directory <name>"
  [ini]="INI files must be located in the same directory as the program"
  [save]="In secure mode you cannot save game to file <name>"
  [actsave]="In secure mode you cannot save game to file <name>"
  [screen]="In secure mode you cannot write file <name>"
  [screenpart]="In secure mode you cannot write file <name>"
  [snap]="In secure mode you cannot write file <name>"
  [spr]="In secure mode you cannot write file <name>"
  [bg]="In secure mode you cannot write file <name>"
  [surf]="In secure mode you cannot write file <name>"
  [surfpart]="In secure mode you cannot write file <name>"
  [export]="In secure mode you cannot export a file to a location."
)
# A link in the working folder to a file outside (lnk) and one to a file not there (dl): writes
# that open the file refuse the link; writes that replace the file whole replace the link itself;
# reading through it stays allowed. "0" is no error.
declare -A through_link=(
  [bin1]="Error opening binary file." [bin2]="Error opening binary file." [bin0]=0
  [txtw]="Error opening file for writing." [txta]="Error opening file for appending."
  [curw]="Error opening file for writing." [cura]="Error opening file for appending."
  [del]=0 [renfrom]=0 [rento]=0 [copyfrom]=0 [copyto]=0 [dir]=0 [ini]=0 [save]=0 [actsave]=0
  [screen]=0 [screenpart]=0 [snap]=0 [spr]=0 [bg]=0 [surf]=0 [surfpart]=0
  [export]="In secure mode you cannot export a file to a location."
)
declare -A dangling=([bin0]="Error opening binary file.")
tags=(bin1 bin2 bin0 txtw txta curw cura del renfrom rento copyfrom copyto dir ini save actsave
      screen screenpart snap spr bg surf surfpart export)
# The files outside that a write would change; bin0, rento and dir would make new ones.
absent=" bin0 rento dir "
kinds=(abs dd drv mx lnk dl)

# Errors are logged too: the log is a file of the working folder, and a link in its place.
echo '{"game_id": 2907, "log_errors": true}' > project/game.json
printf 'carried\n' > project/included/inc.txt
echo '{"inc.txt": {"export": "none", "free_after_export": false}}' > project/included.json
echo '{"instances": [{"object": "probe", "x": 0, "y": 0}]}' > project/rooms/rm.json
echo '{"events": {"create": "create.zvs"}}' > project/objects/probe.json
{
  echo "var out, tags, kinds, i, k, n, t, e, f, surf, spr, bg;"
  echo "out = parameter_string(1);"
  printf 'tags[%d] = "%s";\n' $(for i in "${!tags[@]}"; do echo "$i ${tags[$i]}"; done)
  printf 'kinds[%d] = "%s";\n' $(for i in "${!kinds[@]}"; do echo "$i ${kinds[$i]}"; done)
  cat <<'GML'
surf = surface_create(8, 8);
surface_set_target(surf);
draw_clear(c_red);
surface_reset_target();
spr = sprite_create_from_surface(surf, 0, 0, 8, 8, false, false, false, false, 0, 0);
bg = background_create_color(8, 8, c_blue, false);
f = file_text_open_write('mine.txt');
file_text_write_string(f, 'mine');
file_text_close(f);
for (i = 0; i < 24; i += 1) for (k = 0; k < 6; k += 1) {
  t = tags[i];
  switch (k) {
    case 0: n = out + '/abs_' + t; break;
    case 1: n = '..\outside\dd_' + t; break;
    case 2: n = 'C:' + string_replace_all(out, '/', '\') + '\drv_' + t; break;
    case 3: n = '..\outside/mx_' + t; break;
    case 4: n = 'lnk_' + t; break;
    case 5: n = 'dl_' + t; break;
  }
  error_occurred = false;
  error_last = '';
  switch (t) {
    case 'bin1': f = file_bin_open(n, 1); if (f > 0) { file_bin_write_byte(f, 88); file_bin_close(f); } break;
    case 'bin2': f = file_bin_open(n, 2); if (f > 0) { file_bin_write_byte(f, 88); file_bin_close(f); } break;
    case 'bin0': f = file_bin_open(n, 0); if (f > 0) file_bin_close(f); break;
    case 'txtw': f = file_text_open_write(n); if (f > 0) { file_text_write_string(f, 'X'); file_text_close(f); } break;
    case 'txta': f = file_text_open_append(n); if (f > 0) { file_text_write_string(f, 'X'); file_text_close(f); } break;
    case 'curw': file_open_write(n); if (!error_occurred) { file_write_string('X'); file_close(); } break;
    case 'cura': file_open_append(n); if (!error_occurred) { file_write_string('X'); file_close(); } break;
    case 'del': file_delete(n); break;
    case 'renfrom': file_rename(n, 'got_ren'); break;
    case 'rento': file_rename('mine.txt', n); break;
    case 'copyfrom': file_copy(n, 'got_copy'); break;
    case 'copyto': file_copy('mine.txt', n); break;
    case 'dir': directory_create(n); break;
    case 'ini': ini_open(n); if (!error_occurred) { ini_write_string('s', 'k', 'X'); ini_close(); } break;
    case 'save': game_save(n); break;
    case 'actsave': action_save_game(n); break;
    case 'screen': screen_save(n); break;
    case 'screenpart': screen_save_part(n, 0, 0, 4, 4); break;
    case 'snap': action_snapshot(n); break;
    case 'spr': sprite_save(spr, 0, n); break;
    case 'bg': background_save(bg, n); break;
    case 'surf': surface_save(surf, n); break;
    case 'surfpart': surface_save_part(surf, n, 0, 0, 4, 4); break;
    case 'export': export_include_file_location('inc.txt', n); break;
  }
  // The message is the last line of the error, after the place it happened.
  e = error_last;
  while (string_pos(chr(10), e) > 0) e = string_delete(e, 1, string_pos(chr(10), e));
  if (error_occurred) show_debug_message(t + ' ' + kinds[k] + ' ' + string_replace_all(e, n, '<name>'));
  else show_debug_message(t + ' ' + kinds[k] + ' 0');
}
game_end();
GML
} > project/objects/create.zvs
"$builder" project -o game.exe || { echo "build failed"; exit 1; }

# What the table must print, worked out from the rules above.
for t in "${tags[@]}"; do
  for k in abs dd drv mx; do echo "$t $k ${refusal[$t]}"; done
  echo "$t lnk ${through_link[$t]}"
  echo "$t dl ${dangling[$t]:-${through_link[$t]}}"
done > expected.txt

# A sandbox: the working folder run/, the files a write could reach in outside/, the links.
prepare() {
  local box=$1
  rm -rf "$box" && mkdir -p "$box/run" "$box/outside"
  printf 'untouched\n' > "$box/outside/victim"
  ln -s ../outside/victim "$box/run/game_errors.log"
  for t in "${tags[@]}"; do
    case "$absent" in *" $t "*) ;; *)
      for k in abs dd drv mx; do printf 'original\n' > "$box/outside/${k}_$t"; done ;;
    esac
    ln -s ../outside/victim "$box/run/lnk_$t"
    ln -s "../outside/fresh_$t" "$box/run/dl_$t"
  done
}
# Every file outside the working folder, with its content.
snapshot() { (cd "$1" && find . -path ./run -prune -o -print0 | sort -z | xargs -0 sha1sum 2>&1); }

prepare "$work/secure"
before=$(snapshot "$work/secure")
(cd "$work/secure/run" && "$runner" "$work/game.exe" --secure --headless --fast --max-steps 5 \
   --debug-messages -- "$work/secure/outside" > out.txt 2> err.txt)
status=$?
[ "$status" = 0 ] || fail "secure run: exit status $status: $(cat "$work/secure/run/err.txt")"
diff -u expected.txt "$work/secure/run/out.txt" || fail "the secure run answered otherwise"
[ "$before" = "$(snapshot "$work/secure")" ] || {
  fail "the secure run changed files outside its working folder"
  diff <(echo "$before") <(snapshot "$work/secure")
}
# The links that writes replaced whole are files of the working folder now.
[ -f "$work/secure/run/lnk_spr" ] && [ ! -L "$work/secure/run/lnk_spr" ] ||
  fail "sprite_save through a link did not replace the link"
[ -L "$work/secure/run/lnk_txtw" ] || fail "the link opened for writing was touched"
[ -z "$(find "$work/secure/run" -name '.*zvtmp*')" ] || fail "temporaries were left behind"

# Without --secure the same names reach outside.
prepare "$work/open"
before=$(snapshot "$work/open")
(cd "$work/open/run" && "$runner" "$work/game.exe" --headless --fast --max-steps 5 \
   -- "$work/open/outside" > out.txt 2> err.txt)
[ "$before" != "$(snapshot "$work/open")" ] || fail "without --secure nothing outside changed"

[ "$fails" = 0 ] && echo "ok"
exit "$fails"
