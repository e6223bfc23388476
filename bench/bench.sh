#!/bin/sh
# Times whole tlz runs beside what an operator would use instead, on generated logs of about 10 MiB,
# 100 MiB and 1 GiB, and measures the peak memory of each tlz run. Run by hand from the source tree:
#
#   bench/bench.sh [BUILD_DIR]
#
# It builds tlz and make_log (Release) in BUILD_DIR (default build-bench), makes the logs with
# make_log when they are missing, and prints one table per log: the median time of each command, its
# ratio to `wc -l`, and the peak resident memory of the tlz runs. tlz reads a long log with as many
# threads as it takes by default; tlz-full-2 is the same run on two processors (taskset -c 0,1),
# tlz-full-1 in one thread (TLZ_THREADS=1), and the report of each must be the same. The
# damaged rows are the full run on the same log with damaged records (make_log --damaged-middle,
# and --damaged-every 10000): a message cut after its Time line, so that the next header stands
# where its subject should be; tlz-damaged-10k-5b is the last on a log of 5 boards instead of 99,
# where each board gains more messages around the other boards' hazards when read again, and
# tlz-damaged-runs is the run on a log with runs of 2 to 60 damaged records from every 3,000th
# message on (make_log --damaged-runs 3000, some 31,000 damaged in 1 GiB), as a host that crashes
# again and again leaves it, and tlz-damaged-cuts on a log whose messages within 1 KiB of the cuts
# that part it in 8 are damaged (make_log --damaged-cuts 8), where the threads begin. Every
# command's output goes through a pipe (GNU grep stops at the first match when its output is
# /dev/null), with the logs in the page cache.
#
# The timing is done by hyperfine (Debian package: apt-get install hyperfine); without it, or with
# BENCH_TURNS set, the commands are run in turns, BENCH_RUNS rounds, and the median of each taken.
# Hyperfine runs each command's rounds together, so that a machine whose speed drifts over the
# minutes (a shared virtual machine) moves the ratios to `wc -l`; rounds in turns share the drift.
# The peak memory comes from GNU time (package: time).
#
# Settings, from the environment:
#   BENCH_DIR          where the logs and the runs' files go (default /tmp/tlz-bench)
#   BENCH_SIZES        the log sizes, as make_log takes them (default "10M 100M 1G")
#   BENCH_LOG_OPTIONS  make_log options besides --size and --output
#                  (default "--ids 1999 --boards 99 --body 16 --seed 7")
#   BENCH_RUNS         timed runs of each command (default 10; hyperfine adds 2 warm-up runs)
#   BENCH_TURNS        when set (to anything), rounds in turns even where hyperfine is installed
set -eu

build=${1:-build-bench}
dir=${BENCH_DIR:-/tmp/tlz-bench}
sizes=${BENCH_SIZES:-10M 100M 1G}
logOptions=${BENCH_LOG_OPTIONS:---ids 1999 --boards 99 --body 16 --seed 7}
runs=${BENCH_RUNS:-10}
source=$(pwd)
export LC_ALL=C

if ! command -v taskset >/dev/null 2>&1; then
  echo "bench.sh: taskset is needed for the two-processor row: apt-get install util-linux" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "bench.sh: GNU time is needed for the peak memory: apt-get install time" >&2
  exit 1
fi
useHyperfine=
if [ -n "${BENCH_TURNS:-}" ]; then
  echo "bench.sh: BENCH_TURNS set: timing by rounds in turns" >&2
elif command -v hyperfine >/dev/null 2>&1; then
  useHyperfine=1
else
  echo "bench.sh: hyperfine not found (apt-get install hyperfine); timing by runs in turns instead" >&2
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLZ_TESTS=OFF >/dev/null
cmake --build "$build" --target tlz make_log >/dev/null
mkdir -p "$dir/full" "$dir/easy" "$dir/out"

# The profiles beside the executable, CR LF as the host writes them. The full detailed run has
# every section: the ID table ranked in full, both rankings, the board and hourly tables, the top
# poster of each hour ([ID_hour] Calc) and the sorted per-board tables; the console stays quiet.
cp "$build/tlz" "$dir/full/tlz"
cp "$build/tlz" "$dir/easy/tlz"
printf '%s\r\n' '[Env]' 'ID_NAM=ZRV' 'ID_ENG=3' 'ID_000=5' '[ID]' 'Sort=true' 'Rank=true' 'RankUpper?=32767' \
  'NewRank=10' 'ResRank=10' '[ID_hour]' 'Calc=true' '[Board]' 'Calc=true' 'Sort=true' '[Display]' 'Period=0' \
  'Silent=true' >"$dir/full/tlz.DEF"
