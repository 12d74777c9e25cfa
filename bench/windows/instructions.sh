#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The instructions of every window change and of its two floors (built at the click, built in
# advance), counted by callgrind: one run of each.
# A change's count is the sum of its part's summaries over the threads, the instructions every
# thread ran between the zeroing and the dump; the totals line sums the part's cost lines, which
# after a zeroing in mid-run still hold costs of work done before it (the same change read 0.13 M
# more after the other windows had been opened than alone). Threads are counted apart: merged,
# a worker of Qt's thread pool that expires inside a part brings its whole life's count into it
# (a window closing read 7.6 M where its own thread ran 0.09 M).
# Usage: bench/windows/instructions.sh build/bench/windows/bench_windows [part of a change's name]
set -euo pipefail
program=${1:?the bench_windows program}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/cg" \
    "$program" 1 "${2:-}" >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
for file in "$work"/cg.*-*; do
    awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); label = $0 }
         /^summary:/ { total = $2 }
         END { if (label != "") print label "\t" total }' "$file"
done | awk -F'\t' '
    $1 !~ /^(program|floor|ready) / { next }
    { side = substr($1, 1, index($1, " ") - 1); name = substr($1, index($1, " ") + 1)
      if (!(name in seen)) { seen[name] = 1; order[++n] = name }
      count[side, name] += $2 }
    END { printf "%-52s %10s %10s %10s %6s %6s\n", "change (M instructions)", "program", "floor",
                 "ready", "ratio", "/ready"
          for (i = 1; i <= n; ++i) { c = order[i]; p = count["program", c]; f = count["floor", c]
              r = count["ready", c]
              printf "%-52s %10.2f %10.2f %10.2f %6.2f %6.2f\n", c, p / 1e6, f / 1e6, r / 1e6,
                     (f > 0 ? p / f : 0), (r > 0 ? p / r : 0) } }'
