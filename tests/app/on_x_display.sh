#!/usr/bin/env bash
# Runs a test binary on a display of its own: Xvfb with the openbox window manager, which keeps
# windows in the stacking order their hints ask for. Exits 77 (skipped) when no such display can
# be made here; scripts/common.sh's test packages install both.
# Usage: on_x_display.sh <binary> [arguments]
set -u
command -v Xvfb >/dev/null && command -v openbox >/dev/null || {
  echo "no Xvfb or openbox: skipped"
  exit 77
}
pids=()
stop() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap stop EXIT
display=""
for n in $(seq 120 160); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$n" ] && display=":$n"
  break
done
if [ -z "$display" ]; then
  echo "no display could be made: skipped"
  exit 77
fi
DISPLAY="$display" openbox >/dev/null 2>&1 &
pids+=($!)
# The window manager is ready once it has claimed the screen.
for _ in $(seq 300); do
  DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@"
