#!/usr/bin/env bash
# The two cross-validation searches of the nonparametric programs against
# gretl on one data set of 5,000 observations (bench/kernel5000_data.py):
# SMOOTHFIT's search for the bandwidth constant c of the kernel regression
# of y on x (10 grid points from .1 to 1.4, which on this x spans gretl's
# bandwidths .02 to .3) against gretl's Nadaraya-Watson leave-one-out
# criterion over 10 bandwidths; FLEXDENS's search for gamma (10 grid
# points) and its density plot against gretl's least-squares
# cross-validation of a normal kernel density over 10 bandwidths and the
# density on 101 points. Each program runs under a script from its
# variable selection through the search to its end; gretl reads its own
# binary data file (.gdtb), written once from the same numbers. Empty runs:
# the program started to its variable selection and closed; gretl an empty
# script.
#   [BENCH_TIMER=...] [BENCH_PAIRS=N] bench/kernel_search_vs_gretl.sh [BUILD_DIR] [smoothfit|flexdens ...]
# Needs gretl (gretlcli) and /usr/bin/python3 with numpy; the tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
shift $(($# < 1 ? $# : 1))
[ $# -gt 0 ] || set -- smoothfit flexdens
ROOT=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-kernel-XXXXXX")
[ -n "${BENCH_KEEP:-}" ] || trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" SMOOTHFIT
cp "$BUILD/main/FLEXDENS" "$main/"
write_research_globals
/usr/bin/python3 bench/kernel5000_data.py "$start/TAVOLIN.DAT" "$ROOT/kernel5000.csv"
printf 'open "%s" --quiet\nstore "%s"\n' "$ROOT/kernel5000.csv" "$ROOT/kernel5000.gdtb" >"$ROOT/convert.inp"
gretlcli -b "$ROOT/convert.inp" >/dev/null
: >"$ROOT/empty.inp"
printf '%s\n' "form SelVar1" "click Command2" >"$ROOT/empty.script"

# x and y, y as Y; c from .1 to 1.4 over 10 points; the search; back to the
# selection and out.
{
  printf '%s\n' "form SelVar1" "dblclick List2 0" "dblclick List2 1" "click Command1" "form SELOBS" \
    "click SubsetNo" "click Continue" "form SelVarY1" "dblclick List1 1" "click Command1" "form KREGVAR" \
    "click Command2" "form KREGOPT" "keyboard c1 .1" "press Enter" "keyboard c2 1.4" "click c2ok"
  for i in $(seq 8); do echo "click GridUp"; done
  printf '%s\n' "equals Gridval 10" "click Command3" "timeout 300" "click Continue" \
    "expect Text1 Cross-validated c = " "click Command1" "form SelVar1" "click Command2"
} >"$ROOT/smoothfit.script"
cat >"$ROOT/kreg.inp" <<INP
set messages off
open "$ROOT/kernel5000.gdtb" --quiet
matrix H = {0.02, 0.03, 0.045, 0.06, 0.08, 0.1, 0.13, 0.17, 0.22, 0.3}
matrix cv = zeros(10, 1)
loop i=1..10 --quiet
  series m = nadarwat(y, x, H[i], 1)
  cv[i] = mean((y - m)^2)
endloop
scalar ib = iminc(cv)
series fit = nadarwat(y, x, H[ib])
printf "best h %g\n", H[ib]
INP

# x alone; alpha's proposal of gamma, the search over 10 points, the plot;
# back to the selection and out.
{
  printf '%s\n' "form SelVar1" "dblclick List2 0" "click Command1" "form SELOBS" "click SubsetNo" "click Continue" \
    "form KernelDensityOptions" "click Command3" "form SMINKDInfo" "click Command3" "click Command1"
  for i in $(seq 8); do echo "click Frame1Up"; done
  printf '%s\n' "equals Frame1Grid 10" "click Frame1OK" "form KernelDensityOptions" "timeout 300" "click NewOptions" "form Plot1" "click Command2" \
    "form SelVar1" "click Command2"
} >"$ROOT/flexdens.script"
cat >"$ROOT/kdens.inp" <<INP
set messages off
open "$ROOT/kernel5000.gdtb" --quiet
matrix xv = {x}
scalar n = rows(xv)
matrix D2 = (xv .- xv').^2
matrix H = {0.01, 0.015, 0.02, 0.025, 0.03, 0.035, 0.04, 0.05, 0.065, 0.08}
matrix cv = zeros(10, 1)
loop i=1..10 --quiet
  scalar h = H[i]
  scalar A = sum(exp(-D2/(4*h^2))) / (n^2 * h * 2 * sqrt(\$pi))
  scalar B = (sum(exp(-D2/(2*h^2))) - n) / (n*(n-1) * h * sqrt(2*\$pi))
  cv[i] = A - 2*B
endloop
scalar ib = iminc(cv)
scalar h = H[ib]
matrix g = seq(0, 100)' * (max(xv) - min(xv))/100 + min(xv)
matrix f = meanc(exp(-0.5*((xv' .- g)/h).^2))' / (h*sqrt(2*\$pi))
printf "best h %g\n", h
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
for what in "$@"; do
  case "$what" in
    smoothfit) program=SMOOTHFIT input=kreg ;;
    flexdens) program=FLEXDENS input=kdens ;;
    *) echo "unknown: $what" >&2; exit 2 ;;
  esac
  # Each side once, untimed, with what it found.
  : >"$ROOT/starts.log"
  rm -f "$start/TAVOLIN.DAT/OUTPUT.TXT"
  TAVOLIN_SCRIPT="$ROOT/$what.script" "$main/$program" "$work" >/dev/null ||
    { echo "the scripted $program failed" >&2; exit 1; }
  grep -q '^start ' "$ROOT/starts.log" || { echo "$program did not reach its end" >&2; exit 1; }
  [ ! -f "$start/TAVOLIN.DAT/OUTPUT.TXT" ] || echo "$program: $(tr -d "\r" <"$start/TAVOLIN.DAT/OUTPUT.TXT" | grep -E "Cross-validated" | tail -1)"
  echo "gretl: $(gretlcli -b "$ROOT/$input.inp" | grep 'best h')"
  time_pair_with_empty_runs "$program" "env TAVOLIN_SCRIPT=$ROOT/$what.script $main/$program $work" \
    "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/$program $work" \
    gretl "gretlcli -b $ROOT/$input.inp" "gretlcli -b $ROOT/empty.inp"
done
