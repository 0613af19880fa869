#!/usr/bin/env bash
# The whole quantile regression program against R and gretl on the same
# data: the median regression of Y on 9 X variables and the intercept over
# 32767 observations, with the variance matrix of the estimates. QUANTILE
# runs as a user would, under a script, from the variable selection through
# the estimation and the error density to the hand-over to the
# post-estimation menu (its start is logged, not spawned); R runs
# quantreg's rq(method = "br") and summary(se = "iid"), gretl its quantreg
# command. Each reads its own binary data file (the suite's INPUT1.RAN, an
# R data file, a gretl binary data file), made beforehand from the same
# values. QUANTILE runs in pairs with each peer, A B A B
# (bench/paired_timing.py), once free to use every processor and once all
# on one processor; the figure to quote is the median of the pair ratios.
# With FLOOR=1 QUANTILE runs once more against gretl with the estimation
# sample cut to the first 50 observations in SELOBS: the start, the forms
# and the hand-over files of the whole data set with almost nothing to
# estimate, the floor to set beside half of the peer's time.
#   [FLOOR=1] bench/quantile_vs_r_gretl.sh [BUILD_DIR] [PAIRS]
# Needs R with quantreg, and gretl (gretlcli) installed; the
# suite's tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-11}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" QUANTILE
write_research_globals
"$BUILD/bench/make_quantile_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv"

script=$ROOT/quantile.script
{
  select_whole_sample 10
  first_on_the_rest_and_constant
  printf '%s\n' "form Quantile4" "check Check1 1" \
    "click Command3" "form Quantile5" "click Command1" "equals Text1 n = 32767" "click Command4" "form Quantile6" \
    "visible Command3 1" "click Command3"
} >"$script"
floor=$ROOT/floor.script
{
  select_first_50_of_32767 10
  first_on_the_rest_and_constant
  printf '%s\n' "form Quantile4" "check Check1 1" \
    "click Command3" "form Quantile5" "click Command1" "equals Text1 n = 50" "click Command4" "form Quantile6" \
    "visible Command3 1" "click Command3"
} >"$floor"

xs=$(seq -s ' ' -f 'X%g' 1 9)
if command -v Rscript >/dev/null; then
  Rscript -e "d <- read.csv('$ROOT/data.csv'); saveRDS(d, '$ROOT/data.rds')"
fi
cat >"$ROOT/rq.R" <<RSCRIPT
suppressMessages(library(quantreg))
d <- readRDS("$ROOT/data.rds")
f <- rq(Y ~ ., data = d, tau = 0.5, method = "br")
s <- summary(f, se = "iid", covariance = TRUE)
invisible(capture.output(print(s)))
RSCRIPT
cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/quantreg.inp" <<INP
open "$ROOT/data.gdtb" --quiet
quantreg 0.5 Y const $xs --vcv
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT="$script" TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
"$main/QUANTILE" "$work" >/dev/null
grep -q POSTFIT "$ROOT/starts.log" || { echo "QUANTILE did not reach the post-estimation menu" >&2; exit 1; }
# R is optional: without it only gretl is timed.
others=gretl
if command -v Rscript >/dev/null; then
  Rscript "$ROOT/rq.R" >/dev/null
  others="R gretl"
fi
gretlcli -b "$ROOT/quantreg.inp" >/dev/null
write_empty_runs
for cpus in "" "${ONE_CPU:-0}"; do
  for other in $others; do
    command=$([ $other = R ] && echo "Rscript $ROOT/rq.R" || echo "gretlcli -b $ROOT/quantreg.inp")
    empty=$([ $other = R ] && echo "Rscript -e 0" || echo "gretlcli -b $ROOT/empty.inp")
    python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus $cpus} \
      --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/QUANTILE $work" --empty-b "$empty" \
      QUANTILE "$main/QUANTILE $work" "$other" "$command"
  done
done
if [ -n "${FLOOR:-}" ]; then
  for cpus in "" "${ONE_CPU:-0}"; do
    python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus $cpus} --env "TAVOLIN_SCRIPT=$floor" floor50-QUANTILE \
      "$main/QUANTILE $work" gretl "gretlcli -b $ROOT/quantreg.inp"
  done
fi
