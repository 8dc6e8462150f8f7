#!/bin/sh
# Installs the build tree into a staging directory as a package would
# (prefix /usr under DESTDIR), then checks that what the desktop entry and the
# metainfo name is really there, that AppStream accepts the tree, and that the
# installed program starts.
#
# check-install.sh BUILD_DIR APP_ID SOURCE_SVG
set -eu
build_dir=$1
app_id=$2
source_svg=$3

work=$(mktemp -d)
stage=$work/stage
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

DESTDIR=$stage cmake --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1 || {
    cat "$work/install.log"; exit 1
}
root=$stage/usr
share=$root/share

entry=$share/applications/$app_id.desktop
[ -f "$entry" ] || { echo "FAIL: no desktop entry at ${entry#"$stage"}"; exit 1; }
value() { sed -n "s/^$1=//p" "$entry"; }

# Exec, TryExec and Icon must resolve inside the staged tree.
for key in Exec TryExec; do
    program=$(value $key | cut -d' ' -f1)
    [ -x "$root/bin/$program" ] || fail "$key=$program is not an installed program"
done
icon=$(value Icon)
for size in 16 32 48; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
        fail "no ${size}x${size} icon named $icon"
    elif ! file -b "$png" | grep -q "PNG image data, $size x $size,"; then
        fail "${png#"$stage"} is not a $size px PNG: $(file -b "$png")"
    fi
done
svg=$share/icons/hicolor/scalable/apps/$icon.svg
if [ ! -f "$svg" ]; then
    fail "no scalable icon named $icon"
elif ! cmp -s "$svg" "$source_svg"; then
    fail "the scalable icon differs from $source_svg: run scripts/render-icons"
fi
[ -f "$share/man/man1/$(value Exec | cut -d' ' -f1).1.gz" ] || fail "no manual page"

output=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$output" ] || fail "desktop-file-validate on the staged entry: $output"

if ! appstreamcli validate-tree --no-net --no-color "$stage" >"$work/validate.log" 2>&1; then
    fail "appstreamcli validate-tree:"
    cat "$work/validate.log"
fi

# Started from the staged tree, the program must come up and keep running; it
# waits for its window to be closed, so after two seconds it is still alive.
"$root/bin/$(value Exec | cut -d' ' -f1)" >"$work/run.log" 2>&1 &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null || true
else
    wait "$pid" && status=0 || status=$?
    fail "the staged program exited with status $status:"
    cat "$work/run.log"
fi
pid=

[ $failures -eq 0 ] || exit 1
echo "staged install checked: ${share#"$stage"} has the entry, metainfo and icons; the program starts"
