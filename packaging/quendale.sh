#!/bin/sh
# quendale: opens the person's register folder, furnishing it on its first start, and runs the
# program there. The folder is $QUENDALE_FOLDER, else the one line of the setting file
# ${XDG_CONFIG_HOME:-~/.config}/quendale/folder, else ~/Quendale.
set -eu

# The program's own files lie beside the launcher's folder, wherever the package was installed.
here=$(dirname "$(readlink -f "$0")")
libexec="$here/../libexec/quendale"
files="$here/../share/quendale"

# --help and --version are the program's to answer, with no folder made or opened.
case "$#:${1:-}" in
  0:) ;;
  1:--help | 1:--version) exec "$libexec/quendale" "$1" ;;
  *)
    echo "quendale: unknown argument ${1:-}; see quendale --help" >&2
    exit 2
    ;;
esac

: "${HOME:?the home folder is not set}"
folder=${QUENDALE_FOLDER:-}
setting="${XDG_CONFIG_HOME:-$HOME/.config}/quendale/folder"
if [ -z "$folder" ] && [ -r "$setting" ]; then
  IFS= read -r folder <"$setting" || true
  # A setting written on Windows ends its line with a carriage return, which is no part of it.
  folder=${folder%"$(printf '\r')"}
fi
case "$folder" in
  "") folder="$HOME/Quendale" ;;
  \~) folder=$HOME ;;
  \~/*) folder="$HOME/${folder#\~/}" ;;
  /*) ;;
  *) folder="$HOME/$folder" ;;
esac

if ! "$libexec/furnish" "$folder" "$files" "$libexec/make_demo_register"; then
  echo "quendale: the register folder $folder cannot be made" >&2
  exit 1
fi
cd "$folder"
exec "$libexec/quendale"
