#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Example 1's companions on three desktops: X11 with a window manager at 800 x 600 (and at
# 3840 x 2160, where hidpi.py compares the menus with those of 800 x 600), then a Wayland
# compositor (weston, drawn inside a virtual X display, with its top panel) at
# 1920 x 1080, where the program runs natively and through XWayland. Each run is read from
# outside through the accessibility bus by companions.py; keys are typed with xdotool. On X11,
# tooltip.py also presses a box under a tooltip. On each desktop, manners.py minimises and
# brings back, verifies a proof with the keys and types right after a window closes.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
content=$here/../../content
for tool in Xvfb openbox weston Xwayland xdotool xprop dbus-run-session /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: pyatspi is missing"; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  { echo "skipped: Qt's Wayland platform is missing"; exit 77; }

. "$here/../../scripts/virtual-display.sh"
export XDG_RUNTIME_DIR=$tmp QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY PASAPAS_SCALE

# The program and the reader on one private session bus; the program's output goes to a log.
run_case() {
  local name=$1 script=$2
  shift 2
  echo "== $name"
  dbus-run-session -- bash -c '
    "$0" >"$1" 2>&1 & app=$!
    shift
    /usr/bin/python3 "$@"; status=$?
    kill $app 2>/dev/null
    exit $status' "$program" "$tmp/$name.log" "$here/$script" "$@"
}

status=0

# ---- X11 at 800 x 600 under openbox: the screen the layouts were drawn for ----
start_xvfb 800x600
x11=$display
start_openbox :$x11
DISPLAY=:$x11 QT_QPA_PLATFORM=xcb run_case x11 companions.py 1 ":$x11" 320 20 || status=1
DISPLAY=:$x11 QT_QPA_PLATFORM=xcb run_case x11-tooltip tooltip.py ":$x11" || status=1
DISPLAY=:$x11 QT_QPA_PLATFORM=xcb run_case x11-manners manners.py x11 ":$x11" "$content" ||
  status=1
DISPLAY=:$x11 QT_QPA_PLATFORM=xcb run_case x11-menus hidpi.py measure "$tmp/menus.json" ":$x11" ||
  status=1

# ---- X11 at 3840 x 2160 under openbox: the menus grown with the program, the design centred ----
start_xvfb 3840x2160
large=$display
start_openbox :$large
DISPLAY=:$large QT_QPA_PLATFORM=xcb run_case x11-3840 hidpi.py check "$tmp/menus.json" ":$large" ||
  status=1

# ---- weston at 1920 x 1080, its desktop shell's panel at the top ----
start_xvfb 1984x1144
outer=$display
DISPLAY=:$outer weston --backend=x11-backend.so --socket=wl-pasapas --use-pixman \
  --width=1920 --height=1080 --idle-time=0 --xwayland --log="$tmp/weston.log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q "xserver listening on display" "$tmp/weston.log" 2>/dev/null && [[ -S $tmp/wl-pasapas ]] &&
    break
  sleep 0.1
done
xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" | head -1)
# Keys typed on the outer display reach weston while the pointer is over its window.
DISPLAY=:$outer xdotool mousemove 960 600
WAYLAND_DISPLAY=wl-pasapas QT_QPA_PLATFORM=wayland run_case wayland companions.py 1.8 ":$outer" || status=1
WAYLAND_DISPLAY=wl-pasapas QT_QPA_PLATFORM=wayland \
  run_case wayland-manners manners.py wayland ":$outer" "$content" || status=1
if [[ -n $xwayland ]]; then
  DISPLAY=$xwayland QT_QPA_PLATFORM=xcb run_case xwayland companions.py 1.8 ":$outer" || status=1
  DISPLAY=$xwayland QT_QPA_PLATFORM=xcb \
    run_case xwayland-manners manners.py xwayland ":$outer" "$content" || status=1
else
  echo "weston started no XWayland"; status=1
fi
exit $status
