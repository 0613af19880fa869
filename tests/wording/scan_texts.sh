# What the wording scans share, sourced by each with its own arguments: the
# check of the call (SOURCE_ROOT, a folder; 2 on a wrong call), the texts of
# the tree (its sources, documents and build files; no build folder, no
# history, not the scans themselves with their planted lines) in $files,
# one a line, and scan_texts PATTERN, which prints every line of them that
# the extended pattern matches, case ignored, after its file and number.
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 SOURCE_ROOT" >&2
  exit 2
fi
cd "$1" || exit 2
files=$(find . \( -path ./b -o -path './build*' -o -path ./.git -o -path ./tests/wording \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.md' -o -name '*.txt' -o -name '*.in' \) -print)
scan_texts() { printf '%s\n' "$files" | xargs -d '\n' grep -inE "$1" -- 2>/dev/null; }
