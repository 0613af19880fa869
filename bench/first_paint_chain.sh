#!/usr/bin/env bash
# The chain of forms a user clicks through, beside a bare Qt Widgets window:
# the model-selection program BOXPICK from its start through six forms (the
# selection, the sample, the order of integration, the regressors, the
# maximal orders, the search) with the smallest search of every kind of
# order (the first item of each list: p, P, q, Q at most 1, 16 sub-models
# of the regression on an intercept), its results and Done,
# against bare_window, which shows one window and ends at its first paint.
# What the chain costs above the bare window is the suite's own start, its
# forms and the one estimate. Data: 500 monthly observations, as in
# bench/boxpick_vs_gretl.sh. The pairs run alternately
# (bench/paired_timing.py), on all processors and pinned to processor 0,
# with the load average before and after.
#   bench/first_paint_chain.sh [BUILD_DIR] [PAIRS]
# Needs /usr/bin/python3 with numpy; the tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-15}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" BOXPICK
write_research_globals

/usr/bin/python3 bench/boxpick_data.py "$start/TAVOLIN.DAT"

printf '%s\n' "timeout 600" "form SelVar1" "click Command1" "form SELOBS" "click SubsetNo" "click Continue" \
  "form ARIMA1" "click Command1" "form ARIMA2" "click Command4" "form ARIMA4" "dblclick List1 0" \
  "dblclick List2 0" "dblclick List3 0" "dblclick List4 0" "click Command1" "click Command3" "form ARIMA5" \
  "click Command2" "equals Label0  ARMA specification results" "click Command1" >"$ROOT/boxpick.script"

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
TAVOLIN_SCRIPT="$ROOT/boxpick.script" "$main/BOXPICK" "$work" >/dev/null
grep -q TAVOLIN "$ROOT/starts.log" || { echo "BOXPICK did not reach its end" >&2; exit 1; }
[ "$(wc -l <"$start/TAVOLIN.DAT/INFCRIT.TMP")" = 64 ] || { echo "BOXPICK did not write 16 models" >&2; exit 1; }
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for cpus in "" 0; do
  python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus "$cpus"} --env TAVOLIN_SCRIPT="$ROOT/boxpick.script" \
    BOXPICK "$main/BOXPICK $work" bare "$BUILD/bench/bare_window"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
