#!/usr/bin/env bash
# The whole GARCH program against gretl on the same data: GARCH(1,1) with a
# constant mean on 5000 observations (bench/make_garch_data). VOLFIT runs as
# a user would, under a script, from its start form through the series, the
# lags, the simplex and the results to its menu, and ends; gretl runs
# `garch 1 1` in batch mode from its own binary data file (.gdtb, written
# once before the timing). The two are timed in pairs, alternating which
# goes first, RUNS pairs after a warm-up pair; the ratio VOLFIT / gretl is
# taken within each pair and the median of the pair ratios is reported,
# with the load average before and after, since other work on the machine
# moves both times.
#   bench/volfit_vs_gretl.sh [BUILD_DIR] [RUNS]
# Needs gretl (gretlcli) installed; the suite's tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-9}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" VOLFIT
"$BUILD/bench/make_garch_data" "$start/TAVOLIN.DAT" "$ROOT/data.csv"
printf '1E-12\r\n10000\r\n' >"$work/SIMPLEXSTOP.TXT"

printf '%s\n' "form GARCH0" "click Continue" "form SelVar1" "click Command1" "form SELOBS" \
  "click SubsetNo" "click Continue" "form GARCH1" "dblclick List6 0" "click Command1" \
  "form GARCH2" "click Command1" "timeout 600" "visible Command3 1" "click Command3" \
  "form GARCHPOSTFIT" "click Command3" "click Command1" >"$ROOT/volfit.script"

cat >"$ROOT/convert.inp" <<INP
open "$ROOT/data.csv" --quiet
store "$ROOT/data.gdtb"
INP
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/garch.inp" <<INP
open "$ROOT/data.gdtb" --quiet
garch 1 1 ; y const
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
volfit() { TAVOLIN_SCRIPT="$ROOT/volfit.script" "$main/VOLFIT" "$work" >/dev/null; }
gretl() { gretlcli -b "$ROOT/garch.inp" >/dev/null; }
seconds() { local t0 t1; t0=$(date +%s.%N); "$@"; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }

volfit
grep -q TAVOLIN "$ROOT/starts.log" || { echo "VOLFIT did not end through its menu" >&2; exit 1; }
grep -q "Maximum likelihood estimation results" "$start/TAVOLIN.DAT/OUTPUT.TXT"
gretl
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
ratios=()
for i in $(seq 1 "$RUNS"); do
  if ((i % 2)); then v=$(seconds volfit); g=$(seconds gretl); else g=$(seconds gretl); v=$(seconds volfit); fi
  ratios+=("$(echo "$v / $g" | bc -l)")
  printf 'pair %2d: VOLFIT %.3f s, gretl %.3f s\n' "$i" "$v" "$g"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
median=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}')
printf 'VOLFIT / gretl, median of %d pair ratios: %.2f\n' "$RUNS" "$median"
echo "load average before: $load_before, after: $load_after"
