#!/bin/bash
# The built program end to end, in a real X server with a window manager, used
# as a user would: real clicks and keys (xdotool), the window as the window
# manager sees it (xprop, xwininfo), texts read back through the clipboard
# (xclip). Each check prints "ok - ..." or "not ok - ...", and the last line is
# "N passed, N failed".
#
# lumivex-e2e.sh PROGRAM HOME_PAGE
#   PROGRAM     the Lumivex executable; LUMIVEX_BINARY, when set, replaces it
#               (an installed or staged program). A Windows program (.exe) is
#               run under Wine, in the prefix that WINEPREFIX names, and is
#               held to what Windows does where that differs ("wine" below).
#   HOME_PAGE   the address the program was built with (the CMake cache's
#               LUMIVEX_HOME_PAGE); without it, $LUMIVEX_HOME_PAGE
#   LUMIVEX_E2E_TIMEOUT   seconds to wait for any one thing (default 60: an
#               AddressSanitizer build under a parallel ctest starts slowly)
#   LUMIVEX_E2E_OPENER    with a Windows program: the stand-in browser, a
#               Windows program that records its arguments as xdg-open below does;
#               LUMIVEX_E2E_WINDOW_RECT  one that prints where Windows put a window,
#               LUMIVEX_E2E_SHELL_WINDOWS  one that prints the buttons of the shell's
#               task bar and the windows that are up (tests/support/windows/)
#
# Every process it starts is its own child, ended by its process id on exit;
# the X server and its window manager are its own (tests/support/with-xvfb.sh,
# which it runs itself under), so parallel runs and other people's servers are
# left alone.
set -u

if [ -z "${LUMIVEX_E2E_X_SERVER:-}" ]; then
    LUMIVEX_E2E_X_SERVER=1 exec sh "$(dirname "${BASH_SOURCE[0]}")/../support/with-xvfb.sh" --window-manager \
        bash "${BASH_SOURCE[0]}" "$@"
fi

program=${LUMIVEX_BINARY:-${1:-}}
home_page=${2:-${LUMIVEX_HOME_PAGE:-}}
timeout=${LUMIVEX_E2E_TIMEOUT:-60}
# The header line 名称详情 copies; 候选名单 adds its own two columns to it.
header_line=$'名称\t拼音\t其他读音\t平仄\t笔画\t总笔画\t繁体\t规范字\t音韵\t谐音\t释义'
case $program in
    *.exe) platform=wine ;;
    *) platform=x11 ;;
esac

readonly window_title="Vendaro--Lumivex名称生成器----Orvane软件荣誉出品"
readonly application_title="HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"
readonly startup_entries=(请 在 这 九 个 框 输 入 字)
# Typed into box 1: not one of the start-up entries, so that it shows in the names.
readonly typed=王
readonly typed_keysym=U738B
# Typed into 名称详情's surname field: a surname that reads otherwise as a name.
readonly surname=曾
readonly surname_keysym=U66FE

# Client coordinates of the controls as designed: centres of box 1, the start
# button, the memo and the two buttons of the group box.
readonly box1_at=(32 114)
readonly start_at=(488 114)
readonly memo_at=(272 200)
# In the memo: the first name of its first line, and a point on its third line.
readonly first_name_at=(30 150)
readonly third_line_at=(272 186)
readonly visit_at=(408 71)
readonly close_at=(492 71)

# The tools read and print UTF-8 (xprop converts WM_NAME's compound text by
# the locale).
export LC_ALL=C.UTF-8
unset LANGUAGE

passed=0
failed=0
ok() {
    echo "ok - $1"
    passed=$((passed + 1))
}
not_ok() {
    echo "not ok - $1"
    shift
    local line
    for line in "$@"; do echo "#   $line"; done
    failed=$((failed + 1))
}
summary() {
    echo "$passed passed, $failed failed"
}
# A set-up step failed: nothing further can be checked.
bail() {
    not_ok "$@"
    summary
    exit 1
}

now_us() { echo "${EPOCHREALTIME/./}"; }
started_us=$(now_us)

# poll SECONDS COMMAND...: COMMAND every 0.1 s until it succeeds; false when
# SECONDS have passed first.
poll() {
    local end=$(($(now_us) + $1 * 1000000))
    shift
    until "$@"; do
        (($(now_us) < end)) || return 1
        sleep 0.1
    done
}

