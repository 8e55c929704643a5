# shellcheck shell=bash
# Sourced by the scripts that run the program on a virtual X screen.

# start_xvfb FOLDER: starts Xvfb (1280x800), which picks a free display itself and writes its
# number once it accepts connections; sets xvfb_pid and display (":N"). The caller stops it.
start_xvfb() {
    local folder="$1"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 10))
    until [[ -s "$folder/display" ]]; do
        kill -0 "$xvfb_pid" 2>/dev/null || {
            cat "$folder/xvfb.log" >&2
            die "o Xvfb terminou ao iniciar."
        }
        ((SECONDS < deadline)) || die "o Xvfb não ficou pronto em 10 s."
        sleep 0.1
    done
    display=":$(head -n1 "$folder/display")"
}

# stop_process PID: ends the process by its id, killing it if it is still there after 5 s.
stop_process() {
    local pid="$1"
    [[ -n "$pid" ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
