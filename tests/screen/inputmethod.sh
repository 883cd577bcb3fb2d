#!/usr/bin/env bash
# The input method of the screen tests that type Hangul as a Korean user
# does: on each X server started by xserver.sh, a private D-Bus session and
# an ibus daemon with the Hangul engine (ibus-hangul), in Hangul mode from
# the first key, its settings private to the run (none of the user's).
#
#   inputmethod.sh start STATE_DIR   starts one per X server named in
#                                    STATE_DIR/<size>.display; the test
#                                    programs find it through
#                                    STATE_DIR/<size>.ibus/config
#   inputmethod.sh stop STATE_DIR    stops what start left running
#   inputmethod.sh restart STATE_DIR SIZE
#                                    restarts the daemon of that X server on
#                                    the same session bus, as a user does with
#                                    `ibus-daemon -dr` while programs run; a
#                                    test calls it while the program is
#                                    connected to the daemon
#
# The engine's keys for hanja (F9) and for Latin mode (Esc) are switched off,
# as the README tells a shop to do, so that the program gets F9 and Esc.
# CTest runs these as the set-up and clean-up of the input-method tests,
# after the X servers are up and before they go down.
set -euo pipefail

. "$(dirname "$0")/fixture-lib.sh"
fixture_args "$@"

stop_all() {
    stop_pid_files "$dir"/*.ibus/*.pid
}

# The engine's schemas with the settings of the tests as their defaults.
make_schemas() {
    local schemas="$dir/ibus-schemas"
    rm -rf "$schemas"
    mkdir -p "$schemas"
    cp /usr/share/glib-2.0/schemas/org.freedesktop.ibus.gschema.xml \
       /usr/share/glib-2.0/schemas/org.freedesktop.ibus.engine.hangul.gschema.xml "$schemas/"
    cat >"$schemas/90_nuribit-tests.gschema.override" <<'OVR'
[org.freedesktop.ibus.general]
preload-engines=['hangul']
engines-order=['hangul']
[org.freedesktop.ibus.engine.hangul]
hangul-keyboard='2'
initial-input-mode='hangul'
hanja-keys='Hangul_Hanja'
off-keys=''
OVR
    glib-compile-schemas "$schemas"
}

bus_file() { ls "$1"/config/ibus/bus/*-unix-"$2" 2>/dev/null | head -n 1; }
has_bus_file() { [ -n "$(bus_file "$1" "$2")" ]; }

start_one() {
    local name="$1"
    local number
    number="$(tr -dc '0-9' <"$dir/$name.display")"
    local home="$dir/$name.ibus"
    rm -rf "$home"
    mkdir -p "$home/config" "$home/cache"
    local env=(DISPLAY=":$number" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
               GSETTINGS_SCHEMA_DIR="$dir/ibus-schemas" GSETTINGS_BACKEND=memory)

    # The session bus the daemon and its engine live on.
    local address
    address="$(env "${env[@]}" setsid dbus-daemon --session --fork --print-pid=3 --print-address=4 \
                   3>"$home/dbus.pid" 4>&1 </dev/null | head -n 1)"
    if [ -z "$address" ]; then
        echo "inputmethod.sh: no D-Bus session ($name)" >&2
        return 1
    fi
    echo "$address" >"$home/dbus.address"
    echo "$PPID" >"$home/starter"
    run_daemon "$name"
}

# Starts the daemon of one X server on its session bus (the one already
# running there, if any, gives way to it), in Hangul mode, with a watchdog
# that stops it and the bus when the starter is gone.
run_daemon() {
    local name="$1"
    local number
    number="$(tr -dc '0-9' <"$dir/$name.display")"
    local home="$dir/$name.ibus"
    local address
    address="$(cat "$home/dbus.address")"
    local env=(DISPLAY=":$number" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
               GSETTINGS_SCHEMA_DIR="$dir/ibus-schemas" GSETTINGS_BACKEND=memory
               DBUS_SESSION_BUS_ADDRESS="$address")
    local before=""
    [ -e "$home/ibus.pid" ] && before="$(cat "$home/ibus.pid")"
    env "${env[@]}" ibus-daemon --daemonize --replace --panel=disable --emoji-extension=disable \
        >>"$home/ibus.log" 2>&1 </dev/null
    new_daemon() {
        local file
        file="$(bus_file "$home" "$number")"
        [ -n "$file" ] || return 1
        local pid
        pid="$(sed -n 's/^IBUS_DAEMON_PID=//p' "$file")"
        [ -n "$pid" ] && [ "$pid" != "$before" ] && kill -0 "$pid" 2>/dev/null
    }
    if ! wait_until new_daemon; then
        echo "inputmethod.sh: ibus-daemon ($name) did not start; see $home/ibus.log" >&2
        return 1
    fi
    local pid
    pid="$(sed -n 's/^IBUS_DAEMON_PID=//p' "$(bus_file "$home" "$number")")"
    echo "$pid" >"$home/ibus.pid"
    engine_is_hangul() {
        env "${env[@]}" ibus engine hangul >/dev/null 2>&1 &&
            [ "$(env "${env[@]}" ibus engine 2>/dev/null)" = hangul ]
    }
    if ! wait_until engine_is_hangul; then
        echo "inputmethod.sh: the Hangul engine ($name) is not there; see $home/ibus.log" >&2
        return 1
    fi

    # Stops both when the starter is gone without running the clean-up.
    setsid bash -c 'while kill -0 "$1" 2>/dev/null && kill -0 "$2" 2>/dev/null; do sleep 2; done
                    kill "$2" "$3" 2>/dev/null' watchdog "$(cat "$home/starter")" "$pid" "$(cat "$home/dbus.pid")" \
        >/dev/null 2>&1 </dev/null &
    echo "$!" >"$home/watchdog.pid"
    echo "inputmethod.sh: ibus with the Hangul engine on :$number ($name)"
}

# The daemon of one X server started again while the bus and the programs
# connected to it stay: its watchdog goes first, so that the old daemon's
# end does not stop the bus.
restart_one() {
    local name="$1"
    local home="$dir/$name.ibus"
    if [ ! -e "$home/dbus.address" ] || [ ! -e "$home/ibus.pid" ]; then
        echo "inputmethod.sh: no input method running on the $name screen" >&2
        return 1
    fi
    stop_pid_files "$home/watchdog.pid"
    run_daemon "$name"
}

case "$cmd" in
start)
    stop_all
    make_schemas
    started=0
    for f in "$dir"/*.display; do
        [ -e "$f" ] || continue
        if ! start_one "$(basename "$f" .display)"; then
            stop_all
            exit 1
        fi
        started=1
    done
    if [ "$started" = 0 ]; then
        echo "inputmethod.sh: no X server in $dir (xserver.sh start first)" >&2
        exit 1
    fi
    ;;
stop)
    stop_all
    ;;
restart)
    restart_one "${3:?usage: $0 restart STATE_DIR SIZE}"
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR | restart STATE_DIR SIZE" >&2
    exit 2
    ;;
esac
