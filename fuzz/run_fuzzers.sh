#!/usr/bin/env bash
# Builds the fuzz targets with clang++ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for the given number of seconds, starting from the seed corpus under fuzz/corpus.
#
#   fuzz/run_fuzzers.sh SECONDS [TARGET...]     (targets: scan_fuzzer profile_fuzzer run_fuzzer)
#
# The corpus in the repository is not changed: each run works on a copy in a temporary folder.
# A crash stops its target, leaves the input in fuzz/artifacts/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: fuzz/run_fuzzers.sh SECONDS [TARGET...]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(scan_fuzzer profile_fuzzer run_fuzzer); fi

build=${TLZ_FUZZ_BUILD:-build-fuzz}
CXX=clang++ cmake -S . -B "$build" -G Ninja -DTLZ_FUZZ=ON -DTLZ_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]}" >/dev/null

mkdir -p fuzz/artifacts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "${targets[@]}"; do
  corpus="fuzz/corpus/${target%_fuzzer}"
  mkdir -p "$work/$target"
  cp "$corpus"/* "$work/$target/"
  echo "== $target for ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
      -artifact_prefix="fuzz/artifacts/$target-" -print_final_stats=1 "$work/$target" 2>"$work/$target.log"; then
    status=1
    tail -40 "$work/$target.log"
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$work/$target.log" || true
done
exit $status
