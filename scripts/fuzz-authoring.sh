#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the reader of authors' examples for a bounded time (default 30 s), from the seventh
# example and the regression corpus. Fails on a crash, a sanitizer report, a leak or a time-out
# of one input; the input that made it is left in tests/authoring/corpus/, where the test suite
# reads it again (commit it with the fix).
#   bash scripts/fuzz-authoring.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPASAPAS_BUILD_FUZZ=ON \
  -DPASAPAS_BUILD_TESTS=OFF -DPASAPAS_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j 4 --target authoring_fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp content/examples/exemple7/exemple.json "$corpus/"
LSAN_OPTIONS=suppressions=tests/fuzz/authoring.supp \
  build-fuzz/tests/fuzz/authoring_fuzz -max_total_time="$seconds" -timeout=10 -max_len=65536 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=tests/authoring/corpus/ \
  "$corpus" tests/authoring/corpus 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
