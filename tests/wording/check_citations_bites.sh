#!/usr/bin/env bash
# The citation check itself is tested: each kind of citation, planted alone
# in an otherwise clean tree, must make it fail, and the clean tree must pass.
# Usage: check_citations_bites.sh CHECK_SCRIPT
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/text" "$tree/tests/reference"
# A method's name keeps its hyphens, and the KVB test may be called a
# Wald-type test beside its initials.
printf '%s\n' '// The Dickey-Fuller test of a unit root (May 2006).' '// The Wald-type (KVB) test.' >"$tree/text/clean.cpp"
# A reference script may name the package versions it ran with.
printf '%s\n' '# statsmodels 0.14 (2023)' >"$tree/tests/reference/ref.py"
status=0
if ! bash "$check" "$tree" >/dev/null; then
  echo "a clean tree fails"
  status=1
fi
while IFS= read -r planted; do
  printf '%s\n' "$planted" >"$tree/text/planted.cpp"
  if bash "$check" "$tree" >/dev/null; then
    echo "not found: $planted"
    status=1
  fi
done <<'LINES'
  line("Name, A.B. (1997): a title.");
// See Name (1984) for the proof.
"The WICM test (Name 1984, Name and Other 1997) is based"
// as shown by Name et al.
"Econometrica 65, 1129-1151."
"Journal of Econometrics 81, 29-64."
  line("Name-Other-Third (KVB) test of linear parameter restrictions.");
// the O'Name-Other (KVB) statistic
LINES
rm -f "$tree/text/planted.cpp"
exit $status
