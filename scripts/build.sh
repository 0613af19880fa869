#!/usr/bin/env bash
# Configures and builds the suite into build/; the programs land in build/main.
# The shipped build is RelWithDebInfo (-O2 with debug information);
# BUILD_TYPE names another CMake build type (BUILD_TYPE=Release for -O3).
# TAVOLIN_SANITIZE=1 adds the address and undefined-behaviour sanitizers (at
# -Og), TAVOLIN_WERROR=1 turns warnings into errors, TAVOLIN_DEBUG_INFO=0
# leaves out the debug information, and TAVOLIN_TEST_OPT=-Og builds the test
# drivers at -Og, as the test command does (scripts/test.sh), and
# TAVOLIN_UNITY=1 compiles the sources of each library and program in
# batches (a unity build), as the test command does too. The sanitizer
# build leaves out the benchmarks, which no test runs: the ordinary build
# compiles them. BUILD_TARGET builds one target instead of all of them
# (BUILD_TARGET=suite: the programs and the suite-wide files, which is what
# scripts/run.sh needs).
set -euo pipefail
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
onoff() { if [ "$1" = "1" ]; then echo ON; else echo OFF; fi; }
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DTAVOLIN_SANITIZE="$(onoff "${TAVOLIN_SANITIZE:-0}")" -DTAVOLIN_WERROR="$(onoff "${TAVOLIN_WERROR:-0}")" \
  -DTAVOLIN_DEBUG_INFO="$(onoff "${TAVOLIN_DEBUG_INFO:-1}")" -DTAVOLIN_TEST_OPT="${TAVOLIN_TEST_OPT:-}" \
  -DTAVOLIN_UNITY="$(onoff "${TAVOLIN_UNITY:-0}")" -DTAVOLIN_BENCH="$(onoff "$((1 - ${TAVOLIN_SANITIZE:-0}))")"
cmake --build "$BUILD_DIR" -j "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
