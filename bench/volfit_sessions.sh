#!/usr/bin/env bash
# Whole VOLFIT sessions on one series, one after another in one work folder
# as a user chains them: each runs under a script from the start form
# through the series, the GARCH(1,1) lags, Start with the default stopping
# rules and the seed the form draws when it loads, and Done to the menu.
# Prints each session's log-likelihood, how the form said the run ended,
# and its time, then how many sessions reached the best log-likelihood.
#   bench/volfit_sessions.sh [BUILD_DIR] [SESSIONS] [CSV_FILE]
# CSV_FILE defaults to the DM/GBP returns of tests/reference/garch.
#
# 200 sessions on the DM/GBP returns: when the estimate took the runs' end as
# it was, 198 reached -1104.2747 and 2 ended at -1302.64 with beta(1) on its
# bound 0, the form saying "The simplex iteration has converged." for them
# too; 0.280 s a session on average (the program's start and end included),
# 0.532 s the slowest. With the restart from the bound, 200 of 200 reached
# it; 0.284 s on average, 0.500 s the slowest.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SESSIONS=${2:-100}
CSV=${3:-tests/reference/garch/garch_dem2gbp_input.csv}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" VOLFIT
"$BUILD/bench/volfit_sessions" --data-set "$start/TAVOLIN.DAT" "$CSV"

printf '%s\n' "form GARCH0" "click Continue" "form SelVar1" "click Command1" "form SELOBS" \
  "click SubsetNo" "click Continue" "form GARCH1" "dblclick List2 0" "dblclick List6 0" "click Command1" \
  "form GARCH2" "click Command1" "timeout 600" "visible Command3 1" "shot $ROOT/estimated.png" "click Command3" \
  "form GARCHPOSTFIT" "click Command3" "click Command1" >"$ROOT/volfit.script"

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
: >"$ROOT/sessions.txt"
for i in $(seq "$SESSIONS"); do
  t0=$(date +%s.%N)
  TAVOLIN_SCRIPT="$ROOT/volfit.script" "$main/VOLFIT" "$work" >/dev/null 2>&1 || echo "session $i failed" >&2
  t1=$(date +%s.%N)
  out=$start/TAVOLIN.DAT/OUTPUT.TMP
  ll=$(grep -a -o 'Log-Likelihood = [-0-9.E+]*' "$out" | tail -1 | cut -d' ' -f3)
  if grep -a -q 'ended on a bound' "$out"; then ending="on a bound"; else ending=converged; fi
  grep -a -q 'Warning: the simplex' "$out" && [ "$ending" = converged ] && ending="not converged"
  printf '%4d %s %-13s %.3f s\n' "$i" "$ll" "$ending" "$(echo "$t1 - $t0" | bc -l)" | tee -a "$ROOT/sessions.txt"
done
python3 - "$ROOT/sessions.txt" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
ll = [float(r[1]) for r in rows]
best = max(ll)
secs = [float(r[-2]) for r in rows]
reached = sum(1 for v in ll if v > best - 0.01)
print(f"best log-likelihood {best:.6f}; {reached} of {len(rows)} sessions reached it; "
      f"{sum(secs) / len(secs):.3f} s a session on average, {max(secs):.3f} s the slowest")
for r in rows:
    if float(r[1]) <= best - 0.01:
        print("  below it:", " ".join(r))
PY
