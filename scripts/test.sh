#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a debug build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in debug sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
# The benchmarks must still build; running them is a separate step (see README).
cmake --preset release >/dev/null
cmake --build --preset release
