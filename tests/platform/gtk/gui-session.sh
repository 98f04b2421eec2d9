#!/usr/bin/env bash
# The real program in an X session, used as a person would: it starts on a fresh machine with
# its window and one warning; keys reach the bank, the File menu opened with the mouse saves the
# project through the file dialog answered by typing; closing the window writes the state file
# and ends the program with code 0.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox

start_program
[ "$(window_title)" = "Untitled - vQx Cratewright" ] || fail "title is '$(window_title)'"
[ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "cratewright", "cratewright"' ] ||
    fail "window class: $(xprop -id "$window" WM_CLASS)"
# The program's own icon, and the root's minimum size below the menu bar.
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || fail "no window icon"
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'minimum size: 890 by' || fail "minimum size: $(xprop -id "$window" WM_NORMAL_HINTS)"

# Select everything and delete it: the toolkit's shortcuts act on keys the bank does not take.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 500 400
xdotool key --window "$window" ctrl+a Delete

# File > Save As... with the mouse: the menu bar's first entry, then the item in the menu.
open_menu_item "$window" 16 "Save As..."
dialog=$(wait_for_window 'Save Bank Project') || fail "no save dialog"
mkdir -p "$sandbox/projects"
xdotool windowfocus --sync "$dialog"
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" --delay 20 "$sandbox/projects/Drums.cratewrightproject"
# The dialog checks the typed folder before it takes Enter, so Enter is pressed until it does.
answer_dialog "$dialog"
wait_for 60 test -s "$sandbox/projects/Drums.cratewrightproject" || fail "no project file"
wait_for 30 sh -c "xdotool getwindowname $window | grep -q '^Drums.cratewrightproject - vQx Cratewright$'" ||
    fail "title after saving is '$(window_title)'"

# The close button of a window manager sends WM_DELETE_WINDOW.
"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
[ -s "$sandbox/bin/.cratewrightproject" ] || fail "no state file"
grep -q "Drums.cratewrightproject" "$sandbox/bin/.cratewrightproject" || fail "state lacks the project path"

# A fresh machine: no state file, no catalogue, no installer gives exactly one warning.
warnings=$(grep -c ':WARN\]' "$XDG_DATA_HOME/Tessarine/Cratewright.log" || true)
[ "$warnings" -eq 1 ] || fail "expected one warning, the log has $warnings"
echo "passed"
