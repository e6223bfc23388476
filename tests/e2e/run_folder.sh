# Sourced by the end-to-end scripts: a fresh folder $root with the program as $root/bin/tlz (its
# profile beside it), a work folder $work holding the log MSG.LOG, and fail() to count failures.
# Expects $tlz and $make_log; removes $root when the script ends.

# The console's fixed texts in UTF-8, so that the expected messages stand here as text.
export TLZ_CONSOLE_ENCODING=utf-8
root=$(mktemp -d)
# A profile in the user's configuration folder of the machine must not reach the runs.
export XDG_CONFIG_HOME=$root/config
trap 'chmod -R u+rwx "$root" 2>/dev/null; rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/work"
cp "$tlz" "$root/bin/tlz"
work=$root/work
"$make_log" --messages 400 --boards 12 --ids 40 --seed 11 --output "$work/MSG.LOG"
failures=0

fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}
