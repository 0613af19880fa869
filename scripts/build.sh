#!/usr/bin/env bash
# Configures and builds the suite into build/; the programs land in build/main.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
EXTRA=()
if [ "${TAVOLIN_SANITIZE:-0}" = "1" ]; then EXTRA+=(-DTAVOLIN_SANITIZE=ON); fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA[@]}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
