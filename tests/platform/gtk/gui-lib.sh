# Shared helpers of the GUI tests: a sandbox with HOME and every XDG folder in a temporary
# folder, a copy of the program (its state file goes beside it), and waiting for conditions.
# Sourced by the test scripts, which run inside xvfb-run.

set -euo pipefail

# xdotool reads the text it types in the locale's encoding, and a machine without a locale set
# has only ASCII: the tool always gets UTF-8, while the program keeps the environment's locale.
xdotool() { LC_ALL=C.UTF-8 command xdotool "$@"; }

fail() {
    echo "FAIL: $*" >&2
    [ -f "$sandbox/cratewright.out" ] && { echo "--- program output:" >&2; cat "$sandbox/cratewright.out" >&2; }
    exit 1
}

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after SECONDS.
wait_for() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

make_sandbox() {
    sandbox=$(mktemp -d /tmp/cw-gui-XXXXXX)
    trap 'cleanup' EXIT
    export HOME="$sandbox/home"
    export XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data"
    export XDG_STATE_HOME="$sandbox/state" XDG_CACHE_HOME="$sandbox/cache"
    export XDG_RUNTIME_DIR="$sandbox/runtime"
    export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" \
        "$XDG_RUNTIME_DIR" "$sandbox/bin"
    chmod 700 "$XDG_RUNTIME_DIR"
    cp "$program" "$sandbox/bin/cratewright"
    # A session bus of the test's own: the program registers its id there, so tests running
    # side by side (or a Cratewright of the desktop) never take each other's files.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$sandbox/runtime/bus"
    bus_pid=$(dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --fork --print-pid=1 \
        --nopidfile) || fail "no session bus"
    # GTK's own allocations that live until exit are no leaks of the program.
    export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:print_suppressions=0"
}

# gtk_warnings FILE: fails when a run printed GTK's warnings or critical messages, which mean a
# mistake in how the program uses GTK.
gtk_warnings() {
    [ -f "$1" ] || return 0
    if grep -q -e 'Gtk-CRITICAL' -e 'Gtk-WARNING' "$1"; then
        echo "FAIL: the program printed GTK warnings:" >&2
        grep -e 'Gtk-CRITICAL' -e 'Gtk-WARNING' "$1" >&2
        return 1
    fi
}

cleanup() {
    local code=$?
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
    if [ $code -eq 0 ] && ! gtk_warnings "$sandbox/cratewright.out"; then
        code=1
    fi
    [ -n "${KEEP_SANDBOX:-}" ] || rm -rf "$sandbox"
    exit $code
}

# start_program [ARGUMENT...]: starts the copy with the arguments and waits for its window.
start_program() {
    gtk_warnings "$sandbox/cratewright.out" || exit 1
    "$sandbox/bin/cratewright" "$@" >"$sandbox/cratewright.out" 2>&1 &
    app_pid=$!
    window=$(xdotool search --sync --onlyvisible --name ' - vQx Cratewright$' | sed -n 1p) ||
        fail "no window appeared"
    [ -n "$window" ] || fail "no window id"
    # The first frame is shown once the window is mapped and viewable.
    wait_for 60 sh -c "xwininfo -id $window | grep -q 'IsViewable'" || fail "window never viewable"
}

window_title() { xdotool getwindowname "$window"; }

# wait_for_exit SECONDS: waits for the program to end and sets exit_code.
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$app_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the program did not end"
        sleep 0.1
    done
    exit_code=0
    wait "$app_pid" || exit_code=$?
    app_pid=
}

# wait_for_window TITLE: prints the id of the visible window with this exact title.
wait_for_window() {
    local id
    id=$(timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | sed -n 1p) || return 1
    [ -n "$id" ] && echo "$id"
}

# The rows of the File menu, top to bottom; separators are thin lines between them.
file_menu_rows=("New" "Open..." "Save" "Save As..." "Generate Bank File..." "Exit")

