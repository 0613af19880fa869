#!/usr/bin/env bash
# Proves that check_layers.sh bites: a clean copy of num/ and text/ passes,
# and each kind of offence planted in a fresh copy (an include of a higher
# layer or of Qt, a *.TMP file name defined or named inline outside files/, a
# forbidden link, a binary that needs Qt) makes it fail and name the offence.
#
# Usage: check_layers_bites.sh SOURCE_ROOT LINK_FILE QT_FREE_BINARY QT_BINARY
set -u
if [ $# -ne 4 ]; then
  echo "usage: $0 SOURCE_ROOT LINK_FILE QT_FREE_BINARY QT_BINARY" >&2
  exit 2
fi
source_root=$1 link_file=$2 qt_free_binary=$3 qt_binary=$4
check="$(dirname "$0")/check_layers.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
problems=0

fresh_copy() {
  rm -rf "$root"
  mkdir -p "$root"
  cp -r "$source_root/num" "$source_root/text" "$source_root/files" "$root/"
}

# The first source file of a library, whatever its families are called.
first_source() { (cd "$root" && find "$1" -name "*.$2" | sort | head -n 1); }

# expect_pass WHAT ARGS...: the check accepts.
expect_pass() {
  local what=$1
  shift
  local out
  if ! out=$(bash "$check" "$root" "$@" 2>&1); then
    echo "FAILED: $what was refused:" >&2
    echo "$out" >&2
    problems=$((problems + 1))
  fi
}

# expect_fail WHAT TEXT ARGS...: the check refuses with exit code 1 and its
# report holds TEXT.
expect_fail() {
  local what=$1 text=$2
  shift 2
  local out code
  out=$(bash "$check" "$root" "$@" 2>&1)
  code=$?
  if [ "$code" -ne 1 ]; then
    echo "FAILED: $what passed the check (exit $code):" >&2
    echo "$out" >&2
    problems=$((problems + 1))
  elif [[ $out != *"$text"* ]]; then
    echo "FAILED: $what was refused without naming \"$text\":" >&2
    echo "$out" >&2
    problems=$((problems + 1))
  fi
}

# plant FILE LINE: appends an include line to a file of the copy.
plant() { printf '%s\n' "$2" >>"$root/$1"; }

fresh_copy
expect_pass "the unchanged sources" --links "$link_file" --binary "$qt_free_binary"

# Includes the rules forbid, one a copy.
num_cpp=$(first_source num cpp)
num_h=$(first_source num h)
text_cpp=$(first_source text cpp)
text_h=$(first_source text h)
while IFS='|' read -r file line; do
  fresh_copy
  plant "$file" "$line"
  expect_fail "$line in $file" "$file" --links "$link_file"
done <<EOF_CASES
$num_cpp|#include "platform/ui.h"
$num_h|#include "common/session.h"
$num_cpp|#include "text/core/numtext.h"
$num_h|  #  include "forms/selection_forms.h"
$num_cpp|#include <QString>
$num_cpp|#include "../common/dialogs.h"
$text_cpp|#include "common/selection_stores.h"
$text_h|#include <common/dialogs.h>
$text_cpp|#include "main/TAVOLIN/main_window.h"
$text_h|#include <QtCore/QObject>
$text_cpp|#include "data/csv_reader.h"
EOF_CASES

# What the rules allow: text/ on num/, both on Eigen and the standard library.
fresh_copy
plant "$text_cpp" '#include "num/core/numeric_status.h"'
plant "$num_cpp" '#include <Eigen/Dense>'
plant "$num_cpp" '#include <queue>'
expect_pass "text/ including num/, and library headers"

# *.TMP file names defined outside files/, one a copy.
files_h=$(first_source files h)
while IFS='|' read -r file line; do
  fresh_copy
  plant "$file" "$line"
  expect_fail "$line in $file" "$file:$(wc -l <"$root/$file" | tr -d ' ') defines a *.TMP file name outside files/" \
    --links "$link_file"
done <<EOF_CASES
$text_h|inline constexpr const char* kPlantedFile = "PLANTED.TMP";
$num_cpp|const char* const kPlantedPath = "TAVOLIN.DAT\\planted.tmp";
$text_cpp|  static const std::string kPlantedName = "Planted.Tmp";
$num_h|constexpr char kPlantedArray[] = "PLANTED.TMP", kOther[] = "OTHER.TXT";
EOF_CASES

# The same names pass where they belong or where they are no constant: in
# files/, in a comment, in a message.
fresh_copy
plant "$files_h" 'inline constexpr const char* kPlantedFile = "PLANTED.TMP";'
plant "$text_h" '// inline constexpr const char* kPlantedFile = "PLANTED.TMP";'
plant "$num_cpp" 'void Planted(std::string& problem) { problem = "TAVOLIN.DAT\\PLANTED.TMP is missing"; }'
expect_pass "*.TMP names in files/, a comment and a message"

# *.TMP files named inline outside files/, one a copy.
while IFS='|' read -r file line; do
  fresh_copy
  plant "$file" "$line"
  expect_fail "$line in $file" "$file:$(wc -l <"$root/$file" | tr -d ' ') names a *.TMP file inline outside files/" \
    --links "$link_file"
done <<EOF_CASES
$num_cpp|void Planted() { Remove(folder / "PLANTED.TMP"); }
$text_cpp|  const auto p = Join(dataFolder, "planted.tmp");  // a path
$num_h|inline void Planted() { DeleteMatching(folder, "*.TMP"); }
$text_h|inline std::string Planted() { return std::string("TAVOLIN.DAT") + "\\PLANTED.TMP"; }
EOF_CASES
fresh_copy
plant "$num_cpp" 'void Planted(std::string& problem) { problem = "TAVOLIN.DAT\\PLANTED.TMP is missing"; }'
plant "$num_cpp" '// Remove(folder / "PLANTED.TMP");'
plant "$num_cpp" 'void Planted(char* n) { std::snprintf(n, 40, ".Planted.%08x.tmp", 7u); }'
plant "$files_h" 'inline void Planted() { Remove(folder / "PLANTED.TMP"); }'
expect_pass "inline *.TMP names in files/, a message, a comment and a format"
mkdir -p "$root/regression/selection"
printf '%s\n' 'void Planted() { Remove(folder / "PLANTED.TMP"); }' >"$root/regression/selection/planted.cpp"
expect_fail "an inline *.TMP name in a family folder" "regression/selection/planted.cpp:1 names a *.TMP file inline"

# Links beyond the allow-list, as the build would write them.
fresh_copy
for bad in "tavolin_text: tavolin_num;tavolin_common" "tavolin_num: Eigen3::Eigen;Qt6::Widgets" \
  'tavolin_num: Eigen3::Eigen;$<LINK_ONLY:Qt6::Core>' "tavolin_text: tavolin_platform"; do
  printf '%s\n' "$bad" >"$work/links.txt"
  expect_fail "the link list \"$bad\"" "links" --links "$work/links.txt"
done

# A binary that needs Qt.
expect_fail "the binary $(basename "$qt_binary")" "needs Qt" --binary "$qt_binary"

if [ "$problems" -gt 0 ]; then
  echo "check_layers.sh let $problems offence(s) through" >&2
  exit 1
fi
echo "check_layers.sh refuses every planted offence"
