#!/usr/bin/env bash
# The cointegration program's two timed steps as whole processes, run as a
# user would under a script from its first form, on 5 simulated quarterly
# series of 506 observations (three random walks and two stationary
# combinations of them, so that r = 2), the free intercept:
# 1. the rank tests and the estimation for the suggested r at order p = 6
#    (n = 500): the script that clicks Continue on the order form (the rank
#    tests show) and "r O.K." (the estimates show) against the same script
#    that leaves from the order form; the difference of the medians is the
#    time from the clicks to the results on screen, with the results form
#    and the output text of the pass beside them;
# 2. the time-varying cointegration test of that pass with m = 10: the
#    script that clicks "m OK" and waits for the results against the same
#    script that cancels the test instead.
#   bench/vecrank_timing.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-9}
TOP=$(mktemp -d)
trap 'rm -rf "$TOP"' EXIT
. bench/suite_folders.sh
export QT_QPA_PLATFORM=offscreen
ROOT=$TOP
make_suite_folders "$BUILD" VECRANK
write_research_globals
python3 - "$start/TAVOLIN.DAT" <<'PY'
import sys
import random
sys.path.insert(0, "bench")
from series_data_set import write_data_set
rng = random.Random(2026)
T = 506
w, e, y = [0.0] * 3, [0.0] * 2, [[] for _ in range(5)]
for t in range(T):
    w = [w[i] + rng.gauss(0, 1) for i in range(3)]
    e = [0.5 * e[i] + rng.gauss(0, 1) for i in range(2)]
    for j, v in enumerate(w + [w[0] + w[1] + e[0], w[1] - w[2] + e[1]]):
        y[j].append(v)
write_data_set(sys.argv[1], y, ["y1", "y2", "y3", "y4", "y5"],
               "Simulated cointegrated series", kind=(2, 1900), periods=(4, 1))
PY

# Up to the order form with p = 6 accepted.
up_to_order() {
  select_whole_sample 5
  printf '%s\n' "form SelvarYInfo" "click Command1" "form VECRANK1" "dblclick List1 2" "click Command3" \
    "form VECRANKorder"
  for _ in $(seq 5); do echo "click Command2"; done
  printf '%s\n' "equals pLabel 6" "click Command5" "equals Text1 Chosen VAR(p) order: p = 6"
}
leave_from_options() { printf '%s\n' "form VECRANK1" "click Command4" "form SelVar1" "click Command2"; }
# The rank tests and the estimation, then the results form left with the
# output text of the pass written.
tests_and_estimates() {
  printf '%s\n' "click Command4" "form VECRANK2" "visible Command1 1" "equals rval 2" "click Command1" \
    "visible Command3 1" "click Command3" "form VECRANK4" "click Command3" "form TVCOINT_TEST" "timeout 600"
}
up_to_m10() { for _ in $(seq 9); do echo "click Command2"; done; echo "equals mLabel 10"; }

{ up_to_order; tests_and_estimates; echo "click Command4"; leave_from_options; } >"$TOP/rank.script"
{ up_to_order; printf '%s\n' "click Command3" "form SelVar1" "click Command2"; } >"$TOP/no-rank.script"
{ up_to_order; tests_and_estimates; up_to_m10; printf '%s\n' "click Command3" "visible Frame2 1" \
  "equals Text1 TVCOINT1.TXT" "click Check1" "click Command5"; leave_from_options; } >"$TOP/tv.script"
{ up_to_order; tests_and_estimates; up_to_m10; echo "click Command4"; leave_from_options; } >"$TOP/no-tv.script"

# A script that does not see what it expects ends the program with an error.
for s in rank no-rank tv no-tv; do TAVOLIN_SCRIPT="$TOP/$s.script" "$main/VECRANK" "$work" >/dev/null; done
echo "1. Rank tests and estimation, 5 series, p = 6, n = 500 (clicks to screen = A - B):"
python3 bench/paired_timing.py --pairs "$RUNS" \
  rank "env TAVOLIN_SCRIPT=$TOP/rank.script $main/VECRANK $work" \
  no-rank "env TAVOLIN_SCRIPT=$TOP/no-rank.script $main/VECRANK $work"
echo "2. Time-varying cointegration test, m = 10 (click to screen = A - B):"
python3 bench/paired_timing.py --pairs "$RUNS" \
  tv "env TAVOLIN_SCRIPT=$TOP/tv.script $main/VECRANK $work" \
  no-tv "env TAVOLIN_SCRIPT=$TOP/no-tv.script $main/VECRANK $work"
