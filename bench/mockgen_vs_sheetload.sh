#!/usr/bin/env bash
# MOCKGEN generating a regression data set of 10,000 observations of Y and
# four X (Y = 1 + X(1) + ... + X(4) + N(0,1) errors, X = Z, B the identity)
# and installing it in a new start-up folder, against SHEETLOAD importing
# the same numbers from a CSV file (MOCKGEN's installed data set written
# out with 17 digits) and installing them the same way. Both run under a
# script from their first form to their end (the main program they start
# is a stand-in); each run starts from an empty work folder and no new
# start-up folder, put back by the shell that starts it, the empty runs
# (the first form shown and closed) through the same shell. The installed
# data sets are checked once: 10,000 x 5 both, SHEETLOAD's equal to
# MOCKGEN's.
#   [BENCH_TIMER=...] [BENCH_PAIRS=N] bench/mockgen_vs_sheetload.sh [BUILD_DIR]
# Needs /usr/bin/python3; the suite's tests do not.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROOT=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-mockgen-XXXXXX")
[ -n "${BENCH_KEEP:-}" ] || trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" MOCKGEN
cp "$BUILD/main/SHEETLOAD" "$main/"
mkdir -p "$ROOT/csv" "$ROOT/generated"
csv=$ROOT/csv/regression10000x5.csv

# The stored data set's values, one row an observation, as CSV.
cat >"$ROOT/to_csv.py" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    data = f.read()
n, k, _ = struct.unpack_from("<hhd", data, 24)
v = [struct.unpack_from("<hhd", data, (3 + i) * 12)[2] for i in range(n * k)]
print(f"{n} x {k}")
if len(sys.argv) > 2:
    with open(sys.argv[2], "w") as f:
        f.write(",".join(f"v{j + 1}" for j in range(k)) + "\n")
        for t in range(n):
            f.write(",".join(repr(v[j * n + t]) for j in range(k)) + "\n")
PY

{
  printf '%s\n' "form ARTDATA0" "click Command1" "form artdata1" "click StepSizex10"
  for i in $(seq 9); do echo "click nup"; done
  echo "click StepSizex10"
  for i in $(seq 9); do echo "click nup"; done
  printf '%s\n' "equals SampleSize 10000" "click nok"
  for i in $(seq 3); do echo "click mup"; done
  printf '%s\n' "equals NoX 4" "click mok" "type Bmatrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1" "click BOK" \
    "type avector 0,0,0,0" "click aok"
  for j in 1 2 3 4; do printf '%s\n' "pick FunctionList X($j) = Z($j)" "dblclick FunctionList"; done
  printf '%s\n' "form artdata1" "type slopes 1,1,1,1" "click slopesok" "type Intercept 1" "click InterceptOK" \
    "pick ProbLog Linear Regression" "dblclick ProbLog" "pick ErrorDistr N(0,1)" "dblclick ErrorDistr" \
    "type sigma 1" "click SigmaOK" "timeout 120" "equals Cancelme Done" "click Cancelme" \
    "form StartupDir" "type Text1 fresh" "click Command4" "click Command1"
} >"$ROOT/mockgen.script"
printf '%s\n' "form ARTDATA0" "click Command2" >"$ROOT/mockgen_empty.script"
{
  printf '%s\n' "form CSV0" "click Command1" "form FindFile" "click OK"
  IFS=/ read -ra parts <<<"${ROOT#/}/csv"
  for p in "${parts[@]}"; do printf '%s\n' "pick Dir1 $p" "dblclick Dir1"; done
  printf '%s\n' "pick List1 $csv" "dblclick List1" "form CSVDataType" "click Option1" "click Command3" \
    "form CSV1" "click Frame1Command1" "timeout 120" "expect Label0 Done" "click Command2" \
    "form CheckInput" "click Command1" "form AboutStartFolder" "click Command2" \
    "form StartupDir" "type Text1 fresh" "click Command4" "click Command1"
} >"$ROOT/sheetload.script"
printf '%s\n' "form CSV0" "click Command2" >"$ROOT/sheetload_empty.script"

# One shell a run: the folders put back, then the program.
for side in mockgen:MOCKGEN sheetload:SHEETLOAD; do
  name=${side%%:*} program=${side##*:}
  for run in "$name" "${name}_empty"; do
    cat >"$ROOT/$run.sh" <<SH
#!/bin/sh
rm -rf "$start/fresh"
find "$work" -mindepth 1 -delete
printf '"%s"\r\n' "$start" >"$work/STARTDIR"
TAVOLIN_SCRIPT="$ROOT/$run.script" exec "$main/$program" "$work" >/dev/null
SH
  done
done

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
sh "$ROOT/mockgen.sh" || { echo "the scripted MOCKGEN failed" >&2; exit 1; }
cp "$start/fresh/TAVOLIN.DAT/INPUT1.RAN" "$ROOT/generated/"
echo "MOCKGEN installed $(python3 "$ROOT/to_csv.py" "$ROOT/generated/INPUT1.RAN" "$csv")"
sh "$ROOT/sheetload.sh" || { echo "the scripted import failed" >&2; exit 1; }
python3 "$ROOT/to_csv.py" "$start/fresh/TAVOLIN.DAT/INPUT1.RAN" "$ROOT/imported.csv" >/dev/null
cmp -s "$csv" "$ROOT/imported.csv" || { echo "SHEETLOAD installed other numbers than MOCKGEN" >&2; exit 1; }
echo "SHEETLOAD installed the same $(python3 "$ROOT/to_csv.py" "$start/fresh/TAVOLIN.DAT/INPUT1.RAN")"
time_pair_with_empty_runs MOCKGEN "sh $ROOT/mockgen.sh" "sh $ROOT/mockgen_empty.sh" \
  SHEETLOAD "sh $ROOT/sheetload.sh" "sh $ROOT/sheetload_empty.sh"
