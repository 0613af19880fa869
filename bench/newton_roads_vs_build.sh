#!/usr/bin/env bash
# CATFIT's probit and logit and CENSFIT's Tobit on their benchmark data sets
# (32767 observations, nine regressors and a constant: bench/make_probit_data,
# bench/make_tobit_data) under a script, form by form
# (bench/script_checkpoints.py), for this build and another one (an older
# checkout's build folder): the increment of the last line is the click on
# the model through the estimation, the results and the hand-over files.
# Beside it, bench/newton_roads_timing gives the estimations alone.
#   bench/newton_roads_vs_build.sh OTHER_BUILD_DIR [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
OTHER=$1
BUILD=${2:-build}
RUNS=${3:-11}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
for build in "$OTHER" "$BUILD"; do
  for road in probit logit tobit; do
    rm -rf "$ROOT/main" "$ROOT/work" "$ROOT/start"
    if [ "$road" = tobit ]; then program=CENSFIT; else program=CATFIT; fi
    make_suite_folders "$build" "$program"
    write_research_globals
    if [ "$road" = tobit ]; then
      "$build/bench/make_tobit_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv" >/dev/null
      {
        select_whole_sample 10
        first_on_the_rest_and_constant
        printf '%s\n' "form CENSFIT4" "click Command1" "form CENSFIT4" "equals Label0  Estimation results:" \
          "equals List1 Sample size (n):                   32767" "click Command7"
      } >"$ROOT/$road.script"
    else
      "$build/bench/make_probit_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv" >/dev/null
      model=$([ "$road" = logit ] && echo 0 || echo 1)
      {
        select_whole_sample 10
        first_on_the_rest_and_constant
        printf '%s\n' "form CATFITMENUS" "dblclick List2 $model" "form CATFITMENUS" \
          "equals Label0  Estimation results:" "equals Text4 Sample size (n):                   32767" "click Done"
      } >"$ROOT/$road.script"
    fi
    echo "$build: $road"
    python3 bench/script_checkpoints.py --runs "$RUNS" "$main/$program" "$work" "$ROOT/$road.script" | tail -3
  done
done
