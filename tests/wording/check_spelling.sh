#!/usr/bin/env bash
# Keeps mended misspellings and slips of grammar from coming back into what
# a user reads: each pattern is one that was once shown. Names that files
# or scripts rely on (the form ChebishevPol, identifiers) are no words of a
# text and are not looked for.
#
# Usage: check_spelling.sh SOURCE_ROOT. Exits 1, naming every line found,
# when such a spelling is there; 2 on a wrong call.
set -u
. "$(dirname "$0")/scan_texts.sh"

slips="temporary stored|a new the tavolin|avaliable|may consists|asterix|select minimal|estimatior"
slips+="|chebishev [a-z]|values in parenthesis\\b|have not been verified for vecm|vecm's with|p = \\[cn\\^r\\]"
slips+="|'s' is the sample standard error|\\bbakup\\b|your may"
slips+="|model spacification|\\bacception|succesful|degrees or freedom|multicolinear|dounload|\\[p-values in parenthes"
slips+="|\\bintenden\\b|\\bbreush\\b|gausssian"

found=$(scan_texts "$slips")
if [ -n "$found" ]; then
  echo "A misspelling or slip once mended (say it as the mended text does):"
  printf '%s\n' "$found"
  exit 1
fi
exit 0
