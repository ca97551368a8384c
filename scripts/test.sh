#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every test headless.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${QUENDALE_PACKAGES[@]}" "${QUENDALE_TEST_PACKAGES[@]}"
build_tree "$QUENDALE_ROOT/build/test" Debug -DQUENDALE_WERROR=ON -DQUENDALE_TESTS=ON
cd "$QUENDALE_ROOT/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300
