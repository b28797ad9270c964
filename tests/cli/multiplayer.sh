#!/usr/bin/env bash
# Two and then three runners play one session on 127.0.0.1 (never a broadcast): they find it,
# join, exchange guaranteed and plain messages and shared data, and see players leave through
# the player list; with host migration the second player takes the host's place when she leaves.
# Each runner keeps time (no --fast) and prints what it sees; a peer that never answers makes
# the game give up within ten seconds, and every runner within thirty.
set -u
builder=$1 runner=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
cd "$work"
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
# The ports of this test alone; the finding waits a third of a second.
duel_port=27150 trio_port=27151
export ZORVEX_SESSION_FIND_MS=300

"$builder" "$here/multiplayer_game" -o game.exe || { echo "build failed"; exit 1; }

# start ROLE PORT: one runner in the background, its output in ROLE.txt.
pids=()
start() {
  timeout 30 "$runner" game.exe --headless --max-steps 1200 --debug-messages -- "$1" "$2" \
    > "$1.txt" 2> "$1.err" &
  pids+=($!)
}
# await ROLE TEXT: until the runner has printed the text (at most ten seconds).
await() {
  for _ in $(seq 200); do
    grep -q "$2" "$1.txt" 2> /dev/null && return 0
    sleep 0.05
  done
  fail "$1 never printed '$2'"
  return 1
}
check() {
  if ! diff -u "$here/multiplayer_game/$1.expected" "$1.txt"; then
    fail "$1 saw something else"; cat "$1.err"
  fi
}

start duel_alice $duel_port
await duel_alice 'create 1' && start duel_bob $duel_port
for pid in "${pids[@]}"; do wait "$pid" || fail "a runner of the duel ended with status $?"; done
check duel_alice
check duel_bob

pids=()
start trio_alice $trio_port
await trio_alice 'create 1' && start trio_bob $trio_port
await trio_bob 'join 1' && start trio_carol $trio_port
for pid in "${pids[@]}"; do wait "$pid" || fail "a runner of the trio ended with status $?"; done
check trio_alice
check trio_bob
check trio_carol

[ $fails = 0 ] && echo ok
exit $fails
