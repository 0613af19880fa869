#!/usr/bin/env bash
# Reruns every reference script under tests/reference/ in a scratch copy of
# its folder and compares each file the folder stores with the file the rerun
# left there, so a script that no longer makes its stored values shows up.
# Needs the peers the scripts name: Rscript (with the packages each script
# lists), gretlcli and /usr/bin/python3 with statsmodels. Not part of the test
# command: the tests read the stored values and need none of these.
# REFERENCE_FILTER limits the run to scripts whose path matches it.
set -uo pipefail
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for dir in tests/reference/*/; do
  family=$(basename "$dir")
  copy="$scratch/$family"
  cp -r "$dir" "$copy"
  ran=0
  # R first: the gretl scripts read the input data the R scripts write.
  for script in "$dir"*.R "$dir"*.py "$dir"*.inp; do
    [ -e "$script" ] || continue
    [[ "$script" =~ ${REFERENCE_FILTER:-.} ]] || continue
    name=$(basename "$script")
    case "$name" in
      *.R) run=(Rscript "$name") ;;
      *.py) run=(/usr/bin/python3 "$name") ;;
      *.inp) run=(gretlcli -b "$name") ;;
    esac
    echo "== $script"
    if ! (cd "$copy" && "${run[@]}" >"$scratch/$family-$name.log" 2>&1); then
      echo "FAILED to run $script:"
      tail -20 "$scratch/$family-$name.log"
      failed=1
    fi
    ran=1
  done
  [ "$ran" = 1 ] || continue
  while IFS= read -r -d '' stored; do
    rel=${stored#"$dir"}
    if ! cmp -s "$stored" "$copy/$rel"; then
      echo "DIFFERS: $stored"
      diff -u "$stored" "$copy/$rel" | head -20
      failed=1
    fi
  done < <(find "$dir" -maxdepth 1 -type f ! -name '*.R' ! -name '*.py' ! -name '*.inp' ! -name '*.md' -print0)
done
if [ "$failed" = 0 ]; then echo "Every reference script made its stored files again."; fi
exit "$failed"
