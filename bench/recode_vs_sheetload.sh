#!/usr/bin/env bash
# Ten transformed variables added by RECODE against SHEETLOAD installing
# the same data set: 32767 observations of 30 numbers (the most a data set
# holds), from bench/make_csv_data. SHEETLOAD runs as in
# bench/csv_import_vs_gretl.sh, from its start through the installation in
# a new start-up folder; RECODE, on the data set SHEETLOAD installed, takes
# the exponential of the first ten variables at once (one selection, one
# O.K.: the quickest road a user has to ten new variables; the columns hold
# negative numbers, which a logarithm refuses) and ends. Each
# run starts from the state before it (no new start-up folder; the
# installed pair put back), untimed. Before anything is timed the enlarged
# data set is read back: 40 variables, the old 30 as they were. The two run
# in pairs with each side's empty run (the program started to its first
# form and closed) for the work ratio (bench/paired_timing.py), once free
# to use every processor and once both on one.
# With a second build (OTHER_BUILD_DIR, the build before a change), each of
# the two programs is then timed against that build's, the same road on the
# same folders, the pairs alternating.
#   bench/recode_vs_sheetload.sh [BUILD_DIR] [PAIRS] [OTHER_BUILD_DIR]
# With BENCH_KEEP set the folders and scripts stay, to profile one side;
# with BENCH_FULL_PRECISION set the file's numbers have all 17 digits (the
# values of a computation) instead of six decimals.
# Needs /usr/bin/python3; the suite's tests do not.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-11}
OTHER=${3:-}
# Under /var/tmp: the file finder lists every folder on the way down.
ROOT=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-recode-XXXXXX")
[ -n "${BENCH_KEEP:-}" ] || trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" SHEETLOAD
cp "$BUILD/main/RECODE" "$main/"
mkdir -p "$ROOT/csv"
csv=$ROOT/csv/data32767x30.csv
"$BUILD/bench/make_csv_data" 32767 30 "$csv" ${BENCH_FULL_PRECISION:+full}

cat >"$ROOT/reset_sheetload.sh" <<SH
#!/bin/sh
rm -rf "$start/fresh"
find "$work" -mindepth 1 -delete
printf '"%s"\r\n' "$start" >"$work/STARTDIR"
SH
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

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
sh "$ROOT/reset_sheetload.sh"
TAVOLIN_SCRIPT="$ROOT/sheetload.script" "$main/SHEETLOAD" "$work" >/dev/null ||
  { echo "the scripted import failed" >&2; exit 1; }

# RECODE's own work folder, on a start-up folder holding the installed pair.
rwork=$ROOT/rwork rstart=$ROOT/rstart
mkdir -p "$rwork" "$rstart/TAVOLIN.DAT" "$ROOT/installed"
cp "$start/fresh/TAVOLIN.DAT/INPUT1.RAN" "$start/fresh/TAVOLIN.DAT/INPUT2.RAN" "$ROOT/installed/"
printf '"%s"\r\n' "$rstart" >"$rwork/STARTDIR"
main_work=$work work=$rwork
write_research_globals
work=$main_work
cat >"$ROOT/reset_recode.sh" <<SH
#!/bin/sh
find "$rstart/TAVOLIN.DAT" -mindepth 1 -delete
cp "$ROOT/installed/INPUT1.RAN" "$ROOT/installed/INPUT2.RAN" "$rstart/TAVOLIN.DAT/"
SH
{
  printf '%s\n' "timeout 120" "form IRECODE" "click Command4" "form SelVar1"
  for i in $(seq 0 9); do echo "dblclick List2 $i"; done
  printf '%s\n' "click Command1" "form IRECODEF" "click Command1" "form IRECODE" "click Command13"
} >"$ROOT/recode.script"
printf '%s\n' "form IRECODE" "click Command13" >"$ROOT/recode_empty.script"

sh "$ROOT/reset_recode.sh"
TAVOLIN_SCRIPT="$ROOT/recode.script" "$main/RECODE" "$rwork" >/dev/null || { echo "the scripted RECODE failed" >&2; exit 1; }
/usr/bin/python3 - "$ROOT/installed/INPUT1.RAN" "$rstart/TAVOLIN.DAT/INPUT1.RAN" <<'PY' || exit 1
import struct, sys
def read(path):
    with open(path, "rb") as f:
        data = f.read()
    n, k, _ = struct.unpack_from("<hhd", data, 24)
    return n, k, [struct.unpack_from("<hhd", data, (3 + i) * 12)[2] for i in range(n * k)]
n, k, old = read(sys.argv[1])
n2, k2, new = read(sys.argv[2])
if (n2, k2) != (n, k + 10):
    sys.exit(f"RECODE left {n2} x {k2}, not {n} x {k + 10}")
# Variable after variable: the old variables' records come first.
if new[: n * k] != old:
    sys.exit("RECODE changed the old values")
print(f"RECODE added 10 variables to {n} x {k}")
PY

# One paired timing of program A (in main folder A, on work folder A)
# against program B, each run by its script after its reset and timed
# against its empty script; B's rows are labelled LABEL_B. The scripts are
# named after the program in lower case. Uses the loop's cpus.
#   paired A MAIN_A WORK_A B MAIN_B WORK_B LABEL_B
paired() {
  local a=${1,,} b=${4,,}
  python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus "$cpus"} \
    --prepare "sh $ROOT/reset_$a.sh" --prepare-b "sh $ROOT/reset_$b.sh" \
    --empty-a "env TAVOLIN_SCRIPT=$ROOT/${a}_empty.script $2/$1 $3" \
    --empty-b "env TAVOLIN_SCRIPT=$ROOT/${b}_empty.script $5/$4 $6" \
    "$1" "env TAVOLIN_SCRIPT=$ROOT/$a.script $2/$1 $3" \
    "$7" "env TAVOLIN_SCRIPT=$ROOT/$b.script $5/$4 $6"
}

if [ -n "$OTHER" ]; then
  # The other build's two programs in a main folder of their own, on the
  # same work and start-up folders.
  omain=$ROOT/othermain
  mkdir -p "$omain"
  cp "$OTHER/main/SHEETLOAD" "$OTHER/main/RECODE" "$omain/"
  printf '"%s"\r\n' "$omain" >"$omain/TAVOLIN.SYS"
  for p in TAVOLIN POSTFIT; do printf '#!/bin/sh\n' >"$omain/$p"; chmod +x "$omain/$p"; done
  for cpus in "" 0; do
    paired SHEETLOAD "$main" "$work" SHEETLOAD "$omain" "$work" SHEETLOAD_other
    paired RECODE "$main" "$rwork" RECODE "$omain" "$rwork" RECODE_other
  done
  exit 0
fi

for cpus in "" 0; do
  paired RECODE "$main" "$rwork" SHEETLOAD "$main" "$work" SHEETLOAD
done
