#!/usr/bin/env bash
# Checks of src/ that need no build; scripts/test.sh runs them before the builds. Exit code 1 on a finding,
# with one line per finding naming the file and line.
# 1. Layers: each folder includes only its own and lower folders (engine < vr < interaction < energy < story
#    < scenes < app); a relative include counts as the folder it resolves to.
# 2. Process-wide values: each static data member of a class that is not constant is registered in its
#    header with engine::ProcessWide as {"name", name, engine::RunReset::...}, so that the tests' reset and
#    the run's reset both reach it.
# 3. The engine's header: scripts and attachments reach the log and the clock through their attachment, so
#    only the program, the scene registration, the player driver (it feeds the input stage) and the engine's
#    own core include engine/engine.hpp.
set -euo pipefail
cd "$(dirname "$0")/.."

layers="engine vr interaction energy story scenes app"
failed=0

# --- 1. layers
sources=$(find src -type f \( -name '*.cpp' -o -name '*.hpp' \) | sort)
# shellcheck disable=SC2086
grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' $sources | awk -v layers="$layers" '
  BEGIN { n = split(layers, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
  # "src/a/b/../c.hpp" -> "src/a/c.hpp"
  function normal(path,    parts, out, k, m, j) {
    m = split(path, parts, "/"); k = 0
    for (j = 1; j <= m; ++j) {
      if (parts[j] == "" || parts[j] == ".") continue
      if (parts[j] == "..") { if (k > 0) --k; continue }
      out[++k] = parts[j]
    }
    path = ""
    for (j = 1; j <= k; ++j) path = path (j > 1 ? "/" : "") out[j]
    return path
  }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    split(file, fparts, "/"); own = fparts[2]
    if (!(own in rank)) next
    quoted = (text ~ /include[ \t]*"/)
    path = text; sub(/^[^"<]*["<]/, "", path); sub(/[">].*$/, "", path)
    split(path, pparts, "/"); first = pparts[1]
    if (!((first in rank) && index(path, "/") > 0)) {
      if (!quoted) next  # a library header
      dir = file; sub(/\/[^\/]*$/, "", dir)
      resolved = normal(dir "/" path)
      if (resolved !~ /^src\/[^\/]+\//) next
      split(resolved, rparts, "/"); first = rparts[2]
      if (!(first in rank)) next
    }
    if (rank[first] > rank[own]) {
      allowed = names[1]
      for (i = 2; i <= rank[own]; ++i) allowed = allowed ", " names[i]
      printf "%s:%s: includes \"%s\", a higher layer (%s may include only %s)\n", file, line, path, own, allowed
      bad = 1
    }
  }
  END { exit bad }' >&2 || failed=1

# --- 2. process-wide values
headers=$(find src -type f -name '*.hpp' | sort)
# shellcheck disable=SC2086
candidates=$(grep -n -H -E '^[[:space:]]*(inline[[:space:]]+)?static[[:space:]]' $headers | awk '
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
    decl = substr(rest, length(line) + 2)
    # Bookkeeping of the engine itself (handle slots, freed routine frames), so marked, is no value of a run.
    if (decl ~ /\/\/ engine bookkeeping/) next
    sub(/\/\/.*/, "", decl)
    # Constants are no values.
    if (decl ~ /^[ \t]*(inline[ \t]+)?static[ \t]+(inline[ \t]+)?(constexpr|const)[ \t]/) next
    while (decl ~ /<[^<>]*>/) sub(/<[^<>]*>/, "", decl)  # template arguments
    sub(/[={;].*/, "", decl)
    gsub(/\[[^\]]*\]/, "", decl)
    if (index(decl, "(") > 0) next  # a function
    if (!match(decl, /[A-Za-z_][A-Za-z0-9_]*[ \t]*$/)) next
    name = substr(decl, RSTART, RLENGTH); gsub(/[ \t]/, "", name)
    print file ":" line ":" name
  }')
while IFS=: read -r file line name; do
  [ -n "$file" ] || continue
  if ! tr '\n' ' ' <"$file" | grep -q -E "\"${name}\",[[:space:]]*${name}[[:space:]]*," ||
    ! grep -q 'engine::ProcessWide\|ProcessWide processWide_' "$file"; then
    echo "$file:$line: static value '$name' is not registered: add {\"$name\", $name," \
      "engine::RunReset::Clears} (or ::Keeps) to the engine::ProcessWide registration of its class" \
      "(see src/engine/process_wide.hpp)" >&2
    failed=1
  fi
done <<<"$candidates"

# --- 3. the engine's header
engine_header_users="src/app/ src/scenes/scenes.cpp src/vr/player_driver.cpp src/engine/engine.cpp
  src/engine/scene.cpp src/engine/routines.cpp src/engine/attachment.cpp src/engine/script.cpp
  src/engine/audio.cpp"
# shellcheck disable=SC2086
while IFS=: read -r file line _; do
  [ -n "$file" ] || continue
  allowed=0
  for user in $engine_header_users; do
    case "$file" in "$user"*) allowed=1 ;; esac
  done
  if [ "$allowed" -eq 0 ]; then
    echo "$file:$line: includes \"engine/engine.hpp\": reach the log and the clock through the attachment" \
      "(log(), timeMicros(), PlayTime() ...; see src/engine/attachment.hpp and script.hpp)" >&2
    failed=1
  fi
done < <(grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/engine\.hpp"' $sources || true)

exit "$failed"
