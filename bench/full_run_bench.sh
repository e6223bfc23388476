#!/bin/sh
# Times a full detailed run of tlz (every section, the ID-by-hour table, rankings and sorted
# per-board tables) with and without the board-by-board stage, against the scan alone, the stage
# alone and `wc -l`, on a generated log of about 1 GiB with 99 boards interleaved and 1,999 IDs;
# best of several runs each with the log in the page cache, the runs with and without the stage
# taken in turn so that a busy machine slows both alike. Run by hand from the source tree:
#
#   bench/full_run_bench.sh [BUILD_DIR]
#
# BENCH_LOG names the log (default /tmp/tlz-bench99.log; it is generated when missing), and
# BENCH_LOG_OPTIONS the make_log options that generate it (see tools/README.md).
set -eu

build=${1:-build-bench}
log=${BENCH_LOG:-/tmp/tlz-bench99.log}
options=${BENCH_LOG_OPTIONS:---size 1G --ids 1999 --boards 99 --body 16 --seed 7}
runs=7

cmake -S . -B "$build" -G Ninja -DTLZ_TESTS=OFF >/dev/null
cmake --build "$build" --target tlz make_log scan_bench board_bench >/dev/null
if [ ! -f "$log" ]; then
  echo "generating $log: make_log $options"
  # shellcheck disable=SC2086
  "$build/tools/make_log" $options --output "$log"
fi
cat "$log" >/dev/null

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for stage in on off; do
  mkdir -p "$dir/$stage/bin" "$dir/$stage/work"
  cp "$build/tlz" "$dir/$stage/bin/tlz"
  ln -s "$(realpath "$log")" "$dir/$stage/work/MSG.LOG"
  calc=true
  if [ "$stage" = off ]; then calc=false; fi
  printf '[Period]\nStartDay=96/04/01\nEndDay=1996.4.30\n[ID]\nSort=true\nRank=true\nRankUpper?=30\nNewRank=20\nResRank=20\n[ID_hour]\nCalc=true\n[Board]\nCalc=%s\nSort=true\nRank=true\n' \
    "$calc" >"$dir/$stage/bin/tlz.DEF"
done

# Nanoseconds that running the command given takes, in the folder given.
elapsed() {
  folder=$1
  shift
  start=$(date +%s%N)
  (cd "$folder" && "$@" >/dev/null)
  end=$(date +%s%N)
  echo $((end - start))
}

wc_ns= on_ns= off_ns=
i=0
while [ "$i" -lt "$runs" ]; do
  t=$(elapsed . wc -l "$log")
  if [ -z "$wc_ns" ] || [ "$t" -lt "$wc_ns" ]; then wc_ns=$t; fi
  t=$(elapsed "$dir/on/work" ../bin/tlz MSG.LOG)
  if [ -z "$on_ns" ] || [ "$t" -lt "$on_ns" ]; then on_ns=$t; fi
  t=$(elapsed "$dir/off/work" ../bin/tlz MSG.LOG)
  if [ -z "$off_ns" ] || [ "$t" -lt "$off_ns" ]; then off_ns=$t; fi
  i=$((i + 1))
done
scan_s=$("$build/tools/scan_bench" "$log" "$runs" 2>/dev/null)
stage_s=$("$build/tools/board_bench" "$log" "$runs" 2>/dev/null)
awk -v wc="$wc_ns" -v scan="$scan_s" -v stage="$stage_s" -v on="$on_ns" -v off="$off_ns" -v size="$(wc -c <"$log")" 'BEGIN {
  printf "log                      %.0f MiB\n", size / 1048576
  printf "wc -l                    %.3f s\n", wc / 1e9
  printf "scan alone               %.3f s   %.2f x wc -l\n", scan, scan / (wc / 1e9)
  printf "run, no per-board stage  %.3f s   %.2f x wc -l\n", off / 1e9, off / wc
  printf "run, full                %.3f s   %.2f x wc -l   %.2f x scan\n", on / 1e9, on / wc, (on / 1e9) / scan
  printf "per-board stage adds     %.3f s   %.1f %% of the full run\n", (on - off) / 1e9, 100 * (on - off) / on
  printf "per-board stage alone    %.3f s   %.1f %% of the full run\n", stage, 100 * stage / (on / 1e9)
}'
