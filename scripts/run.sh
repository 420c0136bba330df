#!/usr/bin/env bash
# Sets up, builds and runs the headless playthrough. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target solarhaus
exec build/release/solarhaus play "$@"
