# What the wording scans share, sourced by each with its own arguments: the
# check of the call (SOURCE_ROOT, a folder; 2 on a wrong call), the texts of
# the tree (its sources, documents and build files; no build folder, no
# history, not the scans themselves with their planted lines) in $files,
# one a line, and scan_texts PATTERN, which prints every line of them that
# the extended pattern matches, case ignored, after its file and number;
# scan_code SOURCES OPTION PATTERN does so for the C++ sources named one a
# line, with grep's OPTION (-E, -P) and case kept, comment lines left out;
# end_scan FOUND MESSAGE ends the scan: 1 with the message and the lines
# found, 0 when none were.
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 SOURCE_ROOT" >&2
  exit 2
fi
cd "$1" || exit 2
files=$(find . \( -path ./b -o -path './build*' -o -path ./.git -o -path ./tests/wording \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.md' -o -name '*.txt' -o -name '*.in' \) -print)
scan_texts() { printf '%s\n' "$files" | xargs -d '\n' grep -inE "$1" -- 2>/dev/null; }
scan_code() {
  printf '%s\n' "$1" | xargs -d '\n' grep -n "$2" "$3" -- 2>/dev/null | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//'
}
end_scan() {
  if [ -n "$1" ]; then
    echo "$2"
    printf '%s\n' "$1"
    exit 1
  fi
  exit 0
}
