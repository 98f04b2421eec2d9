#!/usr/bin/env bash
# Frame timing of the real program under Xvfb (not a test: figures to read, not to assert).
#   bench/gui-latency.sh [build folder]
# Prints start-up to first frame on a fresh machine and with 10,000 items restored from the state
# file (five runs each), and key press to repainted frame with those 10,000 items.
set -euo pipefail
build=${1:-build}
program=$(realpath "$build/bin/cratewright")
latency=$(realpath "$build/bin/cw-frame-latency")
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "$0" "$@"
fi

sandbox=$(mktemp -d /tmp/cw-bench-XXXXXX)
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data"
export XDG_STATE_HOME="$sandbox/state" XDG_CACHE_HOME="$sandbox/cache" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
# No session bus: the copy runs on its own instead of handing over to a Cratewright of the desktop.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/no-bus"
mkdir -p "$HOME" "$sandbox/bin" "$sandbox/samples"
cp "$program" "$sandbox/bin/cratewright"

echo "== start-up, fresh machine"
for run in 1 2 3 4 5; do
    rm -f "$sandbox/bin/.cratewrightproject"
    "$latency" startup "$sandbox/bin/cratewright" 2>/dev/null
done

sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/tone.wav" synth 0.1 sine 440
{
    printf '{\n    "projectPath": "",\n    "edited": "true",\n    "id": "",\n    "name": "Bench",\n'
    printf '    "author": "",\n    "description": "",\n    "autoId": "true",\n    "backgroundPath": "",\n    "content": [\n'
    for i in $(seq 1 10000); do
        [ "$i" -gt 1 ] && printf ',\n'
        printf '        {"srcPath": "%s", "category": "samples", "dstPath": "Kit %d/tone %05d.flac", "author": "", "description": "100 ms, 44.1 kHz, 16-bit, Mono"}' \
            "$sandbox/samples/tone.wav" $((i % 40)) "$i"
    done
    printf '\n    ]\n}\n'
} >"$sandbox/state.json"
echo "== start-up with 10,000 items restored (five runs)"
for run in 1 2 3 4 5; do
    cp "$sandbox/state.json" "$sandbox/bin/.cratewrightproject"
    "$latency" startup "$sandbox/bin/cratewright" 2>/dev/null
done
cp "$sandbox/state.json" "$sandbox/bin/.cratewrightproject"
"$sandbox/bin/cratewright" >/dev/null 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --name ' - vQx Cratewright$' | sed -n 1p)
# The long state comes in after the window shows; the restored bank is marked edited.
for _ in $(seq 1 600); do
    xdotool getwindowname "$window" | grep -q '^Untitled\* - ' && break
    sleep 0.05
done
# A click on the first row selects it; Down and Up then move the selection. The content starts
# below the menu bar (what the window has beyond the content's 630 units); the first row is
# 291 units down, under the panel and the grid's header.
top=$(( $(xwininfo -id "$window" | awk '/Height/{print $2}') - 630 ))
xdotool mousemove --window "$window" 300 $((top + 291)) click 1
"$latency" keys "vQx Cratewright" Down Up 200
kill "$pid"
wait "$pid" || true
