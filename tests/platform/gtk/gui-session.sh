#!/usr/bin/env bash
# The real program in an X session: it starts on a fresh machine with its window and one
# warning, and closing the window writes the state file and ends it with code 0.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox

start_program
[ "$(window_title)" = "Untitled - vQx Cratewright" ] || fail "title is '$(window_title)'"
[ "$(xprop -id "$window" WM_CLASS)" = 'WM_CLASS(STRING) = "cratewright", "cratewright"' ] ||
    fail "window class: $(xprop -id "$window" WM_CLASS)"

# The close button of a window manager sends WM_DELETE_WINDOW.
"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
[ -s "$sandbox/bin/.cratewrightproject" ] || fail "no state file"

# A fresh machine: no state file, no catalogue, no installer gives exactly one warning.
warnings=$(grep -c ':WARN\]' "$XDG_DATA_HOME/Tessarine/Cratewright.log" || true)
[ "$warnings" -eq 1 ] || fail "expected one warning, the log has $warnings"
echo "passed"
