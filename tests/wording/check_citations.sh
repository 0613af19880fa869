#!/usr/bin/env bash
# Keeps published literature out of the suite: its texts, documents, comments
# and tests describe the methods in the suite's own words and cite no
# article, book or author. A method keeps its name (the Dickey-Fuller test,
# the Chebishev polynomials); what this finds are the marks of a citation:
#   - a name followed by a year in parentheses, with or without initials
#     ("Name (1997)", "Name, A.B. (1997)"), or a year after a name inside
#     parentheses ("(Name 1984, ...");
#   - "et al.";
#   - an author's numbers: a name's possessive before "asymptotic" or a
#     number with a sign or decimals ("Name's -3.43");
#   - the names of journals, of their publishers and of collected volumes;
#   - the authors spelled out in the name of a test the suite calls by its
#     initials: capitalised words joined by hyphens before "(KVB)", so that
#     the check itself names no one.
# The reference scripts under tests/reference/ name the packages they ran
# with and are left out, as is this check and its own test.
#
# Usage: check_citations.sh SOURCE_ROOT. Exits 1, naming every line found,
# when a citation is there; 2 on a wrong call.
set -u
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 SOURCE_ROOT" >&2
  exit 2
fi
cd "$1" || exit 2

author_year="\\b[A-Z][A-Za-z'-]+(, ([A-Z]\\.)+)?,? \\((19|20)[0-9]{2}[a-z]?\\)|\\([A-Z][A-Za-z'-]+ (19|20)[0-9]{2}[a-z]?[,;]"
et_al="\\bet al\\."
authors_numbers="\\b[A-Z][a-z][A-Za-z'-]*'s (asymptotic|[-+]?[0-9]*\\.[0-9]|[-+][0-9])"
initials="\\b[A-Z][A-Za-z']+(-[A-Z][A-Za-z']+)+ \\(KVB\\)"
journals="Econometrica|Journal of [A-Z]|Biometrika|Econometric (Theory|Reviews)|Empirical Economics|Computer Journal|Applied Statistics [0-9]|\\bJASA\\b|Advances in Econometrics|University Press|\\(Wiley"

files=$(find . \( -path ./tests/reference -o -path './build*' -o -path ./.git -o -path ./tests/wording \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.md' -o -name '*.txt' -o -name '*.cmake' -o -name '*.sh' \
  -o -name '*.py' -o -name '*.R' -o -name '*.in' \) -print)
found=$(printf '%s\n' "$files" | xargs -d '\n' grep -nE "$author_year|$et_al|$authors_numbers|$initials|$journals" -- 2>/dev/null)
if [ -n "$found" ]; then
  echo "Cited literature (describe the method in the suite's own words instead):"
  printf '%s\n' "$found"
  exit 1
fi
exit 0
