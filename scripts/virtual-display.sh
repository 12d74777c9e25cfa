# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the program on virtual displays: a private runtime folder, the
# servers they start ended with it, start_xvfb and start_openbox.
tmp=$(mktemp -d)
chmod 700 "$tmp"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# A virtual X display of this size; its number is left in $display.
start_xvfb() {
  local fd_file=$tmp/display.$1
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [[ -s $fd_file ]] && break; sleep 0.1; done
  display=$(head -1 "$fd_file")
}

# openbox on that X display, once it manages windows. It names itself on the root window a
# moment before it hands the keys to the windows that map: a window mapped in that moment is
# left without them.
start_openbox() {
  DISPLAY=$1 openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
  done
  sleep 1
}
