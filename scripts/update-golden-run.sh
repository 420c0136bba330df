#!/usr/bin/env bash
# Writes the program's transcripts of the whole run, one per option set, to the golden-run tests' files in
# tests/app/. The option sets are those of the golden-run test (tests/app/program_test.cpp, kGoldenRuns);
# keep the two lists the same.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target solarhaus >/dev/null
write() {
  local file="tests/app/$1"
  shift
  build/release/solarhaus play "$@" > "$file"
  echo "$file: $(wc -l < "$file") lines (play $*)"
}
write golden_run.txt
write golden_run_girl_wrong_first.txt --voice girl --answers wrong-first
write golden_run_wrong_first_seed_3.txt --answers wrong-first --seed 3
