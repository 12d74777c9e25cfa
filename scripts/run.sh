#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DPASAPAS_BUILD_TESTS=OFF -DPASAPAS_BUILD_BENCH=OFF >/dev/null
cmake --build build --target pasapas
cd build && exec ./pasapas "$@"
