#!/usr/bin/env bash
# Each broken game file ends with its own message on standard error and exit status 1.
set -u
builder=$1 runner=$2 work=$3
rm -rf "$work" && mkdir -p "$work/project/rooms"
cd "$work"
echo '{"game_id": 5, "room_order": [0]}' > project/game.json
echo '{}' > project/rooms/room0.json
"$builder" project -o good.exe || { echo "build failed"; exit 1; }
fails=0

# patch FILE OFFSET HEXBYTES: overwrite bytes in place.
patch() {
  printf "$(echo "$3" | sed 's/\(..\)/\\x\1/g')" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Every run has a deadline and, with limit_kb set, a bound on its memory: a runner that waits
# on a FIFO, or reads a file whole that it should not read at all, fails here.
run_limited() {
  ( [ -n "${limit_kb:-}" ] && ulimit -v "$limit_kb"; exec timeout 60 "$runner" "$@" )
}

expect() {  # expect NAME FILE MESSAGE
  local name=$1 file=$2 message=$3
  run_limited "$file" --headless > "$name.out" 2> "$name.err"
  local status=$?
  if [ "$status" != 1 ]; then
    echo "FAIL $name: exit status $status, expected 1"; cat "$name.err"; fails=$((fails + 1)); return
  fi
  if ! grep -qxF "[dialog] Zorvex Runner: $message" "$name.err"; then
    echo "FAIL $name: expected \"$message\" on standard error, got:"; cat "$name.err"
    fails=$((fails + 1)); return
  fi
  echo "ok $name"
}

head -c 1979999 good.exe > short.exe
expect short short.exe "Error: Not a valid game file."

cp good.exe magic.exe && patch magic.exe 1980000 90D61200   # 1234320
expect magic magic.exe "Error: Not a valid game file."

cp good.exe version.exe && patch version.exe 1980004 BD020000  # 701
expect version version.exe "Error: Wrong version number."

cp good.exe settings.exe && patch settings.exe 1980012 BF020000  # 703
expect settings settings.exe "Error: Error in resource data."

# The game block is the last compressed block: its last byte is the checksum's.
size=$(stat -c %s good.exe)
cp good.exe corrupt.exe && patch corrupt.exe $((size - 1)) 5A
expect corrupt corrupt.exe "Failed to load the game data. File seems corrupted."

head -c $((size - 20)) good.exe > truncated.exe
expect truncated truncated.exe "Failed to load the game data. File seems corrupted."

expect missing "$work/no-such-file.exe" "Error: Cannot read the game file."
grep -qxF "zorvex-run: $work/no-such-file.exe: No such file or directory" missing.err ||
  { echo "FAIL missing: no path and reason"; cat missing.err; fails=$((fails + 1)); }
# A folder is a project to play; one without game.json is none, and the message says so.
timeout 60 "$runner" "$work" --headless > directory.out 2> directory.err
status=$?
if [ "$status" != 1 ] || ! grep -qF "zorvex-run: $work: is a folder without game.json" directory.err; then
  echo "FAIL directory: status $status"; cat directory.err; fails=$((fails + 1))
else
  echo "ok directory"
fi

# Only regular files are read, and of them only what the header's stored sizes lead to. The
# files below are 1 GiB, more than the runner may take here. A sanitizer's runtime reserves
# address space far beyond any such bound, so there only the deadline applies. The runner maps
# about 800 MiB of address space at start (its libraries: Mesa, SDL, ffmpeg, ImGui), so the
# bound lies above that and well below what reading either file whole would take.
limit_kb=$((1100 * 1024))
if grep -qa __asan_init "$runner"; then limit_kb=; fi
mkfifo fifo.exe  # nobody ever writes to it
expect fifo fifo.exe "Error: Cannot read the game file."
grep -qxF "zorvex-run: fifo.exe: is not a regular file" fifo.err ||
  { echo "FAIL fifo: no reason"; cat fifo.err; fails=$((fails + 1)); }
expect zero /dev/zero "Error: Cannot read the game file."
ln -s /dev/zero zero-link.exe
expect zero-link zero-link.exe "Error: Cannot read the game file."
truncate -s 1G large.exe  # no game: refused after its header
expect large large.exe "Error: Not a valid game file."
# A game followed by 1 GiB of something else still plays: nothing past its data is read.
cp good.exe padded.exe && truncate -s +1G padded.exe
run_limited padded.exe --headless --max-steps 2 > padded.out 2> padded.err
status=$?
if [ "$status" != 0 ]; then
  echo "FAIL padded: exit status $status, expected 0"; cat padded.err; fails=$((fails + 1))
else
  echo "ok padded"
fi
rm -f large.exe padded.exe
limit_kb=

# Without a game file the runner looks at the end of its own executable.
"$runner" --headless > own.out 2> own.err
status=$?
if [ "$status" != 1 ] || ! grep -qxF "[dialog] Zorvex Runner: Error: Not a valid game file." own.err; then
  echo "FAIL own: status $status"; cat own.err; fails=$((fails + 1))
else
  echo "ok own"
fi

# The temporary directory is gone after a failed load.
tmp="$work/tmp" && mkdir -p "$tmp"
TMPDIR="$tmp" "$runner" short.exe --headless 2> /dev/null
if [ -n "$(ls -A "$tmp")" ]; then echo "FAIL temp: left behind: $(ls "$tmp")"; fails=$((fails + 1)); else echo "ok temp"; fi

[ "$fails" = 0 ]
