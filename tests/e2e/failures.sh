#!/usr/bin/env bash
# Failures an operator meets, end to end: each case runs tlz and checks the exit status, the last
# line on standard error, that the log is left as it was and, for hostile logs and profiles, that
# the run ends normally with its peak memory under 32 MB whatever the input's size.
#
#   tests/e2e/failures.sh TLZ_BINARY MAKE_LOG_BINARY [--no-memory-limit]
#
# --no-memory-limit skips the memory check (sanitizer builds use far more memory by design).
set -uo pipefail

tlz=$1
make_log=$2
check_memory=1
[ "${3:-}" = "--no-memory-limit" ] && check_memory=0
# Skipped (status 77, which ctest reports as skipped) where the peak memory cannot be measured.
if [ ! -x /usr/bin/time ]; then
  echo "failures.sh: skipped: /usr/bin/time is missing (install the Debian package 'time')" >&2
  exit 77
fi

source "$(dirname "$0")/run_folder.sh"
cp "$work/MSG.LOG" "$root/MSG.LOG.orig"
is_root=0
[ "$(id -u)" -eq 0 ] && is_root=1

# run NAME PROFILE_OR_- ARGS...: runs tlz in the work folder with the profile text (or none).
run() {
  local name=$1 profile=$2
  shift 2
  if [ "$profile" = "-" ]; then
    rm -rf "$root/bin/tlz.DEF"
  elif [ "$profile" != "keep" ]; then
    printf '%s' "$profile" >"$root/bin/tlz.DEF"
  fi
  (cd "$work" && /usr/bin/time -v -o "$root/time.txt" "$root/bin/tlz" "$@" >"$root/out.txt" 2>"$root/err.txt")
  status=$?
  peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$root/time.txt")
  last_error=$(tail -n 1 "$root/err.txt")
  current=$name
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "$current: status $status, expected $1 (stderr: $last_error)"
}

expect_error() {
  [ "$last_error" = "$1" ] || fail "$current: last line on stderr is '$last_error', expected '$1'"
}

# An open failure: its message, then the line that tells why.
expect_reason() {
  local message=$1 reason=$2 before
  before=$(tail -n 2 "$root/err.txt" | head -n 1)
  [ "$before" = "$message" ] || fail "$current: the line before the reason is '$before', expected '$message'"
  expect_error "$reason"
}

expect_log_kept() {
  cmp -s "$work/MSG.LOG" "$root/MSG.LOG.orig" || fail "$current: the log was changed"
}

# The run ended by itself with one of the statuses of a normal end, within the memory limit.
expect_normal_end() {
  [ "$status" -eq 0 ] || [ "$status" -eq 7 ] || fail "$current: status $status, expected 0 or 7"
  if [ "$check_memory" -eq 1 ] && [ -n "$peak_kb" ] && [ "$peak_kb" -ge 32768 ]; then
    fail "$current: peak memory ${peak_kb} kB, expected under 32768 kB"
  fi
}

# The report on a full disk: the main report fails at its end.
run "report on /dev/full" - MSG.LOG /dev/full
expect_status 5
expect_error "出力に失敗しました。"
expect_log_kept

# A disk that fills up during the board-by-board stage: the main report fits in 40 kB, the
# per-board tables do not. Writes beyond the file size limit fail as on a full disk.
"$make_log" --messages 4000 --boards 99 --ids 40 --seed 12 --output "$work/BIG.LOG"
printf '[Board]\r\nSort=true\r\n' >"$root/bin/tlz.DEF"
(cd "$work" && trap '' XFSZ && ulimit -f 40 && "$root/bin/tlz" BIG.LOG >"$root/out.txt" 2>"$root/err.txt")
status=$?
last_error=$(tail -n 1 "$root/err.txt")
current="disk full in the board-by-board stage"
expect_status 6
expect_error "ボード別集計or出力に失敗しました"

run "report in a missing folder" - MSG.LOG no/such/folder/OUT.RNK
expect_status 3
expect_reason "出力ファイルが開けません。" "tlz: no/such/folder/OUT.RNK: No such file or directory"
expect_log_kept

if [ "$is_root" -eq 0 ]; then
  mkdir -p "$work/locked"
  chmod 555 "$work/locked"
  run "report in a folder that cannot be written" - MSG.LOG locked/OUT.RNK
  expect_status 3
  expect_reason "出力ファイルが開けません。" "tlz: locked/OUT.RNK: Permission denied"
  expect_log_kept
  chmod 755 "$work/locked"
fi

mkdir -p "$work/FOLDER.LOG"
run "log is a folder" - FOLDER.LOG
expect_status 2
expect_reason "ログファイルが開けません [FOLDER.LOG]" "tlz: FOLDER.LOG: Is a directory"
[ -e "$work/FOLDER.RNK" ] && fail "$current: a report was created"

run "log does not exist" - NONE.LOG
expect_status 2
expect_reason "ログファイルが開けません [NONE.LOG]" "tlz: NONE.LOG: No such file or directory"

if [ "$is_root" -eq 0 ]; then
  cp "$work/MSG.LOG" "$work/SECRET.LOG"
  chmod 000 "$work/SECRET.LOG"
  run "log cannot be read" - SECRET.LOG
  expect_status 2
  expect_reason "ログファイルが開けません [SECRET.LOG]" "tlz: SECRET.LOG: Permission denied"
fi

