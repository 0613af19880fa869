#!/usr/bin/env bash
# A test driver's decimal-comma tests where the system has no locale at all
# (LOCPATH names an empty folder): every one of them must end skipped, with
# the reason, for a pass there would claim a run in a comma locale that never
# happened. Run by the test command beside the ordinary run, in which the
# same tests run in the comma locale that the set-up installs.
#   comma_tests_skip.sh DRIVER GTEST_FILTER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: comma_tests_skip.sh DRIVER GTEST_FILTER" >&2; exit 2; }
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
status=0
out=$(LOCPATH=$empty "$1" --gtest_filter="$2" 2>&1) || status=$?
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' <<<"$out")
skipped=$(grep -cE '^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$' <<<"$out" || true)
said=$(grep -c 'no locale with a decimal comma is installed' <<<"$out" || true)
if [ "$status" -ne 0 ] || [ -z "$ran" ] || [ "$ran" -eq 0 ] || [ "$skipped" -ne "$ran" ] || [ "$said" -lt "$ran" ]; then
  echo "$out"
  echo "without any comma locale: $ran tests ran, $skipped ended skipped, $said said why (exit $status)" >&2
  echo "not skipped:" >&2
  grep -E '^\[       OK \]' <<<"$out" >&2 || true
  exit 1
fi
echo "without any comma locale, all $ran comma tests ended skipped and said why"
