#!/usr/bin/env bash
# The window's layout and columns handled as a person would: the window enlarged and made
# smaller again shows every column (the File Size header's text at its place near the right
# edge), and the Name column widened by dragging its edge in the header is remembered across a
# restart (the state file carries the widths).
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
state="$sandbox/bin/.cratewrightproject"

mkdir -p "$sandbox/samples"
sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/kick.wav" synth 0.1 sine 440
printf '{"projectPath": "", "edited": "false", "id": "", "name": "", "author": "", "description": "", "autoId": "true", "backgroundPath": "", "content": [{"srcPath": "%s", "category": "samples", "dstPath": "Kit/kick.flac", "author": "", "description": ""}]}\n' \
    "$sandbox/samples/kick.wav" >"$state"

# The number of colours in a rectangle of the window (W H X Y in pixels): 1 or 2 where only a
# background is, many where text is drawn.
colours_in() {
    local x y
    x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    import -window root -crop "$1x$2+$((x + $3))+$((y + $4))" +repage "$sandbox/shot.png"
    convert "$sandbox/shot.png" -format %k info:
}

start_program
xdotool windowfocus --sync "$window"
content_origin  # the menu bar's height, before the window is resized

# Enlarged, then made smaller: the columns are laid out for the new width.
xdotool windowsize --sync "$window" 1500 800
wait_for 30 sh -c "[ \$(xwininfo -id $window | awk '/Width/{print \$2}') -eq 1500 ]" || fail "the window did not grow"
# Down to the window's minimum width, 1015.
xdotool windowsize --sync "$window" 1015 600
wait_for 30 sh -c "[ \$(xwininfo -id $window | awk '/Width/{print \$2}') -eq 1015 ]" || fail "the window did not shrink"
# File Size is the last column, 100 units wide and 10 from the right edge: its title starts at
# 905; the header row is 269 units down.
header_text() { [ "$(colours_in 60 14 907 $((top + 262)))" -gt 4 ]; }
wait_for 30 header_text || fail "no File Size header at 1015 pixels: $(colours_in 60 14 907 $((top + 262))) colours"

# The edge between Name (200 units from 10) and Waveform, dragged 40 to the right (at this
# width the stretching Description column, about 90 units wide, gives way down to its minimum, 40).
xdotool mousemove --window "$window" 213 $((top + 269)) mousedown 1
for step in 1 2 3 4; do xdotool mousemove --window "$window" $((213 + 10 * step)) $((top + 269)); done
xdotool mouseup 1
wait_for 30 grep -q '"columnWidths": "240 ' "$state" || fail "the dragged width was not kept: $(cat "$state")"

"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"

# After a restart the state still carries the width: it was read back and written again.
start_program
"$xtest" close "$window"
wait_for_exit 60
grep -q '"columnWidths": "240 ' "$state" || fail "the width was lost across a restart: $(cat "$state")"
echo "passed"