: >"$work/EMPTY.LOG"
run "empty log" - EMPTY.LOG
expect_status 7
expect_error "条件に合ったメッセージが１つもありませんでした。"

# A log read from a FIFO or a pipe cannot be read again: with the board-by-board stage on, the run
# stops at its start with status 6 and says why, whether or not the log holds the quoted headers
# that make a board be read again; without that stage the run ends as on the file.
"$make_log" --messages 400 --boards 12 --ids 40 --seed 11 --header-subjects 5 --output "$work/HAZARD.LOG"
mkfifo "$work/FIFO.LOG"
cannot_read_again="ボード別集計はログファイルを読み直しますが、パイプなどのログファイルは読み直せません。"
board_stage_off=$'[Board]\r\nCalc=false\r\n'
# run_fifo NAME PROFILE LOG: runs tlz on the FIFO while LOG is written into it.
run_fifo() {
  cat "$work/$3" >"$work/FIFO.LOG" &
  local writer=$!
  run "$1" "$2" FIFO.LOG FIFO.RNK
  kill "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
}
for log in MSG.LOG HAZARD.LOG; do
  run "$log with the board-by-board stage off" "$board_stage_off" "$log" MAIN.RNK
  expect_status 0
  run_fifo "$log through a FIFO, the board-by-board stage off" keep "$log"
  expect_status 0
  cmp -s "$work/FIFO.RNK" "$work/MAIN.RNK" || fail "$current: the report is not that of the file"
  run_fifo "$log through a FIFO" - "$log"
  expect_status 6
  expect_error "ボード別集計or出力に失敗しました"
  [ "$(tail -n 2 "$root/err.txt" | head -n 1)" = "$cannot_read_again" ] || fail "$current: no message saying why"
  (cd "$work" && cat "$log" | "$root/bin/tlz" /dev/stdin PIPE.RNK >"$root/out.txt" 2>"$root/err.txt")
  status=$?
  last_error=$(tail -n 1 "$root/err.txt")
  current="$log through a pipe"
  expect_status 6
  expect_error "ボード別集計or出力に失敗しました"
done

ln -f "$work/MSG.LOG" "$work/HARD.TXT"
ln -sf MSG.LOG "$work/LINK.TXT"
for other in MSG.LOG ./MSG.LOG ../work/MSG.LOG HARD.TXT LINK.TXT; do
  run "report named $other, the log itself" - MSG.LOG "$other"
  expect_status 1
  expect_error "出力ファイル名がログファイル名と同じです。パラメータに誤りがありました。"
  expect_log_kept
done
cp "$work/MSG.LOG" "$work/X.RNK"
run "log X.RNK with the derived report name" - X.RNK
expect_status 1
cmp -s "$work/X.RNK" "$work/MSG.LOG" || fail "$current: the log was changed"

# Hostile logs: the run ends normally and its memory stays flat.
head -c 200000000 /dev/zero | tr '\0' 'x' >"$work/HUGE.LOG"
run "one line of 200 MB without a line end" - HUGE.LOG
expect_normal_end
head -c 50000000 /dev/zero | tr '\0' '\n' >"$work/LF.LOG"
run "only line feeds" - LF.LOG
expect_normal_end
grep -q "全 50000000 行" "$root/out.txt" || fail "$current: the line count is not 50000000"
head -c 50000000 /dev/zero | tr '\0' '\r' >"$work/CR.LOG"
run "only carriage returns" - CR.LOG
expect_normal_end
{
  head -c 3000 "$work/MSG.LOG"
  printf 'Message  #9 is from: ZRV00001 \0x\r\nTime: 96/04/03 10:00:00 Section 2: \0\r\nSubj: \0Re:\r\n'
  tail -c 3000 "$work/MSG.LOG"
  printf '\x1a'
  cat "$work/MSG.LOG"
} >"$work/ODD.LOG"
run "NULs and Ctrl-Z in odd places" - ODD.LOG
expect_normal_end
head -c 30000000 "$tlz" >"$work/BINARY.LOG"
cat "$tlz" "$tlz" "$tlz" | head -c 30000000 >>"$work/BINARY.LOG"
run "a binary file" - BINARY.LOG
expect_normal_end

# Hostile profiles.
awk 'BEGIN { print "[Env]\r"; for (i = 0; i < 1000000; i++) printf "Key%d=%d\r\n", i, i; print "[Board]\r\nSort=true\r" }' \
  >"$root/bin/tlz.DEF"
run "a profile of a million lines" keep MSG.LOG
expect_status 0
grep -q "ボード別集計" "$root/out.txt" || fail "$current: the summary does not show the settings"
{
  printf '[Subject]\r\nAll="'
  head -c 1000000 /dev/zero | tr '\0' 'v'
  printf '"\r\n[Env]\r\nID_NAM='
  head -c 1000000 /dev/zero | tr '\0' 'w'
  printf '\r\n'
} >"$root/bin/tlz.DEF"
run "a profile with values of 1 MB" keep MSG.LOG
expect_status 0
expect_normal_end
rm -f "$root/bin/tlz.DEF"
mkdir "$root/bin/tlz.DEF"
run "a profile that is a folder" keep MSG.LOG
expect_status 0
grep -q "設定ファイルがありません。" "$root/err.txt" || fail "$current: no missing-profile message"
rmdir "$root/bin/tlz.DEF"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "all failure cases behave"
