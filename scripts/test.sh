#!/usr/bin/env bash
# Sets up, checks the formatting and the sources (scripts/check-sources.sh: include layers, registered
# process-wide values), then builds and runs the whole test suite: a debug build, the sanitizer build, a
# clang build and the release build (which also builds the benchmarks). The release run matters: debug
# builds check the scene's invariants every frame, and a test must not depend on that.
# SOLARHAUS_JOBS sets the number of parallel compiles and tests (default: the cores, at most 6, so that a
# small CI machine keeps enough memory per compile).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

default_jobs=$(nproc)
[ "$default_jobs" -le 6 ] || default_jobs=6
jobs="${SOLARHAUS_JOBS:-$default_jobs}"

echo "== format check"
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 | sort -z)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "These files are not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi

echo "== source checks (layers, process-wide values)"
scripts/check-sources.sh

# The release build also builds the benchmarks; running them is a separate step (see README).
for preset in debug sanitize clang release; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
