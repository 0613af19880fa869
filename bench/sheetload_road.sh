#!/usr/bin/env bash
# The whole road of a CSV import, timed as a user meets it: SHEETLOAD started
# on a work folder, driven by a script through CSV0, the file finder, the
# data-type form, the check and conversion (CSV1), the data check form with
# its lists, and the installation in a new start-up folder (INPUT1.RAN,
# INPUT2.RAN and INPUT.CSV written), until the program ends. Beside it, in
# the same run, gretlcli opens the same CSV file and stores its own binary
# data file (.gdtb), as the import stores the suite's. The two run in pairs,
# A B A B (bench/paired_timing.py), once free to use every processor and once
# both on one processor; the figure to quote is the median of the pair
# ratios, with the ratio of the peak resident sizes.
#
#   bench/sheetload_road.sh [-n RUNS] [CSV]
#
# CSV defaults to $TAVBENCH_DATA/cross30.csv (the peers' data, 32767 x 30);
# when that is missing a file of the same shape is made here (fixed seed,
# six decimals). BUILD_DIR (default build) names the build to time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
RUNS=10
if [ "${1:-}" = "-n" ]; then
  RUNS=$2
  shift 2
fi
BUILD_DIR=${BUILD_DIR:-$repo/build}
SHEETLOAD=$BUILD_DIR/main/SHEETLOAD
[ -x "$SHEETLOAD" ] || { echo "no $SHEETLOAD: build first (scripts/build.sh)" >&2; exit 2; }
command -v gretlcli >/dev/null || { echo "gretlcli is missing: apt-get install gretl" >&2; exit 2; }

# Under /var/tmp: the file finder lists every folder on the way down, and
# /tmp of a busy test machine holds thousands.
root=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-road-XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/main" "$root/work" "$root/start/TAVOLIN.DAT" "$root/csv" "$root/gretl"

src=${1:-${TAVBENCH_DATA:-/tmp/tavolin-bench-data}/cross30.csv}
csv=$root/csv/cross30.csv
if [ -f "$src" ]; then
  cp "$src" "$csv"
else
  echo "making $csv (32767 x 30)" >&2
  awk 'BEGIN {
    srand(101)
    printf "\"y\""; for (j = 1; j < 30; j++) printf ",\"x%d\"", j; printf "\n"
    for (t = 1; t <= 32767; t++) {
      for (j = 0; j < 30; j++) {
        s = sprintf("%.6f", (rand() + rand() + rand() - 1.5) * 2)
        sub(/0+$/, "", s); sub(/\.$/, "", s); if (s == "-0") s = "0"
        printf "%s%s", (j ? "," : ""), s
      }
      printf "\n"
    }
  }' >"$csv"
fi

# The suite laid out as the end-to-end tests lay it out: the program in a
# main folder named by its TAVOLIN.SYS, a stand-in main program (under a
# script its start is only logged), a work folder and a start-up folder.
cp "$SHEETLOAD" "$root/main/SHEETLOAD"
printf '"%s"\r\n' "$root/main" >"$root/main/TAVOLIN.SYS"
printf '#!/bin/sh\n' >"$root/main/TAVOLIN"
chmod +x "$root/main/TAVOLIN"

{
  echo "form CSV0"
  echo "click Command1"
  echo "form FindFile"
  echo "click OK"
  IFS=/ read -ra parts <<<"${root#/}/csv"
  for p in "${parts[@]}"; do
    echo "pick Dir1 $p"
    echo "dblclick Dir1"
  done
  echo "pick List1 $csv"
  echo "dblclick List1"
  echo "form CSVDataType"
  echo "click Option1"
  echo "click Command3"
  echo "form CSV1"
  echo "click Frame1Command1"
  echo "timeout 120"
  echo "expect Label0 Done"
  echo "click Command2"
  echo "form CheckInput"
  echo "click Command1"
  echo "form AboutStartFolder"
  echo "click Command2"
  echo "form StartupDir"
  echo "type Text1 fresh"
  echo "click Command4"
  echo "click Command1"
} >"$root/script.txt"

# Back to the state before an import: the start-up folder without the new
# data folder, STARTDIR naming it, an empty work folder.
cat >"$root/reset.sh" <<EOF
#!/bin/sh
rm -rf "$root/start/fresh" "$root/gretl/cross30.gdt"
find "$root/work" -mindepth 1 -delete
printf '"%s"\r\n' "$root/start" >"$root/work/STARTDIR"
EOF
chmod +x "$root/reset.sh"

cat >"$root/gretl/store.inp" <<EOF
open "$csv" --quiet
store "$root/gretl/cross30.gdtb"
EOF

cat >"$root/road.sh" <<EOF
#!/bin/sh
export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT="$root/script.txt" TAVOLIN_SCRIPT_LOG="$root/starts.log"
exec "$root/main/SHEETLOAD" "$root/work"
EOF
chmod +x "$root/road.sh"

# One run of each, checked: the import must have installed the data set.
"$root/reset.sh"
"$root/road.sh" || { echo "the scripted import failed" >&2; exit 1; }
for f in INPUT1.RAN INPUT2.RAN INPUT.CSV; do
  [ -s "$root/start/fresh/TAVOLIN.DAT/$f" ] || { echo "the import did not install $f" >&2; exit 1; }
done
gretlcli -b "$root/gretl/store.inp" >/dev/null
[ -s "$root/gretl/cross30.gdtb" ] || { echo "gretl stored nothing" >&2; exit 1; }

echo "CSV file: $(($(wc -c <"$csv") / 1000000)) MB"
for cpus in "" 0; do
  python3 "$here/paired_timing.py" --pairs "$RUNS" ${cpus:+--cpus $cpus} --prepare "$root/reset.sh" \
    SHEETLOAD "$root/road.sh" gretl "gretlcli -b $root/gretl/store.inp"
done
