#!/usr/bin/env bash
# Hearing a sample in the real window: Space plays the cursor row through a private sound
# server (its sink's monitor records a 440 Hz tone at the file's level), Escape stops it, and
# the waveform overviews reach the disk cache. Without a sound server, Space says so in the
# notice strip and the window goes on working.
program=$1
source "$(dirname "$0")/gui-lib.sh"
source "$(dirname "$0")/sound-lib.sh"
make_sandbox
# cleanup reads the script's exit status, so it is handed on past stop_sound.
trap 'status=$?; set +e; stop_sound; (exit $status); cleanup' EXIT
rate=48000
state="$sandbox/bin/.cratewrightproject"
mkdir -p "$sandbox/samples"
sox -V1 -n -r 44100 -b 16 -c 1 "$sandbox/samples/tone.wav" synth 20 sine 440 vol 0.5
sox -V1 -n -r 44100 -b 16 -c 1 "$sandbox/samples/zip.flac" synth 1 sine 880 vol 0.5
item() { printf '{"srcPath": "%s", "category": "samples", "dstPath": "%s", "author": "", "description": ""}' "$@"; }
printf '{"projectPath": "", "edited": "false", "id": "", "name": "", "author": "", "description": "", "autoId": "true", "backgroundPath": "", "content": [%s, %s]}\n' \
    "$(item "$sandbox/samples/tone.wav" tone.flac)" "$(item "$sandbox/samples/zip.flac" zip.flac)" >"$state"

start_sound_server $rate
recording="$sandbox/monitor.raw"
record_monitor $rate "$recording"
start_program
xdotool windowfocus --sync "$window"
content_origin

# Frames recorded so far, and whether the last quarter second holds sound.
frames() { echo $(($(stat -c %s "$recording") / 2)); }
analyse() {  # FROM TO: prints "peak rms crossings-per-second" of the recorded frames FROM..TO
    python3 - "$recording" "$1" "$2" $rate <<'PY'
import array, math, sys
path, start, end, rate = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
data = array.array('h')
with open(path, 'rb') as f:
    f.seek(start * 2)
    data.frombytes(f.read((end - start) * 2))
x = [v / 32768.0 for v in data]
rising = sum(1 for a, b in zip(x, x[1:]) if a < 0 <= b)
rms = math.sqrt(sum(v * v for v in x) / max(len(x), 1))
print(f"{max(map(abs, x), default=0):.3f} {rms:.3f} {rising * rate / max(len(x), 1):.0f}")
PY
}

# The first row (tone, sorted by name) is the cursor after a click; Space plays it.
click_at 300 291
before=$(frames)
xdotool key space
wait_for 30 sh -c "[ \$(( \$(stat -c %s '$recording') / 2 - $before )) -gt $((rate * 2)) ]" ||
    fail "nothing recorded after Space"
# Whole seconds after the press: the tone at 440 Hz and the file's level (0.5 peak).
end=$(frames)
read -r peak rms pitch < <(analyse $((end - rate)) "$end")
echo "played: peak $peak, rms $rms, $pitch Hz"
python3 -c "import sys; p,r,f=map(float,sys.argv[1:]); sys.exit(0 if abs(f-440)<15 and abs(r-0.354)<0.06 else 1)" \
    "$peak" "$rms" "$pitch" || fail "the recording is not the tone: peak $peak, rms $rms, $pitch Hz"

# Escape stops it: a second after, the monitor is silent.
xdotool key Escape
sleep_until=$(($(frames) + rate / 2))
wait_for 30 sh -c "[ \$(( \$(stat -c %s '$recording') / 2 )) -gt $sleep_until ]" || fail "recording stalled"
mark=$(frames)
wait_for 30 sh -c "[ \$(( \$(stat -c %s '$recording') / 2 )) -gt $((mark + rate / 2)) ]" || fail "recording stalled"
read -r peak rms pitch < <(analyse "$mark" $((mark + rate / 2)))
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 0.01 else 1)" "$peak" ||
    fail "still sounding after Escape: peak $peak"

# Both overviews were made and stored.
wait_for 30 sh -c "[ \$(ls '$XDG_CACHE_HOME/Cratewright/waveforms' | wc -l) -ge 2 ]" ||
    fail "no waveform overviews stored: $(ls -R "$XDG_CACHE_HOME")"

kill "$app_pid"
wait_for_exit 60
stop_sound

# Without a sound server: Space puts the reason in the notice strip, and the window still
# answers (a Delete marks the bank edited).
export PULSE_SERVER="unix:$sandbox/no-server"
start_program
xdotool windowfocus --sync "$window"
content_origin
click_at 300 291
xdotool key space
wait_for 30 grep -q "No sound output available" "$sandbox/cratewright.out" ||
    fail "no failure logged: $(cat "$sandbox/cratewright.out")"
xdotool key Delete
wait_for 30 sh -c "xdotool getwindowname $window | grep -q '^Untitled\\* - vQx Cratewright$'" ||
    fail "the window stopped answering after the failure: '$(window_title)'"
