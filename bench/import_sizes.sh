#!/usr/bin/env bash
# The spreadsheet import at 20,000 and 100,000 rows (and 1,000,000 with --million): the
# register's own export of a demonstration register of that size, imported into an empty register
# as the import window imports it, beside sqlite3's own .import of the same file into a plain
# table, and the import's peak memory beside the file's size. Kept apart from run.sh's table.
# The two imports run in turns; the ratio is the median of the ratios of the turns.
# Usage: bash bench/import_sizes.sh [RUNS] [--million]
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runs="${1:-3}"
sizes=(20000 100000)
[ "${2:-}" = "--million" ] && sizes+=(1000000)
tree="$QUENDALE_ROOT/build/bench"
build_tree "$tree" Release -DQUENDALE_BENCH=ON
cmake --build "$tree" --target exchange_bench make_demo_register >/dev/null

printf '%-24s %8s %11s %11s %6s  %-10s %s\n' measurement rows program baseline ratio target verdict
verdict() {
  awk -v v="$1" -v most="$2" 'BEGIN { print (v <= most ? "PASS" : "SHORT") }'
}
for size in "${sizes[@]}"; do
  register="$tree/registers/import-$size"
  if [ ! -e "$register/Zovizavuro.db" ]; then
    rm -rf "$register"
    "$tree/tools/make_demo_register" "$register" --assets "$size" --no-pictures >/dev/null 2>&1
  fi
  sheet="$tree/registers/import-$size.csv"
  [ -e "$sheet" ] || "$tree/bench/exchange_bench" "$register" 1 write-sheet "$sheet" 2>/dev/null
  IFS='|' read -r _ program bare peak file turns < <("$tree/bench/exchange_bench" "$sheet" "$runs" sheet 2>/dev/null)
  ratio=$(awk -v r="$turns" 'BEGIN { printf "%.2f", r }')
  printf '%-24s %8s %11.1f %11.1f %6s  %-10s %s\n' "import vs sqlite3 .import" "$size" \
    "$program" "$bare" "$ratio" "<= 4x" "$(verdict "$ratio" 4)"
  memory=$(awk -v p="$peak" -v f="$file" 'BEGIN { printf "%.2f", p / f }')
  printf '%-24s %8s %9.1f MB %8.1f MB %6s  %-10s %s\n' "import memory vs file" "$size" "$peak" \
    "$file" "$memory" "<= 3x" "$(verdict "$memory" 3)"
done
