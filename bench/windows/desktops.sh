#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Window changes timed on two real desktops at scale 2: X11 (a virtual 1600 x 1200 display under
# openbox, which maximises and activates windows as a desktop does) and a Wayland compositor
# (weston at 1600 x 1200, drawn inside a virtual X display), each against the floor built at the
# click and the floor built in advance. The click is the program's own (the button's click(), the
# menu entry's trigger()), as offscreen; the time runs to the first paint of every window shown.
# Usage: bench/windows/desktops.sh build/bench/windows/bench_windows [runs] [changes' names, a|b|c]
set -u
program=${1:?the bench_windows program}
runs=${2:-9}
# Every change by default; example 1's way through, for instance, is
# "menu: Etude de figures (exemple1p)|CONTINUER in exemple1p|CONTINUER in exemple1sch|CONTINUER in exemple1".
changes=${3:-}
for tool in Xvfb openbox weston xprop dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

. "$(cd "$(dirname "$0")" && pwd)/../../scripts/virtual-display.sh"
export XDG_RUNTIME_DIR=$tmp LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY PASAPAS_SCALE QT_LINUX_ACCESSIBILITY_ALWAYS_ON

status=0
echo "== X11, openbox, 1600 x 1200"
start_xvfb 1600x1200
x11=$display
DISPLAY=:$x11 openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  DISPLAY=:$x11 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done
DISPLAY=:$x11 QT_QPA_PLATFORM=xcb dbus-run-session -- "$program" "$runs" "$changes" || status=1

echo "== Wayland, weston, 1600 x 1200"
start_xvfb 1664x1264
outer=$display
DISPLAY=:$outer weston --backend=x11-backend.so --socket=wl-pasapas-bench --use-pixman \
  --width=1600 --height=1200 --idle-time=0 --log="$tmp/weston.log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S $tmp/wl-pasapas-bench ]] && break; sleep 0.1; done
WAYLAND_DISPLAY=wl-pasapas-bench QT_QPA_PLATFORM=wayland dbus-run-session -- \
  "$program" "$runs" "$changes" || status=1
exit $status
