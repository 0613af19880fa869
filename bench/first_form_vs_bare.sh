#!/usr/bin/env bash
# Programs from their start to their first form shown, against a bare Qt
# Widgets window that ends at its first paint (BARE, default
# bench/bare_window): each program runs under a script that waits for its
# first form and ends the run there (the script's leave, exit code 3), so
# that no program's own way out is in the figure. The programs that start
# with the variable selection see the variables of a small data set; the
# updaters find no server named and are ended before their check answers.
# Each program and the bare window alternate in pairs.
#   [BENCH_TIMER=...] [BENCH_PAIRS=N] [BARE=...] bench/first_form_vs_bare.sh [BUILD_DIR] [PROGRAM ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
shift $(($# < 1 ? $# : 1))
[ $# -gt 0 ] || set -- FLEXMEAN SMOOTHFIT MOCKGEN SPURIOUS DRIFTSIM CONVERGE POWERCALC BELLVIEW BINOMIAL TOURS \
  CONTACT DEDICATION LIBSETUP TAVOLINNET SUITEPATCH WALKPATCH
BARE=${BARE:-$BUILD/bench/bare_window}
ROOT=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-first-XXXXXX")
[ -n "${BENCH_KEEP:-}" ] || trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh

first_form() {
  case "$1" in
    FLEXMEAN | SMOOTHFIT) echo SelVar1 ;;
    MOCKGEN) echo ARTDATA0 ;;
    SPURIOUS) echo Spur2 ;;
    DRIFTSIM) echo DriftSim1 ;;
    CONVERGE) echo Convergence ;;
    POWERCALC) echo t_test ;;
    BELLVIEW) echo BellViewOptions ;;
    BINOMIAL) echo BinMenu ;;
    TOURS) echo Tour1 ;;
    CONTACT) echo EMAIL1 ;;
    DEDICATION) echo Tribute ;;
    LIBSETUP) echo CopyDLL1 ;;
    TAVOLINNET) echo TavolinNetwork ;;
    SUITEPATCH | WALKPATCH) echo TLXUPGRADEFORM ;;
    *) return 1 ;;
  esac
}

make_suite_folders "$BUILD" "$1"
for program in "$@"; do cp "$BUILD/main/$program" "$main/"; done
write_research_globals
mkdir -p "$ROOT/home" "$main/TEMP"
/usr/bin/python3 - "$start/TAVOLIN.DAT" <<'PY'
import sys
sys.path.insert(0, "bench")
from series_data_set import write_series_data_set
write_series_data_set(sys.argv[1], [t % 17 for t in range(200)], "start benchmark")
PY
export QT_QPA_PLATFORM=offscreen HOME=$ROOT/home TAVOLIN_SCRIPT_LOG=$ROOT/starts.log
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for program in "$@"; do
  form=$(first_form "$program") || { echo "no first form known for $program" >&2; exit 2; }
  printf '%s\n' "form $form" "leave" >"$ROOT/$program.script"
  # The form must come up: the run ends with the script's leave, not a failure.
  err=$(TAVOLIN_SCRIPT="$ROOT/$program.script" "$main/$program" "$work" 2>&1 >/dev/null) || true
  grep -q "script ended, the program left running" <<<"$err" || { echo "$program: $err" >&2; exit 1; }
  echo "== $program (A) against the bare window (B)"
  if [ -n "${BENCH_TIMER:-}" ]; then
    $BENCH_TIMER -n "${BENCH_PAIRS:-9}" --vs "$BARE" -- env TAVOLIN_SCRIPT="$ROOT/$program.script" "$main/$program" "$work"
  else
    python3 bench/paired_timing.py --pairs "${BENCH_PAIRS:-9}" \
      "$program" "env TAVOLIN_SCRIPT=$ROOT/$program.script $main/$program $work" bare "$BARE"
  fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
