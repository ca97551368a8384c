#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in a register folder.
# Usage: scripts/run.sh [FOLDER]   (default: ~/Quendale)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${QUENDALE_PACKAGES[@]}"
tree="$QUENDALE_ROOT/build/release"
build_tree "$tree" Release -DQUENDALE_TESTS=OFF

register="${1:-$HOME/Quendale}"
# A new folder is furnished as the installed launcher furnishes it, by the same script.
sh "$QUENDALE_ROOT/packaging/furnish.sh" "$register" "$tree/furnish" "$tree/tools/make_demo_register"
cd "$register"
exec "$tree/src/quendale"
