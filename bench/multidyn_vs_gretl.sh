#!/usr/bin/env bash
# The VAR program's two heavy steps as whole processes, run as a user would
# under a script from its first form.
# 1. The responses with their standard errors for 5 series, order 8 and
#    horizon 40 (quarterly growth rates of output, consumption, investment,
#    government spending and disposable income from gretl's greene5_1 data,
#    estimated by least squares and the maximum likelihood step): the script
#    that clicks Start on the response form and waits for the responses
#    against the same script without that click; the difference of the
#    medians is the time from the click to the responses on screen.
# 2. The iterated SUR of a restricted VAR(2) of the tests' three growth
#    rates (tests/reference/var/var_estimation_input.csv: i out of the
#    equation of g, c out of the equation of i) against gretl's
#    `system method=sur --iterate` on the same data: the program takes as
#    many SUR rounds as gretl reports iterations. The rounds alone are the
#    script against the same script without them; the whole road in pairs as in
#    bench/volfit_vs_gretl.sh, each side's empty run beside it (the program
#    started to its first form and closed; gretl an empty script): the whole
#    ratio and the work ratio MULTIDYN / gretl.
#   [ONE_CPU=N] bench/multidyn_vs_gretl.sh [BUILD_DIR] [RUNS]
# Needs gretl (gretlcli) installed; the suite's tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-9}
TOP=$(mktemp -d)
trap 'rm -rf "$TOP"' EXIT
. bench/suite_folders.sh
export QT_QPA_PLATFORM=offscreen

# --- 1. the responses ---
ROOT=$TOP/irf
make_suite_folders "$BUILD" MULTIDYN
irf_main=$main irf_work=$work
cat >"$TOP/five.inp" <<INP
open greene5_1.gdt --quiet
series g = ldiff(realgdp)
series c = ldiff(realcons)
series i = ldiff(realinvs)
series gov = ldiff(realgovt)
series y = ldiff(realdpi)
smpl 1950:2 2000:4
outfile "$TOP/five.csv" --quiet
  loop t=\$t1..\$t2 --quiet
    printf "%.17g,%.17g,%.17g,%.17g,%.17g\n", g[t], c[t], i[t], gov[t], y[t]
  endloop
end outfile
INP
gretlcli -b "$TOP/five.inp" >/dev/null
python3 - "$start/TAVOLIN.DAT" "$TOP/five.csv" g c i gov y <<'PY'
import sys
sys.path.insert(0, "bench")
from series_data_set import write_data_set
rows = [[float(v) for v in line.split(",")] for line in open(sys.argv[2]) if line.strip()]
names = sys.argv[3:]
write_data_set(sys.argv[1], [[r[j] for r in rows] for j in range(len(names))], names, "US growth rates",
               kind=(2, 1950), periods=(4, 2))
PY

up_to_responses() {
  echo "form SelVar1"
  for v in 0 1 2 3 4; do echo "dblclick List2 $v"; done
  printf '%s\n' "click Command1" "form SELOBS" "click SubsetNo" "click Continue" "form SelvarYInfo" \
    "click Command1" "form VARDetermin" "click Command5" "form VAR2"
  for _ in $(seq 7); do echo "click Command2"; done
  printf '%s\n' "click Command5" "click Command4" "form VAR3" "click Command1" "form VARSUR" "timeout 600" \
    "click Command3" "enabled Command5 1" "click Command5" "enabled Command1 1" "click Command1" "form VWaldT2" \
    "click Command2" "form VARSTR1" "click Command1" "form VARIR2"
  for _ in $(seq 30); do echo "click Command5"; done
  echo "equals Label1 Innovation response horizon = 40"
}
leave_responses() { printf '%s\n' "click Command2" "form VARSTR1" "click Command4" "form SelVar1" "click Command2"; }
{ up_to_responses; printf '%s\n' "click Command1" "visible Command3 1" \
  "equals Text2 Response of y to a unit shock in gov"; leave_responses; } >"$TOP/responses.script"
{ up_to_responses; leave_responses; } >"$TOP/no-responses.script"

