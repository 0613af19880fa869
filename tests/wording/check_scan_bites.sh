#!/usr/bin/env bash
# A wording scan is itself tested: each line of PLANTED, put alone into an
# otherwise clean tree, must make the scan fail, and the clean tree must
# pass. A planted line goes into a source of the tree, text/planted.cpp, or
# the one PLACE names (a path in the tree: tests/e2e/planted_test.cpp).
# Usage: check_scan_bites.sh SCAN_SCRIPT PLANTED [PLACE]
set -u
if [ $# -lt 2 ] || [ $# -gt 3 ] || [ ! -f "$1" ] || [ ! -f "$2" ]; then
  echo "usage: $0 SCAN_SCRIPT PLANTED [PLACE]" >&2
  exit 2
fi
scan=$1
place=${3:-text/planted.cpp}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/text" "$tree/files" "$tree/tests/reference" "$tree/tests/support" "$(dirname "$tree/$place")"
# Words the scans must leave alone: a USB drive, the stored form of a path
# in the readers and writers of files, a comment naming it, a form's name,
# a method's name with its hyphens, the KVB test called a Wald-type test
# beside its initials, the package versions a reference script ran with, and
# the test support's own question for a locale.
printf '%s\n' '  Label1->setCaption("Copy the folder to a USB drive, then start Tavolin/TAVOLIN.");' \
  '// The picture is named as the session text keeps it: TAVOLIN.DAT\FIT00001.BMP' \
  '  ShowFormByName("ChebishevPol");' '// The Dickey-Fuller test of a unit root (May 2006).' \
  '// The Wald-type (KVB) test.' >"$tree/text/clean.cpp"
printf '%s\n' '# statsmodels 0.14 (2023)' >"$tree/tests/reference/ref.py"
printf '%s\n' '  locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));' \
  >"$tree/tests/support/comma_locale.h"
printf '%s\n' 'inline constexpr const char* kPlotFile = "TAVOLIN.DAT\\ECHOSCAN.TMP";' >"$tree/files/names.h"
status=0
if ! bash "$scan" "$tree" >/dev/null; then
  echo "a clean tree fails"
  status=1
fi
while IFS= read -r planted; do
  [ -z "$planted" ] && continue
  printf '%s\n' "$planted" >"$tree/$place"
  if bash "$scan" "$tree" >/dev/null; then
    echo "not found: $planted"
    status=1
  fi
done <"$2"
rm -f "$tree/$place"
exit $status
