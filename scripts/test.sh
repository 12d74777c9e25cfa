#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program, its tests and its benchmarks, and runs the whole test suite; then builds the
# program and its tests again with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# suite once more, where any report of either fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake -S . -B build-test -G Ninja -DPASAPAS_BUILD_TESTS=ON -DPASAPAS_BUILD_BENCH=ON >/dev/null
cmake --build build-test
# The rich-text reader against malformed pages, for a bounded time.
bash scripts/fuzz.sh 30
(cd build-test && ctest --output-on-failure -j "$(nproc)")

echo "Sanitizer pass: AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DPASAPAS_BUILD_TESTS=ON -DPASAPAS_BUILD_BENCH=OFF \
  -DPASAPAS_SANITIZE=address,undefined >/dev/null
cmake --build build-sanitize
cd build-sanitize
# A report aborts the test that made it; Qt Test's own crash handler would hide the report. The
# leak checker does not follow the thread-local blocks that glibc hands out itself
# (intercept_tls_get_addr=0): tracking them, GCC 12's checker read a stale entry of the main
# thread's table at exit and its tracer faulted ("Tracer caught signal 11") after every test
# function had passed. Those blocks stay reachable through the thread's own table, which it scans.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QTEST_DISABLE_CRASH_HANDLER=1 \
  ctest --output-on-failure -j "$(nproc)"
