#!/usr/bin/env bash
# Runs a command under the openbox window manager on the X display of $DISPLAY
# (an xvfb-run display): waits until the manager is up, and stops it afterwards.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
