#!/usr/bin/env bash
# The whole least-squares program against gretl on the same data: OLS of Y
# on 29 X variables and the intercept over 32767 annual observations, with
# classical and heteroskedasticity-consistent (HC1) standard errors and the
# Durbin-Watson, Jarque-Bera and Breusch-Pagan tests. LINFIT runs as a user
# would, under a script, from the variable selection to the hand-over to the
# post-estimation menu (its start is logged, not spawned), reading the
# suite's stored data set; gretl runs the same model in batch mode from its
# own binary data file (.gdtb, written once from the same CSV before the
# timing). gretl is told to compute what LINFIT computes: HC1 (hc_version 1)
# even on time-series data, where --robust would otherwise give HAC
# standard errors (force_hc). Both print the Durbin-Watson statistic, which
# must agree before anything is timed. The two run in pairs, A B A B
# (bench/paired_timing.py), once free to use every processor and once both
# on one processor; the figure to quote is the median of the pair ratios.
# Every LINFIT run uses the same work and data folders, as a user's repeated
# runs would. With FLOOR=1 the same runs follow with the estimation sample
# cut to the first 50 observations in SELOBS: the start, the forms and the
# hand-over files of the whole data set with almost nothing to estimate, the
# floor to set beside half of gretl's time.
# With CHECKPOINTS=1 the floor's run is timed form by form first
# (bench/script_checkpoints.py).
#   [FLOOR=1] [CHECKPOINTS=1] bench/linfit_vs_gretl.sh [BUILD_DIR] [PAIRS]
# Needs gretl (gretlcli) installed; the suite's tests do not.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-11}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" LINFIT
write_research_globals_without_time_polynomials
"$BUILD/bench/make_regression_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv"

for run in linfit floor; do
  {
    if [ $run = linfit ]; then select_whole_sample 30; else select_first_50_of_32767 30; fi
    first_on_the_rest_unlagged_and_constant 29
    printf '%s\n' "equals Text1 X(30) = 1" "click Command2" "form LINFITResults" \
      "equals Text1 Effective sample size (n):                             $([ $run = linfit ] && echo 32767 || echo 50)" \
      "click Command1"
  } >"$ROOT/$run.script"
done

xs=$(seq -s ' ' -f 'X%g' 1 29)
printf 'open "%s" --quiet\nsetobs 1 1 --time-series\nstore "%s"\n' "$ROOT/data.csv" "$ROOT/data.gdtb" >"$ROOT/convert.inp"
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/ols.inp" <<INP
open "$ROOT/data.gdtb" --quiet
set force_hc on
set hc_version 1
ols Y const $xs --robust
printf "DW %.4f\\n", \$dw
modtest --normality
modtest --breusch-pagan
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
TAVOLIN_SCRIPT="$ROOT/linfit.script" "$main/LINFIT" "$work" >/dev/null
grep -q POSTFIT "$ROOT/starts.log" || { echo "LINFIT did not reach the post-estimation menu" >&2; exit 1; }
ours=$(grep -a -m1 '^Durbin-Watson test = ' "$start/TAVOLIN.DAT/OUTPUT.TMP" | sed 's/.*= *//' | tr -d '\r')
theirs=$(gretlcli -b "$ROOT/ols.inp" | grep '^DW ' | cut -d' ' -f2)
ours=$(printf '%.4f' "$ours")
echo "Durbin-Watson: LINFIT $ours, gretl $theirs"
[ "$ours" = "$theirs" ] || { echo "the two sides computed different models" >&2; exit 1; }
time_road_and_floor LINFIT "$ROOT/ols.inp" "$PAIRS"
