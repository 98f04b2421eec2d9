#!/usr/bin/env bash
# Files dragged from another program (a file manager's text/uri-list) and dropped on the window
# become items of the bank; a drag the window refuses leaves the bank as it was.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox

mkdir -p "$sandbox/samples/Drum Kit"
for name in kick snare "hat ö#1"; do
    sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/Drum Kit/$name.wav" synth 0.1 sine 440
done

start_program
# The drop target's last answer to the drag source: "copy" or "none" (before any answer).
current_answer() {
    local last
    last=$(sed -n 's/^status //p' "$sandbox/drag.out" | tail -1)
    echo "${last:-none}"
}

# drag_files ANSWER X Y FILE...: drags the files from the drag source to (X, Y) of the window,
# moving the pointer in steps as a hand would, and holds it there (moving a pixel to and fro, as
# a hand does) until the window's answer is ANSWER ("copy" or "none"); then releases the button,
# waits until the drag has ended and sets drop_answer to "dropped" or "refused".
drag_files() {
    local answer=$1 x=$2 y=$3
    shift 3
    "$xtest" drag-source "$@" >"$sandbox/drag.out" 2>&1 &
    local source_pid=$!
    local source
    source=$(wait_for_window cw-drag-source) || fail "no drag source window"
    wait_for 30 sh -c "xwininfo -id $source | grep -q IsViewable" || fail "drag source not shown"
    local left top
    left=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    top=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool mousemove 80 60 mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((80 + (left + x - 80) * step / 8)) $((60 + (top + y - 60) * step / 8))
    done
    # The window's drop target decides once it has fetched the file list; its answer after that
    # is the one the release gets.
    local deadline=$((SECONDS + 60)) nudge=1
    until grep -q '^data$' "$sandbox/drag.out" && [ "$(current_answer)" = "$answer" ]; do
        [ $SECONDS -lt $deadline ] || fail "the window never answered '$answer': $(cat "$sandbox/drag.out")"
        xdotool mousemove_relative -- $nudge 0
        nudge=$((-nudge))
        sleep 0.1
    done
    xdotool mouseup 1
    deadline=$((SECONDS + 60))
    while kill -0 "$source_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the drag did not end"
        sleep 0.1
    done
    wait "$source_pid" || fail "drag source failed: $(cat "$sandbox/drag.out")"
    drop_answer=$(tail -1 "$sandbox/drag.out")
}

# A text file is no content: the window refuses it and the bank stays empty.
echo "notes" >"$sandbox/samples/notes.txt"
drag_files none 500 350 "$sandbox/samples/notes.txt"
[ "$drop_answer" = "refused" ] || fail "a text file was answered '$drop_answer'"
[ "$(window_title)" = "Untitled - vQx Cratewright" ] || fail "title after a refused drop: '$(window_title)'"

drag_files copy 500 350 "$sandbox/samples/Drum Kit/kick.wav" "$sandbox/samples/Drum Kit/snare.wav" \
    "$sandbox/samples/Drum Kit/hat ö#1.wav"
[ "$drop_answer" = "dropped" ] || fail "the samples were answered '$drop_answer'"
wait_for 60 sh -c "xdotool getwindowname $window | grep -q '^Untitled\\* - vQx Cratewright$'" ||
    fail "the dropped files did not arrive: title '$(window_title)'"

"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
state="$sandbox/bin/.cratewrightproject"
for name in kick snare "hat ö#1"; do
    # The state file's JSON writes "/" as "\/".
    expected=$(printf '%s' "$sandbox/samples/Drum Kit/$name.wav" | sed 's|/|\\/|g')
    grep -qF "\"srcPath\": \"$expected\"" "$state" || fail "$name.wav is not in the bank: $(cat "$state")"
done
echo "passed"
