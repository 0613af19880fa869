#!/usr/bin/env bash
# Every windowed program's start beside a bare Qt Widgets window's: each
# program from its start to its first form, painted, and that form's way out
# (Cancel, Quit, Done), against bare_window, which shows one window and ends
# at its first paint. The programs that start with the variable selection
# see the variables of a small data set listed; the viewers that need a
# model or a picture of an earlier run are left out (their first form shows
# what that run left). Every pair runs alternately (bench/paired_timing.py),
# once on all processors and once pinned to processor 0; the table gives the
# medians of the pair ratios, with the load average before and after.
#   bench/first_paint_vs_bare.sh [BUILD_DIR] [PAIRS] [PROGRAM ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-15}
shift $(($# < 2 ? $# : 2))
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh

# The script from a program's start to its end through its first form.
first_form_script() {
  case "$1" in
    BOXFIT | BOXPICK | CENSFIT | MOMFIT | LINFIT | CATFIT | IVFIT | QUANTILE | HAZFITA | HAZFITB | SELFIT | CURVFIT | \
      CURVMOM | OPTLIK | ASSOCTAB | CROSSTAB | ECHOSCAN | Scatter | DESCRIBE | SERIESVIEW | SPECTRA)
      printf '%s\n' "form SelVar1" "click Command2" ;;
    VOLFIT) printf '%s\n' "form GARCH0" "click Quit" ;;
    DATABASE) printf '%s\n' "form MDBASE" "click Command7" ;;
    SHEETLOAD) printf '%s\n' "form CSV0" "click Command2" ;;
    TEXTLOAD) printf '%s\n' "form TLDDATA0" "click Command4" ;;
    SETFOLDER) printf '%s\n' "form TLDAT0" "click Command1" ;;
    ABOUT) printf '%s\n' "form TavolinAbout" "click ClearText" ;;
    IMGSHOW) printf '%s\n' "form PicMenu" "click Command1" ;;
    *) return 1 ;;
  esac
}

if [ $# -eq 0 ]; then
  for path in "$BUILD"/main/*; do
    [ -x "$path" ] && [ -f "$path" ] || continue
    name=$(basename "$path")
    if first_form_script "$name" >/dev/null; then set -- "$@" "$name"; else echo "left out: $name" >&2; fi
  done
fi
make_suite_folders "$BUILD" "$1"
for program in "$@"; do cp "$BUILD/main/$program" "$main/"; done
write_research_globals
printf 'About the data\r\nFirst line\r\n' >"$work/ABOUT.TMP"
/usr/bin/python3 - "$start/TAVOLIN.DAT" <<'PY'
import sys
sys.path.insert(0, "bench")
from series_data_set import write_series_data_set
write_series_data_set(sys.argv[1], [t % 17 for t in range(200)], "start benchmark")
PY
export QT_QPA_PLATFORM=offscreen
# Each program must reach its end (the start of the main program it hands
# back to) before it is timed.
for program in "$@"; do
  first_form_script "$program" >"$ROOT/$program.script"
  : >"$ROOT/starts.log"
  TAVOLIN_SCRIPT="$ROOT/$program.script" TAVOLIN_SCRIPT_LOG="$ROOT/starts.log" "$main/$program" "$work" >/dev/null ||
    { echo "$program ended with an error" >&2; exit 1; }
  grep -q '^start ' "$ROOT/starts.log" || { echo "$program did not reach its end" >&2; exit 1; }
done
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-11s %9s %9s %18s %18s\n' program "wall s" "bare s" "ratio all CPUs" "ratio CPU 0"
for program in "$@"; do
  line="$program"
  for cpus in "" 0; do
    out=$(python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus "$cpus"} \
      --env TAVOLIN_SCRIPT="$ROOT/$program.script" --env TAVOLIN_SCRIPT_LOG="$ROOT/starts.log" \
      "$program" "$main/$program $work" bare "$BUILD/bench/bare_window")
    if [ -z "$cpus" ]; then
      wall=$(awk -v p="$program" '$1 == p && NF == 5 {print $2}' <<<"$out")
      bare=$(awk '$1 == "bare" && NF == 5 {print $2}' <<<"$out")
    fi
    ratio=$(sed -n 's/^.* \/ bare: time \([0-9.]*\) (pairs \([0-9.]*\) to \([0-9.]*\)).*/\1 (\2-\3)/p' <<<"$out")
    line="$line|$ratio"
  done
  IFS='|' read -r name all pinned <<<"$line"
  printf '%-11s %9s %9s %18s %18s\n' "$name" "$wall" "$bare" "$all" "$pinned"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