printf '%s\r\n' '[Env]' 'Easy=true' 'ID_NAM=ZRV' 'ID_ENG=3' 'ID_000=5' '[ID]' 'Sort=true' 'Rank=true' \
  'RankUpper?=32767' '[Display]' 'Period=0' 'Silent=true' >"$dir/easy/tlz.DEF"

# The median of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# How the page cache holds a file: the KiB that one page fault maps when the file is mapped and
# read, 64 for pages of 4 KiB (the kernel maps 16 around a fault) and up to 2048 for folios of
# 2 MiB, which are mapped whole. A file written in large writes, or read back from the disk, is held
# in large folios (ext4 since Linux 6.16), one written in small writes in pages of 4 KiB; `wc -l`
# copies the first kind much faster, and tlz maps it with fewer faults (docs/PERFORMANCE.md, The
# page cache's folios). Empty without python3.
faultKiB() {
  command -v python3 >/dev/null 2>&1 || return 0
  python3 - "$1" <<'PYTHON' 2>/dev/null
import mmap, resource, sys
with open(sys.argv[1], 'rb') as f:
    m = mmap.mmap(f.fileno(), 0, prot=mmap.PROT_READ)
    before = resource.getrusage(resource.RUSAGE_SELF).ru_minflt
    for i in range(0, len(m), 4096):
        m[i]
    faults = resource.getrusage(resource.RUSAGE_SELF).ru_minflt - before
    print(round(len(m) / 1024 / max(faults, 1)))
    m.close()
PYTHON
}

# Peak resident memory of a command, in KiB.
peakMemory() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'
}

