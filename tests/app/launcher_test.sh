#!/usr/bin/env bash
# The launcher as installed, over a stand-in program: --help and --version reach the program and
# make no folder; another argument is refused with status 2; the folder setting file is read
# without the carriage return a Windows editor ends its line with.
# Usage: launcher_test.sh <packaging folder>
set -euo pipefail
packaging="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

mkdir -p "$root/usr/bin" "$root/usr/libexec/quendale" "$root/usr/share/quendale" "$root/home"
cp "$packaging/quendale.sh" "$root/usr/bin/quendale"
# The stand-ins: furnish makes the folder, the program says where it runs and with what.
cat >"$root/usr/libexec/quendale/furnish" <<'STUB'
#!/bin/sh
mkdir -p "$1"
STUB
cat >"$root/usr/libexec/quendale/quendale" <<'STUB'
#!/bin/sh
echo "ran in $(pwd) with [$*]"
STUB
chmod +x "$root/usr/bin/quendale" "$root/usr/libexec/quendale/furnish" \
  "$root/usr/libexec/quendale/quendale"
run() { env -i HOME="$root/home" PATH=/usr/bin:/bin "$root/usr/bin/quendale" "$@"; }

for argument in --help --version; do
  out=$(run "$argument") || fail "$argument ends with status $?"
  [ "$out" = "ran in $(pwd) with [$argument]" ] || fail "$argument: $out"
done
[ ! -e "$root/home/Quendale" ] || fail "--help or --version made a register folder"
status=0
run --frobnicate 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown argument ends with status $status, not 2"

mkdir -p "$root/home/.config/quendale"
printf 'Register 2026\r\n' >"$root/home/.config/quendale/folder"
out=$(run) || fail "the program did not run"
[ "$out" = "ran in $root/home/Register 2026 with []" ] || fail "CRLF setting: $out"
[ ! -e "$root/home/Register 2026"$'\r' ] || fail "a folder named with a carriage return was made"

[ "$failed" -eq 0 ] && echo "launcher: all checks passed"
exit "$failed"
