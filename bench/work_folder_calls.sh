#!/usr/bin/env bash
# The system calls TAVOLIN makes on its work folder before its main window
# is first painted, as a mount at 50-200 ms a call (a network share) pays for each:
# counted by strace on a second start (the session files there, as a user
# finds them), up to the main window's first paint (the mark the program
# makes then, TAVOLIN_BENCH_PAINTED; what waits for that paint comes after).
# Calls that stay in this computer (fcntl on an open file) are left out. Then
# the time to that paint with each such call made to wait MS milliseconds
# (the preload bench/slow_folder_calls.cpp), three starts.
#   bench/work_folder_calls.sh [BUILD_DIR] [MS]
# Needs strace; the tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
MS=${2:-100}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" TAVOLIN
cp "$BUILD/main/TAVOLIN" "$main/TAVOLIN"  # over the stand-in for the program that ends a chain
# The main program's own files (the menu's texts, the shipped tables).
for f in "$BUILD"/main/*; do [ -f "$f" ] && [ ! -x "$f" ] && cp "$f" "$main/"; done
# Not the build's TAVOLIN.SYS, which names the build's folder: with it the
# start is a test run, which neither takes the guard nor clears the folder.
printf '"%s"\r\n' "$main" >"$main/TAVOLIN.SYS"
printf '%s\n' "timeout 60" "form TavolinFront" "shot $ROOT/front.png" "leave" >"$ROOT/script"
export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT="$ROOT/script" TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
export TAVOLIN_BENCH_PAINTED="$ROOT/painted"
"$main/TAVOLIN" "$work" >/dev/null 2>&1 || true
strace -f -y -qq -e trace=%file,%desc,flock,fsync,fdatasync -o "$ROOT/trace" "$main/TAVOLIN" "$work" >/dev/null 2>&1 || true
shown=$(grep -n "$ROOT/painted" "$ROOT/trace" | head -1 | cut -d: -f1)
[ -n "$shown" ] || { echo "TAVOLIN did not paint its main window" >&2; exit 1; }
head -n "$shown" "$ROOT/trace" | grep -F "$work" | grep -v -E '^[0-9]+ +fcntl\(' >"$ROOT/calls" || true
calls=$(wc -l <"$ROOT/calls")
echo "work-folder calls before the first paint: $calls (at $MS ms a call: $((calls * MS / 1000)) s)"
echo "by file:"
grep -oE "$work[^\">,)]*" "$ROOT/calls" | sed "s|$work|<work>|" | sort | uniq -c | sort -rn

slow=$BUILD/bench/libtavolin_slow_folder_calls.so
[ -f "$slow" ] || { echo "no $slow (build with TAVOLIN_BENCH=ON)" >&2; exit 1; }
times=()
for run in 1 2 3; do
  rm -f "$ROOT/painted"
  begin=$(date +%s%N)
  LD_PRELOAD=$slow TAVOLIN_BENCH_SLOW_FOLDER=$work TAVOLIN_BENCH_SLOW_MS=$MS "$main/TAVOLIN" "$work" >/dev/null 2>&1 &
  pid=$!
  until [ -s "$ROOT/painted" ] || ! kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
  times+=("$((($(date +%s%N) - begin) / 1000000))")
  wait "$pid" || true
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
echo "first paint at $MS ms a work-folder call, ms (three starts): $sorted"
