#!/usr/bin/env bash
# The X servers of the window tests that need a real display: one small
# screen (1024x768), one large (1920x1080) and one wide (1366x768, the
# layout audit at a larger desktop font), each a virtual frame buffer
# (Xvfb) on a free display number with a light window manager (openbox).
#
#   xserver.sh start STATE_DIR   starts both and writes, per size, the display
#                                number into STATE_DIR/<size>.display
#   xserver.sh stop STATE_DIR    stops what start left running
#
# CTest runs these as the set-up and clean-up of the screen tests. Nothing of
# the machine's own display is used, and a watchdog stops the servers when
# the process that started them (ctest) is gone without the clean-up.
set -euo pipefail

. "$(dirname "$0")/fixture-lib.sh"
fixture_args "$@"

sizes=(small:1024x768 large:1920x1080 wide:1366x768)

stop_all() {
    stop_pid_files "$dir"/*.pid
    rm -f "$dir"/*.display "$dir"/*.ready
}

nonempty() { [ -s "$1" ]; }
alive() { kill -0 "$1" 2>/dev/null; }
ready_or_dead() { [ -e "$1" ] || ! alive "$2"; }

start_one() {
    local name="$1" geometry="$2"
    local display_file="$dir/$name.display"
    : >"$display_file.tmp"
    # -displayfd: the server picks a free display number and writes it once it
    # accepts connections.
    setsid Xvfb -displayfd 3 -screen 0 "${geometry}x24" -dpi 96 -nolisten tcp -noreset \
        3>"$display_file.tmp" >"$dir/$name.xvfb.log" 2>&1 </dev/null &
    local xvfb=$!
    echo "$xvfb" >"$dir/$name.xvfb.pid"
    if ! wait_until nonempty "$display_file.tmp" || ! alive "$xvfb"; then
        echo "xserver.sh: Xvfb ($name) did not start; see $dir/$name.xvfb.log" >&2
        return 1
    fi
    local number
    number="$(tr -dc '0-9' <"$display_file.tmp")"

    # The window manager, with its default configuration (not the user's).
    mkdir -p "$dir/config"
    rm -f "$dir/$name.ready"
    DISPLAY=":$number" XDG_CONFIG_HOME="$dir/config" \
        setsid openbox --sm-disable --startup "touch $dir/$name.ready" \
        >"$dir/$name.wm.log" 2>&1 </dev/null &
    local wm=$!
    echo "$wm" >"$dir/$name.wm.pid"
    if ! wait_until ready_or_dead "$dir/$name.ready" "$wm" || ! alive "$wm"; then
        echo "xserver.sh: openbox ($name) did not start; see $dir/$name.wm.log" >&2
        return 1
    fi

    # Stops both when the starter is gone without running the clean-up.
    setsid bash -c 'while kill -0 "$1" 2>/dev/null && kill -0 "$2" 2>/dev/null; do sleep 2; done
                    kill "$2" "$3" 2>/dev/null' watchdog "$PPID" "$xvfb" "$wm" \
        >/dev/null 2>&1 </dev/null &
    echo "$!" >"$dir/$name.watchdog.pid"

    mv "$display_file.tmp" "$display_file"
    echo "xserver.sh: $name screen $geometry on :$number"
}

case "$cmd" in
start)
    stop_all
    for s in "${sizes[@]}"; do
        if ! start_one "${s%%:*}" "${s#*:}"; then
            stop_all
            exit 1
        fi
    done
    ;;
stop)
    stop_all
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
