#!/usr/bin/env bash
# A second start with a project while the program runs hands the project to the running window,
# which opens it, and ends without a window of its own; a second start without a file only
# brings the window forward. Projects opened are on the desktop's recent list. Each test has a session bus of its own (gui-lib.sh).
program=$1
xtest=$2
source "$(dirname "$0")/gui-lib.sh"
make_sandbox
for name in Drums Keys; do
    printf '{"id": "%s", "name": "%s", "author": "", "description": "", "autoId": "true", ' \
        "${name,,}" "$name" >"$sandbox/$name.cratewrightproject"
    printf '"backgroundPath": "", "content": []}\n' >>"$sandbox/$name.cratewrightproject"
done
titled() { [ "$(window_title)" = "$1" ]; }
windows() { xdotool search --onlyvisible --name ' - vQx Cratewright$' | wc -l; }

start_program "$sandbox/Drums.cratewrightproject"
wait_for 30 titled "Drums.cratewrightproject - vQx Cratewright" || fail "title is '$(window_title)'"

# The second start ends by itself once it has handed the file over.
(cd "$sandbox" && timeout 60 "$sandbox/bin/cratewright" Keys.cratewrightproject) \
    >"$sandbox/second.out" 2>&1 || fail "the second start failed: $(cat "$sandbox/second.out")"
wait_for 30 titled "Keys.cratewrightproject - vQx Cratewright" ||
    fail "the running window did not open the project: '$(window_title)'"
[ "$(windows)" -eq 1 ] || fail "$(windows) windows"
# Both projects are on the desktop's recent list, which File > Open Recent shows.
for name in Drums Keys; do
    wait_for 30 grep -q "$name.cratewrightproject" "$XDG_DATA_HOME/recently-used.xbel" ||
        fail "$name is not on the recent list"
done
timeout 60 "$sandbox/bin/cratewright" >>"$sandbox/second.out" 2>&1 ||
    fail "the start without a file failed: $(cat "$sandbox/second.out")"
[ "$(windows)" -eq 1 ] || fail "$(windows) windows after a start without a file"
gtk_warnings "$sandbox/second.out" || exit 1
kill -0 "$app_pid" || fail "the first program ended"

"$xtest" close "$window"
wait_for_exit 60
[ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
echo "PASS"
