#!/bin/sh
# Runs a test on a private desktop as a teacher's: an X server at 1024x768
# with a window manager that frames the windows. Offscreen windows get no
# frame from a window manager, so where a window lands with its frame is
# seen only here.
set -u
work=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "no X server" >&2; kill "$server" 2>/dev/null; rm -rf "$work"; exit 1
fi
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox --sm-disable >"$work/wm.log" 2>&1 &
manager=$!
sleep 1  # the window manager takes over the screen
QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$manager" "$server" 2>/dev/null
wait "$manager" "$server" 2>/dev/null
rm -rf "$work"
exit $status
