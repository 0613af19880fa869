#!/usr/bin/env bash
# The whole discrete-model program against gretl on the same data: logit and
# probit of a 0/1 outcome y on nine regressors and a constant over 32767
# cross-section observations (bench/make_probit_data). CATFIT runs as a user
# would, under a script, from the variable selection through the Newton
# iteration, the results, the Hausman test and the hand-over files to the
# post-estimation menu (its start is logged, not spawned); gretl runs the
# same models in batch mode from its own binary data file (.gdtb, written
# once before the timing). The two run in pairs, A B A B
# (bench/paired_timing.py), once free to use every processor and once both
# on one processor; the figure to quote is the median of the pair ratios.
# With FLOOR=1 the same runs follow with the estimation sample cut to the
# first 50 observations in SELOBS: the start, the forms and the hand-over
# files of the whole data set with almost nothing to estimate, the floor to
# set beside half of gretl's time.
#   [FLOOR=1] bench/catfit_vs_gretl.sh [BUILD_DIR] [PAIRS]
# Needs gretl (gretlcli) installed; the suite's tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-11}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" CATFIT
write_research_globals
"$BUILD/bench/make_probit_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv"

for model in 0 1; do
  {
    select_whole_sample 10
    first_on_the_rest_and_constant
    printf '%s\n' "form CATFITMENUS" "dblclick List2 $model" "form CATFITMENUS" "equals Label0  Estimation results:" \
      "equals Text4 Sample size (n):                   32767" "click Done"
  } >"$ROOT/catfit$model.script"
  {
    select_first_50_of_32767 10
    first_on_the_rest_and_constant
    printf '%s\n' "form CATFITMENUS" "dblclick List2 $model" "form CATFITMENUS" "equals Label0  Estimation results:" \
      "equals Text4 Sample size (n):                      50" "click Done"
  } >"$ROOT/floor$model.script"
done

xs=$(seq -s ' ' -f 'X%g' 1 9)
cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
for model in logit probit; do
  cat >"$ROOT/$model.inp" <<INP
open "$ROOT/data.gdtb" --quiet
$model y const $xs
INP
done

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
for model in 0 1; do
  TAVOLIN_SCRIPT="$ROOT/catfit$model.script" "$main/CATFIT" "$work" >/dev/null
  grep -q POSTFIT "$ROOT/starts.log" || { echo "CATFIT did not reach the post-estimation menu" >&2; exit 1; }
done
write_empty_runs
for run in catfit ${FLOOR:+floor}; do
  for cpus in "" "${ONE_CPU:-0}"; do
    for model in 0 1; do
      name=$([ $model = 0 ] && echo logit || echo probit)
      python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus $cpus} \
        --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/CATFIT $work" --empty-b "gretlcli -b $ROOT/empty.inp" \
        "$([ $run = floor ] && echo "floor50-$name" || echo "CATFIT-$name")" \
        "env TAVOLIN_SCRIPT=$ROOT/$run$model.script $main/CATFIT $work" "gretl-$name" "gretlcli -b $ROOT/$name.inp"
    done
  done
done
