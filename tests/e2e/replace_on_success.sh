#!/usr/bin/env bash
# The report replaces its target only when the run succeeds, end to end: failed and interrupted runs
# over an existing report, devices and FIFOs, links, permission bits, and a rename that fails.
#
#   tests/e2e/replace_on_success.sh TLZ_BINARY MAKE_LOG_BINARY
set -uo pipefail

tlz=$1
make_log=$2
source "$(dirname "$0")/run_folder.sh"
"$make_log" --messages 4000 --boards 99 --ids 40 --seed 12 --output "$work/BIG.LOG"
old=$'last month\'s report\r\n'

# A fresh work folder state: the report OLD.RNK holds last month's report with mode 640.
old_report() {
  rm -rf "$work/OLD.RNK"
  printf '%s' "$old" >"$work/OLD.RNK"
  chmod 640 "$work/OLD.RNK"
}

# Runs tlz in the work folder; the profile is the text given (or none for -).
run() {
  local name=$1 profile=$2
  shift 2
  rm -f "$root/bin/tlz.DEF"
  [ "$profile" = "-" ] || printf '%s' "$profile" >"$root/bin/tlz.DEF"
  current=$name
  (cd "$work" && "$root/bin/tlz" "$@" >"$root/out.txt" 2>"$root/err.txt")
  status=$?
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "$current: status $status, expected $1 ($(tail -n 1 "$root/err.txt"))"
}

expect_old_report() {
  [ "$(cat "$work/OLD.RNK"; printf x)" = "${old}x" ] || fail "$current: the old report was changed"
  [ "$(stat -c %a "$work/OLD.RNK")" = 640 ] || fail "$current: the old report's mode was changed"
}

# Nothing but what the test put there: no temporary file is left in any folder under work.
expect_no_temporary() {
  local left
  left=$(find "$work" -name '.tlz-*' | head -n 1)
  [ -z "$left" ] || fail "$current: the temporary file $left was left"
}

expect_report_written() {
  head -c 26 "$1" | grep -q "ZERVA Ranker version 0.05a" || fail "$current: $1 holds no report"
}

# Failed runs, one for each status from 4 to 7, leave the old report byte for byte.
old_report
run "status 4: the log cannot be read" - /proc/self/mem OLD.RNK
expect_status 4
expect_old_report
expect_no_temporary

# run_on_a_small_disk NAME KB LOG: writes beyond KB kilobytes fail as on a full disk. The main report
# of MSG.LOG does not fit in 1 kB; that of BIG.LOG fits in 40 kB, its per-board tables do not.
run_on_a_small_disk() {
  current=$1
  old_report
  printf '[Board]\r\nSort=true\r\n' >"$root/bin/tlz.DEF"
  (cd "$work" && trap '' XFSZ && ulimit -f "$2" && "$root/bin/tlz" "$3" OLD.RNK >/dev/null 2>"$root/err.txt")
  status=$?
}
run_on_a_small_disk "status 5: the main report cannot be written" 1 MSG.LOG
expect_status 5
expect_old_report
expect_no_temporary
run_on_a_small_disk "status 6: the per-board tables cannot be written" 40 BIG.LOG
expect_status 6
expect_old_report
expect_no_temporary

old_report
: >"$work/EMPTY.LOG"
run "status 7: no message" - EMPTY.LOG OLD.RNK
expect_status 7
expect_old_report
expect_no_temporary

# A successful run replaces the report and keeps its permission bits; a new one gets 0666 less the
# umask.
old_report
run "success over an old report" - MSG.LOG OLD.RNK
expect_status 0
expect_report_written "$work/OLD.RNK"
[ "$(stat -c %a "$work/OLD.RNK")" = 640 ] || fail "$current: mode $(stat -c %a "$work/OLD.RNK"), expected 640"
expect_no_temporary
rm -f "$work/NEW.RNK"
(cd "$work" && umask 027 && "$root/bin/tlz" MSG.LOG NEW.RNK >/dev/null 2>&1)
current="a new report under umask 027"
[ "$(stat -c %a "$work/NEW.RNK")" = 640 ] || fail "$current: mode $(stat -c %a "$work/NEW.RNK"), expected 640"

