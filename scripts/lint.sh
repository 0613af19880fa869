#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the suite's own
# sources, using the compile commands of a build that has already run
# (build/ unless BUILD_DIR names another). Any warning fails the run.
#
# LINT_FILES=all (the default) lints every source: several seconds of
# processor time a file, some 20 minutes on two cores. LINT_FILES=changed, as
# the test command runs it, lints only the sources whose compilation reads a
# file changed since LINT_BASE (scripts/changed_sources.sh: by default where
# HEAD left main, or HEAD's own commit on main itself), uncommitted and new
# files included.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The suite's own sources: no generated ones (Qt's moc, the build tree), and
# not the tests and benchmarks, which would double the time for little gain.
sources="^$PWD/(num|text|platform|files|common|forms|main|data|regression|analysis|timeseries|icm|tools|docs)/.*\\.cpp\$"

selection=("$sources")
if [ "${LINT_FILES:-all}" = "changed" ]; then
  mapfile -t selection < <(scripts/changed_sources.sh "$BUILD_DIR" "$sources" | sed 's/[][\\.^$*+?(){}|]/\\&/g; s/.*/^&$/')
  [ ${#selection[@]} -gt 0 ] || exit 0
fi

# The compile commands with each batch of a unity build replaced by its
# sources and without the precompiled header (scripts/sources.py): clang
# cannot read GCC's, and it would hide a source's missing include.
mkdir -p "$BUILD_DIR/lint"
python3 scripts/sources.py commands "$BUILD_DIR" "$BUILD_DIR/lint/compile_commands.json"

# One clang-tidy a core (LINT_JOBS sets another number).
run-clang-tidy -quiet -p "$BUILD_DIR/lint" -j "${LINT_JOBS:-$(nproc)}" "${selection[@]}" >"$BUILD_DIR/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$BUILD_DIR/clang-tidy.log" | sort -u
  echo "clang-tidy found the problems above (whole log: $BUILD_DIR/clang-tidy.log)"
  exit 1
}
