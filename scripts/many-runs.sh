#!/usr/bin/env bash
# Plays N whole runs in one process (default 50; at most 100) and checks that each prints the same lines,
# stamped from its own start: every run but the last as the first, the last (with the reset's tutorial
# after it) as a run of its own process. With /usr/bin/time it also prints the peak memory of one run and
# of N runs, which should be about the same. Extra arguments go to the program (say --fps 90).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-50}"
shift || true
cmake --preset release >/dev/null
cmake --build --preset release --target solarhaus >/dev/null

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
play() {
  local name=$1
  shift
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f %M -o "$dir/$name.kb" build/release/solarhaus play "$@" >"$dir/$name.txt"
  else
    build/release/solarhaus play "$@" >"$dir/$name.txt"
  fi
}
play one "$@"
play many --runs "$runs" "$@"

# Each run begins with the tutorial's load at 0.00 s of its own time; the process's last line is its own.
grep -v '^Played ' "$dir/one.txt" >"$dir/alone.txt"
grep -v '^Played ' "$dir/many.txt" |
  awk -v dir="$dir" '/^\[   0\.00 s\] Scene 0 loaded$/ { n++ } { print > (dir "/run" n ".txt") }'
found=$(find "$dir" -name 'run*.txt' | wc -l)
if [ "$found" -ne "$runs" ]; then
  echo "expected $runs runs, found $found" >&2
  exit 1
fi
first_lines=$(wc -l <"$dir/run1.txt")
head -n "$first_lines" "$dir/alone.txt" >"$dir/first.txt"
differ=0
for ((k = 1; k <= runs; k++)); do
  expected="$dir/first.txt"
  [ "$k" -eq "$runs" ] && expected="$dir/alone.txt"
  if ! cmp -s "$expected" "$dir/run$k.txt"; then
    echo "run $k differs:"
    diff "$expected" "$dir/run$k.txt" | head -n 10 || true
    differ=$((differ + 1))
  fi
done
if [ -f "$dir/one.kb" ]; then
  echo "peak memory: one run $(cat "$dir/one.kb") kB, $runs runs $(cat "$dir/many.kb") kB"
fi
if [ "$differ" -gt 0 ]; then
  echo "$differ of $runs runs differ" >&2
  exit 1
fi
echo "$runs runs in one process print the same lines ($first_lines a run)"
