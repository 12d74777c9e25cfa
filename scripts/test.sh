#!/usr/bin/env bash
# Builds the program, its tests and its benchmarks, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake -S . -B build-test -G Ninja -DPASAPAS_BUILD_TESTS=ON -DPASAPAS_BUILD_BENCH=ON >/dev/null
cmake --build build-test
# The rich-text reader against malformed pages, for a bounded time.
bash scripts/fuzz.sh 30
cd build-test && ctest --output-on-failure -j "$(nproc)"
