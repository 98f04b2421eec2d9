#!/usr/bin/env bash
# The real program in an X session, used as a person would. A first start on a fresh machine
# shows the window with one warning, and closing it writes the state file and ends with code 0.
# A second start restores three items: Control+A and Delete remove them, File > Save As...
# chosen with the mouse saves the project through the file dialog answered by typing, and a
# shortcut opens the same dialog from the keyboard. SIGTERM right after the window shows saves
# the state as closing does.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
state="$sandbox/bin/.cratewrightproject"

start_program
[ "$(window_title)" = "Untitled - vQx Cratewright" ] || fail "title is '$(window_title)'"
[ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "cratewright", "cratewright"' ] ||
    fail "window class: $(xprop -id "$window" WM_CLASS)"
# The program's own icon, and the root's minimum size below the menu bar.
wait_for 30 sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (128 x 128)'" || fail "no window icon"
wait_for 30 sh -c "xprop -id $window WM_NORMAL_HINTS | grep -q 'minimum size: 1015 by'" ||
    fail "minimum size: $(xprop -id "$window" WM_NORMAL_HINTS)"
# No dialog greets a first start: the main window is the program's only window.
windows=$(xdotool search --onlyvisible --class cratewright | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows on a first start"
# The close button of a window manager sends WM_DELETE_WINDOW.
"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
[ -s "$state" ] || fail "no state file"
# A fresh machine: no state file, no catalogue, no installer gives exactly one warning.
warnings=$(grep -c ':WARN\]' "$XDG_DATA_HOME/Tessarine/Cratewright.log" || true)
[ "$warnings" -eq 1 ] || fail "expected one warning, the log has $warnings"

# Three samples in the state, as a previous session left them.
mkdir -p "$sandbox/samples"
{
    printf '{"projectPath": "", "edited": "false", "id": "", "name": "", "author": "", '
    printf '"description": "", "autoId": "true", "backgroundPath": "", "content": ['
    separator=""
    for name in kick snare hat; do
        sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/$name.wav" synth 0.1 sine 440
        printf '%s{"srcPath": "%s", "category": "samples", "dstPath": "%s.flac", "author": "", "description": ""}' \
            "$separator" "$sandbox/samples/$name.wav" "$name"
        separator=", "
    done
    printf ']}\n'
} >"$state"

start_program
# Real key presses (XTEST) into the focused window: the toolkit's shortcuts act on them.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 500 400
xdotool key ctrl+a
xdotool key Delete
wait_for 30 sh -c "xdotool getwindowname $window | grep -q '^Untitled\\* - vQx Cratewright$'" ||
    fail "deleting did not mark the bank edited: '$(window_title)'"

# File > Save As... with the mouse: the menu bar's first entry, then the item in the menu.
open_menu_item "$window" 16 "Save As..."
dialog=$(wait_for_window 'Save Bank Project') || fail "no save dialog"
mkdir -p "$sandbox/projects"
type_path_into_dialog "$dialog" "" "$sandbox/projects/Drums.cratewrightproject"
project="$sandbox/projects/Drums.cratewrightproject"
wait_for 60 test -s "$project" || fail "no project file"
wait_for 30 sh -c "xdotool getwindowname $window | grep -q '^Drums.cratewrightproject - vQx Cratewright$'" ||
    fail "title after saving is '$(window_title)'"
grep -q '"content": ""' "$project" || fail "the deleted items were saved: $(cat "$project")"

# Control+Shift+S opens the same dialog; Escape cancels it.
xdotool windowfocus --sync "$window"
xdotool key ctrl+shift+s
dialog=$(wait_for_window 'Save Bank Project') || fail "the shortcut opened no dialog"
xdotool windowfocus --sync "$dialog"
xdotool key Escape
wait_for 30 sh -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable" || fail "Escape left the dialog open"

"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
grep -q "Drums.cratewrightproject" "$state" || fail "state lacks the project path: $(cat "$state")"

# SIGTERM as soon as the window is on screen (a session ending) closes in order too.
touch -d @0 "$state"
start_program
kill -TERM "$app_pid"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after SIGTERM"
[ "$(stat -c %Y "$state")" -gt 0 ] || fail "no state written on SIGTERM"
grep -q "Drums.cratewrightproject" "$state" || fail "the state lost the project path: $(cat "$state")"
echo "passed"
