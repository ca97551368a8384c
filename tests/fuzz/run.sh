#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60) on a copy of its
# seed corpus; what the run finds stays in build/fuzz, the repository keeps only the seeds.
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET...]   (targets: picture_fuzzer help_fuzzer
#        leading_number_fuzzer csv_fuzzer archive_fuzzer)
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(picture_fuzzer help_fuzzer leading_number_fuzzer csv_fuzzer archive_fuzzer)
install_missing "${QUENDALE_PACKAGES[@]}" clang libclang-rt-14-dev
tree="$QUENDALE_ROOT/build/fuzz"
CC=clang CXX=clang++ build_tree "$tree" RelWithDebInfo -DQUENDALE_TESTS=OFF -DQUENDALE_FUZZ=ON
for target in "${targets[@]}"; do
  corpus="$tree/corpus-${target%_fuzzer}"
  mkdir -p "$corpus"
  cp -n "$QUENDALE_ROOT/tests/fuzz/corpus/${target%_fuzzer}/"* "$corpus/"
  echo "== $target for $seconds s"
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
    "$tree/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
    -print_final_stats=1 "$corpus" 2>&1 | grep -E "^(#[0-9]+.*(DONE|pulse)|stat::|==|SUMMARY)" | tail -12
done
