#!/usr/bin/env bash
# The whole least-squares program against gretl on the same data: OLS of Y
# on 29 X variables and the intercept over 32767 annual observations, with
# classical and heteroskedasticity-consistent (HC1) standard errors and the
# Durbin-Watson, Jarque-Bera and Breusch-Pagan tests. LINFIT runs as a user
# would, under a script, from the variable selection to the hand-over to the
# post-estimation menu (its start is logged, not spawned); gretl runs the
# same model from a CSV file in batch mode. Both are timed as whole
# processes by hyperfine in one run, started without a shell, RUNS times
# each after a warm-up; a run that fails (a script line that times out ends
# LINFIT with exit code 3) ends the bench. Every LINFIT run uses the same
# work and data folders, as a user's repeated runs would. The table gives
# the median times and LINFIT's time as a share of gretl's.
#   bench/linfit_vs_gretl.sh [BUILD_DIR] [RUNS]
# Needs gretl (gretlcli) and hyperfine installed; the suite's tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-5}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" LINFIT
# Research level without time polynomials (item 23): the chain goes from the
# X variables through the lag form (each X unlagged, no lag of Y) to the
# constant terms and the summary.
{ printf '3\r\n0\r\n0\r\n'; for i in $(seq 4 23); do
    if [ "$i" = 23 ]; then printf '0\r\n'; else printf '1\r\n'; fi; done; } >"$work/Global.var"
"$BUILD/bench/make_regression_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv"

script=$ROOT/linfit.script
{
  echo "form SelVar1"
  for i in $(seq 0 29); do echo "dblclick List2 $i"; done
  printf '%s\n' "click Command1" "form SELOBS" "click SubsetNo" "click Continue" "form SelVarY1" \
    "dblclick List1 0" "click Command1" "form SelvarYInfo" "click Command1" "form SelVarX" "click Command1" \
    "form SelectLags" "click Command4"
  for i in $(seq 1 29); do printf '%s\n' "dblclick List1 0" "click Command1"; done
  printf '%s\n' "form SelectConstants" "click Command4" "form ModelForY1" "equals Text1 X(30) = 1" "click Command2" \
    "form LINFITResults" "equals Text1 Effective sample size (n):                             32767" "click Command1"
} >"$script"

xs=$(seq -s ' ' -f 'X%g' 1 29)
cat >"$ROOT/ols.inp" <<INP
open "$ROOT/data.csv" --quiet
setobs 1 1 --time-series
set hc_version 1
ols Y const $xs --robust
modtest --normality
modtest --breusch-pagan
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT="$script" TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
"$main/LINFIT" "$work" >/dev/null
grep -q POSTFIT "$ROOT/starts.log" || { echo "LINFIT did not reach the post-estimation menu" >&2; exit 1; }
gretlcli -b "$ROOT/ols.inp" >/dev/null
hyperfine -N --warmup 1 --runs "$RUNS" --export-json "$ROOT/times.json" \
  -n LINFIT "$main/LINFIT $work" -n gretl "gretlcli -b $ROOT/ols.inp"
python3 - "$ROOT/times.json" <<'PY'
import json, statistics, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
median = {name: statistics.median(r["times"]) for name, r in runs.items()}
print(f"{'program':8} {'median s':>9} {'user s':>7} {'system s':>8}")
for name, r in runs.items():
    print(f"{name:8} {median[name]:9.3f} {r['user']:7.3f} {r['system']:8.3f}")
print(f"LINFIT / gretl (medians): {median['LINFIT'] / median['gretl']:.2f}")
PY
