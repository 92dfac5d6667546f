#!/usr/bin/env bash
# Fails when a folder of the layout includes a folder above it. The order of
# PATCHWORK_MODULES in the root CMakeLists.txt is the layering: a folder may include
# itself and the folders listed before it, never one listed after it.
# Usage: check-layers.sh [source root]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

mapfile -t MODULES < <(awk '
  /^set\(PATCHWORK_MODULES/ { inside = 1; sub(/^set\(PATCHWORK_MODULES/, "") }
  inside { line = $0; done = sub(/\).*/, "", line); n = split(line, w, /[ \t]+/)
           for (i = 1; i <= n; i++) if (w[i] != "") print w[i]
           if (done) exit }' CMakeLists.txt)
if [ "${#MODULES[@]}" -eq 0 ]; then
  echo "check-layers: no PATCHWORK_MODULES list in $ROOT/CMakeLists.txt" >&2
  exit 2
fi

# Every quoted include of every source in a listed folder, as "file<TAB>included path".
includes() {
  local m
  for m in "${MODULES[@]}"; do
    [ -d "$m" ] || continue
    find "$m" \( -name '*.h' -o -name '*.cpp' \) -print0 |
      xargs -0 -r awk '/^[ \t]*#[ \t]*include[ \t]*"/ { split($0, q, "\""); print FILENAME "\t" q[2] }'
  done | sort -u
}

includes | awk -F'\t' -v modules="${MODULES[*]}" '
  BEGIN { n = split(modules, list, " "); for (i = 1; i <= n; i++) rank[list[i]] = i }
  # The deepest listed folder a path lies in, or "" for none.
  function owner(path,   best, m) {
    best = ""
    for (m in rank) if (index(path, m "/") == 1 && length(m) > length(best)) best = m
    return best
  }
  {
    from = owner($1); to = owner($2)
    if (from != "" && to != "" && rank[to] > rank[from]) {
      printf "%s includes %s: %s is above %s in PATCHWORK_MODULES\n", $1, $2, to, from
      bad++
    }
  }
  END { if (bad) { printf "check-layers: %d include(s) run up the layering\n", bad > "/dev/stderr"; exit 1 } }'
