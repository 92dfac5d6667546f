#!/usr/bin/env bash
# Sets up the machine, builds the game (Release) and starts it. Without a display
# it plays headless on autopilot and prints a summary of the run. Extra arguments
# go to the game (see --help).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PATCHWORK_PLAY_BUILD:-$ROOT/build/release}"

bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPATCHWORK_WERROR=OFF -DPATCHWORK_TESTS=OFF -DPATCHWORK_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target patchwork -j "$(nproc)"

GAME="$BUILD/app/patchwork"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; running headless on autopilot"
  exec "$GAME" --headless --autopilot --seconds 60 "$@"
fi
exec "$GAME" "$@"
