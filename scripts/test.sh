#!/usr/bin/env bash
# Set up, check, build and run every test headless. First the house habits
# that need no build: the layout of the C++ files (.clang-format). Then the
# ordinary build, which is the shipped build's optimisation level with
# warnings as errors and each target's sources compiled in batches (unity
# build), clang-tidy (.clang-tidy) over the sources that read a
# changed file (scripts/lint.sh; LINT_FILES=all for every source), a
# syntax-only compile of each of those sources on its own, tests and
# benchmarks included (scripts/check_solo.sh; SOLO_FILES=all for every
# source), and its tests. Then a separate build with the address and undefined-behaviour
# sanitizers, also with warnings as errors, and its tests, run from a shell in
# a decimal-comma locale (LANG=de_DE.UTF-8, which scripts/setup.sh makes):
# every test must run in the locale it names, whatever the caller's is.
# TAVOLIN_SANITIZE=0 leaves out the sanitizer run, TAVOLIN_SANITIZE=1 runs
# only the sanitizer build. At the end it prints each stage's wall time and
# the processor time of the processes it started (scripts/stage_times.sh
# runs the whole command from a clean clone on two processors).
set -euo pipefail
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"
cd "$(dirname "$0")/.."

# Sets cpu_now to the processor seconds (user and system) of this shell's
# finished children. `times` must run in this shell, not in a subshell.
times_file=$(mktemp)
note_cpu() {
  times >"$times_file"
  cpu_now=$(awk 'NR == 2 { n = split($0, f, " "); s = 0
    for (i = 1; i <= n; i++) { split(f[i], p, "m"); s += p[1] * 60 + p[2] } print s }' "$times_file")
}
stage_report=()
note_cpu
cpu_mark=$cpu_now
test_start=$(date +%s)
# stage NAME COMMAND...: runs the command and notes its wall and processor minutes.
stage() {
  local name=$1 start
  shift
  start=$(date +%s.%N)
  "$@"
  note_cpu
  stage_report+=("$(awk -v n="$name" -v w="$(date +%s.%N)" -v s="$start" -v c="$cpu_now" -v m="$cpu_mark" \
    'BEGIN { printf "%-26s %7.2f min wall %8.2f processor-min", n, (w - s) / 60, (c - m) / 60 }')")
  cpu_mark=$cpu_now
}
report() {
  echo "== stage times ($(nproc) processors) =="
  printf '%s\n' "${stage_report[@]}"
  awk -v t="$(( $(date +%s) - test_start ))" 'BEGIN { printf "%-26s %7.2f min wall\n", "whole test command", t / 60 }'
}
trap 'report; rm -f "$times_file"' EXIT

stage setup scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
export TAVOLIN_WERROR=1
# No debug information, the test drivers at -Og, and the suite's sources
# compiled in batches (unity build): the test command's builds are made to
# be run once (the shipped build compiles each source on its own, with
# debug information).
export TAVOLIN_DEBUG_INFO=0 TAVOLIN_TEST_OPT=-Og TAVOLIN_UNITY=1

run_build() {  # $1: build folder, $2: 1 for the sanitizer build
  stage "build $1" env BUILD_DIR="$1" TAVOLIN_SANITIZE="$2" scripts/build.sh
  if [ "$2" = "0" ]; then
    stage "lint $1" env BUILD_DIR="$1" LINT_FILES="${LINT_FILES:-changed}" scripts/lint.sh
    # The batches hide a source's missing include, which the shipped build
    # and scripts/run.sh, compiling each source on its own, stop at.
    stage "solo compile $1" env BUILD_DIR="$1" SOLO_FILES="${SOLO_FILES:-changed}" scripts/check_solo.sh
  fi
  local shell_locale=()
  if [ "$2" = "1" ]; then shell_locale=(env -u LC_ALL -u LC_NUMERIC LANG=de_DE.UTF-8); fi
  stage "tests $1" "${shell_locale[@]}" ctest --test-dir "$1" --output-on-failure -j "$(nproc)" --timeout 600
}

mode=${TAVOLIN_SANITIZE:-both}
stage format scripts/check_format.sh
if [ "$mode" != "1" ]; then run_build build 0; fi
if [ "$mode" != "0" ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_build build-sanitize 1
fi
