#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the rich-text reader for a bounded time (default 30 s), starting from the shipped pages,
# the reader's own cases and the regression corpus. Fails on a crash, a sanitizer report, a leak
# or a time-out of one input; the input that made it is left in tests/fuzz/corpus/, where the
# test suite reads it again (commit it with the fix).
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPASAPAS_BUILD_FUZZ=ON \
  -DPASAPAS_BUILD_TESTS=OFF -DPASAPAS_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target rtf_fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp content/pages/*.rtf tests/pages/cases/*.rtf "$corpus/"
# The first folder receives what the fuzzer finds; it is thrown away afterwards.
build-fuzz/tests/fuzz/rtf_fuzz -dict=tests/fuzz/rtf.dict -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=tests/fuzz/corpus/ \
  "$corpus" tests/fuzz/corpus 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
