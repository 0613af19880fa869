#!/usr/bin/env bash
# Set up, check, build and run every test headless. First the house habits
# that need no build: the layout of the C++ files (.clang-format). Then the
# ordinary build, which is the shipped build (scripts/build.sh, same
# optimisation level) with warnings as errors, clang-tidy (.clang-tidy) over
# the sources that read a changed file (scripts/lint.sh; LINT_FILES=all for
# every source), and its tests. Then a separate build with the address
# and undefined-behaviour sanitizers, also with warnings as errors, and its
# tests. TAVOLIN_SANITIZE=0 leaves out the sanitizer run,
# TAVOLIN_SANITIZE=1 runs only the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
export TAVOLIN_WERROR=1

run_build() {  # $1: build folder, $2: 1 for the sanitizer build
  BUILD_DIR=$1 TAVOLIN_SANITIZE=$2 scripts/build.sh
  if [ "$2" = "0" ]; then BUILD_DIR=$1 LINT_FILES=${LINT_FILES:-changed} scripts/lint.sh; fi
  ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 600
}

mode=${TAVOLIN_SANITIZE:-both}
scripts/check_format.sh
if [ "$mode" != "1" ]; then run_build build 0; fi
if [ "$mode" != "0" ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_build build-sanitize 1
fi
