#!/usr/bin/env bash
# The real window used with the keyboard alone: Tab from start-up to the title, typing, Tab on
# through the author, the description, the header image button and the filter box to the grid,
# End and Delete there, Page Down and Shift+Up/Down, Enter for the row's popup, Shift+Tab back to
# the description, then Alt+F and N (File > New). What the keys did is read back from the state
# file the program writes about a second after each change.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
state="$sandbox/bin/.cratewrightproject"

mkdir -p "$sandbox/samples"
content=""
for name in a b c; do
    sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/$name.wav" synth 0.1 sine 440
    [ -n "$content" ] && content="$content, "
    content="$content{\"srcPath\": \"$sandbox/samples/$name.wav\", \"category\": \"samples\", \"dstPath\": \"Kit/$name.flac\", \"author\": \"\", \"description\": \"\"}"
done
printf '{"projectPath": "", "edited": "false", "id": "", "name": "", "author": "", "description": "", "autoId": "true", "backgroundPath": "", "content": [%s]}\n' \
    "$content" >"$state"

state_has() { grep -q -- "$1" "$state"; }

start_program
xdotool windowfocus --sync "$window"

# Tab reaches the title first; its editor takes what is typed, Tab commits it and goes on.
xdotool key Tab
xdotool type --delay 40 "Keys"
xdotool key Tab
xdotool type --delay 40 "Ana"
# On past the description, "Set Header Image" and the filter's box to the grid; End selects the
# last row there and Delete removes it.
xdotool key Tab Tab Tab Tab End Delete
wait_for 30 state_has '"name": "Keys"' || fail "the typed title was not kept: $(cat "$state")"
wait_for 30 state_has '"author": "Ana"' || fail "the typed author was not kept: $(cat "$state")"
wait_for 30 sh -c "! grep -q 'c.flac' '$state'" || fail "End and Delete in the grid removed nothing"
state_has 'b.flac' || fail "Delete removed more than the last row"

# Home, Page Down to the last row, Shift+Up to take in the row above and Shift+Down to give it
# back: Delete then removes only the last row.
xdotool key Home Next shift+Up shift+Down Delete
wait_for 30 sh -c "! grep -q 'b.flac' '$state'" || fail "Page Down and Delete removed nothing"
state_has 'a.flac' || fail "Shift+Down did not shrink the selection back: $(cat "$state")"
# Enter opens the all-fields popup for the cursor row; Tab enters its file name box, and four
# more reach its OK button. (Keys are handled in the order sent, so the popup is up before Tab.)
xdotool key Home Return Tab ctrl+a
xdotool type --delay 40 "zed"
xdotool key Tab Tab Tab Tab Return
wait_for 30 state_has 'Kit\\/zed.flac' || fail "Enter opened no popup for the row: $(cat "$state")"

# Shift+Tab three times goes back over the filter's box and the button to the description.
xdotool key shift+Tab shift+Tab shift+Tab
xdotool type --delay 40 "Dry"
xdotool key Return
wait_for 30 state_has '"description": "Dry"' || fail "Shift+Tab did not reach the description"

# Alt+F opens the File menu (an override-redirect popup of the program); N chooses New.
xdotool key alt+f
menu_open() {
    for w in $(xdotool search --onlyvisible --class cratewright 2>/dev/null); do
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
wait_for 30 menu_open || fail "Alt+F opened no menu"
xdotool key n
wait_for 30 state_has '"name": ""' || fail "N in the File menu did not choose New: $(cat "$state")"
state_has 'a.flac' && fail "New left items in the bank"

"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
echo "passed"
