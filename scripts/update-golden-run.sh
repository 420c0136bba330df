#!/usr/bin/env bash
# Writes the program's transcript of the whole run to tests/app/golden_run.txt (the golden-run test's file).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target solarhaus >/dev/null
build/release/solarhaus play > tests/app/golden_run.txt
echo "tests/app/golden_run.txt: $(wc -l < tests/app/golden_run.txt) lines"
