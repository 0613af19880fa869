#!/usr/bin/env bash
# Set up, build and start the suite's main program. Only what the suite needs
# to start is built: the programs and the suite-wide files, not the test
# drivers and benchmarks (scripts/test.sh builds and runs those). The
# arguments go to the main program.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
case ${1:-} in -h | --help) script_usage "[ARGUMENT ...]"; exit 0 ;; esac
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_TARGET=suite scripts/build.sh
exec build/main/TAVOLIN "$@"
