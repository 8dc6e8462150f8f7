#!/bin/sh
# with-xvfb.sh [--window-manager] COMMAND [ARGUMENT...]
#
# Runs COMMAND against an X server of its own and stops the server afterwards:
# Xvfb on a display it picks itself (others may be in use), reachable only
# through its local socket and only with a cookie of its own (DISPLAY and
# XAUTHORITY are set for COMMAND). With --window-manager, openbox manages the
# display before COMMAND starts, with its packaged configuration only and no
# session, as a user's desktop has a window manager. The tests, the end-to-end
# runs and the benchmarks all get their X server here. Exits with COMMAND's
# status, or 1 when the server or the window manager does not start.
set -eu

manage=false
if [ "${1:-}" = --window-manager ]; then
    manage=true
    shift
fi
if [ "$#" -eq 0 ]; then
    echo "usage: with-xvfb.sh [--window-manager] COMMAND [ARGUMENT...]" >&2
    exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXXXX")
server=""
manager=""
command=""
# The command, then the window manager, then the server they draw on; each
# only by its id.
cleanup() {
    for pid in $command $manager $server; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "with-xvfb: $1" >&2
    [ ! -s "$2" ] || tail -n 5 "$2" >&2
    exit 1
}

# wait_for FILE PID: until FILE holds something, for 30 s at most, while PID runs.
wait_for() {
    tries=0
    while [ ! -s "$1" ]; do
        if ! kill -0 "$2" 2>/dev/null || [ "$tries" -ge 300 ]; then
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
}

for tool in Xvfb xauth od; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps" /dev/null
done
$manage && { command -v openbox >/dev/null || fail "openbox is missing: run scripts/install-deps" /dev/null; }

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server takes every cookie in its file, whatever display the entry names.
xauth -q -f "$dir/server.xauth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
Xvfb -displayfd 3 -auth "$dir/server.xauth" -nolisten tcp -noreset -screen 0 1280x1024x24 \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
server=$!
wait_for "$dir/display" "$server" || fail "Xvfb did not start" "$dir/xvfb.log"
DISPLAY=":$(head -n 1 "$dir/display")"
XAUTHORITY="$dir/xauthority"
export DISPLAY XAUTHORITY
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null

if $manage; then
    mkdir -m 700 "$dir/wm"
    # openbox runs its start-up command once it manages the display.
    env -u SESSION_MANAGER HOME="$dir/wm" XDG_CONFIG_HOME="$dir/wm/config" XDG_CACHE_HOME="$dir/wm/cache" \
        XDG_DATA_HOME="$dir/wm/data" openbox --sm-disable --startup "sh -c 'echo ready >\"\$0\"' '$dir/wm/ready'" \
        >"$dir/openbox.log" 2>&1 &
    manager=$!
    wait_for "$dir/wm/ready" "$manager" || fail "openbox did not start" "$dir/openbox.log"
fi

# In the background, so that a signal to this script ends the command too.
status=0
exec 4<&0
"$@" <&4 4<&- &
command=$!
wait "$command" || status=$?
command=""
exit "$status"
