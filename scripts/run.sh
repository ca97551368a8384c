#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in a register folder.
# Usage: scripts/run.sh [FOLDER]   (default: ~/Quendale)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${QUENDALE_PACKAGES[@]}"
build_tree "$QUENDALE_ROOT/build/release" Release -DQUENDALE_TESTS=OFF

register="${1:-$HOME/Quendale}"
mkdir -p "$register/Images"
# A new folder gets the help file, the background picture and a demonstration register with its
# pictures; what is there already (the register itself above all) is never overwritten.
for file in AssetHelp.txt Larkmoor_Mill.bmp; do
  [ -e "$register/$file" ] || cp "$QUENDALE_ROOT/build/release/furnish/$file" "$register/$file"
done
if [ ! -e "$register/Zovizavuro.db" ]; then
  QT_QPA_PLATFORM=offscreen "$QUENDALE_ROOT/build/release/tools/make_demo_register" "$register" \
    >/dev/null 2>&1 || echo "The demonstration register could not be written; starting empty."
fi

cd "$register"
exec "$QUENDALE_ROOT/build/release/src/quendale"