# Processes started here, in order.
children=()
# Only a process whose parent is this shell is ours: a recorded id that has
# been reaped and reused belongs to someone else and is left alone.
ours() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    stat=${stat#* }
    [ "${stat%% *}" = "$$" ]
}
state_of() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    echo "${stat%% *}"
}
# Ended: gone, or a zombie until this shell waits for it.
ended() {
    local state
    state=$(state_of "$1") || return 0
    [ "$state" = Z ]
}
stop() {
    local pid=$1
    ours "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null
    poll 5 ended "$pid" || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
work=
cleanup() {
    local i
    # Wine's own processes (its server, the desktop) are the prefix's, ended
    # through its server before the X server goes.
    [ "$platform" != wine ] || [ ! -d "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null
    for ((i = ${#children[@]} - 1; i >= 0; i--)); do
        stop "${children[i]}"
    done
    [ -z "$work" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

tools=(xdotool xprop xwininfo xmodmap xclip timeout)
[ "$platform" = x11 ] || tools+=(wine winepath iconv import convert)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null ||
        bail "the test tools are installed" "$tool is missing: run scripts/install-deps"
done
if [ -z "$program" ] || [ ! -f "$program" ] || { [ "$platform" = x11 ] && [ ! -x "$program" ]; }; then
    bail "the program to test exists" "no executable at '$program' (argument 1 or LUMIVEX_BINARY)"
fi
if [ "$platform" = wine ]; then
    [ -d "${WINEPREFIX:-}" ] || bail "a Wine prefix is given" "WINEPREFIX is '${WINEPREFIX:-}'"
    [ -f "${LUMIVEX_E2E_OPENER:-}" ] ||
        bail "the stand-in browser exists" "LUMIVEX_E2E_OPENER is '${LUMIVEX_E2E_OPENER:-}'"
    [ -f "${LUMIVEX_E2E_WINDOW_RECT:-}" ] ||
        bail "the window-place helper exists" "LUMIVEX_E2E_WINDOW_RECT is '${LUMIVEX_E2E_WINDOW_RECT:-}'"
    [ -f "${LUMIVEX_E2E_SHELL_WINDOWS:-}" ] ||
        bail "the task-bar helper exists" "LUMIVEX_E2E_SHELL_WINDOWS is '${LUMIVEX_E2E_SHELL_WINDOWS:-}'"
fi
case $home_page in
    https://*) ;;
    *) bail "the configured home page is known" "argument 2 is '$home_page', not an https address" ;;
esac
echo "# program: $program"
# Under Wine the program draws with Qt's FreeType engine, its own choice
# there: Wine's GDI garbles the Latin letters and digits of the Song face.
[ "$platform" = x11 ] || echo "# font engine: FreeType (Lumivex's choice under Wine)"
echo "# home page: $home_page"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumivex-e2e.XXXXXXXX") || bail "a work directory is made"
mkdir -m 700 "$work/runtime" "$work/wm" "$work/no-opener" "$work/opener"

echo "# X server $DISPLAY, managed by openbox"

# xdotool drops a character whose keysym has no keycode: bind one spare keycode
# to it, before the program reads the keyboard map.
spare_keycode=$(xmodmap -pke | awk '$1 == "keycode" && NF == 3 { print $2; exit }')
[ -n "$spare_keycode" ] || bail "a spare keycode is found for $typed"
xmodmap -e "keycode $spare_keycode = $typed_keysym $typed_keysym" ||
    bail "keycode $spare_keycode is bound to $typed"
surname_keycode=$(xmodmap -pke | awk '$1 == "keycode" && NF == 3 { print $2; exit }')
[ -n "$surname_keycode" ] || bail "a spare keycode is found for $surname"
xmodmap -e "keycode $surname_keycode = $surname_keysym $surname_keysym" ||
    bail "keycode $surname_keycode is bound to $surname"

# --- The program and what the test observes of it --------------------------

# The tests' stand-in opener, first on the program's PATH: it records its
# arguments (the count first, each one NUL-terminated) in opener.args, in one
# step, and ends.
install -m 755 "$(dirname "${BASH_SOURCE[0]}")/../support/opener/xdg-open" "$work/opener/xdg-open"

# wine_run PROGRAM ARGUMENT...: a Windows helper's output, without its CRs.
wine_run() {
    env WINEDEBUG=-all wine "$@" 2>/dev/null | tr -d '\r'
    return "${PIPESTATUS[0]}"
}
# wine_registry LINE...: a .reg file of these lines, imported into the prefix.
wine_registry() {
    { printf 'Windows Registry Editor Version 5.00\r\n\r\n'; printf '%s\r\n' "$@"; } |
        iconv -f UTF-8 -t UTF-16 >"$work/change.reg" &&
        wine_run regedit /S "$(winepath -w "$work/change.reg")" >/dev/null
}
# Windows opens an https address with the command registered for the
# protocol: the stand-in browser takes the place of Wine's.
readonly https_key='HKEY_LOCAL_MACHINE\Software\Classes\https'
if [ "$platform" = wine ]; then
    cp "$LUMIVEX_E2E_OPENER" "$work/opener/record-open.exe"
    opener_command="\"$(winepath -w "$work/opener/record-open.exe")\" \"%1\""
    opener_command=${opener_command//\\/\\\\}
    wine_registry "[-$https_key\\shell\\open\\ddeexec]" "[$https_key\\shell\\open\\command]" \
        "@=\"${opener_command//\"/\\\"}\"" ||
        bail "the stand-in browser is registered for https"
fi

# Sanitizer settings (make test-asan) and a library path reach the program.
passed_env=()
for variable in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS ASAN_SYMBOLIZER_PATH LD_LIBRARY_PATH; do
    [ -z "${!variable:-}" ] || passed_env+=("$variable=${!variable}")
done
# The program's PATH may hold no symbolizer: name it, for readable reports.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && symbolizer=$(command -v llvm-symbolizer); then
    passed_env+=("ASAN_SYMBOLIZER_PATH=$symbolizer")
fi

# start_program NAME PATH: the program as a desktop session starts it, in an
# environment of its own: no desktop, no browser variables, no session bus.
program_pid=
start_program() {
    if [ "$platform" = wine ]; then
        # The opener is the prefix's https command; PATH plays no part.
        env -i PATH=/usr/bin:/bin HOME="${HOME:-$work/wm}" LANG=C.UTF-8 WINEPREFIX="$WINEPREFIX" \
            WINEDEBUG=-all DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" XDG_RUNTIME_DIR="$work/runtime" \
            wine "$program" >"$work/$1.log" 2>&1 &
    else
        # The shortlist's file goes into the test's own folder, never the user's.
        env -i PATH="$2" HOME="${HOME:-$work/wm}" LANG=C.UTF-8 XDG_DATA_HOME="$work/data" \
            DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" XDG_RUNTIME_DIR="$work/runtime" \
            DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" QT_QPA_PLATFORM=xcb \
            LUMIVEX_OPENER_LOG="$work/opener.args" "${passed_env[@]}" "$program" >"$work/$1.log" 2>&1 &
    fi
    program_pid=$!
    children+=("$program_pid")
}

# Under Wine, the Windows application window, which owns the main window and
# has no size, is an X window of 1 x 1: it is left out here.
visible_windows() {
    local window
    for window in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        [ "$platform" = wine ] && [ "$(size_of "$window")" = 1x1 ] && continue
        echo "$window"
    done
}
size_of() {
    xwininfo -id "$1" 2>/dev/null | awk '$1 == "Width:" { w = $2 } $1 == "Height:" { h = $2 } END { print w "x" h }'
}
# transient_for WINDOW: the window it belongs to, in decimal as xdotool gives it.
transient_for() {
    local line
    line=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null) || return 1
    [[ $line == *'window id # 0x'* ]] || return 1
    echo $((${line##*# }))
}
# The program's first visible window, within the time allowed. Asked again
# and again: xdotool search --sync gives up at once when a window it is
# looking at goes away, as Wine's helper windows do while it starts.
first_window() {
    local end=$(($(now_us) + timeout * 1000000)) window
    until window=$(visible_windows | head -n 1) && [ -n "$window" ]; do
        (($(now_us) < end)) || return 1
        sleep 0.1
    done
    echo "$window"
}

# prop WINDOW PROPERTY: the property's text as the window manager reads it.
prop() {
    local line
    line=$(xprop -id "$1" "$2" 2>/dev/null) || return 1
    [[ $line == *' = "'*'"' ]] || return 1
    line=${line#* = \"}
    printf '%s' "${line%\"}"
}

# read_frame WINDOW: the client area's origin and size (xwininfo) and the
# frame's extents, into x, y, w, h, left, right, top and bottom.
read_frame() {
    local info extents
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    [[ $extents == *' = '* ]] || return 1
    IFS=', ' read -r left right top bottom <<<"${extents#* = }"
}
frame_of() {
    local x y w h left right top bottom
    read_frame "$1" || return 1
    echo "frame at $((x - left)),$((y - top)), client ${w}x$h at $x,$y, extents $left, $right, $top, $bottom"
}
# How far the centre of a window's frame lies from the screen's, as "DX,DY".
off_centre() {
    local x y w h left right top bottom screen_w screen_h
    read_frame "$1" || return 1
    read -r screen_w screen_h < <(xwininfo -root 2>/dev/null |
        awk '$1 == "Width:" { w = $2 } $1 == "Height:" { h = $2 } END { print w, h }')
    echo "$(((2 * (x - left) + w + left + right - screen_w) / 2)),$(((2 * (y - top) + h + top + bottom - screen_h) / 2))"
}

# click WINDOW X Y: the left button at client coordinates X, Y.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

clipboard() {
    timeout 10 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null
}
clipboard_is() {
    clipboard >"$work/clipboard.now" && cmp -s "$work/clipboard.now" "$1"
}
# read_back KEY...: the clipboard's text after the program has copied to it on
# KEY... (Ctrl+C at the end). A sentinel of the test's own, owned by an xclip
# in the foreground (so its id is known), tells a copy that has not happened
# yet from one that has; an owner that loses the selection ends by itself.
sentinels=0
read_back() {
    sentinels=$((sentinels + 1))
    printf 'lumivex-e2e sentinel %s-%s' "$$" "$sentinels" >"$work/sentinel"
    xclip -quiet -selection clipboard -i "$work/sentinel" >/dev/null 2>&1 &
    children+=("$!")
    poll "$timeout" clipboard_is "$work/sentinel" || return 1
    xdotool key "$@" || return 1
    poll "$timeout" copied
}
copied() {
    clipboard >"$work/clipboard" && ! cmp -s "$work/clipboard" "$work/sentinel"
}
# text_is FILE TEXT: the file holds exactly TEXT (no newline added or lost).
text_is() {
    printf '%s' "$2" >"$work/expected"
    cmp -s "$1" "$work/expected"
}
# shown FILE: a text on one line, quoted, its middle left out when long, for a
# failure report.
shown() {
    local text
    text=$(cat "$1" 2>/dev/null; echo .)
    text=${text%.}
    if ((${#text} > 64)); then
        printf '%q … %q (%d characters)' "${text:0:32}" "${text: -32}" "${#text}"
    else
        printf '%q' "$text"
    fi
}

# wait_exit: sets status to the program's exit status, or to "none: still
# running" when it has not ended in time.
status=
wait_exit() {
    if poll "$timeout" ended "$program_pid"; then
        wait "$program_pid"
        status=$?
    else
        status="none: still running"
    fi
}

log_tail() {
    echo "program output: $(tail -n 5 "$work/$1.log" | tr '\n' '|')"
}

# --- First run: caption, place, boxes, names, the opener, the close button --

start_program run1 "$work/opener:/usr/bin:/bin"
main=$(first_window)
[ -n "$main" ] || bail "the program shows its window within ${timeout} s" "$(log_tail run1)"
echo "# first run: pid $program_pid, window $main, shown after $((($(now_us) - started_us) / 1000)) ms"

caption=$(prop "$main" WM_NAME)
if [ "$caption" = "$window_title" ]; then
    ok "WM_NAME is the window caption"
else
    not_ok "WM_NAME is the window caption" "expected: $window_title" "actual:   $caption"
fi
caption=$(prop "$main" _NET_WM_NAME)
if [ "$caption" = "$window_title" ]; then
    ok "_NET_WM_NAME is the window caption"
else
    not_ok "_NET_WM_NAME is the window caption" "expected: $window_title" "actual:   $caption"
fi
# Windows has no icon name of its own: the task bar shows the caption of the
# application window that owns the main window. Wine makes it an X window of
# 1 x 1 under that caption, the main window transient for it and left off
# the task bar.
if [ "$platform" = x11 ]; then
    icon_name=$(prop "$main" _NET_WM_ICON_NAME)
    if [ "$icon_name" = "$application_title" ]; then
        ok "_NET_WM_ICON_NAME is the application title"
    else
        not_ok "_NET_WM_ICON_NAME is the application title" "expected: $application_title" "actual:   $icon_name"
    fi
else
    owner=$(transient_for "$main")
    owner_name=$( [ -n "$owner" ] && prop "$owner" WM_NAME)
    if [ -n "$owner" ] && [ "$owner_name" = "$application_title" ] && [ "$(size_of "$owner")" = 1x1 ] &&
        xprop -id "$main" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
        ok "the task bar's one entry is the application window, named with the application title"
    else
        not_ok "the task bar's one entry is the application window, named with the application title" \
            "owner: ${owner:-none} ${owner_name:-} $( [ -n "$owner" ] && size_of "$owner")" \
            "main window: $(xprop -id "$main" _NET_WM_STATE 2>&1)"
    fi
fi

# The window manager decorates the window after mapping it: wait for the frame.
# Under Wine the place is the one Windows gives (the X frame is openbox's).
placed() {
    if [ "$platform" = wine ]; then
        geometry=$(wine_run "$LUMIVEX_E2E_WINDOW_RECT" "$window_title")
    else
        geometry=$(frame_of "$main")
    fi
    [[ $geometry == "frame at 171,203, client 542x282 at "* ]]
}
geometry=
if poll 10 placed; then
    ok "the frame stands at 171,203 with a 542x282 client area"
    echo "# $geometry"
else
    not_ok "the frame stands at 171,203 with a 542x282 client area" "actual: ${geometry:-no frame extents}"
fi

timeout "$timeout" xdotool windowactivate --sync "$main" >/dev/null 2>&1 ||
    not_ok "the window can be activated"

# 开始起名 is set in bold, 访问我们 beside it in the regular window font: four
# characters each, so the bold caption has clearly more ink. Counted as dark
# pixels inside each button's border, in the window's own image.
if [ "$platform" = wine ]; then
    ink() {
        convert "$work/window.png" -crop "$1" +repage -colorspace gray -threshold 40% \
            -format '%[fx:round((1-mean)*w*h)]' info:
    }
    if import -window "$main" "$work/window.png" 2>/dev/null &&
        bold_ink=$(ink 75x15+451+107) && regular_ink=$(ink 75x15+371+64) &&
        ((regular_ink > 0 && bold_ink * 100 > regular_ink * 130)); then
        ok "开始起名 is drawn in bold"
    else
        not_ok "开始起名 is drawn in bold" "dark pixels: 开始起名 ${bold_ink:-?}, 访问我们 ${regular_ink:-?}"
    fi
fi

# The focus starts on 访问我们; Tab goes on to 关闭窗口, then to box 1 ... box 9.
keys=(Tab Tab)
read_entries=()
for ((box = 1; box <= 9; box++)); do
    if read_back "${keys[@]}" ctrl+a ctrl+c; then
        read_entries+=("$(<"$work/clipboard")")
    else
        read_entries+=("(nothing copied)")
    fi
    keys=(Tab)
done
if [ "${read_entries[*]}" = "${startup_entries[*]}" ]; then
    ok "Tab from the start-up focus reaches boxes 1 to 9, holding ${startup_entries[*]}"
else
    not_ok "Tab from the start-up focus reaches boxes 1 to 9, holding ${startup_entries[*]}" \
        "read: ${read_entries[*]}"
fi

# A click into box 1 empties it: afterwards it holds exactly what is typed next
# (not 请x or x请). The marker x makes the empty box readable.
click "$main" "${box1_at[@]}"
if read_back x ctrl+a ctrl+c && text_is "$work/clipboard" x; then
    ok "a click into box 1 empties it"
else
    not_ok "a click into box 1 empties it" "after the click and typing x, box 1 read: $(shown "$work/clipboard")"
fi

# Ctrl+A left the marker selected; BackSpace removes it, then the character is
# typed through its keycode, as a keyboard layout would type it.
if read_back BackSpace "$typed_keysym" ctrl+a ctrl+c && text_is "$work/clipboard" "$typed"; then
    ok "typing $typed into box 1"
else
    not_ok "typing $typed into box 1" "box 1 read: $(shown "$work/clipboard")"
fi

entries=("$typed" "${startup_entries[@]:1}")
expected_names=
for first in "${entries[@]}"; do
    for second in "${entries[@]}"; do
        expected_names+="$first$second "
    done
done

click "$main" "${start_at[@]}"
click "$main" "${memo_at[@]}"
read_back ctrl+a ctrl+c
cp "$work/clipboard" "$work/memo" 2>/dev/null || : >"$work/memo"
if text_is "$work/memo" "$expected_names"; then
    ok "开始起名 fills the memo with the 81 names of ${entries[*]}"
else
    not_ok "开始起名 fills the memo with the 81 names of ${entries[*]}" \
        "expected: $(printf '%s' "$expected_names" >"$work/expected.names"; shown "$work/expected.names")" \
        "actual:   $(shown "$work/memo")" \
        "first difference: $(cmp "$work/memo" "$work/expected.names" 2>&1)"
fi

# A drag with the real pointer: a double click selects the first name, which
# is dragged to the third line. It leaves the start and lands once, whole,
# further on; Ctrl+Z puts it back.
first_name="$typed$typed"
expected_rest=${expected_names:2}
moved_once() {
    local text i
    text=$(<"$work/clipboard")
    [ "${#text}" = "${#expected_names}" ] && [ "${text:0:1}" = " " ] || return 1
    for ((i = 1; i < ${#text} - 1; i++)); do
        if [ "${text:i:2}" = "$first_name" ] && [ "${text:0:i}${text:i+2}" = "$expected_rest" ]; then
            return 0
        fi
    done
    return 1
}
xdotool mousemove --window "$main" "${first_name_at[@]}" click --repeat 2 --delay 80 1
# Past the double-click time, or the press would be a triple click.
sleep 1
xdotool mousedown 1
for _ in 1 2 3 4; do
    xdotool mousemove_relative -- 4 0
    sleep 0.1
done
xdotool mousemove --window "$main" "${third_line_at[@]}"
sleep 0.3
xdotool mousemove --window "$main" $((third_line_at[0] + 2)) "${third_line_at[1]}"
sleep 0.3
xdotool mouseup 1
sleep 0.3
if read_back ctrl+a ctrl+c && moved_once; then
    ok "a name dragged with the mouse moves whole within the memo"
else
    not_ok "a name dragged with the mouse moves whole within the memo" "memo: $(shown "$work/clipboard")"
fi
if read_back ctrl+z ctrl+a ctrl+c && cmp -s "$work/clipboard" "$work/memo"; then
    ok "Ctrl+Z takes the move back in one step"
else
    not_ok "Ctrl+Z takes the move back in one step" "memo: $(shown "$work/clipboard")"
fi

rm -f "$work/opener.args"
click "$main" "${visit_at[@]}"
if poll "$timeout" test -e "$work/opener.args"; then
    mapfile -d '' opener_args <"$work/opener.args"
    count=${opener_args[0]}
    address=${opener_args[1]:-}
    if [ "$count" = 1 ] && [ "${#opener_args[@]}" = 2 ] && [ "$address" = "$home_page" ] &&
        [[ $address == https://* ]]; then
        ok "访问我们 hands the opener exactly one argument, the https home page"
    else
        not_ok "访问我们 hands the opener exactly one argument, the https home page" \
            "expected: 1 argument, $home_page" "actual:   $count argument(s): ${opener_args[*]:1}"
    fi
else
    not_ok "访问我们 hands the opener exactly one argument, the https home page" \
        "the opener was not started within ${timeout} s" "$(log_tail run1)"
fi

# Once the memo can be read again the click has been handled in full: by then
# a message box would be up (and would block the read).
click "$main" "${memo_at[@]}"
if read_back ctrl+a ctrl+c && cmp -s "$work/clipboard" "$work/memo" &&
    [ "$(visible_windows)" = "$main" ]; then
    ok "with an opener, 访问我们 shows nothing and leaves the memo as it was"
else
    not_ok "with an opener, 访问我们 shows nothing and leaves the memo as it was" \
        "visible windows: $(visible_windows | tr '\n' ' ')" "memo: $(shown "$work/clipboard")"
fi

# 名称详情: Alt+Enter in the memo opens the table of the names, in a window of its
# own; Ctrl+C there copies every row, tab-separated under a header line; Esc
# closes it.
details=
details_shown() {
    details=$(visible_windows | grep -vx "$main" | head -n 1)
    [ -n "$details" ]
}
click "$main" "${memo_at[@]}"
xdotool key alt+Return
if poll "$timeout" details_shown; then
    details_caption=$(prop "$details" _NET_WM_NAME)
    if [ "$details_caption" = "$application_title" ]; then
        ok "Alt+Enter in the memo opens 名称详情, captioned with the application title"
    else
        not_ok "Alt+Enter in the memo opens 名称详情, captioned with the application title" \
            "expected: $application_title" "_NET_WM_NAME: $details_caption"
    fi
    if [ "$platform" = x11 ]; then
        owner=$(xprop -id "$details" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
        if [ -n "$owner" ] && (($(printf '%d' "$owner") == $(printf '%d' "$main"))); then
            ok "名称详情 is owned by the main window"
        else
            not_ok "名称详情 is owned by the main window" "WM_TRANSIENT_FOR: ${owner:-none}, main window: $main"
        fi
    fi
    timeout "$timeout" xdotool windowactivate --sync "$details" >/dev/null 2>&1
    # The columns up to 规范字; the checks after them depend on the word list.
    second_row=$'王在\twáng zài\t王 wàng / yù\t平仄\t4 + 6\t10\t\t一级'
    if read_back ctrl+c && tr -d '\r' <"$work/clipboard" >"$work/details" &&
        [ "$(wc -l <"$work/details")" = 82 ] && [ "$(sed -n 1p "$work/details")" = "$header_line" ] &&
        [ "$(sed -n 3p "$work/details" | cut -f 1-8)" = "$second_row" ]; then
        ok "Ctrl+C in 名称详情 copies the 81 rows under a header line naming every column, 王在 read wáng zài"
    else
        not_ok "Ctrl+C in 名称详情 copies the 81 rows under a header line naming every column, 王在 read wáng zài" \
            "copied: $(shown "$work/details")"
    fi
    # The word list is found where Debian installs it, or in rime-data/ beside
    # the program in the Windows folder: 王字 sounds like 王子.
    homophones_row=$'王字\t近音 王子；近音 望子'
    if [ "$(sed -n 10p "$work/details" | cut -f 1,10)" = "$homophones_row" ]; then
        ok "名称详情 finds the word list: 王字 近音 王子"
    else
        not_ok "名称详情 finds the word list: 王字 近音 王子" "row 9: $(sed -n 10p "$work/details" | cut -f 1,10)"
    fi
    # Tab from the table reaches the surname field; Shift+Tab goes back.
    with_surname=$'曾王在\tzēng wáng zài\t王 wàng / yù\t平平仄\t12 + 4 + 6\t22\t\t一级'
    if read_back Tab "$surname_keysym" shift+Tab ctrl+c && tr -d '\r' <"$work/clipboard" >"$work/details" &&
        [ "$(sed -n 3p "$work/details" | cut -f 1-8)" = "$with_surname" ]; then
        ok "with the surname $surname every row starts with it and reads it zēng"
    else
        not_ok "with the surname $surname every row starts with it and reads it zēng" \
            "row 2: $(sed -n 3p "$work/details" | cut -f 1-8 | cat -A)"
    fi
    details_closed() { ! visible_windows | grep -qx "$details"; }
    xdotool key Escape
    if poll "$timeout" details_closed && [ "$(visible_windows)" = "$main" ]; then
        ok "Esc closes 名称详情; the main window stays"
    else
        not_ok "Esc closes 名称详情; the main window stays" "visible windows: $(visible_windows | tr '\n' ' ')"
    fi
    timeout "$timeout" xdotool windowactivate --sync "$main" >/dev/null 2>&1
else
    not_ok "Alt+Enter in the memo opens 名称详情, captioned with the application title" \
        "no second window within ${timeout} s" "$(log_tail run1)"
fi

# 加入候选: the memo's first three names, selected with the keys, marked from
# the context menu that the Menu key opens (its entry fourth from the bottom).
menu=
menu_shown() {
    menu=$(visible_windows | grep -vx "$main" | head -n 1)
    [ -n "$menu" ]
}
menu_closed() { ! visible_windows | grep -qx "$menu"; }
# choose_from_menu UPS: opens the memo's context menu with the Menu key and
# takes the entry UPS from the bottom.
choose_from_menu() {
    xdotool key Menu
    poll "$timeout" menu_shown || return 1
    local ups=()
    for ((i = 0; i < $1; ++i)); do ups+=(Up); done
    xdotool key "${ups[@]}" Return
    poll "$timeout" menu_closed
}
click "$main" "${memo_at[@]}"
xdotool key ctrl+Home shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right
if choose_from_menu 4; then
    ok "加入候选 in the memo's context menu takes the selected names"
else
    not_ok "加入候选 in the memo's context menu takes the selected names" "no menu within ${timeout} s"
fi
first_three=$(tr ' ' '\n' <"$work/memo" | head -n 3)

click "$main" "${close_at[@]}"
wait_exit
if [ "$status" = 0 ]; then
    ok "关闭窗口 ends the program with exit code 0"
else
    not_ok "关闭窗口 ends the program with exit code 0" "exit status: $status" "$(log_tail run1)"
fi

# --- Second run: no opener at all, the message box, Alt+F4 -----------------

# Qt's generic Unix services look for xdg-open, $DEFAULT_BROWSER, $BROWSER, the
# KDE or GNOME opener when that desktop is current, then google-chrome,
# firefox, mozilla and opera, all on PATH; in a Flatpak or Snap the portal.
# The program's PATH is an empty directory and its environment names none.
[ ! -e /.flatpak-info ] || echo "# /.flatpak-info exists: Qt would use the desktop portal"
# Under Wine: no command for https at all.
if [ "$platform" = wine ]; then
    wine_registry "[-$https_key]" || bail "the https handler is removed from the prefix"
fi
start_program run2 "$work/no-opener"
main=$(first_window)
[ -n "$main" ] || bail "the program shows its window again within ${timeout} s" "$(log_tail run2)"
echo "# second run: pid $program_pid, window $main"
timeout "$timeout" xdotool windowactivate --sync "$main" >/dev/null 2>&1 ||
    not_ok "the window can be activated"

# 候选名单 (third from the bottom of the memo's menu) lists the three names
# marked in the first run; Ctrl+C there copies them under a header line.
shortlist=
shortlist_shown() {
    shortlist=$(visible_windows | grep -vx "$main" | head -n 1)
    [ -n "$shortlist" ]
}
click "$main" "${memo_at[@]}"
if choose_from_menu 3 && poll "$timeout" shortlist_shown; then
    if [ "$platform" = x11 ]; then
        if [ "$(transient_for "$shortlist")" = "$main" ]; then
            ok "候选名单 is owned by the main window"
        else
            not_ok "候选名单 is owned by the main window" "transient for: $(transient_for "$shortlist"), main: $main"
        fi
    fi
    timeout "$timeout" xdotool windowactivate --sync "$shortlist" >/dev/null 2>&1
    shortlist_header="$header_line"$'\t加入日期\t备注'
    if read_back ctrl+c && tr -d '\r' <"$work/clipboard" >"$work/shortlist" &&
        [ "$(sed -n 1p "$work/shortlist")" = "$shortlist_header" ] &&
        [ "$(sed 1d "$work/shortlist" | cut -f 1)" = "$first_three" ]; then
        ok "after a restart 候选名单 lists the three names marked before: $(echo $first_three)"
    else
        not_ok "after a restart 候选名单 lists the three names marked before" \
            "marked: $(echo $first_three)" "copied: $(shown "$work/shortlist")"
    fi
    shortlist_closed() { ! visible_windows | grep -qx "$shortlist"; }
    xdotool key Escape
    poll "$timeout" shortlist_closed || not_ok "Esc closes 候选名单"
    timeout "$timeout" xdotool windowactivate --sync "$main" >/dev/null 2>&1
else
    not_ok "after a restart 候选名单 lists the three names marked before" \
        "no window within ${timeout} s" "$(log_tail run2)"
fi

box=
box_shown() {
    box=$(visible_windows | grep -vx "$main" | head -n 1)
    [ -n "$box" ]
}
click "$main" "${visit_at[@]}"
if poll "$timeout" box_shown; then
    box_caption=$(prop "$box" _NET_WM_NAME)
    box_wm_name=$(prop "$box" WM_NAME)
    if [ "$box_caption" = "$application_title" ] && [ "$box_wm_name" = "$application_title" ]; then
        ok "with no opener, 访问我们 shows a window captioned with the application title"
    else
        not_ok "with no opener, 访问我们 shows a window captioned with the application title" \
            "expected: $application_title" "_NET_WM_NAME: $box_caption" "WM_NAME: $box_wm_name"
    fi
    if [ "$platform" = wine ]; then
        # A Windows message box copies its caption, text and buttons on Ctrl+C.
        separator=---------------------------
        expected_box="$separator
$application_title
$separator
浏览器无法定位。
$separator
确定   
$separator
"
        timeout "$timeout" xdotool windowactivate --sync "$box" >/dev/null 2>&1
        if read_back ctrl+c && tr -d '\r' <"$work/clipboard" >"$work/box" &&
            text_is "$work/box" "$expected_box"; then
            ok "the message box says 浏览器无法定位。 with the one button 确定"
        else
            not_ok "the message box says 浏览器无法定位。 with the one button 确定" \
                "copied: $(shown "$work/box")"
        fi
    elif xprop -id "$box" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL; then
        ok "the message box is modal"
    else
        not_ok "the message box is modal" "$(xprop -id "$box" _NET_WM_STATE 2>&1)"
    fi
    # Centred on the screen, not on the window, as the window manager frames it.
    box_off=
    box_centred() {
        box_off=$(off_centre "$box") || return 1
        local dx=${box_off%,*} dy=${box_off#*,}
        ((dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3))
    }
    if poll 10 box_centred; then
        ok "the message box's frame is centred on the screen"
        echo "# the box's frame centre is $box_off px off the screen's"
    else
        not_ok "the message box's frame is centred on the screen" \
            "its centre is ${box_off:-(no frame)} px off the screen's" "$(frame_of "$box")"
    fi
    # Owned by the main window: on top of it and with no task-bar entry of its own.
    box_owner=$(transient_for "$box")
    if [ "$box_owner" = "$main" ] && { [ "$platform" = x11 ] ||
        xprop -id "$box" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; }; then
        ok "the message box belongs to the main window"
    else
        not_ok "the message box belongs to the main window" "transient for: ${box_owner:-nothing}, main: $main" \
            "$(xprop -id "$box" _NET_WM_STATE 2>&1)"
    fi

    box_closed() { ! visible_windows | grep -qx "$box"; }
    timeout "$timeout" xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return
    if poll "$timeout" box_closed && [ "$(visible_windows)" = "$main" ]; then
        ok "Return closes the message box; the main window stays"
    else
        not_ok "Return closes the message box; the main window stays" \
            "visible windows: $(visible_windows | tr '\n' ' ')"
    fi
    # Space clicks the button that has the focus: the box comes back only if
    # that is 访问我们 again.
    xdotool key space
    if poll "$timeout" box_shown; then
        ok "the focus is back on 访问我们 once the box has closed"
        timeout "$timeout" xdotool windowactivate --sync "$box" >/dev/null 2>&1
        xdotool key Return
        poll "$timeout" box_closed
    else
        not_ok "the focus is back on 访问我们 once the box has closed" "Space showed no box"
    fi
else
    not_ok "with no opener, 访问我们 shows a window captioned with the application title" \
        "no second window within ${timeout} s" "$(log_tail run2)"
fi

timeout "$timeout" xdotool windowactivate --sync "$main" >/dev/null 2>&1
xdotool key alt+F4
wait_exit
if [ "$status" = 0 ]; then
    ok "Alt+F4 ends the program with exit code 0"
else
    not_ok "Alt+F4 ends the program with exit code 0" "exit status: $status" "$(log_tail run2)"
fi

# --- Third run, Windows only: Wine's desktop with its shell and task bar -----

# The whole desktop is one X window; inside it Windows' own task bar shows a
# button for each unowned window. The desktop takes the display that the
# first program of a server's life had, and reads its settings then: a fresh
# server starts it.
shell_buttons() {
    wine_run "$LUMIVEX_E2E_SHELL_WINDOWS" >"$work/shell" || return 1
    grep '^button: ' "$work/shell" | sed 's/^button: //'
}
shell_has() {
    grep -qxF "$1" "$work/shell"
}
if [ "$platform" = wine ]; then
    poll "$timeout" ended "$program_pid"
    wineserver -w
    wine_registry '[HKEY_CURRENT_USER\Software\Wine\Explorer]' '"Desktop"="shell"' \
        '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]' '"shell"="1200x900"' ||
        bail "Wine's desktop with its shell is chosen"
    wineserver -w
    start_program run3
    main_shown() {
        shell_buttons >/dev/null && shell_has "window: $window_title | owner: $application_title"
    }
    poll "$timeout" main_shown || bail "the program shows its window in Wine's desktop" "$(cat "$work/shell")"
    desktop=$(xdotool search --onlyvisible --name 'Wine desktop' | head -n 1)
    [ -n "$desktop" ] || bail "Wine's desktop has an X window"
    echo "# third run: pid $program_pid, in Wine's desktop $desktop"

    buttons=$(shell_buttons)
    if [ "$buttons" = "$application_title" ]; then
        ok "the shell's task bar shows one button, with the application title"
    else
        not_ok "the shell's task bar shows one button, with the application title" "$(cat "$work/shell")"
    fi

    # Clicks at the client area's place inside the desktop, as Windows gives it.
    geometry=$(wine_run "$LUMIVEX_E2E_WINDOW_RECT" "$window_title")
    client=${geometry##* at }
    client_x=${client%,*}
    client_y=${client#*,}
    box_up() {
        shell_buttons >/dev/null && shell_has "window: $application_title | owner: $window_title"
    }
    xdotool mousemove --window "$desktop" $((client_x + visit_at[0])) $((client_y + visit_at[1])) click 1
    if poll "$timeout" box_up && [ "$(shell_buttons)" = "$application_title" ]; then
        ok "the message box adds no button to the shell's task bar and is owned by the main window"
    else
        not_ok "the message box adds no button to the shell's task bar and is owned by the main window" \
            "$(cat "$work/shell")"
    fi
    box_gone() { shell_buttons >/dev/null && ! shell_has "window: $application_title | owner: $window_title"; }
    timeout "$timeout" xdotool windowactivate --sync "$desktop" >/dev/null 2>&1
    xdotool key Return
    poll "$timeout" box_gone
    xdotool mousemove --window "$desktop" $((client_x + close_at[0])) $((client_y + close_at[1])) click 1
    wait_exit
    if [ "$status" = 0 ]; then
        ok "关闭窗口 ends the program in Wine's desktop with exit code 0"
    else
        not_ok "关闭窗口 ends the program in Wine's desktop with exit code 0" "exit status: $status" \
            "$(log_tail run3)"
    fi
fi

echo "# took $((($(now_us) - started_us) / 1000)) ms"
summary
[ "$failed" -eq 0 ]
