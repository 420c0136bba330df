#!/usr/bin/env bash
# Removes every reference the scene builders wire, one at a time, and plays the scripted run for each
# (the reference-removal test of tests/app/reference_removal_test.cpp with SOLARHAUS_REMOVALS=all), in the
# build of the preset given (default release; debug, sanitize and clang run a sample of them in the suite).
# Prints one line per removal: whether it changed the run, whether the run still reached the reset, and
# its first error line. With --list it only prints the wirings.
# SOLARHAUS_JOBS sets the number of shards run at once (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
mode=all
for arg in "$@"; do
  case "$arg" in
    --list) mode=list ;;
    debug | sanitize | clang | release) preset="$arg" ;;
    *)
      echo "usage: scripts/removal-sweep.sh [debug|sanitize|clang|release] [--list]" >&2
      exit 2
      ;;
  esac
done
default_jobs=$(nproc)
[ "$default_jobs" -le 8 ] || default_jobs=8
jobs="${SOLARHAUS_JOBS:-$default_jobs}"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target solarhaus_tests -j "$jobs" >/dev/null
tests="build/$preset/solarhaus_tests"
filter='Shards/ReferenceRemoval.*'
if [ "$mode" = list ]; then
  SOLARHAUS_REMOVALS=list "$tests" --gtest_filter="$filter/0" | grep ' #'
  exit 0
fi

shards=$("$tests" --gtest_list_tests --gtest_filter="$filter" | grep -c '^  ')
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s)
seq 0 $((shards - 1)) | xargs -P "$jobs" -I{} sh -c \
  "SOLARHAUS_REMOVALS=all SOLARHAUS_REMOVALS_REPORT=1 '$tests' --gtest_filter='$filter/{}' > '$out/{}.txt' 2>&1" ||
  true
grep -h ' #' "$out"/*.txt | sort -t'#' -k1,1 -k2n
removals=$(cat "$out"/*.txt | grep -c ' #' || true)
changed=$(cat "$out"/*.txt | grep ' #' | grep -c 'changes the run' || true)
failed=$(grep -L '^\[  PASSED  \] 1 test' "$out"/*.txt | wc -l)
echo "$removals removals in $(($(date +%s) - start)) s ($preset, $shards shards, $jobs at once):" \
  "$changed change the run; $failed shard(s) failed"
if [ "$failed" -gt 0 ]; then
  grep -h -A8 'Failure' "$out"/*.txt >&2
  exit 1
fi
