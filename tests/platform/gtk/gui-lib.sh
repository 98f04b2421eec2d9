# Shared helpers of the GUI tests: a sandbox with HOME and every XDG folder in a temporary
# folder, a copy of the program (its state file goes beside it), and waiting for conditions.
# Sourced by the test scripts, which run inside xvfb-run.

set -euo pipefail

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
    # GTK's own allocations that live until exit are no leaks of the program.
    export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:print_suppressions=0"
}

cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${KEEP_SANDBOX:-}" ] || rm -rf "$sandbox"
}

start_program() {
    "$sandbox/bin/cratewright" >"$sandbox/cratewright.out" 2>&1 &
    app_pid=$!
    window=$(xdotool search --sync --onlyvisible --name ' - vQx Cratewright$' | head -1) ||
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
