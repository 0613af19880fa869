#!/usr/bin/env bash
# Configures and builds the suite into build/; the programs land in build/main.
# The shipped build is RelWithDebInfo (-O2 with debug information);
# BUILD_TYPE names another CMake build type (BUILD_TYPE=Release for -O3).
# TAVOLIN_SANITIZE=1 adds the address and undefined-behaviour sanitizers,
# TAVOLIN_WERROR=1 turns warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
EXTRA=()
if [ "${TAVOLIN_SANITIZE:-0}" = "1" ]; then EXTRA+=(-DTAVOLIN_SANITIZE=ON); else EXTRA+=(-DTAVOLIN_SANITIZE=OFF); fi
if [ "${TAVOLIN_WERROR:-0}" = "1" ]; then EXTRA+=(-DTAVOLIN_WERROR=ON); else EXTRA+=(-DTAVOLIN_WERROR=OFF); fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${EXTRA[@]}"
cmake --build "$BUILD_DIR" -j "$(nproc)"
