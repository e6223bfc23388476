#!/usr/bin/env bash
# The page of the sample log in a real browser: tlz writes it beside the report with --html, tidy
# finds no error in it, headless Chromium renders it, and the DOM it built holds the charts (24
# hour bars, one bar per day of the period, the day bars adding up to the posts counted) and the
# report's total; the screenshot is saved.
#
#   tests/e2e/html_page_browser.sh TLZ_BINARY SOURCE_DIR SCREENSHOT_PNG
#
# Ends with status 77 (skipped) when chromium or tidy is not installed (Debian packages `chromium`
# and `tidy`; .ci/run installs both).
set -uo pipefail

tlz=$1
source_dir=$2
screenshot=$3
for program in chromium tidy; do
  if ! command -v "$program" >/dev/null; then
    echo "html_page_browser.sh: $program is not installed; skipped" >&2
    exit 77
  fi
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/work" "$root/browser"
cp "$tlz" "$root/bin/tlz"
cp "$source_dir/examples/demo.DEF" "$root/bin/tlz.DEF"
cp "$source_dir/examples/MSG.LOG" "$root/work/MSG.LOG"
failures=0
fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

(cd "$root/work" && "$root/bin/tlz" --html MSG.html MSG.LOG MSG.RNK >/dev/null 2>"$root/err.txt")
status=$?
[ "$status" -eq 0 ] || fail "tlz --html ended with status $status: $(cat "$root/err.txt")"
page=$root/work/MSG.html
[ -s "$page" ] || { echo "FAIL: no page written" >&2; exit 1; }

tidy -errors -quiet -utf8 "$page" >"$root/tidy.txt" 2>&1 || fail "tidy: $(cat "$root/tidy.txt")"

# The browser, with a profile of its own and no sandbox (CI runs as root).
browse() {
  timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
    --user-data-dir="$root/browser" "$@" "file://$page" 2>"$root/chromium.txt"
}
browse --dump-dom >"$root/dom.html" || fail "chromium --dump-dom: $(tail -n 3 "$root/chromium.txt")"
hour_bars=$(grep -o 'class="hour-bar"' "$root/dom.html" | wc -l)
day_bars=$(grep -o 'class="day-bar"' "$root/dom.html" | wc -l)
[ "$hour_bars" -eq 24 ] || fail "the DOM holds $hour_bars hour bars, expected 24"
# The demo profile's period is April 1996.
[ "$day_bars" -eq 30 ] || fail "the DOM holds $day_bars day bars, expected 30"
day_sum=$(grep -o 'class="day-bar" data-date="[0-9-]*" data-posts="[0-9]*"' "$root/dom.html" |
  sed 's/.*data-posts="//; s/"//' | awk '{ sum += $1 } END { print sum + 0 }')
# The report's total: the posts of the ID table's All line.
report_total=$(iconv -f CP932 -t UTF-8 "$root/work/MSG.RNK" | sed -n 's/^ *All *計 *[0-9]* 名 *\([0-9]*\).*/\1/p' | head -n 1)
[ -n "$report_total" ] && [ "$day_sum" -eq "$report_total" ] ||
  fail "the day bars add up to $day_sum, the report counts ${report_total:-nothing}"
grep -q "<dd>$report_total (新規" "$root/dom.html" || fail "the page's header does not show the report's $report_total posts"

browse --window-size=1200,1700 --screenshot="$screenshot" >/dev/null || fail "chromium --screenshot"
[ -s "$screenshot" ] || fail "no screenshot at $screenshot"

[ "$failures" -eq 0 ] || exit 1
echo "html_page_browser.sh: the page renders with its charts; screenshot $screenshot"
