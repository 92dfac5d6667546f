#!/usr/bin/env bash
# Sets up the machine, builds the test configuration (warnings as errors, address and
# undefined-behaviour sanitizers) and runs every test with CTest; then builds the
# libraries again with clang, so the sources stay portable, and runs each fuzzer briefly.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PATCHWORK_TEST_BUILD:-$ROOT/build/test}"

bash "$ROOT/scripts/setup.sh"

# Formatting is part of the tests: every tracked source must already be as clang-format writes it.
cd "$ROOT"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t SOURCES < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t SOURCES < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! clang-format --dry-run -Werror "${SOURCES[@]}"; then
  echo "test: sources are not formatted; run clang-format -i on the files above" >&2
  exit 1
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPATCHWORK_WERROR=ON -DPATCHWORK_SANITIZE=ON -DPATCHWORK_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

# The clang pass: libraries, tools and fuzzers only (no tests or benchmarks), in a build
# folder of its own; each fuzzer runs for a few seconds from its seeds, all at once. It
# runs before the tests, so their summary closes the output.
PATCHWORK_FUZZ_BUILD="${PATCHWORK_FUZZ_BUILD:-$ROOT/build/fuzz}" \
  bash "$ROOT/scripts/fuzz.sh" "${PATCHWORK_CI_FUZZ_SECONDS:-15}"

# Without intercept_tls_get_addr=0 the sanitizer runtime of g++ 12 takes a thread's dynamic
# TLS block that happens to start 16 bytes into a page for an old glibc's header, and
# LeakSanitizer's exit-time scan then crashes ("Tracer caught signal 11") after tests that
# passed; where a binary's layout lands on it, it does so on every run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests keep their preferences and data in a scratch home, never the user's.
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
export XDG_CONFIG_HOME="$SCRATCH/config" XDG_DATA_HOME="$SCRATCH/data"

# LeakSanitizer's exit-time scan can crash on its own ("Tracer caught signal 11") while the
# software GL driver's threads wind down under a loaded machine; a failed test gets one more
# run, so a real fault (which fails every time) still fails the suite.
cd "$BUILD"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  # Rendering tests need a real GL context; give them a virtual display.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --repeat until-pass:2 -j "$(nproc)"
else
  ctest --output-on-failure --repeat until-pass:2 -j "$(nproc)"
fi
