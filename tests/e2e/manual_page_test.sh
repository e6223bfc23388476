#!/usr/bin/env bash
# The manual page made from the README holds every part a manual needs, and renders cleanly.
#
#   tests/e2e/manual_page_test.sh MANUAL_PAGE_BINARY README.md
set -euo pipefail
generator=$1
readme=$2
page=$(mktemp)
trap 'rm -f "$page"' EXIT
"$generator" "$readme" "$page"
status=0
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES PROFILE "REPORT FORMS" EXAMPLES "EXIT STATUS" ENVIRONMENT; do
  grep -q "^\.SH $section\$" "$page" || { echo "manual page: no section $section" >&2; status=1; }
done
# Every key of the profile reference is in the page.
for key in StartDay EndDay Easy Pass42 ID_NAM ID_ENG ID_000 Sort Rank 'RankUpper?' NewRank ResRank Calc \
    Type UpBoard UnSym Split Board BoardNum Hanrei Period Silent enable Sign All TimeID BoardID BoardIDSplit; do
  grep -qF "$key" "$page" || { echo "manual page: key $key missing" >&2; status=1; }
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$page" 2>&1 || true)
  [ -z "$warnings" ] || { echo "manual page: groff warns: $warnings" >&2; status=1; }
fi
exit $status
