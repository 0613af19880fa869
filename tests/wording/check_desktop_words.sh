#!/usr/bin/env bash
# Keeps another desktop's words out of the suite: its texts speak of this
# desktop (the list of open windows, the desktop's opener, shared
# libraries), never of a taskbar icon, file associations, a Windows system
# folder or the DLL and OCX files kept there. Only these words are looked
# for: the suite's own file names (TAVOLIN.DAT\OUTPUT.TMP) and the character
# set of its data files (Windows-1252) stay as they are.
#
# Usage: check_desktop_words.sh SOURCE_ROOT. Exits 1, naming every line found,
# when such a word is there; 2 on a wrong call.
set -u
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 SOURCE_ROOT" >&2
  exit 2
fi
cd "$1" || exit 2

words="task ?bar|taksbar|file association|activex|dynamic link|windows (system|host|folder)|\\*\\.(dll|ocx)\\b"

files=$(find . \( -path ./b -o -path './build*' -o -path ./.git -o -path ./tests/wording \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.md' -o -name '*.txt' -o -name '*.in' \) -print)
found=$(printf '%s\n' "$files" | xargs -d '\n' grep -inE "$words" -- 2>/dev/null)
if [ -n "$found" ]; then
  echo "Another desktop's words (say it as this desktop does instead):"
  printf '%s\n' "$found"
  exit 1
fi
exit 0
