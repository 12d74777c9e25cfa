#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test program under strace and fails if the program wrote, created, renamed or removed a
# file, or opened a network socket. Allowed: /dev, /proc, and the private runtime folder that Qt
# checks (and would create) on start.
# usage: writes-nothing.sh <program> [arguments...]
set -euo pipefail

if ! command -v strace >/dev/null; then
  echo "strace is missing (bash scripts/install-deps.sh test installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime folder of mode 0700, as Qt wants it; with another mode it falls back to /tmp.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
log="$work/strace.log"

calls=open,openat,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat
calls+=,link,linkat,symlink,symlinkat,%network
status=0
strace -f --seccomp-bpf -qq -s 4096 -o "$log" -e trace="$calls" "$@" || status=$?
if [[ $status -ne 0 ]]; then
  echo "the program itself failed (exit status $status)" >&2
  exit "$status"
fi

if ! grep -qE '^[0-9]+ +openat\(' "$log"; then
  echo "strace saw no file opened at all: the trace is not working" >&2
  exit 1
fi

faults=0
report() {
  echo "$1: $2" >&2
  faults=$((faults + 1))
}

while IFS= read -r line; do
  report "network" "$line"
done < <(grep -E 'AF_INET6?[^_A-Z0-9]' "$log" || true)

allowed() {
  case "$1" in
    /dev/* | /proc/* | "$XDG_RUNTIME_DIR" | "$XDG_RUNTIME_DIR"/*) return 0 ;;
    *) return 1 ;;
  esac
}

writing='^[0-9]+ +((open|openat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)'
writing+='|(creat|truncate|rename|renameat|renameat2|unlink|unlinkat|mkdir|mkdirat|link|linkat|symlink|symlinkat)\()'
while IFS= read -r line; do
  while IFS= read -r path; do
    allowed "$path" || report "file written" "$line"
  done < <(grep -oE '"[^"]*"' <<<"$line" | tr -d '"')
done < <(grep -E "$writing" "$log" || true)

if [[ $faults -ne 0 ]]; then
  echo "$faults forbidden calls" >&2
  exit 1
fi
echo "no file written and no network socket opened ($(wc -l <"$log") calls traced)"