# A script that does not see what it expects ends the program with an error.
TAVOLIN_SCRIPT="$TOP/responses.script" "$irf_main/MULTIDYN" "$irf_work" >/dev/null
echo "1. Responses with standard errors, 5 series, p = 8, horizon 40 (click to screen = A - B):"
python3 bench/paired_timing.py --pairs "$RUNS" \
  responses "env TAVOLIN_SCRIPT=$TOP/responses.script $irf_main/MULTIDYN $irf_work" \
  no-responses "env TAVOLIN_SCRIPT=$TOP/no-responses.script $irf_main/MULTIDYN $irf_work"

# --- 2. the iterated SUR ---
ROOT=$TOP/sur
make_suite_folders "$BUILD" MULTIDYN
data=tests/reference/var/var_estimation_input.csv
python3 - "$start/TAVOLIN.DAT" "$data" <<'PY'
import sys
sys.path.insert(0, "bench")
from series_data_set import write_data_set
lines = open(sys.argv[2]).read().split()
names = lines[0].split(",")
rows = [[float(v) for v in line.split(",")] for line in lines[1:]]
write_data_set(sys.argv[1], [[r[j] for r in rows] for j in range(len(names))], names, "US growth rates",
               kind=(2, 1950), periods=(4, 2))
PY
cat >"$ROOT/convert.inp" <<INP
open "$PWD/$data" --quiet
setobs 4 1950:2 --time-series
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/sur.inp" <<INP
open "$ROOT/data.gdtb" --quiet
restricted <- system
  equation g g(-1) c(-1) g(-2) c(-2) const
  equation c g(-1) c(-1) i(-1) g(-2) c(-2) i(-2) const
  equation i g(-1) i(-1) g(-2) i(-2) const
end system
estimate restricted method=sur --iterate
INP
: >"$ROOT/empty.inp"
gretlcli -b "$ROOT/sur.inp" >"$ROOT/gretl.out"
rounds=$(sed -n 's/^Convergence achieved after \([0-9]*\) iterations.*/\1/p' "$ROOT/gretl.out")
[ -n "$rounds" ] || { echo "gretl did not converge" >&2; exit 1; }
# The road to the estimation form and least squares, then the given number
# of SUR rounds, each waited for, and the program left.
sur_script() {
  echo "form SelVar1"
  for v in 0 1 2; do echo "dblclick List2 $v"; done
  printf '%s\n' "click Command1" "form SELOBS" "click SubsetNo" "click Continue" "form SelvarYInfo" \
    "click Command1" "form VARDetermin" "click Command5" "form VAR2" "click Command2" "click Command5" \
    "click Command4" "form VAR3" "click ColumnUp" "click ColumnUp" "click Command3" "click RowUp" "click RowUp" \
    "click ColumnDown" "click Command3" "click Command1" "form VARSUR" "click Command3" "enabled Command4 1"
  for r in $(seq "$1"); do
    echo "click Command4"
    if [ "$r" = 1 ]; then echo "equals Text1 SUR estimation results:"; else
      echo "equals Text1 SUR estimation results for SUR iteration round $r"; fi
  done
  printf '%s\n' "click Command2" "form SelVar1" "click Command2"
}
sur_script "$rounds" >"$ROOT/sur.script"
sur_script 0 >"$ROOT/ols.script"
printf '%s\n' "form SelVar1" "click Command2" >"$ROOT/empty.script"
TAVOLIN_SCRIPT="$ROOT/sur.script" "$main/MULTIDYN" "$work" >/dev/null
echo "2. Iterated SUR, $rounds rounds, MULTIDYN against gretl (and the rounds alone: A - B of the first timing):"
python3 bench/paired_timing.py --pairs "$RUNS" \
  sur "env TAVOLIN_SCRIPT=$ROOT/sur.script $main/MULTIDYN $work" \
  least-squares "env TAVOLIN_SCRIPT=$ROOT/ols.script $main/MULTIDYN $work"
for cpus in "" "${ONE_CPU:-0}"; do
  python3 bench/paired_timing.py --pairs "$RUNS" ${cpus:+--cpus $cpus} \
    --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/MULTIDYN $work" --empty-b "gretlcli -b $ROOT/empty.inp" \
    MULTIDYN "env TAVOLIN_SCRIPT=$ROOT/sur.script $main/MULTIDYN $work" gretl "gretlcli -b $ROOT/sur.inp"
done
