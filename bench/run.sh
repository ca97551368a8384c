#!/usr/bin/env bash
# Builds a Release tree with the benchmarks, writes registers of 1,000, 10,000 and 100,000
# assets, runs every measurement several times beside its baseline and prints one table. The
# machine is shared and noisy: read the ratios, not the milliseconds.
# Usage: bench/run.sh [RUNS]
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs="${1:-5}"
install_missing "${QUENDALE_PACKAGES[@]}"
tree="$QUENDALE_ROOT/build/bench"
build_tree "$tree" Release -DQUENDALE_TESTS=OFF -DQUENDALE_BENCH=ON
export QT_QPA_PLATFORM=offscreen

declare -A target=(
  ["step"]="<= 20 ms a step, flat"
  ["open-last"]="flat"
  ["insert"]="flat"
  ["startup"]="<= 1.3x"
  ["selection list"]="<= 1.5x"
  ["asset listing"]="<= 1.5x"
  ["location listing"]="<= 1.5x"
  ["values listing"]="<= 1.5x"
  ["find results"]="<= 1.5x"
  ["asset listing report"]="<= 1.5x, linear"
  ["listing memory (MB)"]="<= 3x"
  ["search common"]="<= 1.5x"
  ["search rare"]="<= 1.5x"
  ["save with index"]="<= 1.2x"
  ["index size (MB)"]="report: index beside register"
  ["index build (ms)"]="report: one-time build beside a start"
)

printf '%-22s %8s %12s %12s %7s  %s\n' measurement assets program baseline ratio target
for size in 1000 10000 100000; do
  register="$tree/registers/$size"
  if [ ! -e "$register/Zovizavuro.db" ]; then
    rm -rf "$register"
    "$tree/tools/make_demo_register" "$register" --assets "$size" --no-pictures >/dev/null 2>&1
    cp "$tree/furnish/Larkmoor_Mill.bmp" "$register/"
  fi
  {
    "$tree/bench/asset_steps" "$register" "$runs" 2>/dev/null
    "$tree/bench/listings_bench" "$register" "$runs" 2>/dev/null
    "$tree/bench/listings_bench" "$register" 1 memory 2>/dev/null
    "$tree/bench/search_bench" "$register" "$runs" 2>/dev/null
  } | while IFS='|' read -r name program baseline; do
    ratio=$(awk -v p="$program" -v b="$baseline" 'BEGIN { if (b > 0) printf "%.2f", p / b; else print "-" }')
    printf '%-22s %8s %12s %12s %7s  %s\n' "$name" "$size" "$program" "$baseline" "$ratio" \
      "${target[$name]:-}"
  done
done
echo "(times in ms, medians of $runs runs; memory in MB)"
