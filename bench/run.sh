#!/usr/bin/env bash
# Builds a Release tree with the benchmarks, writes registers of 1,000, 10,000, 100,000 and (for
# the keyed paths of the asset window) 1,000,000 assets, runs every measurement several times
# beside its baseline and prints one table with the target of each row and PASS or SHORT. The
# report and start-up also run on an X display (Xvfb with a window manager), start-up timed from
# outside the process. The machine is shared and noisy: read the ratios, not the milliseconds.
# Usage: bench/run.sh [RUNS [PART...]]
#   PART: steps, listings, report, exchange, search, startup, backup, movements, stocktake,
#   loans (all when none is named);
#   QUENDALE_BENCH_SIZES="1000 100000" measures those registers only. Both are for quick runs
#   while working: the table of record is the whole run.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs="${1:-5}"
parts=("${@:2}")
install_missing "${QUENDALE_PACKAGES[@]}" "${QUENDALE_BENCH_PACKAGES[@]}"
tree="$QUENDALE_ROOT/build/bench"
build_tree "$tree" Release -DQUENDALE_TESTS=OFF -DQUENDALE_BENCH=ON
export QT_QPA_PLATFORM=offscreen
# A runtime folder of the run's own: the single-copy guard of the program started for the
# start-up measurement must not meet another copy on the machine.
export XDG_RUNTIME_DIR="$tree/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# An X display with a window manager, for the rows that need a real display.
display=""
xpids=()
stop_display() {
  local pid
  for pid in "${xpids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${xpids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_display EXIT
for n in $(seq 71 99); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
  xpids+=($!)
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if [ -e "/tmp/.X11-unix/X$n" ]; then
    display=":$n"
    DISPLAY="$display" openbox >/dev/null 2>&1 &
    xpids+=($!)
    sleep 1
  fi
  break
done

# Targets, words that combine: "ratio N" (program / baseline at most N), "more M" (or else the
# program at most M ms more than the baseline: a fixed cost of a window, or of a print job's
# set-up and progress window, that no person notices),
# "flat N" (at most N times the program's own time on the smallest register, plus 0.2 ms of
# timer noise), "least N" (the program's figure at least N). A trailing "@SIZE" judges the row
# on that register only (the fixed costs of a small one say nothing about it).
declare -A target=(
  ["step (key to repaint)"]="ratio 1.5 flat 1.5"
  ["pick first asset"]="ratio 1.5 more 5 flat 1.5"
  ["pick last asset"]="ratio 1.5 more 5 flat 1.5"
  ["open on last asset"]="flat 1.5"
  ["insert"]="flat 1.5"
  ["save"]="flat 1.5"
  ["startup (exec to painted)"]="ratio 1.3"
  ["selection list"]="ratio 1.5 more 10"
  ["asset listing"]="ratio 1.5"
  ["location listing"]="ratio 1.5"
  ["values listing"]="ratio 1.5"
  ["find results"]="ratio 1.5 more 10"
  ["report (offscreen)"]="ratio 1.2 more 50"
  ["report (xcb)"]="ratio 1.2 more 50"
  ["report, cairo (offscreen)"]="ratio 1.2 more 50"
  ["report, cairo (xcb)"]="ratio 1.2 more 50"
  ["report, progress (offscreen)"]="ratio 1.2 more 50"
  ["report, progress (xcb)"]="ratio 1.2 more 50"
  ["report pages/s (offscreen)"]="least 650 @100000"
  ["report pages/s (xcb)"]=""
  ["listing memory (MB)"]="ratio 3 @100000"
  ["import csv"]="ratio 4 @100000"
  ["import csv, bare register"]="ratio 3 @100000"
  ["export csv"]="ratio 1.5 @100000"
  ["export xlsx"]="ratio 1.3 @100000"
  ["search common"]="ratio 1.5 @100000"
  ["search rare"]="ratio 1.5 more 10 @100000"
  ["save with index"]="ratio 1.2 @100000"
  ["save, bare plain"]=""
  ["index size (MB)"]=""
  ["index build (ms)"]=""
  ["back-up"]="ratio 1.3"
  ["restore"]="ratio 1.3"
  ["automatic copy"]="ratio 1.2"
  ["history baseline"]="ratio 1.5 @100000"
  ["move 1000 objects"]="ratio 1.5"
  ["history of one asset"]="ratio 1.5 more 0.5 flat 2"
  ["start stocktake of every asset"]="ratio 1.5"
  ["one scan (keys in, counts repainted)"]="ratio 1.5 flat 2"
  ["1000 labels to PDF"]="ratio 1.5"
  ["loans reminder lists (10,000 loans, 100,000 objects)"]="ratio 1.5"
  ["loans reminder at start, already shown today"]="ratio 1.5 more 1"
  ["loan agreement of 500 objects to PDF"]="ratio 1.5"
)
declare -A first=()

row() {
  local name="$1" size="$2" program="$3" baseline="$4"
  local goal="${target[$name]:-}"
  [ -n "${first[$name]:-}" ] || first[$name]="$program"
  awk -v name="$name" -v size="$size" -v p="$program" -v b="$baseline" -v goal="$goal" \
    -v f="${first[$name]}" 'BEGIN {
      ratio = (b > 0) ? p / b : 0
      n = split(goal, g, " ")
      only = ""
      if (n > 0 && substr(g[n], 1, 1) == "@") { only = substr(g[n], 2); n-- }
      ok = 1; text = ""; near = 0; nearText = ""
      for (i = 1; i < n; i += 2) {
        if (g[i] == "ratio") { near = near || ratio <= g[i + 1]; nearText = "<= " g[i + 1] "x" }
        if (g[i] == "more") {
          near = near || p - b <= g[i + 1]; nearText = nearText " or <= " g[i + 1] " ms more"
        }
        if (g[i] == "flat") {
          ok = ok && p <= g[i + 1] * f + 0.2
          flatText = (nearText == "") ? "flat (<= " g[i + 1] "x smallest)" : ", flat"
        }
        if (g[i] == "least") { ok = ok && p >= g[i + 1]; text = ">= " g[i + 1] }
      }
      if (nearText != "") { ok = ok && near; text = nearText }
      text = text flatText
      verdict = (goal == "") ? "" : (ok ? "PASS" : "SHORT")
      if (only != "") { text = text " on " only; if (size != only) verdict = "-" }
      printf "%-30s %8s %11.3f %11.3f %6.2f  %-30s %s\n", name, size, p, b, ratio, text, verdict
    }'
}

