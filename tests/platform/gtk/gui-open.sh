#!/usr/bin/env bash
# A project file named on the command line, as the desktop entry passes a double-clicked one,
# opens in the window, and Control+Q quits as File > Exit does. A file that cannot be read shows
# the error box, and once it is answered the window holds the restored state.
program=$1
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
state="$sandbox/bin/.cratewrightproject"
project="$sandbox/Drums.cratewrightproject"
printf '{"id": "drums", "name": "Drums", "author": "", "description": "", "autoId": "true", ' >"$project"
printf '"backgroundPath": "", "content": []}\n' >>"$project"
titled() { [ "$(window_title)" = "$1" ]; }

start_program "$project"
wait_for 30 titled "Drums.cratewrightproject - vQx Cratewright" || fail "title is '$(window_title)'"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+q
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Control+Q"
grep -q 'Drums.cratewrightproject' "$state" || fail "the state does not name the project"

# The box comes before the main window is first drawn.
gtk_warnings "$sandbox/cratewright.out" || exit 1
"$sandbox/bin/cratewright" "$sandbox/missing.cratewrightproject" >"$sandbox/cratewright.out" 2>&1 &
app_pid=$!
box=$(wait_for_window "Error when opening bank project") || fail "no error box"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for 30 sh -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" || fail "the error box stays"
window=$(wait_for_window "Drums.cratewrightproject - vQx Cratewright") ||
    fail "no window with the restored project"
kill -TERM "$app_pid"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after SIGTERM"
echo "PASS"
