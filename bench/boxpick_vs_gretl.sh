#!/usr/bin/env bash
# The model-selection program against gretl on the same data: every
# sub-model (p, P, q, Q) with p, q <= 3 and P, Q <= 1 (64 models) of a
# regression on an intercept with seasonal ARMA errors, by conditional least
# squares, on 500 monthly observations of a simulated series (AR(1) 0.5 and
# seasonal MA(1) -0.4 around 10). BOXPICK runs as a user would, under a
# script, from the selection through the order of integration, the
# regressors and the maximal orders to the search, its results and Done
# (the main program it starts is a stand-in); it shares the sub-models out
# to the machine's processors. gretl runs the same 64 models as
# `arima p 0 q ; P 0 Q ; y --conditional` in a loop, in batch mode from its
# own binary data file (.gdtb, written once before the timing); a model
# whose optimiser fails is caught and the loop goes on. The pairs are timed
# by bench/paired_timing.py (medians and the median of the pair ratios),
# with the load average before and after.
#   bench/boxpick_vs_gretl.sh [BUILD_DIR] [PAIRS]
# Needs gretl (gretlcli) and /usr/bin/python3 with numpy; the tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-5}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" BOXPICK
write_research_globals

/usr/bin/python3 bench/boxpick_data.py "$start/TAVOLIN.DAT" "$ROOT/data.csv"

printf '%s\n' "timeout 600" "form SelVar1" "click Command1" "form SELOBS" "click SubsetNo" "click Continue" \
  "form ARIMA1" "click Command1" "form ARIMA2" "click Command4" "form ARIMA4" "dblclick List1 2" \
  "dblclick List2 0" "dblclick List3 2" "dblclick List4 0" "click Command1" "click Command3" "form ARIMA5" \
  "click Command2" "equals Label0  ARMA specification results" "click Command1" >"$ROOT/boxpick.script"
cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
setobs 12 1970:01 --time-series
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/search.inp" <<INP
open "$ROOT/data.gdtb" --quiet
loop Q=0..1 --quiet
  loop q=0..3 --quiet
    loop P=0..1 --quiet
      loop p=0..3 --quiet
        catch arima p 0 q ; P 0 Q ; y --conditional --quiet
      endloop
    endloop
  endloop
endloop
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
TAVOLIN_SCRIPT="$ROOT/boxpick.script" "$main/BOXPICK" "$work" >/dev/null
grep -q TAVOLIN "$ROOT/starts.log" || { echo "BOXPICK did not reach its end" >&2; exit 1; }
[ "$(wc -l <"$start/TAVOLIN.DAT/INFCRIT.TMP")" = 256 ] || { echo "BOXPICK did not write 64 models" >&2; exit 1; }
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 bench/paired_timing.py --pairs "$PAIRS" \
  BOXPICK "env TAVOLIN_SCRIPT=$ROOT/boxpick.script $main/BOXPICK $work" \
  gretl "gretlcli -b $ROOT/search.inp"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