# Links: a symbolic link is followed and stays a link; a hard link keeps the old text.
mkdir -p "$work/real"
old_report
ln -sf real/TARGET.RNK "$work/LINK.RNK"
ln -sf ../OLD.RNK "$work/real/UP.RNK"
ln -sf real/UP.RNK "$work/CHAIN.RNK"
run "a symbolic link to a new file" - MSG.LOG LINK.RNK
expect_status 0
[ -L "$work/LINK.RNK" ] || fail "$current: the link was replaced"
expect_report_written "$work/real/TARGET.RNK"
run "a chain of links, a failed run" - EMPTY.LOG CHAIN.RNK
expect_status 7
expect_old_report
[ -L "$work/CHAIN.RNK" ] && [ -L "$work/real/UP.RNK" ] || fail "$current: a link was replaced"
run "a chain of links" - MSG.LOG CHAIN.RNK
expect_status 0
expect_report_written "$work/OLD.RNK"
[ -L "$work/CHAIN.RNK" ] && [ -L "$work/real/UP.RNK" ] || fail "$current: a link was replaced"
expect_no_temporary
old_report
ln -f "$work/OLD.RNK" "$work/HARD.RNK"
run "a report with a hard link" - MSG.LOG OLD.RNK
expect_status 0
expect_report_written "$work/OLD.RNK"
[ "$(cat "$work/HARD.RNK"; printf x)" = "${old}x" ] || fail "$current: the hard link's text changed"
rm -f "$work/HARD.RNK"

# Devices and FIFOs are written directly, with today's statuses.
run "report on /dev/null" - MSG.LOG /dev/null
expect_status 0
[ -c /dev/null ] || fail "$current: /dev/null is no longer a device"
run "report on /dev/full" - MSG.LOG /dev/full
expect_status 5
[ "$(tail -n 1 "$root/err.txt")" = "出力に失敗しました。" ] || fail "$current: no write failure message"
current="report on /dev/stdout, a pipe"
(cd "$work" && "$root/bin/tlz" MSG.LOG /dev/stdout 2>"$root/err.txt" | cat >"$root/piped.txt")
status=$?
expect_status 0
grep -q "ZERVA Ranker version 0.05a" "$root/piped.txt" || fail "$current: the pipe got no report"
mkfifo "$work/PIPE.RNK"
cat "$work/PIPE.RNK" >"$root/piped.txt" &
reader=$!
run "report into a FIFO" - MSG.LOG PIPE.RNK
expect_status 0
wait "$reader"
expect_report_written "$root/piped.txt"
[ -p "$work/PIPE.RNK" ] || fail "$current: the FIFO was replaced"
expect_no_temporary

# A log fed through a FIFO keeps the run waiting in the scan: the moment to interrupt it, or to put
# a folder where the report should go. start_held_run starts tlz on the FIFO log, feeds it the first
# half of the log and waits until the temporary report exists.
start_held_run() {
  rm -f "$work/FEED.LOG"
  mkfifo "$work/FEED.LOG"
  (cd "$work" && exec "$root/bin/tlz" FEED.LOG "$1" >"$root/out.txt" 2>"$root/err.txt") &
  held=$!
  exec 3>"$work/FEED.LOG"
  head -c 30000 "$work/MSG.LOG" >&3
  for _ in $(seq 1 200); do
    [ -n "$(find "$work" -maxdepth 1 -name '.tlz-*')" ] && return 0
    sleep 0.05
  done
  fail "$current: no temporary report appeared"
}

for signal in INT TERM HUP; do
  old_report
  current="SIG$signal mid-run"
  start_held_run OLD.RNK
  kill -s "$signal" "$held"
  wait "$held"
  status=$?
  exec 3>&-
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "$current: status $status, expected $expected"
  expect_old_report
  expect_no_temporary
done

old_report
current="a folder in the report's place when the run ends"
printf '[Board]\r\nCalc=false\r\n' >"$root/bin/tlz.DEF"
start_held_run OLD.RNK
rm "$work/OLD.RNK"
mkdir "$work/OLD.RNK"
tail -c +30001 "$work/MSG.LOG" >&3
exec 3>&-
wait "$held"
status=$?
expect_status 5
[ "$(tail -n 1 "$root/err.txt")" = "出力に失敗しました。" ] || fail "$current: no write failure message"
[ -d "$work/OLD.RNK" ] || fail "$current: the folder was replaced"
expect_no_temporary

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "the report replaces its target only on success"
