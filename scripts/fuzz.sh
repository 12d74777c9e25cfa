#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the rich-text reader for a bounded time (default 30 s), starting from the shipped pages,
# the reader's own cases and the regression corpus: first reading only (rtf_fuzz), then reading,
# laying out and painting at a view's width (rtf_fuzz_layout), each for half the time. Fails on
# a crash, a sanitizer report, a leak or a time-out of one input (10 s to read, 3 s to read, lay
# out and paint); the input that made it is left in tests/fuzz/corpus/, where the test suite
# reads it again (commit it with the fix).
# Given a mode (rtf_fuzz or rtf_fuzz_layout), runs that one alone for the whole time: a long run
# starts one process for each.
#   bash scripts/fuzz.sh [SECONDS [MODE]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
mode=${2:-}
case "$mode" in
  "" | rtf_fuzz | rtf_fuzz_layout) ;;
  *) echo "fuzz.sh: unknown mode '$mode' (rtf_fuzz or rtf_fuzz_layout)" >&2; exit 2 ;;
esac
half=$(( (seconds + 1) / 2 ))
[ -n "$mode" ] && half=$seconds
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPASAPAS_BUILD_FUZZ=ON \
  -DPASAPAS_BUILD_TESTS=OFF -DPASAPAS_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target rtf_fuzz rtf_fuzz_layout
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp content/pages/*.rtf tests/pages/cases/*.rtf "$corpus/"
# The first folder receives what the fuzzer finds; it is thrown away afterwards.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run() {
  local target=$1 timeout=$2
  echo "== $target"
  build-fuzz/tests/fuzz/$target -dict=tests/fuzz/rtf.dict -max_total_time="$half" \
    -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=tests/fuzz/corpus/ "$corpus" tests/fuzz/corpus 2>&1 | tail -n 25
  return "${PIPESTATUS[0]}"
}
if [ -z "$mode" ] || [ "$mode" = rtf_fuzz ]; then run rtf_fuzz 10; fi
if [ -z "$mode" ] || [ "$mode" = rtf_fuzz_layout ]; then run rtf_fuzz_layout 3; fi
