#!/usr/bin/env bash
# Re-makes the README's pictures in docs/: the menu, the upgrade panel, a fight at minute
# 3 and the lose page, each taken by the program itself in a window under Xvfb, plus the
# balance charts when a balance folder is given.
#
#   scripts/screenshots.sh [BALANCE_OUT]
#
# The states are reached the way a player reaches them: the upgrade panel and the lose
# page by a short recording of key presses played back (--replay), the fight by the
# autopilot. Runs on a fixed step, so the same build makes the same pictures.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DOCS="${SCREENSHOTS_OUT:-$ROOT/docs}"
GAME="${PATCHWORK:-$ROOT/build/release/app/patchwork}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

bash "$ROOT/scripts/setup.sh"
if [ ! -x "$GAME" ]; then
  cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPATCHWORK_WERROR=OFF -DPATCHWORK_TESTS=OFF -DPATCHWORK_BENCH=OFF >/dev/null
  cmake --build "$ROOT/build/release" --target patchwork -j "$(nproc)"
fi
mkdir -p "$DOCS"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"

shoot() { # FILE FLAGS...
  local file="$1"
  shift
  echo "screenshots: $file"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$GAME" --window 540x960 "$@" --screenshot "$DOCS/$file" \
    >"$WORK/last.log" 2>&1 || { cat "$WORK/last.log" >&2; exit 1; }
}

# A recording of a player who presses Enter at `press` frames and nothing else, ending
# at frame `end`; its first line comes from a real recording, so the content hash is
# this build's.
replay() { # OUT END HORDE ONELIFE PRESS...
  local out="$1" end="$2" horde="$3" onelife="$4"
  shift 4
  local flags=(--headless --frames 1 --horde "$horde" --window 540x960 --record "$WORK/header.replay")
  if [ "$onelife" = yes ]; then flags+=(--one-life); fi
  "$GAME" "${flags[@]}" >/dev/null 2>&1
  /usr/bin/python3 - "$WORK/header.replay" "$out" "$end" "$@" <<'PY'
import json, sys
header = json.loads(open(sys.argv[1]).readline())
out, end, presses = sys.argv[2], int(sys.argv[3]), [int(p) for p in sys.argv[4:]]
header["flags"]["seconds"] = None
RETURN = 38  # Platform::Key::Return
with open(out, "w") as f:
    f.write(json.dumps(header) + "\n")
    f.write(json.dumps({"frame": 1, "keys": [], "mouse": [False] * 3, "pointer": [0, 0], "touches": [],
                        "pad": False, "padButtons": [], "stick": [0, 0]}) + "\n")
    for p in presses:
        f.write(json.dumps({"frame": p, "keys": [RETURN]}) + "\n")
        f.write(json.dumps({"frame": p + 1, "keys": []}) + "\n")
    f.write(json.dumps({"end": end}) + "\n")
PY
}

shoot menu.png --scene Menu --frames 90

# Enter starts the level, which opens with the upgrade choice.
replay "$WORK/panel.replay" 100 0 no 30
shoot upgrade-panel.png --replay "$WORK/panel.replay"

# Three minutes of the autopilot's play, in real time.
shoot fight-minute-3.png --autopilot --seed 3 --seconds 180

# Enter starts, Enter again takes the first choice's highlighted offer; the hero then runs
# straight on into a horde. A headless pass finds the
# frame it falls, and the picture is taken two seconds later, with the lose page up.
replay "$WORK/probe.replay" 36000 400 yes 30 90
"$GAME" --headless --replay "$WORK/probe.replay" --events "$WORK/probe.jsonl" >/dev/null 2>&1 || true
fell=$(/usr/bin/python3 -c "
import json, sys
for line in open('$WORK/probe.jsonl'):
    e = json.loads(line)
    if e['event'] == 'heroDeath':
        print(e['frame']); break
")
if [ -z "$fell" ]; then
  echo "screenshots: the hero did not fall in the probe run; no lose page taken" >&2
  exit 1
fi
replay "$WORK/lose.replay" $((fell + 120)) 400 no 30 90
shoot lose.png --replay "$WORK/lose.replay"

if [ -n "${1:-}" ]; then
  for chart in survival level enemies damage-share; do
    cp "$1/$chart.png" "$DOCS/balance-$chart.png"
  done
fi
echo "screenshots: done, in $DOCS"
