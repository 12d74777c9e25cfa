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
# A report aborts the test that made it; Qt Test's own crash handler would hide the report.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QTEST_DISABLE_CRASH_HANDLER=1
set +e
ctest --output-on-failure -j "$(nproc)" 2>&1 | tee sanitizer-tests.log
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  # Now and then the leak checker's own tracer faults as a test process exits, after every test
  # function has passed ("Tracer caught signal 11"), while the threads Qt keeps are stopped. A run
  # whose only faults are those runs its failed tests once more; a leak, a memory error, undefined
  # behaviour, a failed check or a time-out fails at once.
  if grep -q "Tracer caught signal" sanitizer-tests.log &&
    ! grep -qE "ERROR: AddressSanitizer|LeakSanitizer: detected|runtime error:|^FAIL! |QFATAL|timed out|\*\*\*Timeout" \
      sanitizer-tests.log; then
    echo "The leak checker's tracer faulted at a test's exit: its failed tests once more"
    ctest --output-on-failure --rerun-failed
  else
    exit "$status"
  fi
fi
