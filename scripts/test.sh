#!/usr/bin/env bash
# Set up, build and run every test headless. TAVOLIN_SANITIZE=1 runs them
# in a separate build with the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "${TAVOLIN_SANITIZE:-0}" = "1" ]; then
  export BUILD_DIR=build-sanitize
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
fi
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 300
