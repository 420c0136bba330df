#!/usr/bin/env bash
# Plays many seeded random players beside the scripted run (the release build's RandomPlayers test with the
# seeds from SOLARHAUS_SEEDS) and checks every invariant after every frame. Usage:
#   scripts/random-players.sh [FIRST-LAST]     (default 1-400)
# SOLARHAUS_JOBS sets how many processes share the seeds (default: half the cores). Prints one line per
# seed (its plan, when the story loaded and the reset came, the fault if any) and a summary; exits 1 when
# a player found a fault, with the failure and the player's last actions.
set -euo pipefail
cd "$(dirname "$0")/.."
range="${1:-1-400}"
first="${range%-*}"
last="${range#*-}"
jobs="${SOLARHAUS_JOBS:-$(($(nproc) / 2))}"
[ "$jobs" -ge 1 ] || jobs=1
cmake --preset release >/dev/null
cmake --build --preset release --target solarhaus_tests >/dev/null

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
count=$((last - first + 1))
chunk=$(((count + jobs - 1) / jobs))
pids=()
for ((from = first; from <= last; from += chunk)); do
  to=$((from + chunk - 1))
  [ "$to" -le "$last" ] || to=$last
  SOLARHAUS_SEEDS="$from-$to" build/release/solarhaus_tests --gtest_also_run_disabled_tests \
    --gtest_filter='RandomPlayers.DISABLED_ManySeedsFromTheEnvironment' >"$dir/$from.txt" 2>&1 &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

cat "$dir"/*.txt | grep -E '^seed [0-9]+,.*reset at' | sort -t' ' -k2,2n >"$dir/seeds"
cat "$dir/seeds"
if [ "$failed" -ne 0 ]; then
  echo
  cat "$dir"/*.txt | sed -n '/Failure$/,/^seed [0-9]*,.*reset at/p' | grep -v '^seed [0-9]*,.*reset at'
fi
played=$(wc -l <"$dir/seeds")
loaded=$(grep -vc 'story loaded at -1 s' "$dir/seeds" || true)
reset=$(grep -vc 'reset at -1 s' "$dir/seeds" || true)
faults=$(grep -c 'FAULT' "$dir/seeds" || true)
echo "$played random players: the story loaded in $loaded, the reset came in $reset, $faults found a fault"
[ "$failed" -eq 0 ] && [ "$played" -eq "$count" ]
