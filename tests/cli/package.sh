#!/usr/bin/env bash
# The Debian package, made from the programs already built: lintian finds no error, the
# manual pages render without a warning, the desktop entry and the MIME type are valid (the
# type recognises a game file by its signature), and the demo plays headless from the unpacked
# package.
set -u
builder=$1 runner=$2 work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$builder")" && pwd)
rm -rf "$work" && mkdir -p "$work"
cd "$work"
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }

deb=$("$root/tools/make-deb" "$build" "$work") || { echo "FAIL make-deb"; exit 1; }
case $(basename "$deb") in
  zorvex-runner_*_amd64.deb | zorvex-runner_*_"$(dpkg --print-architecture)".deb) echo "ok $(basename "$deb")" ;;
  *) fail "package name $deb" ;;
esac
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "Depends lacks the libraries: $(dpkg-deb -f "$deb" Depends)"

lintian --fail-on error --tag-display-limit 0 "$deb" > lintian.txt 2>&1 && echo "ok lintian" ||
  { fail "lintian"; cat lintian.txt; }

dpkg-deb -x "$deb" root
for p in usr/bin/zorvex-run usr/bin/zorvex-build usr/share/man/man6/zorvex-run.6.gz \
         usr/share/man/man1/zorvex-build.1.gz usr/share/bash-completion/completions/zorvex-run \
         usr/share/bash-completion/completions/zorvex-build \
         usr/share/applications/zorvex-runner.desktop usr/share/mime/packages/zorvex-runner.xml \
         usr/share/icons/hicolor/scalable/apps/zorvex-runner.svg \
         usr/share/zorvex-runner/examples/demo/game.json; do
  [ -e "root/$p" ] || fail "the package lacks /$p"
done

for page in root/usr/share/man/man6/zorvex-run.6.gz root/usr/share/man/man1/zorvex-build.1.gz; do
  MANWIDTH=80 man --warnings -l "$page" > page.txt 2> warnings.txt
  if [ $? != 0 ] || [ -s warnings.txt ] || ! grep -q "EXIT STATUS" page.txt; then
    fail "man -l $page"; cat warnings.txt
  else
    echo "ok man $(basename "$page")"
  fi
done

desktop-file-validate root/usr/share/applications/zorvex-runner.desktop && echo "ok desktop entry" ||
  fail "desktop entry"
for c in zorvex-run zorvex-build; do
  bash -n "root/usr/share/bash-completion/completions/$c" || fail "completion $c"
done
# The MIME database built from the package's type holds the game data's signature at its offset.
mkdir -p mime/packages
cp root/usr/share/mime/packages/zorvex-runner.xml mime/packages/
update-mime-database mime > /dev/null 2>&1 && grep -qaF '[60:application/x-zorvex-game]' mime/magic &&
  grep -qaF '>1980000=' mime/magic && echo "ok MIME type" || fail "MIME type"

# The demo plays headless from the unpacked package.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 root/usr/bin/zorvex-run \
  root/usr/share/zorvex-runner/examples/demo --headless --fast --max-steps 60 --screenshot 60:demo.png \
  > demo.out 2> demo.err
status=$?
[ "$status" = 0 ] && [ -s demo.png ] && echo "ok demo from the package" ||
  { fail "demo from the package: status $status"; cat demo.err; }
root/usr/bin/zorvex-build --version | grep -q '^zorvex-build ' || fail "installed builder"

[ "$fails" = 0 ]
