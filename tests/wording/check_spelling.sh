#!/usr/bin/env bash
# Keeps mended misspellings and slips of grammar from coming back into what
# a user reads: each pattern is one that was once shown. Names that files
# or scripts rely on (the form ChebishevPol, identifiers) are no words of a
# text and are not looked for.
#
# Usage: check_spelling.sh SOURCE_ROOT. Exits 1, naming every line found,
# when such a spelling is there; 2 on a wrong call.
set -u
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 SOURCE_ROOT" >&2
  exit 2
fi
cd "$1" || exit 2

slips="temporary stored|a new the tavolin|avaliable|may consists|asterix|select minimal|estimatior"
slips+="|chebishev [a-z]|values in parenthesis\\b|have not been verified for vecm|vecm's with|p = \\[cn\\^r\\]"
slips+="|'s' is the sample standard error|\\bbakup\\b|your may"

files=$(find . \( -path ./b -o -path './build*' -o -path ./.git -o -path ./tests/wording \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.md' -o -name '*.txt' -o -name '*.in' \) -print)
found=$(printf '%s\n' "$files" | xargs -d '\n' grep -inE "$slips" -- 2>/dev/null)
if [ -n "$found" ]; then
  echo "A misspelling or slip once mended (say it as the mended text does):"
  printf '%s\n' "$found"
  exit 1
fi
exit 0
