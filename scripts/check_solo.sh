#!/usr/bin/env bash
# Checks that each source compiles on its own, as the shipped build and
# scripts/run.sh compile it: the test command compiles in batches (a unity
# build), where a source that lacks an include it needs still compiles when
# an earlier source of its batch brought the header in. Each source is
# compiled syntax only, with the flags of a build that has already run
# (build/ unless BUILD_DIR names another) and without the precompiled
# header: product sources, tests, benchmarks and the build-time generators.
#
# SOLO_FILES=all (the default) checks every source; SOLO_FILES=changed, as
# the test command runs it, only the sources whose compilation reads a file
# changed since the branch left main (scripts/changed_sources.sh, as the
# lint chooses). Sources named on the command line are checked instead;
# SOURCE=COPY compiles COPY in SOURCE's place (the check's own test).
set -euo pipefail
. "$(dirname "$0")/usage.sh"
# Its arguments are sources; an option is none.
case ${1:-} in
  -h | --help) script_usage "[SOURCE ...]"; exit 0 ;;
  -*) script_usage "[SOURCE ...]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
sources="^$PWD/(num|text|platform|files|common|forms|main|data|regression|analysis|timeseries|icm|tools|docs|desktop|tests|bench)/.*\\.cpp\$"

selection=("$@")
if [ $# -eq 0 ] && [ "${SOLO_FILES:-all}" = "changed" ]; then
  mapfile -t selection < <(scripts/changed_sources.sh "$BUILD_DIR" "$sources")
  [ ${#selection[@]} -gt 0 ] || exit 0
fi
exec python3 scripts/sources.py solo "$BUILD_DIR" "${SOLO_JOBS:-$(nproc)}" "$sources" "${selection[@]}"
