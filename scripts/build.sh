#!/usr/bin/env bash
# Configures and builds into ./build (executables in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# -l: no new compile starts while the machine is already busy (several builds at once run out of memory).
cmake --build build --parallel "$(nproc)" -- -l "$(nproc)"
