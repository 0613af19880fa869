#!/usr/bin/env bash
# Keeps another desktop's words out of the suite: its texts speak of this
# desktop (the list of open windows, the desktop's opener, shared
# libraries, folders, the home folder and this computer), never of a
# taskbar icon, file associations, a Windows system folder, the DLL and OCX
# files kept there, a PC's drives and its hard disk, or a shortcut (a CD or
# USB drive is one of this desktop's words too). A path is shown as this
# desktop writes it, with "/": the suite's own relative names
# (TAVOLIN.DAT\OUTPUT.TMP) keep their "\" in its files and handovers (the
# readers and writers of files/, and the tests, which hold both forms),
# never in a text the user reads. The character set of its data files
# (Windows-1252) stays as it is.
#
# Usage: check_desktop_words.sh SOURCE_ROOT. Exits 1, naming every line found,
# when such a word is there; 2 on a wrong call.
set -u
. "$(dirname "$0")/scan_texts.sh"

words="task ?bar|taksbar|file association|activex|dynamic link|windows (system|host|folder)|\\*\\.(dll|ocx)\\b"
words+="|(choose|current|this|your|all|another) drives?\\b|drive\\(s\\)|scanning drive"
words+="|create a shortcut|shortcut to tavolin|own pc\\b|network pc|\\bpc's|hard disk|drive( .*)? is not ready|drives? (where|in which|that holds)"
# A string of the sources that shows a data folder's file with "\".
shown_backslash='"[^"]*TAVOLIN\.DAT\\\\'

found=$(scan_texts "$words")
sources=$(printf '%s\n' "$files" | grep -E '\.(cpp|h)$' | grep -vE '^\./(files|tests)/')
paths=$(printf '%s\n' "$sources" | xargs -d '\n' grep -nE "$shown_backslash" -- 2>/dev/null | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//')
status=0
if [ -n "$found" ]; then
  echo "Another desktop's words (say it as this desktop does instead):"
  printf '%s\n' "$found"
  status=1
fi
if [ -n "$paths" ]; then
  echo "A path shown with \"\\\" (show it with \"/\", as this desktop writes paths):"
  printf '%s\n' "$paths"
  status=1
fi
exit $status
