#!/usr/bin/env bash
# Key press to first sound in the real program under Xvfb (figures to read, not a test).
#   bench/audition-latency.sh [build folder] [presses]
# Starts a private PulseAudio daemon with a null sink, restores a bank of 100 short hits, clicks
# the first row and presses Space (through XTEST) again and again, each time after the sink has
# been silent for a moment. For each press it times the press (after the X server took it) to
# the first non-silent frames recorded from the sink's monitor (parec, 2 ms fragments), and
# prints every figure with their minimum, median and maximum. The figure includes the sound
# server's own buffering, as a listener hears it.
set -euo pipefail
build=${1:-build}
presses=${2:-20}
program=$(realpath "$build/bin/cratewright")
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "$0" "$@"
fi
here=$(dirname "$(realpath "$0")")
source "$here/../tests/platform/gtk/gui-lib.sh"
source "$here/../tests/platform/gtk/sound-lib.sh"
make_sandbox
# cleanup reads the script's exit status, so it is handed on past stop_sound.
trap 'status=$?; set +e; stop_sound; (exit $status); cleanup' EXIT
rate=48000

sox -V1 -n -r 44100 -b 16 -c 1 "$sandbox/hit.wav" synth 0.3 sine 440 vol 0.5
{
    printf '{"projectPath": "", "edited": "false", "id": "", "name": "Hits", "author": "", "description": "", '
    printf '"autoId": "true", "backgroundPath": "", "content": ['
    for i in $(seq 1 100); do
        [ "$i" -gt 1 ] && printf ', '
        printf '{"srcPath": "%s", "category": "samples", "dstPath": "hit %03d.flac", "author": "", "description": ""}' "$sandbox/hit.wav" "$i"
    done
    printf ']}\n'
} >"$sandbox/bin/.cratewrightproject"

start_sound_server $rate
start_program
xdotool windowfocus --sync "$window"
content_origin
click_at 300 291

python3 - "$presses" $rate <<'PY'
import ctypes, os, select, statistics, subprocess, sys, time, array

presses, rate = int(sys.argv[1]), int(sys.argv[2])
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
space = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"space"))
escape = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"Escape"))

def press(code):
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XSync(display, 0)  # the server has the events now
    return time.monotonic()

parec = subprocess.Popen(["parec", "--device=cw_sink.monitor", "--format=s16le",
                          f"--rate={rate}", "--channels=1", "--raw", "--latency-msec=2"],
                         stdout=subprocess.PIPE, bufsize=0)
fd = parec.stdout.fileno()

def chunks(seconds):
    """Yields (arrival time, loudest sample) of what the monitor records for `seconds`."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            continue
        data = os.read(fd, 65536)
        now = time.monotonic()
        samples = array.array("h")
        samples.frombytes(data[: len(data) // 2 * 2])
        yield now, max((abs(s) for s in samples), default=0)

def wait_for_silence(seconds=0.25):
    quiet_since = time.monotonic()
    for now, loudest in chunks(30):
        if loudest > 300:
            quiet_since = now
        elif now - quiet_since > seconds:
            return
    sys.exit("the sink never fell silent")

latencies = []
wait_for_silence()
for n in range(presses):
    pressed = press(space)
    heard = next((now for now, loudest in chunks(5) if loudest > 300), None)
    if heard is None:
        sys.exit(f"press {n + 1}: no sound within 5 s")
    latencies.append((heard - pressed) * 1000)
    press(escape)
    wait_for_silence()
parec.kill()
print("key press to first sound (ms):", " ".join(f"{v:.1f}" for v in latencies))
print(f"min {min(latencies):.1f} ms, median {statistics.median(latencies):.1f} ms, "
      f"max {max(latencies):.1f} ms over {len(latencies)} presses")
PY
