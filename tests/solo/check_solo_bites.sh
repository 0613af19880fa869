#!/usr/bin/env bash
# Proves that scripts/check_solo.sh bites: each source below compiles on its
# own as it stands, and a copy of it without one of its includes, compiled in
# its place with the build's command for it, fails the check, which names the
# source and the compiler's complaint.
#
# Usage: check_solo_bites.sh SOURCE_ROOT BUILD_DIR
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_ROOT BUILD_DIR" >&2
  exit 2
fi
root=$1 build=$2
check="$root/scripts/check_solo.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
problems=0

# SOURCE|INCLUDE: a test driver that reached its form names only through a
# source batched before it, and a library source without its own header.
cases="tests/platform/scripted_run_test.cpp|#include \"platform/script.h\"
num/core/decimal.cpp|#include \"num/core/decimal.h\""

originals=()
copies=()
while IFS='|' read -r source include; do
  if ! grep -qxF "$include" "$root/$source"; then
    echo "FAILED: $source no longer has the line $include" >&2
    problems=$((problems + 1))
    continue
  fi
  copy="$work/$(basename "$source")"
  grep -vxF "$include" "$root/$source" >"$copy"
  originals+=("$root/$source")
  copies+=("$root/$source=$copy")
done <<<"$cases"

if ! out=$(BUILD_DIR=$build SOLO_JOBS=2 bash "$check" "${originals[@]}" 2>&1); then
  echo "FAILED: the sources as they stand were refused:" >&2
  echo "$out" >&2
  problems=$((problems + 1))
fi

for copy in "${copies[@]}"; do
  source=${copy%%=*}
  out=$(BUILD_DIR=$build bash "$check" "$copy" 2>&1)
  code=$?
  if [ "$code" -ne 1 ]; then
    echo "FAILED: $source without an include passed the check (exit $code):" >&2
    echo "$out" >&2
    problems=$((problems + 1))
  elif [[ $out != *"$source does not compile on its own"*"error:"* ]]; then
    echo "FAILED: $source without an include was refused without naming it and the error:" >&2
    echo "$out" >&2
    problems=$((problems + 1))
  fi
done

if [ "$problems" -gt 0 ]; then
  echo "check_solo.sh let $problems fault(s) through" >&2
  exit 1
fi
echo "check_solo.sh refuses every source that lacks an include it needs"
