#!/usr/bin/env bash
# TAVOLIN's start on a work folder that answers each call in MS
# milliseconds, as a network share does: the time from the start to the main
# window's first paint (the mark TAVOLIN_BENCH_PAINTED) and to the menu
# answering a click (the script clicks the Menu title as soon as the front
# page is shown, and the picture of the column it opens is the mark). Two
# shares: the preload bench/slow_folder_calls.cpp, which makes every call of
# the program's C library under the work folder wait; and a FUSE mount of
# the folder (tests/support/coarse_clock_fs.cpp, with the share's times
# taken as they are) whose file system waits in each of its own calls to the
# disk behind, as the preload makes it: there the kernel's look-ups of names
# and its opens wait too, as on a real mount. The work folder is the one a
# user finds at a second start (the session files of a first one, and the
# no-data question answered "No" then, so that the start asks nothing).
# With a second build (the build before a change), its starts and this
# build's alternate, run by run, with the same preload and file system.
#   bench/slow_share_start.sh [BUILD_DIR] [OTHER_BUILD_DIR] [MS] [RUNS]
# Needs fusermount3 and /dev/fuse for the mount (skipped without them); the
# tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
OTHER=${2:+$(realpath "$2")}
MS=${3:-100}
RUNS=${4:-5}
slow=$BUILD/bench/libtavolin_slow_folder_calls.so
share_fs=$BUILD/tests/coarse_clock_fs
[ -f "$slow" ] || { echo "no $slow (build the target tavolin_slow_folder_calls)" >&2; exit 1; }
ROOT=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-share-XXXXXX")
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do fusermount3 -u -z "$m" 2>/dev/null || true; done
  rm -rf "$ROOT"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen LC_ALL=C

# One side: a main folder with the build's TAVOLIN and its files, a start-up
# folder, and the work folder as a first start leaves it (kept as a pattern).
prepare() {
  local side=$1 build=$2 main=$ROOT/$1/main start=$ROOT/$1/start pattern=$ROOT/$1/pattern
  mkdir -p "$main" "$start/TAVOLIN.DAT" "$pattern"
  for f in "$build"/main/*; do [ -f "$f" ] && { [ ! -x "$f" ] || [ "$(basename "$f")" = TAVOLIN ]; } && cp "$f" "$main/"; done
  # Not the build's TAVOLIN.SYS, which names the build's folder: with it the
  # start is a test run, which neither takes the guard nor clears the folder.
  printf '"%s"\r\n' "$main" >"$main/TAVOLIN.SYS"
  printf '"%s"\r\n' "$start" >"$pattern/STARTDIR"
  printf '"Don'"'"'t show me the '"'"'no data message'"'"' anymore!"\r\n' >"$pattern/NODATA.MSG"
  printf '%s\n' "timeout 60" "form TavolinFront" "leave" >"$ROOT/$side/first.script"
  TAVOLIN_SCRIPT=$ROOT/$side/first.script TAVOLIN_SCRIPT_LOG=$ROOT/$side/log "$main/TAVOLIN" "$pattern" \
    >/dev/null 2>&1 || true
  printf '%s\n' "timeout 120" "form TavolinFront" "mouse-click Label1(3)" "visible Picture2 1" "shot $ROOT/$side/menu.png" \
    "leave" >"$ROOT/$side/script"
}

# The work folder of a run put back as the pattern has it.
reset_work() { find "$2" -mindepth 1 -delete; cp -a "$ROOT/$1/pattern/." "$2/"; }

# One start: milliseconds to the first paint and to the menu's answer.
start_once() {
  local side=$1 work=$2 preload=$3
  rm -f "$ROOT/$side/painted" "$ROOT/$side/menu.png"
  local begin painted="" menu="" pid
  begin=$(date +%s%N)
  env ${preload:+LD_PRELOAD=$slow TAVOLIN_BENCH_SLOW_FOLDER=$work TAVOLIN_BENCH_SLOW_MS=$MS} \
    TAVOLIN_SCRIPT="$ROOT/$side/script" TAVOLIN_SCRIPT_LOG="$ROOT/$side/log" \
    TAVOLIN_BENCH_PAINTED="$ROOT/$side/painted" "$ROOT/$side/main/TAVOLIN" "$work" >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null && [ -z "$menu" ]; do
    [ -z "$painted" ] && [ -s "$ROOT/$side/painted" ] && painted=$((($(date +%s%N) - begin) / 1000000))
    [ -s "$ROOT/$side/menu.png" ] && menu=$((($(date +%s%N) - begin) / 1000000))
    sleep 0.02
  done
  wait "$pid" || true
  echo "${painted:-none} ${menu:-none}"
}

sides=(this)
prepare this "$BUILD"
if [ -n "$OTHER" ]; then
  sides+=(other)
  prepare other "$OTHER"
fi

# The FUSE share of each side, its file system waiting at each call to the
# folder behind it.
fuse=""
if [ -x "$share_fs" ] && [ -e /dev/fuse ] && command -v fusermount3 >/dev/null; then
  fuse=1
  for side in "${sides[@]}"; do
    mkdir -p "$ROOT/$side/backing" "$ROOT/$side/share"
    LD_PRELOAD=$slow TAVOLIN_BENCH_SLOW_FOLDER=$ROOT/$side/backing TAVOLIN_BENCH_SLOW_MS=$MS \
      "$share_fs" "$ROOT/$side/backing" "$ROOT/$side/share" 0 >/dev/null 2>&1 &
    for _ in $(seq 100); do
      [ "$(stat -c %d "$ROOT/$side/share")" != "$(stat -c %d "$ROOT/$side")" ] && break
      sleep 0.05
    done
    mounts+=("$ROOT/$side/share")
  done
else
  echo "no FUSE here: the preload alone"
fi

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A results
for run in $(seq "$RUNS"); do
  for side in "${sides[@]}"; do
    mkdir -p "$ROOT/$side/work"
    reset_work "$side" "$ROOT/$side/work"
    results[$side.preload]+="$(start_once "$side" "$ROOT/$side/work" 1);"
    if [ -n "$fuse" ]; then
      reset_work "$side" "$ROOT/$side/backing"
      results[$side.fuse]+="$(start_once "$side" "$ROOT/$side/share" "");"
    fi
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Medians (and the range) of each side's runs.
summary() {
  tr ';' '\n' <<<"$1" | awk -v what="$2" 'NF == 2 { p[++n] = $1; m[n] = $2 }
    function median(a, n,   s, i, j, t) { for (i = 1; i <= n; i++) s[i] = a[i];
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] + 0 < s[i] + 0) { t = s[i]; s[i] = s[j]; s[j] = t }
      return s[int((n + 1) / 2)] " (" s[1] " to " s[n] ")" }
    END { printf "%-28s first paint %s ms, menu answers %s ms\n", what, median(p, n), median(m, n) }'
}
for share in preload fuse; do
  [ "$share" = fuse ] && [ -z "$fuse" ] && continue
  for side in "${sides[@]}"; do
    label="this build"
    [ "$side" = other ] && label="other build"
    summary "${results[$side.$share]}" "$label, $share, $MS ms:"
  done
done
