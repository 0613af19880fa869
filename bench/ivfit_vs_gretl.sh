#!/usr/bin/env bash
# The whole two-stage least-squares program against gretl on the same data:
# Y on a constant, eight exogenous regressors (X1-X8) and two endogenous ones
# (X9, X10) instrumented by six excluded instruments (X11-X16), over 32767
# annual observations (bench/make_regression_data). IVFIT runs as a user
# would, under a script, from the variable selection through the choice of
# endogenous variables and instruments to the hand-over to the
# post-estimation menu (its start is logged, not spawned), reading the
# suite's stored data set; gretl runs `tsls` on the same model in batch mode
# from its own binary data file (.gdtb, written once from the same CSV
# before the timing). Both print the estimate of X9's coefficient, which
# must agree before anything is timed. The two run in pairs, A B A B
# (bench/paired_timing.py), once free to use every processor and once both
# on one processor; the figure to quote is the median of the pair ratios.
# With FLOOR=1 the same runs follow with the estimation sample cut to the
# first 50 observations in SELOBS: the start, the forms and the hand-over
# files of the whole data set with almost nothing to estimate, the floor to
# set beside half of gretl's time.
# With CHECKPOINTS=1 the floor's run is timed form by form first
# (bench/script_checkpoints.py).
#   [FLOOR=1] [CHECKPOINTS=1] bench/ivfit_vs_gretl.sh [BUILD_DIR] [PAIRS]
# Needs gretl (gretlcli) installed; the suite's tests do not.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-11}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" IVFIT
write_research_globals_without_time_polynomials
"$BUILD/bench/make_regression_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv"

for run in ivfit floor; do
  {
    if [ $run = ivfit ]; then select_whole_sample 17; else select_first_50_of_32767 17; fi
    first_on_the_rest_unlagged_and_constant 16
    printf '%s\n' "click Command2" "form F2SLS3" \
      "dblclick List2 8" "dblclick List2 9" "click Command1"
    for i in $(seq 8 13); do echo "dblclick List3 $i"; done
    printf '%s\n' "click Command1" "click Command1" "form F2SLS5" \
      "equals Text1 Effective sample size (n) = $([ $run = ivfit ] && echo 32767 || echo 50)" "click Command1"
  } >"$ROOT/$run.script"
done

printf 'open "%s" --quiet\nsetobs 1 1 --time-series\nstore "%s"\n' "$ROOT/data.csv" "$ROOT/data.gdtb" >"$ROOT/convert.inp"
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/tsls.inp" <<INP
open "$ROOT/data.gdtb" --quiet
tsls Y const $(seq -s ' ' -f 'X%g' 1 10) ; const $(seq -s ' ' -f 'X%g' 1 8) $(seq -s ' ' -f 'X%g' 11 16)
printf "X9 %.6f\\n", \$coeff(X9)
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
TAVOLIN_SCRIPT="$ROOT/ivfit.script" "$main/IVFIT" "$work" >/dev/null
grep -q POSTFIT "$ROOT/starts.log" || { echo "IVFIT did not reach the post-estimation menu" >&2; exit 1; }
ours=$(tr -d '\r' <"$start/TAVOLIN.DAT/OUTPUT.TMP" | awk '$1 == "X9" && NF == 3 {print $2; exit}')
theirs=$(gretlcli -b "$ROOT/tsls.inp" | grep '^X9 ' | cut -d' ' -f2)
echo "2SLS estimate of X9: IVFIT $ours, gretl $theirs"
[ "$ours" = "$theirs" ] || { echo "the two sides computed different models" >&2; exit 1; }
time_road_and_floor IVFIT "$ROOT/tsls.inp" "$PAIRS"
