#!/usr/bin/env bash
# A log cut short while tlz reads it (a rotation that truncates it), end to end: runs with 16 and
# 64 threads on a log long enough for more stretches than the window guard has slots, the log
# truncated to half or to nothing at several delays after tlz opened it. Each run must end with
# status 4 (the scan could not read the log), status 6 (the board-by-board stage could not read it
# again) or status 0 with the report of the untouched log: never status 0 with another report.
#
#   tests/e2e/cut_short.sh TLZ_BINARY MAKE_LOG_BINARY [ROUNDS]
#
# ROUNDS (default 2) is how many times each thread count, delay and cut is run.
set -uo pipefail

tlz=$1
make_log=$2
rounds=${3:-2}
export TLZ_CONSOLE_ENCODING=utf-8
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# The program with a profile of its own beside it: the default settings, the board-by-board stage on.
mkdir "$root/bin"
cp "$tlz" "$root/bin/tlz"
printf '[Board]\r\nCalc=true\r\n' >"$root/bin/tlz.DEF"
tlz=$root/bin/tlz
failures=0

fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

# Ten stretches of 32 MiB; a few quoted headers as subjects, so that the board-by-board stage reads
# some boards from the log again.
"$make_log" --size 320M --ids 1999 --boards 99 --body 16 --header-subjects 0.05 --seed 7 --output "$root/MSG.LOG"
size=$(stat -c %s "$root/MSG.LOG")
TLZ_THREADS=1 "$tlz" "$root/MSG.LOG" "$root/UNTOUCHED.RNK" >/dev/null 2>"$root/err.txt" ||
  fail "the untouched log: status $?"

# Waits until process $1 holds file $2 open; false when it ends first.
wait_for_open() {
  local fd
  while kill -0 "$1" 2>/dev/null; do
    for fd in /proc/"$1"/fd/*; do
      [ "$fd" -ef "$2" ] && return 0
    done
  done
  return 1
}

declare -A outcomes
for threads in 16 64; do
  for delay in 0 0.005 0.01 0.02 0.04 0.08 0.15 0.3; do
    for cut in $((size / 2)) 0; do
      for ((round = 0; round < rounds; round++)); do
        cp "$root/MSG.LOG" "$root/CUT.LOG"
        TLZ_THREADS=$threads "$tlz" "$root/CUT.LOG" "$root/CUT.RNK" >/dev/null 2>"$root/err.txt" &
        pid=$!
        wait_for_open "$pid" "$root/CUT.LOG" && { [ "$delay" = 0 ] || sleep "$delay"; }
        truncate -s "$cut" "$root/CUT.LOG"
        wait "$pid"
        status=$?
        run="$threads threads, cut to $cut after ${delay} s"
        last_error=$(tail -n 1 "$root/err.txt")
        case $status in
          0) cmp -s "$root/CUT.RNK" "$root/UNTOUCHED.RNK" || fail "$run: status 0 with a report of part of the log" ;;
          4) [ "$last_error" = "集計に失敗しました。" ] || fail "$run: status 4 with '$last_error'" ;;
          6) [ "$last_error" = "ボード別集計or出力に失敗しました" ] || fail "$run: status 6 with '$last_error'" ;;
          *) fail "$run: status $status ($last_error)" ;;
        esac
        outcomes[$status]=$((${outcomes[$status]:-0} + 1))
      done
    done
  done
done

for status in "${!outcomes[@]}"; do echo "status $status: ${outcomes[$status]} runs"; done
if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "no run cut short ended with status 0 and part of the log"
