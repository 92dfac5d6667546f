#!/usr/bin/env bash
# Balance runs: many headless autopilot runs on the shipped content, in parallel, each
# writing its JSON report, then a summary and charts.
#
#   scripts/balance.sh [SEEDS] [SECONDS]
#
# SEEDS is a count (20 means seeds 1 to 20) or a range (5-12); default 20. SECONDS is
# the longest a run may play, in game time; default 900. Every seed is played twice: by
# the autopilot and by its random-steering baseline; a run ends when the hero falls.
#
# Environment: BALANCE_OUT (default build/balance), BALANCE_JOBS (default: the cores),
# PATCHWORK (the program; default build/release/app/patchwork, built when missing).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SEEDS="${1:-20}"
SECONDS_PER_RUN="${2:-900}"
OUT="${BALANCE_OUT:-$ROOT/build/balance}"
JOBS="${BALANCE_JOBS:-$(nproc)}"
GAME="${PATCHWORK:-$ROOT/build/release/app/patchwork}"

if [[ "$SEEDS" =~ ^([0-9]+)-([0-9]+)$ ]]; then
  FIRST="${BASH_REMATCH[1]}"
  LAST="${BASH_REMATCH[2]}"
elif [[ "$SEEDS" =~ ^[0-9]+$ ]]; then
  FIRST=1
  LAST="$SEEDS"
else
  echo "balance: SEEDS must be a count (20) or a range (5-12), not '$SEEDS'" >&2
  exit 2
fi
if ! [[ "$SECONDS_PER_RUN" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "balance: SECONDS must be a number of seconds, not '$SECONDS_PER_RUN'" >&2
  exit 2
fi
if (( LAST < FIRST )); then
  echo "balance: the range $SEEDS holds no seed" >&2
  exit 2
fi

bash "$ROOT/scripts/setup.sh"
if [ ! -x "$GAME" ]; then
  cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPATCHWORK_WERROR=OFF -DPATCHWORK_TESTS=OFF -DPATCHWORK_BENCH=OFF >/dev/null
  cmake --build "$ROOT/build/release" --target patchwork -j "$JOBS"
fi

rm -rf "$OUT/runs"
mkdir -p "$OUT/runs" "$OUT/logs"
# The runs' own settings and analytics stay out of the user's folders.
export XDG_CONFIG_HOME="$OUT/xdg/config" XDG_DATA_HOME="$OUT/xdg/data"

runs=()
for ((seed = FIRST; seed <= LAST; seed++)); do
  runs+=("autopilot $seed" "random $seed")
done
total=${#runs[@]}

run_one() {
  local steering="$1" seed="$2"
  local flags=(--headless --autopilot --one-life --seed "$seed" --seconds "$SECONDS_PER_RUN")
  if [ "$steering" = random ]; then flags+=(--random-steering); fi
  "$GAME" "${flags[@]}" --report "$OUT/runs/$steering-$seed.json.part" \
    >"$OUT/logs/$steering-$seed.log" 2>&1 || echo "balance: $steering seed $seed failed; see $OUT/logs/$steering-$seed.log" >&2
  # Renamed when complete, so the progress line counts only finished runs.
  [ -f "$OUT/runs/$steering-$seed.json.part" ] && mv "$OUT/runs/$steering-$seed.json.part" "$OUT/runs/$steering-$seed.json"
}
export -f run_one
export GAME OUT SECONDS_PER_RUN

started=$(date +%s)
printf '%s\n' "${runs[@]}" | xargs -P "$JOBS" -L 1 bash -c 'run_one $0 $1' &
pool=$!
while kill -0 "$pool" 2>/dev/null; do
  done_runs=$(find "$OUT/runs" -name '*.json' | wc -l)
  elapsed=$(( $(date +%s) - started ))
  printf '\rbalance: %d of %d runs done, %d at a time, %dm%02ds' "$done_runs" "$total" "$JOBS" $((elapsed / 60)) $((elapsed % 60))
  sleep 1
done
wait "$pool" || true
done_runs=$(find "$OUT/runs" -name '*.json' | wc -l)
printf '\rbalance: %d of %d runs done in %ds%20s\n' "$done_runs" "$total" $(( $(date +%s) - started )) ""

/usr/bin/python3 "$ROOT/scripts/balance_summary.py" "$OUT"
