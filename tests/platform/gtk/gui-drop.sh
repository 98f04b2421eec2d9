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
