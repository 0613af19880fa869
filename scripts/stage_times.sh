#!/usr/bin/env bash
# Runs the test command from a clean clone of HEAD (committed work only) on
# two processors, as CI may, and prints the stage times it reports.
# CPUS sets other processors (taskset's list, default 0,1); KEEP=1 keeps the
# clone, whose folder the last line names.
set -euo pipefail
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"
cd "$(dirname "$0")/.."
clone=$(mktemp -d /tmp/tavolin-stages.XXXXXX)
git clone -q --no-hardlinks . "$clone"
log="$clone.log"
status=0
(cd "$clone" && taskset -c "${CPUS:-0,1}" scripts/test.sh) >"$log" 2>&1 || status=$?
sed -n '/^== stage times/,$p' "$log"
echo "test command exit status $status; whole log: $log"
if [ "${KEEP:-0}" = "1" ]; then echo "clone: $clone"; else rm -rf "$clone"; fi
exit "$status"
