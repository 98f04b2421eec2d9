# A private PulseAudio daemon with a null sink for the window's scripts, and a recording of the
# sink's monitor. Sourced after gui-lib.sh; callers end both with stop_sound (in their EXIT trap).

# start_sound_server RATE: starts the daemon in $sandbox/pulse and points PULSE_SERVER at it.
start_sound_server() {
    local rate=$1 pulse="$sandbox/pulse"
    mkdir -p "$pulse/home" "$pulse/runtime" "$pulse/state" "$pulse/config"
    chmod 700 "$pulse/runtime"
    export PULSE_SERVER="unix:$pulse/native" PULSE_COOKIE="$pulse/cookie"
    HOME="$pulse/home" XDG_RUNTIME_DIR="$pulse/runtime" PULSE_RUNTIME_PATH="$pulse/runtime" \
        PULSE_STATE_PATH="$pulse/state" XDG_CONFIG_HOME="$pulse/config" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
        -L "module-null-sink sink_name=cw_sink rate=$rate" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" \
        >"$pulse/daemon.log" 2>&1 &
    pulse_pid=$!
    wait_for 30 pactl info || { cat "$pulse/daemon.log" >&2; fail "the sound server did not start"; }
}

# record_monitor RATE FILE: records the sink's monitor as mono 16-bit samples into FILE until
# stop_sound; waits until the recording stream is connected.
record_monitor() {
    parec --device=cw_sink.monitor --format=s16le --rate="$1" --channels=1 --raw \
        --latency-msec=5 >"$2" &
    parec_pid=$!
    wait_for 30 sh -c "pactl list short source-outputs | grep -q ." || fail "parec did not connect"
}

stop_sound() {
    [ -n "${parec_pid:-}" ] && kill "$parec_pid" 2>/dev/null || true
    [ -n "${pulse_pid:-}" ] && kill "$pulse_pid" 2>/dev/null || true
    parec_pid= pulse_pid=
}
