#!/usr/bin/env bash
# With a Russian layout active (us,ru switched to ru), shortcuts follow the key that types the
# Latin letter, as in other GTK programs: Control+A selects a field's text while it is edited and
# every item outside it, Delete removes them, Control+S saves, Control+N starts a new bank and
# Control+Q quits. The keys are sent as the Cyrillic letters the layout gives them.
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
project="$sandbox/Drums.cratewrightproject"
mkdir -p "$sandbox/samples"
sox -n -r 44100 -b 16 -c 1 "$sandbox/samples/kick.wav" synth 0.1 sine 440
printf '{"id": "drums", "name": "Drums", "author": "", "description": "", "autoId": "true", "backgroundPath": "", "content": [{"srcPath": "%s", "category": "samples", "dstPath": "Kicks/kick.flac", "author": "", "description": ""}]}\n' \
    "$sandbox/samples/kick.wav" >"$project"
titled() { [ "$(window_title)" = "$1" ]; }
# saved_project FIELD VALUE: the project file's field holds the value.
saved_project() {
    python3 -c 'import json,sys; p=json.load(open(sys.argv[1])); sys.exit(p[sys.argv[2]] != sys.argv[3])' \
        "$project" "$1" "$2"
}
saved_items() {
    python3 -c 'import json,sys; sys.exit(len(json.load(open(sys.argv[1]))["content"]) != int(sys.argv[2]))' \
        "$project" "$1"
}

start_program "$project"
wait_for 30 titled "Drums.cratewrightproject - vQx Cratewright" || fail "title is '$(window_title)'"
setxkbmap -layout us,ru || fail "setxkbmap failed"
"$xtest" group 1 || fail "could not switch to the second group"
xdotool windowfocus --sync "$window" 2>/dev/null || true
content_origin

# The title field: a click opens it, End leaves the caret after "Drums"; Control+A selects it
# all, so the Cyrillic word typed next replaces it.
click_at 85 200
xdotool key End ctrl+Cyrillic_ef
xdotool key --delay 40 Cyrillic_be Cyrillic_a Cyrillic_es Return
# Outside the field: Control+A selects every item and Delete removes them; Control+S saves.
xdotool key ctrl+Cyrillic_ef Delete
wait_for 30 titled "Drums.cratewrightproject* - vQx Cratewright" || fail "title is '$(window_title)'"
xdotool key ctrl+Cyrillic_yeru
wait_for 30 titled "Drums.cratewrightproject - vQx Cratewright" || fail "not saved: '$(window_title)'"
saved_project name "бас" || fail "the saved title is not the typed one: $(cat "$project")"
saved_items 0 || fail "the items were not deleted: $(cat "$project")"
# Control+N starts a new bank, Control+Q quits.
xdotool key ctrl+Cyrillic_te
wait_for 30 titled "Untitled - vQx Cratewright" || fail "no new bank: '$(window_title)'"
xdotool key ctrl+Cyrillic_shorti
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code after Control+Q"
echo "PASS"