# open_menu_item WINDOW X ITEM: clicks the menu bar at X (logical pixels) and then the item. The
# item's row is found from the open menu's height: rows of equal height and two thin separators.
open_menu_item() {
    local window=$1 x=$2 item=$3
    xdotool mousemove --window "$window" "$x" 12 click 1
    local popup=""
    local deadline=$((SECONDS + 60))
    while [ -z "$popup" ]; do
        [ $SECONDS -lt $deadline ] || fail "the menu did not open"
        for w in $(xdotool search --onlyvisible --class cratewright 2>/dev/null); do
            xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && popup=$w
        done
        sleep 0.1
    done
    local geometry
    geometry=$(xwininfo -id "$popup")
    local top=$(echo "$geometry" | sed -n 's/.*Absolute upper-left Y: *//p')
    local left=$(echo "$geometry" | sed -n 's/.*Absolute upper-left X: *//p')
    local height=$(echo "$geometry" | sed -n 's/.*Height: *//p')
    local index=0
    for row in "${file_menu_rows[@]}"; do
        [ "$row" = "$item" ] && break
        index=$((index + 1))
    done
    # 4 pixels of padding above and below, separators about 2% of the height each.
    local rows=${#file_menu_rows[@]}
    local separators_above=0
    [ $index -ge 4 ] && separators_above=1
    [ $index -ge 5 ] && separators_above=2
    local row_height=$(( (height - 8 - 2 * height / 50) ))
    local y=$(( top + 4 + separators_above * height / 50 + row_height * (2 * index + 1) / (2 * rows) ))
    xdotool mousemove $((left + 40)) "$y" click 1
}

# type_path_into_dialog WINDOW FIELD_KEY PATH: types PATH into the dialog's file field and
# presses Enter until the dialog closes. FIELD_KEY opens or focuses the field ("ctrl+l" in an
# open dialog; "" in a save dialog, whose name field has the focus). A slow machine can let the
# field's inline completion land between typed letters, so each attempt selects the field's
# text and types the whole path again.
type_path_into_dialog() {
    local dialog=$1 field_key=$2 path=$3
    local attempt
    for attempt in 1 2 3 4 5; do
        xdotool windowfocus --sync "$dialog" 2>/dev/null || true
        [ -z "$field_key" ] || xdotool key "$field_key"
        xdotool key ctrl+a
        xdotool type --delay 20 "$path"
        xdotool key Return
        # The dialog checks the typed folder before it takes Enter; Enter once more if needed.
        wait_for 10 sh -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable" && return 0
        xdotool key Return
        wait_for 5 sh -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable" && return 0
    done
    fail "the dialog did not take the path $path"
}

# The drop target's last answer to the drag source: "copy" or "none" (before any answer).
current_answer() {
    local last
    last=$(sed -n 's/^status //p' "$sandbox/drag.out" | tail -1)
    echo "${last:-none}"
}

# drag_files ANSWER X Y FILE...: drags the files from the drag source ($xtest drag-source) to (X, Y) of the window,
# moving the pointer in steps as a hand would, and holds it there (moving a pixel to and fro, as
# a hand does) until the window's answer is ANSWER ("copy" or "none"); then releases the button,
# waits until the drag has ended and sets drop_answer to "dropped" or "refused".
drag_files() {
    local answer=$1 x=$2 y=$3
    shift 3
    "$xtest" drag-source "$@" >"$sandbox/drag.out" 2>&1 &
    local source_pid=$!
    local source
    source=$(wait_for_window cw-drag-source) || fail "no drag source window"
    wait_for 30 sh -c "xwininfo -id $source | grep -q IsViewable" || fail "drag source not shown"
    local left top
    left=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    top=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool mousemove 80 60 mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((80 + (left + x - 80) * step / 8)) $((60 + (top + y - 60) * step / 8))
    done
    # The window's drop target decides once it has fetched the file list; its answer after that
    # is the one the release gets.
    local deadline=$((SECONDS + 60)) nudge=1
    until grep -q '^data$' "$sandbox/drag.out" && [ "$(current_answer)" = "$answer" ]; do
        [ $SECONDS -lt $deadline ] || fail "the window never answered '$answer': $(cat "$sandbox/drag.out")"
        xdotool mousemove_relative -- $nudge 0
        nudge=$((-nudge))
        sleep 0.1
    done
    xdotool mouseup 1
    deadline=$((SECONDS + 60))
    while kill -0 "$source_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the drag did not end"
        sleep 0.1
    done
    wait "$source_pid" || fail "drag source failed: $(cat "$sandbox/drag.out")"
    drop_answer=$(tail -1 "$sandbox/drag.out")
}

# content_origin: sets top, where the content starts below the menu bar (the height the window
# has beyond the content's initial 630 units), for click_at X Y [BUTTON] in content units.
content_origin() {
    local height
    height=$(xwininfo -id "$window" | awk '/Height/{print $2}')
    top=$((height - 630))
}
click_at() { xdotool mousemove --window "$window" "$1" $((top + $2)) click "${3:-1}"; }
