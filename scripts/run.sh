#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in a register folder.
# Usage: scripts/run.sh [FOLDER]   (default: ~/Quendale)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${QUENDALE_PACKAGES[@]}"
build_tree "$QUENDALE_ROOT/build/release" Release -DQUENDALE_TESTS=OFF

register="${1:-$HOME/Quendale}"
mkdir -p "$register/Images"
# A new folder gets the help file and the background picture; what is there already (the
# register itself above all) is never overwritten.
for file in AssetHelp.txt Larkmoor_Mill.bmp; do
  [ -e "$register/$file" ] || cp "$QUENDALE_ROOT/build/release/furnish/$file" "$register/$file"
done

cd "$register"
exec "$QUENDALE_ROOT/build/release/src/quendale"
