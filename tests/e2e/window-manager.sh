#!/bin/bash
# The desktop that the end-to-end tests and the window benchmark get from
# with-xvfb.sh --window-manager: a window that the command maps the moment it
# starts is managed by openbox (in _NET_CLIENT_LIST) and shown. openbox names
# itself on the display (_NET_SUPPORTING_WM_CHECK) before it takes windows: a
# window mapped in between is never managed and never shown, whatever the
# program, so the helper has to wait for openbox's start-up command instead.
set -u

if [ -z "${LUMIVEX_WM_TEST_X_SERVER:-}" ]; then
    LUMIVEX_WM_TEST_X_SERVER=1 exec sh "$(dirname "${BASH_SOURCE[0]}")/../support/with-xvfb.sh" --window-manager \
        bash "${BASH_SOURCE[0]}" "$@"
fi

# A plain X client, no toolkit of the program's, named so it is found again.
readonly name=lumivex-wm-test
xmessage -name "$name" "mapped the moment the command starts" >/dev/null 2>&1 &
client=$!
trap 'kill "$client" 2>/dev/null; wait "$client" 2>/dev/null' EXIT

window=
managed() {
    window=$(xdotool search --onlyvisible --classname "$name" 2>/dev/null | head -n 1)
    [ -n "$window" ] || return 1
    local list
    list=$(xprop -root _NET_CLIENT_LIST 2>/dev/null) || return 1
    [[ $list == *" $(printf '0x%x' "$window")"* ]]
}
for _ in $(seq 100); do
    if managed; then
        echo "ok - a window mapped as the command starts is managed and shown"
        exit 0
    fi
    sleep 0.1
done
echo "not ok - a window mapped as the command starts is managed and shown"
echo "#   _NET_CLIENT_LIST: $(xprop -root _NET_CLIENT_LIST 2>&1)"
for window in $(xdotool search --classname "$name" 2>/dev/null); do
    echo "#   window $window: $(xwininfo -id "$window" 2>&1 | sed -n 's/^ *Map State: *//p')"
done
exit 1
