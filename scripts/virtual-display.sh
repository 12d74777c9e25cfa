# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the program on virtual displays: a private runtime folder, the
# servers they start ended with it, and start_xvfb.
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
