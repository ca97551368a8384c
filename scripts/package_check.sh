#!/usr/bin/env bash
# Builds the Debian package and meets it as a person's machine would: lintian, the desktop entry
# and the AppStream metadata; then, as root, installs it, starts the installed launcher headless
# in a fresh home folder (it must furnish ~/Quendale and open the demonstration register there),
# ends the program and removes the package again.
# Usage: scripts/package_check.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

deb="$(bash "$QUENDALE_ROOT/scripts/package.sh" | tail -n 1)"
echo "Checking $deb"
fail() {
  echo "package check: $*" >&2
  exit 1
}

# Neither an error nor a warning from lintian.
lintian --fail-on error,warning --tag-display-limit 0 "$deb"

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$unpacked"/usr/share/metainfo/*.metainfo.xml

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the package is not installed here (CI installs it)."
  exit 0
fi
if dpkg-query -W -f='${Status}' quendale 2>/dev/null | grep -q "install ok installed"; then
  fail "a quendale package is installed already; remove it first"
fi
dpkg -i "$deb"
home="$unpacked/home"
tmp="$unpacked/tmp"
mkdir -p "$home" "$tmp"
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  dpkg -r quendale >/dev/null 2>&1 || true
  rm -rf "$unpacked"
}
trap cleanup EXIT

# The launcher as the menu starts it: no runtime folder, a fresh home and temporary folder. env
# and the launcher exec the program, so $! is the program's own process.
person=(env -i HOME="$home" TMPDIR="$tmp" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)
# The socket lies beside the user's lock, in the home folder's state folder.
socket="$home/.local/state/quendale/ZaDiredezera.socket"

# start_and_check FOLDER [NAME=VALUE...]: starts the installed launcher with the extra
# environment, waits until the program is up (it listens for a second start once its main window
# is shown) and checks that it runs in FOLDER, furnished with the demonstration register.
start_and_check() {
  local folder="$1"
  shift
  rm -f "$socket"  # a killed copy leaves its socket behind
  "${person[@]}" "$@" quendale >"$unpacked/first.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    [ -S "$socket" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended instead of running: $(cat "$unpacked/first.log")"
    sleep 0.1
  done
  [ -S "$socket" ] || fail "the program did not come up within 30 s"
  kill -0 "$pid" 2>/dev/null || fail "the program is not running"
  [ "$(readlink -f "/proc/$pid/exe")" = /usr/libexec/quendale/quendale ] ||
    fail "the launcher did not hand over to the installed program"
  [ "$(readlink -f "/proc/$pid/cwd")" = "$(readlink -f "$folder")" ] ||
    fail "the program does not run in $folder"
  for file in Zovizavuro.db AssetHelp.txt Larkmoor_Mill.bmp; do
    [ -s "$folder/$file" ] || fail "the register folder lacks $file"
  done
  [ -n "$(ls "$folder/Images")" ] || fail "the Images folder holds no demonstration pictures"
  grep -qa "LARKMOOR MILL HERITAGE SOCIETY" "$folder/Zovizavuro.db" ||
    fail "the register is not the demonstration register"
  cmp -s "$folder/AssetHelp.txt" /usr/share/quendale/AssetHelp.txt || fail "the help file differs"
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

folder="$home/Quendale"
start_and_check "$folder"
# A second start ends at once and leaves the first copy running.
timeout 20 "${person[@]}" quendale >"$unpacked/second.log" 2>&1 ||
  fail "a second start did not end at once with status 0"
kill -0 "$pid" 2>/dev/null || fail "the second start ended the first copy"
stop

# The folder named in the setting file (taken from the home folder when relative), and the one
# named by QUENDALE_FOLDER before it.
mkdir -p "$home/.config/quendale"
echo "Museum/Register" >"$home/.config/quendale/folder"
start_and_check "$home/Museum/Register"
stop
start_and_check "$home/Elsewhere" QUENDALE_FOLDER="$home/Elsewhere"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
dpkg -r quendale
if [ -e /usr/bin/quendale ] || [ -e /usr/libexec/quendale ]; then fail "removal left files behind"; fi
[ -s "$folder/Zovizavuro.db" ] || fail "removal touched the register"
echo "The package builds, installs, starts from its launcher and removes cleanly."
