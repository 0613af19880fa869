#!/usr/bin/env bash
# The whole ARIMA program against gretl on the same data: an ARIMA(2,1,2)
# with intercept by conditional least squares on 5,000 annual observations
# of a simulated series. BOXFIT runs as a user would, under a script, from
# the selection through the order of integration, the regressors, the lags,
# the simplex, the completion and the what-next menu to its end (the main
# program it starts is a stand-in); gretl runs `arima 2 1 2 ; y
# --conditional` in batch mode from its own binary data file (.gdtb, written
# once before the timing). The two run in alternating pairs
# (bench/paired_timing.py), RUNS pairs once free to use every processor and
# once both on one processor (ONE_CPU, 0 unless set), each pair with each
# side's empty run beside it (BOXFIT started to its first form and closed;
# gretl an empty script): the whole ratio and the work ratio BOXFIT / gretl
# are the medians of the pair ratios.
#   [ONE_CPU=N] bench/boxfit_vs_gretl.sh [BUILD_DIR] [RUNS]
# Needs gretl (gretlcli) and /usr/bin/python3 with numpy; the tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-9}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" BOXFIT
write_research_globals

/usr/bin/python3 - "$start/TAVOLIN.DAT" "$ROOT/data.csv" <<'PY'
import sys
import numpy as np
sys.path.insert(0, "bench")
from series_data_set import write_series_data_set
folder, csv = sys.argv[1], sys.argv[2]
rng = np.random.default_rng(5000)
n = 5000
e = rng.standard_normal(n + 2)
u = np.zeros(n + 2)
for t in range(2, n + 2):
    u[t] = 0.5 * u[t - 1] + 0.2 * u[t - 2] + e[t] + 0.3 * e[t - 1] - 0.2 * e[t - 2]
y = np.cumsum(0.1 + u[2:])
write_series_data_set(folder, y, "ARIMA(2,1,2) benchmark", csv=csv)
PY

printf '%s\n' "form SelVar1" "click Command1" "form SELOBS" "click SubsetNo" "click Continue" "form ARIMA1" \
  "click Up" "click Command1" "form ARIMA2" "click Command4" "form ARIMA4" "dblclick List1 0" "dblclick List1 1" \
  "dblclick List3 0" "dblclick List3 1" "click Command1" "click Command3" "form ARIMA5" "click Command1" \
  "click Command3" "equals Command4 Continue" "click Command4" "form ARIMAPOSTFIT" "click Command3" "click Command1" >"$ROOT/boxfit.script"
printf '%s\n' "form SelVar1" "click Command2" >"$ROOT/empty.script"
cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/arima.inp" <<INP
open "$ROOT/data.gdtb" --quiet
arima 2 1 2 ; y --conditional
INP
: >"$ROOT/empty.inp"

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
TAVOLIN_SCRIPT="$ROOT/boxfit.script" "$main/BOXFIT" "$work" >/dev/null
grep -q TAVOLIN "$ROOT/starts.log" || { echo "BOXFIT did not reach its end" >&2; exit 1; }
grep -q "b(1)" "$start/TAVOLIN.DAT/WALDT.TMP" || { echo "BOXFIT wrote no estimates" >&2; exit 1; }
for cpus in "" "${ONE_CPU:-0}"; do
  python3 bench/paired_timing.py --pairs "$RUNS" ${cpus:+--cpus $cpus} \
    --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/BOXFIT $work" --empty-b "gretlcli -b $ROOT/empty.inp" \
    BOXFIT "env TAVOLIN_SCRIPT=$ROOT/boxfit.script $main/BOXFIT $work" gretl "gretlcli -b $ROOT/arima.inp"
done
