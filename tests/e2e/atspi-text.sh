#!/bin/bash
# A screen reader's path to the memo's and a box's text: the program on an
# accessibility bus of its own (dbus-run-session starts a session bus, and the
# at-spi bus launcher the accessibility bus and its registry), in an Xvfb of
# its own, asked through python3-pyatspi (atspi-text.py).
#
# atspi-text.sh PROGRAM
# Exits 77 (skipped) where at-spi2-core, python3-pyatspi, dbus, openbox or
# xdotool is missing.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher

if [ -z "${LUMIVEX_ATSPI_SESSION:-}" ]; then
    if ! command -v dbus-run-session >/dev/null || [ ! -x "$launcher" ] \
        || ! command -v openbox >/dev/null || ! command -v xdotool >/dev/null \
        || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
        echo "atspi-text: needs dbus, at-spi2-core, python3-pyatspi, openbox and xdotool; skipped"
        exit 77
    fi
    # A window manager, so that the window takes the keyboard focus for the
    # user's own keys.
    LUMIVEX_ATSPI_SESSION=1 exec dbus-run-session -- \
        sh "$here/../support/with-xvfb.sh" --window-manager "$0" "$@"
fi

export LC_ALL=C.UTF-8
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done' EXIT

"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
bus() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@" >/dev/null 2>&1
}
for _ in $(seq 100); do
    bus org.a11y.Bus.GetAddress && break
    sleep 0.1
done
# What a desktop sets when the user turns a screen reader on.
bus org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true

"$program" >/dev/null 2>&1 &
pids+=($!)
LUMIVEX_PID=$! /usr/bin/python3 "$here/atspi-text.py"
