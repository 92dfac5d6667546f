#!/usr/bin/env bash
# Soak: plays the game headless on autopilot with a 5,000-enemy horde under the address,
# leak and undefined-behaviour sanitizers for MINUTES of game time (default 60), at the
# fastest game speed, and fails on any sanitizer report, any error line in the log, or
# resident memory that keeps growing once warmed up.
#
#   scripts/soak.sh [MINUTES]        env: SOAK_HORDE (5000), SOAK_SPEED (20), SOAK_SEED (1)
#
# Growth rule: RSS is sampled every 2 s of real time; after the first quarter of the run
# (pools, caches and the sanitizer's quarantine fill up there) the least-squares slope of
# the samples must stay below SOAK_MAX_SLOPE MB per minute of real time (default 1.0).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MINUTES="${1:-60}"
HORDE="${SOAK_HORDE:-5000}"
SPEED="${SOAK_SPEED:-20}"
SEED="${SOAK_SEED:-1}"
MAX_SLOPE="${SOAK_MAX_SLOPE:-1.0}"
BUILD="${SOAK_BUILD:-$ROOT/build/soak}"
OUT="${SOAK_OUT:-$BUILD/soak-out}"

if [ "${SOAK_SKIP_SETUP:-0}" != 1 ]; then
  bash "$ROOT/scripts/setup.sh"
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPATCHWORK_SANITIZE=ON \
  -DPATCHWORK_WERROR=OFF -DPATCHWORK_TESTS=OFF -DPATCHWORK_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target patchwork -j "$(nproc)"

mkdir -p "$OUT"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
log="$OUT/soak.log"
samples="$OUT/rss.csv"
echo "seconds,rss_kb" >"$samples"

export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp"

echo "soak: $MINUTES game minutes, horde $HORDE, speed $SPEED, seed $SEED (log: $log)"
"$BUILD/app/patchwork" --headless --autopilot --horde "$HORDE" --speed "$SPEED" --seed "$SEED" \
  --seconds "$((MINUTES * 60))" --report "$OUT/report.json" >"$log" 2>&1 &
pid=$!
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  now=$(($(date +%s) - start))
  if [ -n "$rss" ]; then
    echo "$now,$rss" >>"$samples"
    printf '\rsoak: %4d s real, RSS %6d MB' "$now" "$((rss / 1024))"
  fi
  sleep 2
done
echo
status=0
wait "$pid" || status=$?

failed=0
if [ "$status" -ne 0 ]; then
  echo "soak: FAIL: the game exited with status $status"
  failed=1
fi
if grep -Eq 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log"; then
  echo "soak: FAIL: sanitizer report in $log"
  grep -E -m 5 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log"
  failed=1
fi
if grep -q '^\[error\]' "$log"; then
  echo "soak: FAIL: error lines in the log:"
  grep -m 5 '^\[error\]' "$log"
  failed=1
fi
python3 - "$samples" "$MAX_SLOPE" <<'PY' || failed=1
import csv, sys
rows = [(float(r["seconds"]), float(r["rss_kb"]) / 1024) for r in csv.DictReader(open(sys.argv[1]))]
limit = float(sys.argv[2])
if len(rows) < 8:
    print(f"soak: only {len(rows)} memory samples; too short to judge growth")
    sys.exit(0)
warm = rows[len(rows) // 4:]
n = len(warm)
mx = sum(t for t, _ in warm) / n
my = sum(m for _, m in warm) / n
sxx = sum((t - mx) ** 2 for t, _ in warm)
slope = 0.0 if sxx == 0 else sum((t - mx) * (m - my) for t, m in warm) / sxx * 60
peak = max(m for _, m in rows)
print(f"soak: peak RSS {peak:.0f} MB, slope after warm-up {slope:+.3f} MB/min (limit {limit})")
sys.exit(1 if slope > limit else 0)
PY
tail -n 1 "$log"
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "soak: passed"
