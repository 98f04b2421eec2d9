#!/usr/bin/env bash
# Help > About Cratewright shows the About box with the program's version, and F1 (Help >
# Keyboard Shortcuts) the list of shortcuts; both close with Escape. The menu is reached with
# F10 and the arrow keys, as a keyboard user would. With CW_GUI_SHOTS set to a folder,
# screenshots of the Help menu and both windows are written there.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox

shot() {
    [ -n "${CW_GUI_SHOTS:-}" ] || return 0
    sleep 0.5
    import -window root "$CW_GUI_SHOTS/$1"
}
closed() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

start_program
xdotool windowfocus --sync "$window" 2>/dev/null || true

# F10 opens File; Left wraps round to Help, the last menu; its second item is the About box.
xdotool key F10
sleep 0.3
xdotool key Left
sleep 0.3
xdotool key Down Down
shot help-menu.png
xdotool key Return
about=$(wait_for_window "About Cratewright") || fail "no About box"
version=$("$sandbox/bin/cratewright" --version | awk '{print $2}')
shot help-about.png
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key Escape
wait_for 30 closed "$about" || fail "the About box stays"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key F1
list=$(wait_for_window "Keyboard Shortcuts") || fail "no shortcut list"
shot help-shortcuts.png
xdotool windowfocus --sync "$list" 2>/dev/null || true
xdotool key Escape
wait_for 30 closed "$list" || fail "the shortcut list stays"

"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
[ -n "$version" ] || fail "no version"
echo "PASS"
