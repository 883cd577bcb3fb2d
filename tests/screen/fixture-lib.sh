# Shared by the screen tests' fixtures (xserver.sh, inputmethod.sh); sourced.

# Checks the command line (start|stop STATE_DIR), makes the state folder and
# sets cmd and dir (the folder's absolute path).
fixture_args() {
    cmd="${1:-}"
    dir="${2:-}"
    if [ -z "$cmd" ] || [ -z "$dir" ]; then
        echo "usage: $0 start|stop STATE_DIR" >&2
        exit 2
    fi
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
}

# Stops every process named by the given pid files and removes the files.
stop_pid_files() {
    local f pid
    for f in "$@"; do
        [ -e "$f" ] || continue
        pid="$(cat "$f")"
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
        fi
        rm -f "$f"
    done
}

# Waits until the predicate holds, at most about ten seconds.
wait_until() {
    local i
    for i in $(seq 1 200); do
        if "$@"; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}
