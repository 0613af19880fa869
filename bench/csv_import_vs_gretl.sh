#!/usr/bin/env bash
# A whole CSV import against gretl on the same file, for two sizes: 32767
# observations of 30 numbers (the most a data set holds) and 5000 of 10.
# SHEETLOAD runs as a user would, under a script, from its start through
# CSV0, the file finder, the data-type form, the check and conversion
# (CSV1), the data check form with its lists and the installation in a new
# start-up folder (INPUT1.RAN, INPUT2.RAN and INPUT.CSV written), until the
# program ends (the main program's start is logged, not spawned). gretl
# opens the same CSV file and stores its own binary data file (.gdtb), as
# the import stores the suite's. Before anything is timed both stored data
# sets are read back: the same number of observations and variables, and
# the same last value of the last variable. The two run in pairs, A B A B
# (bench/paired_timing.py), once free to use every processor and once both
# on one processor; the figure to quote is the median of the pair ratios,
# with the ratio of the peak resident sizes and the load average.
#   bench/csv_import_vs_gretl.sh [BUILD_DIR] [PAIRS]
# The files come from bench/make_csv_data (fixed seed, six decimals).
# Needs gretl (gretlcli) installed; the suite's tests do not.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
BUILD=${1:-build}
PAIRS=${2:-11}
command -v gretlcli >/dev/null || { echo "gretlcli is missing: apt-get install gretl" >&2; exit 2; }
# Under /var/tmp: the file finder lists every folder on the way down, and
# /tmp of a busy machine holds thousands.
ROOT=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-csv-XXXXXX")
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" SHEETLOAD
mkdir -p "$ROOT/csv" "$ROOT/gretl"

# Back to the state before an import: no new start-up folder, an empty
# work folder that names the start-up folder.
cat >"$ROOT/reset.sh" <<SH
#!/bin/sh
rm -rf "$start/fresh"
find "$work" -mindepth 1 -delete
printf '"%s"\r\n' "$start" >"$work/STARTDIR"
SH
chmod +x "$ROOT/reset.sh"

# Observations, variables and the last value of the last variable of the
# installed data set.
suite_stored() {
  /usr/bin/python3 - "$start/fresh/TAVOLIN.DAT/INPUT1.RAN" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    data = f.read()
n, k, _ = struct.unpack_from("<hhd", data, 24)
_, _, last = struct.unpack_from("<hhd", data, (3 + n * k - 1) * 12)
print(f"{n} {k} {last:.6f}")
PY
}

for size in "32767 30" "5000 10"; do
  read -r rows cols <<<"$size"
  csv=$ROOT/csv/data${rows}x${cols}.csv
  gdtb=$ROOT/gretl/data${rows}x${cols}.gdtb
  "$BUILD/bench/make_csv_data" "$rows" "$cols" "$csv"
  script=$ROOT/sheetload${rows}.script
  {
    printf '%s\n' "form CSV0" "click Command1" "form FindFile" "click OK"
    IFS=/ read -ra parts <<<"${ROOT#/}/csv"
    for p in "${parts[@]}"; do printf '%s\n' "pick Dir1 $p" "dblclick Dir1"; done
    printf '%s\n' "pick List1 $csv" "dblclick List1" "form CSVDataType" "click Option1" "click Command3" \
      "form CSV1" "click Frame1Command1" "timeout 120" "expect Label0 Done" "click Command2" \
      "form CheckInput" "click Command1" "form AboutStartFolder" "click Command2" \
      "form StartupDir" "type Text1 fresh" "click Command4" "click Command1"
  } >"$script"
  printf 'open "%s" --quiet\nstore "%s"\n' "$csv" "$gdtb" >"$ROOT/gretl/store${rows}.inp"
  printf 'open "%s" --quiet\nprintf "%%d %%d %%.6f\\n", $nobs, $nvars - 1, x%d[$nobs]\n' \
    "$gdtb" "$((cols - 1))" >"$ROOT/gretl/check${rows}.inp"

  "$ROOT/reset.sh"
  export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT="$script" TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
  "$main/SHEETLOAD" "$work" >/dev/null || { echo "the scripted import failed" >&2; exit 1; }
  for f in INPUT1.RAN INPUT2.RAN INPUT.CSV; do
    [ -s "$start/fresh/TAVOLIN.DAT/$f" ] || { echo "the import did not install $f" >&2; exit 1; }
  done
  gretlcli -b "$ROOT/gretl/store${rows}.inp" >/dev/null
  ours=$(suite_stored)
  theirs=$(gretlcli -b "$ROOT/gretl/check${rows}.inp" | grep -E "^[0-9]+ [0-9]+ ")
  echo "$rows x $cols, $(($(wc -c <"$csv") / 1000)) kB: SHEETLOAD stored $ours, gretl $theirs (n k last value)"
  [ "$ours" = "$theirs" ] || { echo "the two sides stored different data sets" >&2; exit 1; }
  for cpus in "" 0; do
    python3 bench/paired_timing.py --pairs "$PAIRS" ${cpus:+--cpus "$cpus"} --prepare "$ROOT/reset.sh" \
      SHEETLOAD "$main/SHEETLOAD $work" gretl "gretlcli -b $ROOT/gretl/store${rows}.inp"
  done
done
