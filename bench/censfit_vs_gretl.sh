#!/usr/bin/env bash
# The whole Tobit program against gretl on the same data: a Tobit model of y
# (a third of it censored at 0) on nine regressors and a constant over 32767
# cross-section observations (bench/make_tobit_data). CENSFIT runs as a user
# would, under a script, from the variable selection through the Newton
# iteration, the results and the hand-over files to the post-estimation
# menu (its start is logged, not spawned); gretl estimates the same model in
# batch mode from its own binary data file (.gdtb, written once before the
# timing). Both print the same key numbers (n, the log-likelihood and s)
# once before the timing, so that the two are seen to do the same work.
# The timing runs RUNS pairs after a warm-up pair, alternating which side
# goes first, times each whole process, and reports the median of the
# per-pair ratios CENSFIT / gretl (with the median times and the load
# average before and after: other work on the machine shows there).
#   bench/censfit_vs_gretl.sh [BUILD_DIR] [RUNS]
# Needs gretl (gretlcli); the suite's tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-11}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" CENSFIT
write_research_globals
"$BUILD/bench/make_tobit_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv"

{
  select_whole_sample 10
  first_on_the_rest_and_constant
  printf '%s\n' "form CENSFIT4" "click Command1" "form CENSFIT4" "equals Label0  Estimation results:" \
    "equals List1 Sample size (n):                   32767" "click Command7"
} >"$ROOT/censfit.script"

xs=$(seq -s ' ' -f 'X%g' 1 9)
cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/tobit.inp" <<INP
open "$ROOT/data.gdtb" --quiet
tobit y const $xs --quiet
printf "n %d\nlog-likelihood %.8f\ns %.8f\n", \$nobs, \$lnl, \$sigma
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
echo "CENSFIT:"
TAVOLIN_SCRIPT="$ROOT/censfit.script" "$main/CENSFIT" "$work" >/dev/null
grep -q POSTFIT "$ROOT/starts.log" || { echo "CENSFIT did not reach the post-estimation menu" >&2; exit 1; }
tr -d '\r' <"$start/TAVOLIN.DAT/OUTPUT.TMP" | awk '
  /^Sample size \(n\):/ { n = $4 }
  /^Log likelihood:/ { ll = $3 }
  /^standard error of u/ { s = $(NF-1) }
  END { print "n " n; printf "log-likelihood %.8f\n", ll; print "s " s }'
echo "gretl:"
gretlcli -b "$ROOT/tobit.inp" | grep -E '^(n|log-likelihood|s) '

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$RUNS" "$main/CENSFIT" "$work" "$ROOT/censfit.script" "$ROOT/tobit.inp" <<'PY'
import os, statistics, subprocess, sys, time
runs, censfit, work, script, inp = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
env = dict(os.environ, TAVOLIN_SCRIPT=script)
sides = {
    "CENSFIT": ([censfit, work], env),
    "gretl": (["gretlcli", "-b", inp], os.environ),
}
def timed(name):
    cmd, e = sides[name]
    t0 = time.perf_counter()
    subprocess.run(cmd, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t0
timed("CENSFIT"); timed("gretl")  # warm-up pair
times = {"CENSFIT": [], "gretl": []}
ratios = []
for i in range(runs):
    order = ("CENSFIT", "gretl") if i % 2 == 0 else ("gretl", "CENSFIT")
    pair = {name: timed(name) for name in order}
    for name in pair:
        times[name].append(pair[name])
    ratios.append(pair["CENSFIT"] / pair["gretl"])
for name in times:
    print(f"{name:8} median {statistics.median(times[name]):.3f} s  (min {min(times[name]):.3f}, max {max(times[name]):.3f})")
print(f"CENSFIT / gretl, median of {runs} pair ratios: {statistics.median(ratios):.2f}")
PY
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