rows() {
  local size="$1" name program baseline
  while IFS='|' read -r name program baseline; do
    [ -n "$name" ] && row "$name" "$size" "$program" "$baseline"
  done
}

register_of() {
  local size="$1" register="$tree/registers/$1"
  if [ ! -e "$register/Zovizavuro.db" ]; then
    rm -rf "$register"
    "$tree/tools/make_demo_register" "$register" --assets "$size" --no-pictures >/dev/null 2>&1
    cp "$tree/furnish/Larkmoor_Mill.bmp" "$register/"
  fi
  echo "$register"
}

# Whether part $1 is asked for: all of them unless named after RUNS.
wanted() {
  [ ${#parts[@]} -eq 0 ] && return 0
  local part
  for part in "${parts[@]}"; do [ "$part" = "$1" ] && return 0; done
  return 1
}

# Start-up of the program on the register at $1, beside the plain window, timed from outside.
startup_row() {
  [ -n "$display" ] && [ -x "$tree/bench/startup_probe" ] || return 0
  local times
  times=$(DISPLAY="$display" QT_QPA_PLATFORM=xcb "$tree/bench/startup_probe" \
    "$((2 * runs + 1))" "$1" "$tree/src/quendale" "$tree/bench/bare_main_window" 2>/dev/null) ||
    true
  [ -n "$times" ] && echo "startup (exec to painted)|$times"
  return 0
}

printf '%-30s %8s %11s %11s %6s  %-30s %s\n' measurement assets program baseline ratio target \
  verdict
for size in ${QUENDALE_BENCH_SIZES:-1000 10000 100000 1000000}; do
  register="$(register_of "$size")"
  # Not a pipe into rows: it runs in this shell, where first[] is kept from size to size.
  wanted steps && rows "$size" < <("$tree/bench/asset_steps" "$register" "$runs" 2>/dev/null)
  if [ "$size" -gt 100000 ]; then
    # The largest register: the keyed paths of the asset window, and start-up.
    wanted startup && rows "$size" < <(startup_row "$register")
    wanted movements && rows "$size" < <("$tree/bench/movements_bench" "$register" "$runs" 2>/dev/null)
    continue
  fi
  rows "$size" < <(
    if wanted listings; then
      "$tree/bench/listings_bench" "$register" "$runs" 2>/dev/null
      "$tree/bench/listings_bench" "$register" 1 memory 2>/dev/null
    fi
    wanted report && "$tree/bench/listings_bench" "$register" "$runs" report 2>/dev/null
    wanted exchange && "$tree/bench/exchange_bench" "$register" "$runs" 2>/dev/null
    wanted search && "$tree/bench/search_bench" "$register" "$runs" 2>/dev/null
    wanted movements && "$tree/bench/movements_bench" "$register" "$runs" 2>/dev/null
    wanted stocktake && "$tree/bench/stocktake_bench" "$register" "$runs" 2>/dev/null
    if [ -n "$display" ] && wanted report; then
      DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        "$tree/bench/listings_bench" "$register" "$runs" report 2>/dev/null
    fi
    wanted startup && startup_row "$register"
    true
  )
done
# Back-up, restore and the automatic copy: 100,000 assets with 1,000 pictures.
if wanted backup; then
  register="$tree/registers/backup-100000"
  if [ ! -e "$register/Zovizavuro.db" ]; then
    rm -rf "$register"
    "$tree/tools/make_demo_register" "$register" --assets 100000 --pictures 1000 >/dev/null 2>&1
    cp "$tree/furnish/Larkmoor_Mill.bmp" "$tree/furnish/AssetHelp.txt" "$register/"
  fi
  rows 100000 < <("$tree/bench/backup_bench" "$register" "$tree/backup-work" "$runs" 2>/dev/null)
fi
# Loans: its own register of 10,000 loans over 100,000 objects.
wanted loans && rows 100000 < <("$tree/bench/loans_bench" "$runs" 2>/dev/null)
[ -n "$display" ] || echo "(no X display could be started: the rows on xcb are missing)"
echo "(times in ms, medians of $runs runs; memory in MB; the pages/s rows show pages a second of"
echo " the report and of the bare loop, where more is better)"
