#!/usr/bin/env bash
# The whole GARCH program against gretl on the same data: GARCH(1,1) with a
# constant mean on 5000 observations (bench/make_garch_data; OBSERVATIONS
# sets another count), both sides
# fitting y(t) = mu + u(t), V(t) = d + beta(1) u(t-1)^2 + gamma(1) V(t-1).
# VOLFIT runs as a user would, under a script, from its start form through
# the series, the lags (gamma(1) from the GARCH list, beta(1) from the ARCH
# list), the simplex and the results to its menu, and ends; gretl runs
# `garch 1 1` in batch mode from its own binary data file (.gdtb, written
# once before the timing). The two are timed in alternating pairs
# (bench/paired_timing.py), RUNS pairs once free to use every processor and
# once both on one processor (ONE_CPU, 0 unless set), each pair with each
# side's empty run beside it (VOLFIT started to its first form and closed;
# gretl an empty script): the whole ratio and the work ratio VOLFIT / gretl
# are the medians of the pair ratios.
#   [ONE_CPU=N] [OBSERVATIONS=N] bench/volfit_vs_gretl.sh [BUILD_DIR] [RUNS]
# Needs gretl (gretlcli) installed; the suite's tests do not.
#
# With VOLFIT's seven starts side by side (15 processors, load 9 to 16 from
# other work; 7 pairs): n = 1,000 whole 2.73, work 18.1 with every
# processor, whole 4.65 on one; n = 10,000 whole 4.55, work 9.4, and 12.6 on
# one processor. The starts one after the other gave whole 4.9 (n = 1,000)
# and 13.2 (n = 10,000) with every processor: the new road's wall time is
# 0.64 and 0.32 of theirs for 1.05 and 1.04 of their processor time. gretl's
# own work is 3 to 40 ms; one simplex start of VOLFIT takes some 750
# evaluations of the likelihood (120 us each at n = 10,000), so even one
# start stays above twice gretl's whole time there.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-9}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" VOLFIT
"$BUILD/bench/make_garch_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv" "${OBSERVATIONS:-5000}"
printf '1E-12\r\n10000\r\n' >"$work/SIMPLEXSTOP.TXT"

printf '%s\n' "form GARCH0" "click Continue" "form SelVar1" "click Command1" "form SELOBS" \
  "click SubsetNo" "click Continue" "form GARCH1" "dblclick List2 0" "dblclick List6 0" "click Command1" \
  "form GARCH2" "click Command1" "timeout 600" "visible Command3 1" "click Command3" \
  "form GARCHPOSTFIT" "click Command3" "click Command1" >"$ROOT/volfit.script"
printf '%s\n' "form GARCH0" "click Quit" >"$ROOT/empty.script"

cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/garch.inp" <<INP
open "$ROOT/data.gdtb" --quiet
garch 1 1 ; y const
INP
: >"$ROOT/empty.inp"

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
TAVOLIN_SCRIPT="$ROOT/volfit.script" "$main/VOLFIT" "$work" >/dev/null
grep -q TAVOLIN "$ROOT/starts.log" || { echo "VOLFIT did not end through its menu" >&2; exit 1; }
grep -q "Maximum likelihood estimation results" "$start/TAVOLIN.DAT/OUTPUT.TXT"
grep -q "gamma(1)" "$start/TAVOLIN.DAT/OUTPUT.TXT" || { echo "VOLFIT did not fit a GARCH term" >&2; exit 1; }
gretlcli -b "$ROOT/garch.inp" >"$ROOT/gretl.out"
grep -q "beta(1)" "$ROOT/gretl.out" || { echo "gretl did not fit GARCH(1,1)" >&2; exit 1; }

for cpus in "" "${ONE_CPU:-0}"; do
  python3 bench/paired_timing.py --pairs "$RUNS" ${cpus:+--cpus $cpus} \
    --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/VOLFIT $work" --empty-b "gretlcli -b $ROOT/empty.inp" \
    VOLFIT "env TAVOLIN_SCRIPT=$ROOT/volfit.script $main/VOLFIT $work" gretl "gretlcli -b $ROOT/garch.inp"
done
