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
# 3. The same iterated SUR on generated data of n = 1,000, 4,000, 16,000 and
#    32,767 observations (bench/var_data.py: a stationary VAR(1) of three
#    series from a fixed seed), each side with its own empty run: the whole
#    and work ratios at each n, and each side's cost per observation (the
#    work's growth from the smallest n to the largest over the observations
#    added).
#   [ONE_CPU=N] [SIZES="1000 4000"] bench/multidyn_vs_gretl.sh [BUILD_DIR] [RUNS]
# Needs gretl (gretlcli, Debian's gretl) with its sample data (Debian's
# gretl-data, for greene5_1); the suite's tests need neither.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v gretlcli >/dev/null || { echo "gretlcli is not installed (Debian's gretl): nothing to compare with." >&2; exit 1; }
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
if ! gretlcli -b "$TOP/five.inp" >"$TOP/five.log" 2>&1 || [ ! -s "$TOP/five.csv" ]; then
  echo "gretl could not open its sample data set greene5_1 (Debian's gretl-data installs it):" >&2
  tail -n 3 "$TOP/five.log" >&2
  exit 1
fi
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

# gretl's binary data file of a CSV file of quarterly series from 1950:2.
#   to_gdtb CSV GDTB
to_gdtb() {
  printf 'open "%s" --quiet\nsetobs 4 1950:2 --time-series\nstore "%s"\n' "$1" "$2" >"$2.inp"
  gretlcli -b "$2.inp" >/dev/null
}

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
to_gdtb "$PWD/$data" "$ROOT/data.gdtb"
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

# --- 3. the iterated SUR at growing n ---
echo "3. Iterated SUR on generated data, MULTIDYN against gretl at each n:"
declare -A work_a work_b
sizes=(${SIZES:-1000 4000 16000 32767})
for n in "${sizes[@]}"; do
  ROOT=$TOP/sur$n
  make_suite_folders "$BUILD" MULTIDYN
  python3 bench/var_data.py "$n" "$start/TAVOLIN.DAT" "$ROOT/data.csv"
  to_gdtb "$ROOT/data.csv" "$ROOT/data.gdtb"
  sed "s|open \".*\" --quiet|open \"$ROOT/data.gdtb\" --quiet|" "$TOP/sur/sur.inp" >"$ROOT/sur.inp"
  gretlcli -b "$ROOT/sur.inp" >"$ROOT/gretl.out"
  rounds=$(sed -n 's/^Convergence achieved after \([0-9]*\) iterations.*/\1/p' "$ROOT/gretl.out")
  [ -n "$rounds" ] || { echo "gretl did not converge at n = $n" >&2; exit 1; }
  sur_script "$rounds" >"$ROOT/sur.script"
  TAVOLIN_SCRIPT="$ROOT/sur.script" "$main/MULTIDYN" "$work" >/dev/null
  echo "n = $n, $rounds rounds:"
  python3 bench/paired_timing.py --pairs "$RUNS" \
    --empty-a "env TAVOLIN_SCRIPT=$TOP/sur/empty.script $main/MULTIDYN $work" --empty-b "gretlcli -b $TOP/sur/empty.inp" \
    MULTIDYN "env TAVOLIN_SCRIPT=$ROOT/sur.script $main/MULTIDYN $work" gretl "gretlcli -b $ROOT/sur.inp" | tee "$ROOT/timing.txt"
  # Each side's work: its median wall time less its median empty run.
  side_work() { awk -v side="$1" '$1 == side && $2 == "empty" { e = $4 } $1 == side && $2 ~ /^[0-9.]+$/ { w = $2 }
    END { printf "%.6f", w - e }' "$ROOT/timing.txt"; }
  work_a[$n]=$(side_work MULTIDYN)
  work_b[$n]=$(side_work gretl)
done
first=${sizes[0]} final=${sizes[${#sizes[@]}-1]}
if [ "$first" != "$final" ] && [ -n "${work_a[$first]}" ] && [ -n "${work_a[$final]}" ]; then
  awk -v a0="${work_a[$first]}" -v a1="${work_a[$final]}" -v b0="${work_b[$first]}" -v b1="${work_b[$final]}" \
    -v n0="$first" -v n1="$final" 'BEGIN {
      a = (a1 - a0) / (n1 - n0) * 1e6; b = (b1 - b0) / (n1 - n0) * 1e6
      printf "cost per observation from n = %d to %d: MULTIDYN %.2f us, gretl %.2f us, ratio %.2f\n", n0, n1, a, b, a / b }'
fi
