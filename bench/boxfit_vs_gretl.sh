#!/usr/bin/env bash
# The whole ARIMA program against gretl on the same data: an ARIMA(2,1,2)
# with intercept by conditional least squares on 5,000 annual observations
# of a simulated series. BOXFIT runs as a user would, under a script, from
# the selection through the order of integration, the regressors, the lags,
# the simplex, the completion and the what-next menu to its end (the main
# program it starts is a stand-in); gretl runs `arima 2 1 2 ; y
# --conditional` in batch mode from its own binary data file (.gdtb, written
# once before the timing). The two run in pairs, alternating which goes
# first, RUNS pairs after a warm-up pair; the table gives the median times
# and the median of the pair ratios BOXFIT / gretl, with the load average.
#   bench/boxfit_vs_gretl.sh [BUILD_DIR] [RUNS]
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
cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/arima.inp" <<INP
open "$ROOT/data.gdtb" --quiet
arima 2 1 2 ; y --conditional
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
boxfit() { TAVOLIN_SCRIPT="$ROOT/boxfit.script" "$main/BOXFIT" "$work" >/dev/null; }
gretl() { gretlcli -b "$ROOT/arima.inp" >/dev/null; }
seconds() { local t0 t1; t0=$(date +%s.%N); "$1"; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }
boxfit
grep -q TAVOLIN "$ROOT/starts.log" || { echo "BOXFIT did not reach its end" >&2; exit 1; }
grep -q "b(1)" "$start/TAVOLIN.DAT/WALDT.TMP" || { echo "BOXFIT wrote no estimates" >&2; exit 1; }
gretl
: >"$ROOT/pairs"
for i in $(seq 1 "$RUNS"); do
  if ((i % 2)); then b=$(seconds boxfit); g=$(seconds gretl); else g=$(seconds gretl); b=$(seconds boxfit); fi
  echo "$b $g" >>"$ROOT/pairs"
done
python3 - "$ROOT/pairs" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import statistics, sys
pairs = [tuple(map(float, l.split())) for l in open(sys.argv[1])]
b = statistics.median(p[0] for p in pairs)
g = statistics.median(p[1] for p in pairs)
print(f"{'program':14} {'median s':>9}")
print(f"{'BOXFIT':14} {b:9.3f}")
print(f"{'gretl':14} {g:9.3f}")
print(f"BOXFIT / gretl, ARIMA(2,1,2) CLS (median of {len(pairs)} pair ratios): "
      f"{statistics.median(p[0] / p[1] for p in pairs):.2f}")
print(f"load average: {sys.argv[2]}")
PY