for size in $sizes; do
  log="$dir/log-$size.log"
  middle="$dir/log-$size-damaged-middle.log"
  every="$dir/log-$size-damaged-10k.log"
  fewBoards="$dir/log-$size-5-boards-damaged-10k.log"
  runs3k="$dir/log-$size-damaged-runs-3k.log"
  cuts="$dir/log-$size-damaged-cuts-8.log"
  for made in "$log:" "$middle:--damaged-middle" "$every:--damaged-every 10000" \
      "$fewBoards:--boards 5 --damaged-every 10000" "$runs3k:--damaged-runs 3000" \
      "$cuts:--damaged-cuts 8"; do
    file=${made%%:*}
    if [ ! -f "$file" ]; then
      echo "making $file: make_log --size $size $logOptions ${made#*:}"
      # shellcheck disable=SC2086
      "$build/tools/make_log" --size "$size" $logOptions ${made#*:} --output "$file"
    fi
    cat "$file" >/dev/null
  done

  names="tlz-full tlz-full-2 tlz-full-1 tlz-easy tlz-damaged-1 tlz-damaged-10k tlz-damaged-10k-5b tlz-damaged-runs tlz-damaged-cuts wc-l grep-c awk-tally"
  set -- \
    "$dir/full/tlz $log $dir/out/full.RNK" \
    "taskset -c 0,1 $dir/full/tlz $log $dir/out/full-2.RNK" \
    "env TLZ_THREADS=1 $dir/full/tlz $log $dir/out/full-1.RNK" \
    "$dir/easy/tlz $log $dir/out/easy.RNK" \
    "$dir/full/tlz $middle $dir/out/damaged-1.RNK" \
    "$dir/full/tlz $every $dir/out/damaged-10k.RNK" \
    "$dir/full/tlz $fewBoards $dir/out/damaged-10k-5b.RNK" \
    "$dir/full/tlz $runs3k $dir/out/damaged-runs.RNK" \
    "$dir/full/tlz $cuts $dir/out/damaged-cuts.RNK" \
    "wc -l $log" \
    "grep -c '^Message  #' $log" \
    "awk -f $source/bench/tally.awk $log"
  results="$dir/out/times-$size.txt"
  : >"$results"
  if [ -n "$useHyperfine" ]; then
    # No shell between hyperfine and the commands: their times are a few milliseconds on small logs.
    hyperfine --shell=none --style none --output=pipe --warmup 2 --runs "$runs" --export-csv "$dir/out/hyperfine.csv" \
      "$@" >/dev/null
    # command,mean,stddev,median,user,system,min,max: the medians in the order of the commands,
    # counted from the line's end, as a command with a comma is quoted.
    awk -F, 'NR > 1 { printf "%s ", $(NF - 4) } END { print "" }' "$dir/out/hyperfine.csv" >"$results"
  else
    round=0
    while [ "$round" -lt "$runs" ]; do
      line=
      for command in "$@"; do
        start=$(date +%s%N)
        sh -c "$command" | cat >/dev/null
        end=$(date +%s%N)
        line="$line $(( end - start ))"
      done
      echo "$line" >>"$dir/out/turns.txt"
      round=$(( round + 1 ))
    done
    column=1
    medians=
    for command in "$@"; do
      medians="$medians $(awk -v c="$column" '{ print $c / 1e9 }' "$dir/out/turns.txt" | median)"
      column=$(( column + 1 ))
    done
    rm -f "$dir/out/turns.txt"
    echo "$medians" >"$results"
  fi
  fullMemory=$(peakMemory "$dir/full/tlz" "$log" "$dir/out/full.RNK")
  oneThreadMemory=$(peakMemory env TLZ_THREADS=1 "$dir/full/tlz" "$log" "$dir/out/full-1.RNK")
  easyMemory=$(peakMemory "$dir/easy/tlz" "$log" "$dir/out/easy.RNK")
  twoMemory=$(peakMemory taskset -c 0,1 "$dir/full/tlz" "$log" "$dir/out/full-2.RNK")
  middleMemory=$(peakMemory "$dir/full/tlz" "$middle" "$dir/out/damaged-1.RNK")
  everyMemory=$(peakMemory "$dir/full/tlz" "$every" "$dir/out/damaged-10k.RNK")
  fewBoardsMemory=$(peakMemory "$dir/full/tlz" "$fewBoards" "$dir/out/damaged-10k-5b.RNK")
  runsMemory=$(peakMemory "$dir/full/tlz" "$runs3k" "$dir/out/damaged-runs.RNK")
  cutsMemory=$(peakMemory "$dir/full/tlz" "$cuts" "$dir/out/damaged-cuts.RNK")
  for fewer in full-1 full-2; do
    if ! cmp -s "$dir/out/full.RNK" "$dir/out/$fewer.RNK"; then
      echo "bench.sh: the report of $fewer differs from the report at the default threads" >&2
      exit 1
    fi
  done

  folios=$(faultKiB "$log")
  awk -v names="$names" -v file="$log" -v bytes="$(wc -c <"$log")" -v lines="$(wc -l <"$log")" -v folios="$folios" \
      -v full="$fullMemory" -v two="$twoMemory" -v one="$oneThreadMemory" -v easy="$easyMemory" \
      -v middle="$middleMemory" -v every="$everyMemory" -v fewBoards="$fewBoardsMemory" -v runs3k="$runsMemory" \
      -v cuts="$cutsMemory" '{
    count = split(names, name, " ")
    memory["tlz-full"] = full; memory["tlz-full-2"] = two; memory["tlz-full-1"] = one
    memory["tlz-easy"] = easy; memory["tlz-damaged-1"] = middle; memory["tlz-damaged-10k"] = every
    memory["tlz-damaged-10k-5b"] = fewBoards; memory["tlz-damaged-runs"] = runs3k; memory["tlz-damaged-cuts"] = cuts
    for (i = 1; i <= count; i++) if (name[i] == "wc-l") wcColumn = i
    printf "\n%s: %.1f MiB, %d lines", file, bytes / 1048576, lines
    if (folios != "") printf ", mapped from the page cache at %d KiB a fault", folios
    printf "\n\n"
    printf "| command | median (s) | ratio to wc -l | peak RSS |\n|---|---:|---:|---:|\n"
    for (i = 1; i <= count; i++) {
      peak = name[i] in memory ? sprintf("%.1f MB", memory[name[i]] / 1024) : ""
      printf "| %s | %.3f | %.2f | %s |\n", name[i], $i, $i / $wcColumn, peak
    }
  }' "$results"
done
