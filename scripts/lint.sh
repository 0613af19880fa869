#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the suite's own
# sources, using the compile commands of a build that has already run
# (build/ unless BUILD_DIR names another). Any warning fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The suite's own sources: no generated ones (Qt's moc, the build tree), and
# not the tests and benchmarks, which would double the time for little gain
# (about 5 s of processor time a file; the whole test command must stay well
# inside what a two-core machine does in 90 minutes).
sources="^$PWD/(num|text|platform|files|common|forms|main|data|regression|analysis|timeseries|icm|docs)/.*\\.cpp\$"
# One clang-tidy a core (LINT_JOBS sets another number).
run-clang-tidy -quiet -p "$BUILD_DIR" -j "${LINT_JOBS:-$(nproc)}" "$sources" >"$BUILD_DIR/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$BUILD_DIR/clang-tidy.log" | sort -u
  echo "clang-tidy found the problems above (whole log: $BUILD_DIR/clang-tidy.log)"
  exit 1
}
