#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The robustness runs on a Wayland compositor (weston, drawn inside a virtual X display): a seeded
# storm of clicks, drags, keys, menus, window actions and the record's dialogs, where the
# compositor and not the program places, activates and hides windows; then every window open at
# once and hidden again, where each hidden window must give back the compositor's buffers.
# usage: weston-storm.sh <tst_storm> <tst_memory>
set -u
storm=$1
memory=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb weston; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  { echo "skipped: Qt's Wayland platform is missing"; exit 77; }

. "$here/../../scripts/virtual-display.sh"
export XDG_RUNTIME_DIR=$tmp LC_ALL=C.UTF-8
start_xvfb 1984x1144
DISPLAY=:$display weston --backend=x11-backend.so --socket=wl-storm --use-pixman \
  --width=1920 --height=1080 --idle-time=0 --log="$tmp/weston.log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -S $tmp/wl-storm ]] && break
  sleep 0.1
done
[[ -S $tmp/wl-storm ]] || { echo "weston did not start"; cat "$tmp/weston.log"; exit 1; }
export WAYLAND_DISPLAY=wl-storm QT_QPA_PLATFORM=wayland

status=0
echo "== storm, seed 1"
PASAPAS_STORM_SEEDS=1-1 "$storm" everyEventLeavesTheProgramSound || status=1
echo "== every window hidden"
MALLOC_MMAP_THRESHOLD_=131072 "$memory" hiddenWindowsKeepNoPicturesOfThemselves || status=1
exit $status
