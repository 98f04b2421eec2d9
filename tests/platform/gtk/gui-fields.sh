#!/usr/bin/env bash
# The bank's fields edited in the real window as a person would: a title typed with a letter
# that needs Unicode input, a header image chosen in the file dialog, an item renamed in the
# all-fields popup, then File > Generate Bank File... and the bank read back with the CLI.
# With CW_GUI_SHOTS set to a folder, screenshots of the steps are written there.
program=$1
xtest=$2
cli=$3
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
state="$sandbox/bin/.cratewrightproject"

# One sample in the state, as a previous session left it.
mkdir -p "$sandbox/samples" "$sandbox/pictures" "$sandbox/banks"
sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/kick.wav" synth 0.1 sine 440
printf '{"projectPath": "", "edited": "false", "id": "", "name": "", "author": "", "description": "", "autoId": "true", "backgroundPath": "", "content": [{"srcPath": "%s", "category": "samples", "dstPath": "Kicks/kick.flac", "author": "", "description": ""}]}\n' \
    "$sandbox/samples/kick.wav" >"$state"
# A small striped PNG for the header.
base64 -d >"$sandbox/pictures/header.png" <<'PNG'
iVBORw0KGgoAAAANSUhEUgAAAKAAAAAoCAIAAAD2TmbPAAABnklEQVR42u3NUcYyABQE0FnYLOIjIiIiIiKiEREREREREREREREREfEv4i7m38M83KfLeT/gn2z//sJWb84LNmT7NcJWb84LNmX7NsNWb84LtmT7tMJWb84LtmV7t8NWb84LdmR7dcJWb84LdmV7dsNWb84L9mR79MJWb84L9mW798NWb84LDmS7DcJWb84LDmW7DsNWb84LjmS7jMJWb84LjmU7j8NWb84LTmQ7TcJWb84LTmU7TsNWb84LzmQ7zMJWb84LzmXbz8NWb84LLmTbLcJWb84LLmXbLsNWb84LrmTbrMJWb84LrmVbr8NWb84LbmRbbcJWb84LbmVbbsNWb84L7mRb7MJWb84L7mWb78NWb84LHmSbHcJWb84LHmWbHsNWb84LnmSbnMJWb84LnmUbn8NWb84LXmQbXcJWb84LXmUbXsNWb84L3mQb3MJWb84L3mXr38NWb84LPmTrPcJWb84LPmXrPsNWb84LvmTrvMJWb84LvmVrv8NWb84LfmRrfcJWb84LfmVrfsNWb84L/mRr/MJWb877HwAY+YoJj6NEAAAAAElFTkSuQmCC
PNG

shot() {
    [ -n "${CW_GUI_SHOTS:-}" ] || return 0
    sleep 0.5
    import -window root -crop "$(xwininfo -id "$window" | awk '/Width/{w=$2} /Height/{h=$2} /Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print w "x" h "+" x "+" y}')" +repage "$CW_GUI_SHOTS/$1"
}

start_program
xdotool windowfocus --sync "$window"
content_origin

# The title: a click on its placeholder opens the editor; é has no key on the US layout, so
# xdotool sends it through a keysym mapped for the moment (Unicode input).
click_at 85 200
xdotool type --delay 40 "Café Drums"
xdotool key Return
# The author, now to the right of the title.
click_at 200 203
xdotool type --delay 40 "Ana"
xdotool key Return
# The description, the line below.
click_at 95 219
xdotool type --delay 40 "Dry kits, recorded close."
xdotool key Return

# The header image through "Set Header Image" and the file dialog.
click_at 74 141
dialog=$(wait_for_window 'Create Bank') || fail "no image dialog"
type_path_into_dialog "$dialog" ctrl+l "$sandbox/pictures/header.png"
wait_for 30 sh -c "xdotool getwindowname $window | grep -q '^Untitled\\* - vQx Cratewright$'" ||
    fail "the header image did not mark the bank edited: '$(window_title)'"
xdotool windowfocus --sync "$window"
shot fields-panel.png

# The item's all-fields popup from a double click on its row (header 25 units below the
# panel, rows 20 units); a new file name typed over the selected old one, then OK.
xdotool mousemove --window "$window" 300 $((top + 291)) click --repeat 2 --delay 80 1
click_at 560 215
xdotool key ctrl+a
xdotool type --delay 40 "boom"
shot fields-all-fields-popup.png
click_at 752 420

# For the screenshots only: the one-field popup over the grid, from Edit > Change author...
# chosen with the keyboard in the open menu, then cancelled.
if [ -n "${CW_GUI_SHOTS:-}" ]; then
    click_at 300 291
    xdotool mousemove --window "$window" 56 12 click 1
    sleep 0.5
    xdotool key Down Down Down Down Down Return  # Undo, then past the disabled Redo
    sleep 0.5
    xdotool type --delay 40 "Ana"
    shot fields-one-field-popup.png
    xdotool key Escape
fi

# File > Generate Bank File..., answered by typing the bank's path.
open_menu_item "$window" 16 "Generate Bank File..."
dialog=$(wait_for_window 'Create Bank') || fail "no bank dialog"
type_path_into_dialog "$dialog" "" "$sandbox/banks/Drums.bank"
wait_for 60 test -s "$sandbox/banks/Drums.bank" || fail "no bank written"

# The entries, and the index with the typed name and author, read back with the CLI.
listing=$("$cli" list "$sandbox/banks/Drums.bank") || fail "the CLI could not list the bank"
echo "$listing" | grep -q '"name":"background.png"' || fail "no header image in the bank: $listing"
echo "$listing" | grep -q '"name":"samples/Kicks/boom.flac"' || fail "the renamed item is missing: $listing"
"$cli" extract "$sandbox/banks/Drums.bank" "$sandbox/extracted" || fail "the CLI could not extract the bank"
index=$(cat "$sandbox/extracted/index.json")
echo "$index" | grep -q '"name": "Café Drums"' || fail "bank name missing: $index"
echo "$index" | grep -q '"author": "Ana"' || fail "bank author missing: $index"
echo "$index" | grep -q '"description": "Dry kits, recorded close."' || fail "bank description missing: $index"

"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
echo "passed"
