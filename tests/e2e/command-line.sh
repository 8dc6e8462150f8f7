#!/bin/sh
# The program's command line: --help and --version answer on standard output
# and end with 0, without a window and without a display; an option it does
# not know ends it with a message; Qt's own options and none at all start it
# as usual. Prints "ok - ..." or "not ok - ..." per check, and "N passed, N
# failed" last.
#
#   command-line.sh PROGRAM VERSION
set -u

program=$1
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/lumivex-cli.XXXXXXXX")
pid=
cleanup() {
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok - $1"; }
not_ok() { failed=$((failed + 1)); echo "not ok - $1"; shift; for line in "$@"; do echo "#   $line"; done; }

# No display at all, and data kept in the test's own folder.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" "$program" "$@"; }

for option in --help -h; do
    run "$option" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" = 0 ] && grep -q -- '--version' "$work/out" && grep -q 'shortlist.sqlite' "$work/out"; then
        ok "$option prints the options and where the shortlist is kept, and exits with 0"
    else
        not_ok "$option prints the options and where the shortlist is kept, and exits with 0" \
            "status: $status" "out: $(head -c 300 "$work/out")" "err: $(head -c 300 "$work/err")"
    fi
done
for option in --version -v; do
    run "$option" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" = 0 ] && [ "$(cat "$work/out")" = "Lumivex $version" ]; then
        ok "$option prints Lumivex $version and exits with 0"
    else
        not_ok "$option prints Lumivex $version and exits with 0" "status: $status" "out: $(cat "$work/out")"
    fi
done
[ ! -e "$work/data" ] && ok "neither made the data folder" || not_ok "neither made the data folder"

# Known once Qt has taken its own options, so with a platform to start on.
run -platform offscreen --no-such-option >"$work/out" 2>"$work/err"
status=$?
if [ "$status" != 0 ] && grep -q 'no-such-option' "$work/err"; then
    ok "an unknown option ends the program with a message"
else
    not_ok "an unknown option ends the program with a message" "status: $status" "err: $(cat "$work/err")"
fi

# Qt's own options, and none: the program starts and keeps running.
for arguments in "-platform offscreen" ""; do
    if [ -n "$arguments" ]; then
        # shellcheck disable=SC2086
        env XDG_DATA_HOME="$work/data" "$program" $arguments >"$work/out" 2>&1 &
    else
        env XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>&1 &
    fi
    pid=$!
    sleep 1
    if kill -0 "$pid" 2>/dev/null; then
        ok "with ${arguments:-no arguments} the program starts and runs"
    else
        not_ok "with ${arguments:-no arguments} the program starts and runs" "output: $(cat "$work/out")"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
done

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
