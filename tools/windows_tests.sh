#!/usr/bin/env bash
# Runs the tests of a Windows cross build (cmake/mingw-w64-x86_64.cmake) under wine:
#   tools/windows_tests.sh build-win [ctest arguments]
# One wineserver serves the whole run, so that each test does not start wine anew. Wine's own
# services are started first, apart, with no stream of ctest's: a service that held one open would
# keep ctest waiting for ever. Everything of the build's wine prefix is ended after.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wine" WINEDEBUG=-all
wineserver -f -p </dev/null >/dev/null 2>&1 &
server=$!
/usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1 || true
status=0
ctest --test-dir "$build" --output-on-failure "$@" </dev/null || status=$?
wineserver -k || true
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
exit "$status"
