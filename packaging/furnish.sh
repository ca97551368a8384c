#!/bin/sh
# Furnishes a register folder for its first start: the help file, the main window's background
# picture, Images/ for the assets' pictures and the demonstration register. What is there already,
# the register above all, is never overwritten. Both the installed launcher and scripts/run.sh
# furnish through this script.
# Usage: furnish FOLDER FILES DEMO_TOOL
#   FILES      the folder holding AssetHelp.txt and Larkmoor_Mill.bmp
#   DEMO_TOOL  the program that writes the demonstration register (make_demo_register)
set -eu

if [ $# -ne 3 ]; then
  echo "usage: furnish FOLDER FILES DEMO_TOOL" >&2
  exit 2
fi
folder=$1 files=$2 tool=$3

mkdir -p "$folder/Images"
for file in AssetHelp.txt Larkmoor_Mill.bmp; do
  [ -e "$folder/$file" ] && continue
  # Copied under a temporary name and renamed when complete, without replacing a file that
  # appeared meanwhile.
  part="$folder/.$file.$$.part"
  cp "$files/$file" "$part"
  mv -n "$part" "$folder/$file"
  rm -f "$part"
done
if [ ! -e "$folder/Zovizavuro.db" ]; then
  QT_QPA_PLATFORM=offscreen "$tool" "$folder" >/dev/null 2>&1 ||
    echo "The demonstration register could not be written; starting empty." >&2
fi
