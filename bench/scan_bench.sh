#!/bin/sh
# Times the log scan alone against `wc -l` on the same generated log of about 1 GiB, best of five
# runs each with the log in the page cache, and prints the ratio. Run by hand from the source tree:
#
#   bench/scan_bench.sh [BUILD_DIR]
#
# BENCH_LOG names the log (default /tmp/tlz-bench/log-1G.log, the one bench/bench.sh makes; it is
# generated when missing), and BENCH_LOG_OPTIONS the make_log options that generate it (see
# tools/README.md).
set -eu

build=${1:-build-bench}
log=${BENCH_LOG:-/tmp/tlz-bench/log-1G.log}
options=${BENCH_LOG_OPTIONS:---size 1G --ids 1999 --boards 99 --body 16 --seed 7}
runs=5

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLZ_TESTS=OFF >/dev/null
cmake --build "$build" --target make_log scan_bench >/dev/null
if [ ! -f "$log" ]; then
  echo "generating $log: make_log $options"
  mkdir -p "$(dirname "$log")"
  # shellcheck disable=SC2086
  "$build/tools/make_log" $options --output "$log"
fi
cat "$log" >/dev/null

best_wc=
i=0
while [ "$i" -lt "$runs" ]; do
  start=$(date +%s%N)
  wc -l "$log" >/dev/null
  end=$(date +%s%N)
  t=$(( end - start ))
  if [ -z "$best_wc" ] || [ "$t" -lt "$best_wc" ]; then best_wc=$t; fi
  i=$(( i + 1 ))
done

scan=$("$build/tools/scan_bench" "$log" "$runs")
awk -v wc="$best_wc" -v scan="$scan" -v size="$(wc -c <"$log")" 'BEGIN {
  printf "log     %.0f MiB\n", size / 1048576
  printf "wc -l   %.3f s\n", wc / 1e9
  printf "scan    %.3f s\n", scan
  printf "ratio   %.2f\n", scan / (wc / 1e9)
}'
