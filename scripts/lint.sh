#!/usr/bin/env bash
# Fails on a source file that clang-format would change and on any finding of clang-tidy's
# bugprone and performance checks (.clang-tidy), in src/, tests/, bench/ and tools/.
# Usage: scripts/lint.sh   (after scripts/test.sh, whose tree holds the compile commands)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${QUENDALE_PACKAGES[@]}" "${QUENDALE_TEST_PACKAGES[@]}" "${QUENDALE_LINT_PACKAGES[@]}"
cd "$QUENDALE_ROOT"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h' | grep -v '^tests/layering/planted/')

echo "Checking the format of ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

tree="$QUENDALE_ROOT/build/test"
build_tree "$tree" Debug -DQUENDALE_WERROR=ON -DQUENDALE_TESTS=ON -DQUENDALE_BENCH=ON
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | grep -v '^tests/fuzz/')
echo "Running clang-tidy on ${#units[@]} files"
run-clang-tidy -p "$tree" -j "$(nproc)" -quiet "${units[@]/#/$QUENDALE_ROOT/}" >"$tree/clang-tidy.log" 2>&1 ||
  status=$?
# run-clang-tidy colours its output; the findings are read without the colour codes.
if sed 's/\x1b\[[0-9;]*m//g' "$tree/clang-tidy.log" | grep -E '^/.*: (warning|error):'; then
  echo "clang-tidy found the above"
  exit 1
fi
if [ "${status:-0}" -ne 0 ]; then
  tail -n 40 "$tree/clang-tidy.log"
  exit "$status"
fi
echo "format and clang-tidy clean"
