#!/usr/bin/env bash
# Runs a test program under Wine for CTest. Whichever test first needs Wine's desktop starts it,
# and the desktop would keep that test's output pipe open for as long as any other test uses it.
log=$(mktemp)
exec 3>"$log" 4<"$log"
rm "$log"
wine "$@" >&3 2>&3 3>&- 4<&-
status=$?
cat <&4
exit "$status"
