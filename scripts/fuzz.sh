#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour sanitizers)
# and runs each for SECONDS (default 600), all at once, each from its seeds and the
# corpus it kept from earlier runs. Fails when any harness finds a crash, a leak or a
# sanitizer report; the input that did it is left in the build's fuzz/crashes/.
#   scripts/fuzz.sh [SECONDS]
#   PATCHWORK_FUZZ_BUILD=folder  build folder (default build/fuzz)
#   PATCHWORK_FUZZ_ONLY=1        only build, run nothing
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PATCHWORK_FUZZ_BUILD:-$ROOT/build/fuzz}"
SECONDS_EACH="${1:-600}"
HARNESSES=(fuzz_content fuzz_preferences fuzz_settings fuzz_animation)

if ! [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]]; then
  echo "fuzz: SECONDS must be a whole number, not '$SECONDS_EACH'" >&2
  exit 2
fi

# -O1 keeps the sanitizers' reports readable while running many times faster than -O0;
# asserts stay on. Tests and benchmarks are not needed here.
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DPATCHWORK_WERROR=ON -DPATCHWORK_FUZZ=ON -DPATCHWORK_TESTS=OFF -DPATCHWORK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${PATCHWORK_BUILD_JOBS:-$(nproc)}"

if [ "${PATCHWORK_FUZZ_ONLY:-0}" = 1 ]; then
  exit 0
fi

# Loaders write their scratch files under TMPDIR and the preferences under the config folder.
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
export TMPDIR="$SCRATCH" XDG_CONFIG_HOME="$SCRATCH/config" XDG_DATA_HOME="$SCRATCH/data"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

OUT="$BUILD/fuzz"
mkdir -p "$OUT/crashes" "$OUT/logs"
pids=()
for h in "${HARNESSES[@]}"; do
  mkdir -p "$OUT/corpus/$h"
  # -max_len: the shipped content is a few kilobytes; larger inputs only slow each run.
  "$OUT/$h" "$OUT/corpus/$h" "$OUT/seeds/$h" -max_total_time="$SECONDS_EACH" -max_len=16384 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$OUT/crashes/$h-" -print_final_stats=1 \
    >"$OUT/logs/$h.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!HARNESSES[@]}"; do
  h="${HARNESSES[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/logs/$h.log" | grep -o '[0-9]*$' || true)"
    echo "fuzz: $h found nothing in ${SECONDS_EACH}s (${runs:-?} inputs)"
  else
    failed=1
    echo "fuzz: $h FAILED; see $OUT/logs/$h.log and $OUT/crashes/" >&2
    grep -E 'ERROR|SUMMARY|runtime error|deadly signal' "$OUT/logs/$h.log" | head -5 >&2 || true
  fi
done
exit "$failed"
