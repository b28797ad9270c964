#!/usr/bin/env bash
# With a window the mixer plays through SDL's device on its own thread: SDL's "disk" driver
# writes what the callback gave (32-bit float stereo) to a file. Headless, no device opens.
set -u
builder=$1 runner=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
cd "$work"
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }

"$builder" "$here/../games/sound_mix" -o game.exe || { echo "build failed"; exit 1; }
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=device.raw SDL_DISKAUDIODELAY=1 \
  "$runner" game.exe --max-steps 15 > out.txt 2>&1 || fail "runner: $(cat out.txt)"
[ -s device.raw ] || fail "the device got nothing"
# The sine starts at once: some of what the callback wrote is not silence.
python3 - <<'PY' || fail "the device got only silence"
import struct, sys
raw = open("device.raw", "rb").read()
values = struct.unpack("<%df" % (len(raw) // 4), raw[: len(raw) // 4 * 4])
sys.exit(0 if max(abs(v) for v in values) > 0.2 else 1)
PY
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=headless.raw \
  "$runner" game.exe --headless --fast --max-steps 5 > out.txt 2>&1 || fail "headless: $(cat out.txt)"
[ -e headless.raw ] && fail "a headless run opened the device"
[ $fails = 0 ] && echo ok
exit $fails
