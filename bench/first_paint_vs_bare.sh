#!/usr/bin/env bash
# A program's start beside a bare Qt Widgets window's: BOXFIT from its start
# to its first form (SelVar1, with the variables of a small data set listed)
# and its Cancel, VOLFIT to its first form (GARCH0) and its Cancel, each
# against bare_window, which shows one window and ends at its first paint.
# The pairs run alternately (bench/paired_timing.py), on all processors and
# pinned to processor 0; the figures to quote are the medians of the pair
# ratios, with the load average.
#   bench/first_paint_vs_bare.sh [BUILD_DIR] [PAIRS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-21}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" BOXFIT
cp "$BUILD/main/VOLFIT" "$main/"
write_research_globals
/usr/bin/python3 - "$start/TAVOLIN.DAT" <<'PY'
import struct, sys
folder = sys.argv[1]
code = -99999.99
n = 200
with open(f"{folder}/INPUT1.RAN", "wb") as f:
    f.write(struct.pack("<hhd", 1, 1, code) + struct.pack("<hhd", 1, 1, code) + struct.pack("<hhd", n, 1, code))
    for t in range(n):
        f.write(struct.pack("<hhd", t + 1, 1, float(t % 17)))
with open(f"{folder}/INPUT2.RAN", "wb") as f:
    for s in ["start benchmark", "", "", "y"]:
        f.write(s.ljust(500).encode())
PY
printf '%s\n' "form SelVar1" "click Command2" >"$ROOT/boxfit.script"
printf '%s\n' "form GARCH0" "click Quit" >"$ROOT/volfit.script"
export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
TAVOLIN_SCRIPT="$ROOT/boxfit.script" "$main/BOXFIT" "$work" >/dev/null
TAVOLIN_SCRIPT="$ROOT/volfit.script" "$main/VOLFIT" "$work" >/dev/null
[ "$(grep -c TAVOLIN "$ROOT/starts.log")" = 2 ] || { echo "a program did not reach its end" >&2; exit 1; }
for program in BOXFIT VOLFIT; do
  for cpus in "" 0; do
    python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus "$cpus"} \
      --env TAVOLIN_SCRIPT="$ROOT/$(echo "$program" | tr 'A-Z' 'a-z').script" \
      "$program" "$main/$program $work" bare "$BUILD/bench/bare_window"
  done
done
