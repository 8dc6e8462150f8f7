#!/bin/sh
# desktop-file-validate exits 0 on hints and on some warnings, so any output
# at all counts as a failure.
set -u
entry=$1

output=$(desktop-file-validate "$entry" 2>&1)
status=$?
if [ $status -ne 0 ] || [ -n "$output" ]; then
    printf 'desktop-file-validate %s (exit %d):\n%s\n' "$entry" $status "$output"
    exit 1
fi
echo "desktop entry valid: $entry"
