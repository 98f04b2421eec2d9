#!/usr/bin/env bash
# The working set outlives a crash: a change reaches the state file about a second later while
# the program runs, so after kill -9 the next start shows it. And closing the window while a
# bank is being written asks first: "Keep Generating" goes on, "Stop and Quit" ends in order.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
state="$sandbox/bin/.cratewrightproject"

# Three items in the state, as a previous session left them: a sample, an LFO file, and an LFO
# file that is a named pipe, so a bank being written waits on it for as long as the test likes.
# The pipe sorts last, so deleting the first row of the grid keeps it.
mkdir -p "$sandbox/samples" "$sandbox/banks"
sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/kick.wav" synth 0.1 sine 440
printf 'x' >"$sandbox/samples/a.lfo"
mkfifo "$sandbox/samples/slow.lfo"
item() { printf '{"srcPath": "%s", "category": "%s", "dstPath": "%s", "author": "", "description": ""}' "$@"; }
printf '{"projectPath": "", "edited": "false", "id": "", "name": "", "author": "", "description": "", "autoId": "true", "backgroundPath": "", "content": [%s, %s, %s]}\n' \
    "$(item "$sandbox/samples/kick.wav" samples kick.flac)" "$(item "$sandbox/samples/a.lfo" lfo_curves a.lfo)" \
    "$(item "$sandbox/samples/slow.lfo" lfo_curves slow.lfo)" >"$state"

start_program
xdotool windowfocus --sync "$window"
content_origin

# A title typed into the panel, and the first row of the grid deleted (25 units below the
# panel's header).
click_at 85 200
xdotool type --delay 40 "Crash Test"
xdotool key Return
click_at 300 291
xdotool key Delete
wait_for 30 sh -c "xdotool getwindowname $window | grep -q '^Untitled\\* - vQx Cratewright$'" ||
    fail "the delete did not mark the bank edited: '$(window_title)'"

# Written while the program runs, without closing it.
wait_for 30 grep -q '"name": "Crash Test"' "$state" || fail "the title never reached the state: $(cat "$state")"
wait_for 30 sh -c "[ \$(grep -c srcPath '$state') -eq 2 ]" || fail "the delete never reached the state: $(cat "$state")"
grep -q slow.lfo "$state" || fail "the wrong row was deleted: $(cat "$state")"
grep -q '"edited": "true"' "$state" || fail "the state lost the edited flag: $(cat "$state")"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
ls "$sandbox/bin" | grep -v '^cratewright$' | grep -vx '.cratewrightproject' &&
    fail "a temporary file was left beside the state"

# The next start has all of it.
start_program
wait_for 30 sh -c "xdotool getwindowname $window | grep -q '^Untitled\\* - vQx Cratewright$'" ||
    fail "the restarted program lost the edited flag: '$(window_title)'"
grep -q '"name": "Crash Test"' "$state" || fail "the restart lost the title: $(cat "$state")"

# File > Generate Bank File...; the bank waits on the pipe.
xdotool windowfocus --sync "$window"
open_menu_item "$window" 16 "Generate Bank File..."
dialog=$(wait_for_window 'Create Bank') || fail "no bank dialog"
type_path_into_dialog "$dialog" "" "$sandbox/banks/Crash.bank"

# Closing asks; the default answer keeps the bank being written.
"$xtest" close "$window"
question=$(wait_for_window 'Cratewright') || fail "closing during generation asked nothing"
xdotool windowfocus --sync "$question"
xdotool key Return
wait_for 30 sh -c "! xwininfo -id $question 2>/dev/null | grep -q IsViewable" || fail "the question stayed open"
kill -0 "$app_pid" || fail "Keep Generating ended the program"

# Asked again, "Stop and Quit" (the second button) ends the program in order.
"$xtest" close "$window"
question=$(wait_for_window 'Cratewright') || fail "the second close asked nothing"
xdotool windowfocus --sync "$question"
xdotool key Tab Return
# The worker reads the pipe once more before it sees it was stopped.
timeout 60 sh -c "printf x > \"$sandbox/samples/slow.lfo\"" &
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
[ ! -e "$sandbox/banks/Crash.bank" ] || fail "a stopped bank was left behind"
[ -z "$(ls "$sandbox/banks")" ] || fail "a temporary file was left: $(ls "$sandbox/banks")"
echo "passed"
