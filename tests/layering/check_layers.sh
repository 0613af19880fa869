#!/usr/bin/env bash
# Keeps the numerics library num/ and the text library text/ free of Qt and
# of the layers above them, so their routines stay testable and reusable
# without a window system:
#   - num/ includes nothing of the suite outside num/;
#   - text/ includes nothing of the suite outside num/ and text/;
#   - files/ includes nothing of the suite outside num/, text/, platform/ and files/;
#   - neither includes a Qt header;
#   - no folder but files/ (and the tests) defines a constant that names a
#     *.TMP file: each hand-over file's name is defined once, beside its
#     reader and writer;
#   - nor names a *.TMP file inline ("X.TMP", "*.TMP"): the code outside
#     files/ uses those constants;
#   - (with --links) the targets tavolin_num and tavolin_text link only what
#     the allow-list below names;
#   - (with --binary) a test binary of theirs needs no Qt library.
#
# Usage: check_layers.sh SOURCE_ROOT [--links FILE] [--binary FILE]...
# The --links FILE holds lines "target: lib;lib;..." with each library's
# direct dependencies, as tests/layering/CMakeLists.txt writes them when the
# build is generated. Exits 1, naming every offence, when a rule is broken;
# 2 on a wrong call.
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 SOURCE_ROOT [--links FILE] [--binary FILE]..." >&2
  exit 2
fi
root=$1
shift
links=()
binaries=()
while [ $# -gt 0 ]; do
  case $1 in
    --links) links+=("$2"); shift 2 ;;
    --binary) binaries+=("$2"); shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

failures=0
fail() {
  echo "layering: $*" >&2
  failures=$((failures + 1))
}

# The folders of the suite's own code; an include that starts with one of
# them names a header of that layer.
ours='num|text|platform|files|common|forms|data|main|tests|regression|timeseries|icm|analysis|tools|bench'

# check_folder FOLDER ALLOWED: every quoted include of FOLDER's files starts
# with one of ALLOWED ("num/" ...), no include names another of our folders,
# and no include is a Qt header.
check_folder() {
  local folder=$1 allowed=$2
  if [ ! -d "$root/$folder" ]; then
    fail "$folder/ is missing under $root"
    return
  fi
  # grep picks the include lines out; only those go through the shell's
  # pattern tests, which are slow line by line.
  while IFS= read -r hit; do
    local file=${hit%%:*} rest=${hit#*:}
    local rel=${file#"$root"/} n=${rest%%:*} line=${rest#*:}
    # Only preprocessor include lines; "# include" is the same directive.
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]*)[\"\>] ]] || continue
    local delim=${BASH_REMATCH[1]} path=${BASH_REMATCH[2]}
    if [[ $path =~ ^Q[A-Za-z]*(/|$) || $path =~ ^Q[A-Z] ]]; then
      fail "$rel:$n includes the Qt header <$path>"
    elif [ "$delim" = '"' ] && ! [[ $path =~ ^($allowed)/ ]]; then
      fail "$rel:$n includes \"$path\"; $folder/ may include only ${allowed//|/, } headers"
    elif [ "$delim" = '<' ] && [[ $path =~ ^($ours)/ ]] && ! [[ $path =~ ^($allowed)/ ]]; then
      fail "$rel:$n includes <$path>; $folder/ may include only ${allowed//|/, } headers"
    fi
  done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inc' \) -print0 |
    xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include')
}

check_folder num 'num'
check_folder text 'num|text'
# The file formats: no session, no screen, nothing of common/ or above.
check_folder files 'num|text|platform|files'

# A constant whose value is a *.TMP file's name ("X.TMP", "TAVOLIN.DAT\\X.tmp")
# defined outside files/. Comment lines are skipped; a message that names a
# file is no constant and passes.
tmp_constant='(^|[^[:alnum:]_])(constexpr|const)([^=;(]|==)*=[[:space:]]*"[^"]*\.[Tt][Mm][Pp]"[[:space:]]*[;,]'
tmp_folders=()
for folder in ${ours//|/ }; do
  case $folder in files | tests) continue ;; esac
  [ -d "$root/$folder" ] && tmp_folders+=("$folder")
done
if [ ${#tmp_folders[@]} -gt 0 ]; then
  while IFS= read -r hit; do
    where=${hit%%:*}
    rest=${hit#*:}
    n=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ ^[[:space:]]*// ]] && continue
    fail "$where:$n defines a *.TMP file name outside files/: $(echo "$text" | sed 's/^[[:space:]]*//')"
  done < <(cd "$root" && grep -rnEI --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    --include='*.inc' -e "$tmp_constant" "${tmp_folders[@]}")
fi

# A *.TMP file named inline outside files/: a literal that is the name
# alone ("X.TMP", "\\BMP.TMP", "*.TMP", ".TMP"). A literal with a blank is a
# message that names a file, and a printf format (with %) makes a name up;
# both pass, as do comment lines.
tmp_literal='"[^"[:space:]%]*\.[Tt][Mm][Pp]"'
if [ ${#tmp_folders[@]} -gt 0 ]; then
  while IFS= read -r hit; do
    where=${hit%%:*}
    rest=${hit#*:}
    n=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ ^[[:space:]]*// ]] && continue
    fail "$where:$n names a *.TMP file inline outside files/: $(echo "$text" | sed 's/^[[:space:]]*//')"
  done < <(cd "$root" && grep -rnEI --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    --include='*.inc' -e "$tmp_literal" "${tmp_folders[@]}")
fi

# What each library may link: the allow-list names every direct dependency,
# so anything new (a Qt module, or tavolin_common, which brings Qt) fails.
# Eigen and Boost are header-only and tavolin_num is held to its own line,
# so the direct dependencies bound the whole closure.
declare -A allowed_links=(
  [tavolin_num]='Eigen3::Eigen Boost::headers Boost::boost'
  [tavolin_text]='tavolin_num Eigen3::Eigen Boost::headers Boost::boost'
)
for file in "${links[@]+"${links[@]}"}"; do
  if [ ! -r "$file" ]; then
    fail "cannot read the link list $file"
    continue
  fi
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    target=${line%%:*}
    deps=${line#*:}
    if [ -z "${allowed_links[$target]+set}" ]; then
      fail "no allow-list for the target $target"
      continue
    fi
    IFS=';' read -r -a items <<<"$deps"
    for item in "${items[@]+"${items[@]}"}"; do
      item=${item//[[:space:]]/}
      [ -n "$item" ] || continue
      # A private dependency of a static library appears as $<LINK_ONLY:x>.
      item=${item#'$<LINK_ONLY:'}
      item=${item%'>'}
      if ! [[ " ${allowed_links[$target]} " == *" $item "* ]]; then
        fail "$target links $item; it may link only: ${allowed_links[$target]}"
      fi
    done
  done <"$file"
done

for binary in "${binaries[@]+"${binaries[@]}"}"; do
  if [ ! -f "$binary" ]; then
    fail "the binary $binary is missing"
    continue
  fi
  qt=$(readelf -d "$binary" | awk '/\(NEEDED\)/ && /libQt/ {print $NF}')
  if [ -n "$qt" ]; then
    fail "$(basename "$binary") needs Qt libraries: $(echo "$qt" | tr -d '[]' | tr '\n' ' ')"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "layering: $failures offence(s)" >&2
  exit 1
fi
echo "layering: num/, text/ and files/ keep to their layers, and the *.TMP names to files/"
