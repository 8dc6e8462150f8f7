#!/bin/sh
# Checks a staged Windows folder: every DLL that its programs and plugins
# import is either in the folder or part of Windows itself, and the program
# is a GUI program (no console window).
#
#   check-windows-folder.sh FOLDER
set -eu

folder=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
status=0

[ -f "$folder/Lumivex.exe" ] || { echo "check-windows-folder: no Lumivex.exe in $folder" >&2; exit 1; }
[ -f "$folder/platforms/qwindows.dll" ] || { echo "check-windows-folder: no platforms/qwindows.dll" >&2; exit 1; }
# The shortlist's file is read through Qt SQL's SQLite driver, loaded at run time.
[ -f "$folder/sqldrivers/qsqlite.dll" ] || { echo "check-windows-folder: no sqldrivers/qsqlite.dll" >&2; exit 1; }
# The Unihan table in the program comes under Unicode's licence.
[ -f "$folder/licenses/Unicode.txt" ] || { echo "check-windows-folder: no licenses/Unicode.txt" >&2; exit 1; }
# The OpenCC table likewise under Apache 2.0, and the homophones' word list
# comes with the LGPL-3.0.
[ -f "$folder/licenses/OpenCC.txt" ] || { echo "check-windows-folder: no licenses/OpenCC.txt" >&2; exit 1; }
[ -f "$folder/rime-data/terra_pinyin.table.txt" ] ||
    { echo "check-windows-folder: no rime-data/terra_pinyin.table.txt" >&2; exit 1; }
[ -f "$folder/licenses/rime/LGPL-3.txt" ] || { echo "check-windows-folder: no licenses/rime/LGPL-3.txt" >&2; exit 1; }

if ! "$objdump" -p "$folder/Lumivex.exe" | grep -q 'Subsystem.*(Windows GUI)'; then
    echo "check-windows-folder: Lumivex.exe is not a Windows GUI program" >&2
    status=1
fi

# DLLs that come with Windows 10 (the oldest that Qt 6 runs on), as MinGW and
# Qt use them.
system_dll() {
    case $(echo "$1" | tr '[:upper:]' '[:lower:]') in
        kernel32.dll | user32.dll | gdi32.dll | shell32.dll | ole32.dll | oleaut32.dll | advapi32.dll | \
        comdlg32.dll | imm32.dll | winmm.dll | ws2_32.dll | uxtheme.dll | dwmapi.dll | shlwapi.dll | \
        shcore.dll | version.dll | userenv.dll | netapi32.dll | mpr.dll | setupapi.dll | d3d9.dll | d3d11.dll | \
        d2d1.dll | dwrite.dll | dxgi.dll | msvcrt.dll | authz.dll | wtsapi32.dll | comctl32.dll | \
        api-ms-win-*.dll) return 0 ;;
    esac
    return 1
}

missing=$(find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) | while read -r binary; do
    for dll in $("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
        system_dll "$dll" && continue
        [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
        echo "check-windows-folder: ${binary#"$folder"/} needs $dll, which is neither staged nor part of Windows"
    done
done)
if [ -n "$missing" ]; then
    echo "$missing" >&2
    status=1
fi
exit "$status"
