#!/usr/bin/env bash
# Prints, a line each, the sources matching PATTERN (an extended regular
# expression over absolute paths) whose compilation in BUILD_DIR reads a file
# changed since LINT_BASE: by default where HEAD left main, or HEAD's own
# commit on main itself; uncommitted and new files count as changed. The
# build's dependency records (ninja -t deps) say which sources read a changed
# header. Tells on standard error how many it found and since when.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
if [ $# -ne 2 ]; then
  case ${1:-} in -h | --help) script_usage "BUILD_DIR PATTERN"; exit 0 ;; esac
  script_usage "BUILD_DIR PATTERN" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
build_dir=$1 pattern=$2
base=${LINT_BASE:-$(git merge-base HEAD main 2>/dev/null || true)}
if [ -z "$base" ] || [ "$(git rev-parse "$base")" = "$(git rev-parse HEAD)" ]; then
  base=$(git rev-parse -q --verify HEAD~1 || git rev-parse HEAD)
fi
changed=$(mktemp)
trap 'rm -f "$changed"' EXIT
{ git diff --name-only "$base" --; git ls-files --others --exclude-standard; } >"$changed"
ninja -C "$build_dir" -t deps | python3 scripts/sources.py changed "$PWD" "$build_dir" "$pattern" "$changed" >"$changed.out"
echo "$(wc -l <"$changed.out") sources read files changed since $(git rev-parse --short "$base")" >&2
cat "$changed.out"
rm -f "$changed.out"
