#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every test headless.
# Usage: scripts/test.sh              the suite
#        scripts/test.sh --sanitize   the suite built with AddressSanitizer and UBSan
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${QUENDALE_PACKAGES[@]}" "${QUENDALE_TEST_PACKAGES[@]}"
if [ "${1:-}" = "--sanitize" ]; then
  tree="$QUENDALE_ROOT/build/sanitize"
  build_tree "$tree" Debug -DQUENDALE_WERROR=ON -DQUENDALE_TESTS=ON -DQUENDALE_SANITIZE=ON
  # Qt keeps some memory until the process ends; leaks are not what this run looks for.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
else
  tree="$QUENDALE_ROOT/build/test"
  build_tree "$tree" Debug -DQUENDALE_WERROR=ON -DQUENDALE_TESTS=ON -DQUENDALE_BENCH=ON
fi
cd "$tree"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300
