#!/usr/bin/env bash
# SUITEPATCH's check for updates as a whole process, against the updater
# tests' local HTTPS server run on its own (bench/update_server, an update
# of FILES program files newer than the installation's, signed with a key
# of its own): from the start to the list of newer files shown, then closed
# without anything fetched. Beside it SUITEPATCH's empty run (its form
# shown and closed at once, the check cut off) and a bare Qt window
# (bench/bare_window), each pair alternating.
#   [BENCH_TIMER=...] [BENCH_PAIRS=N] bench/suitepatch_check.sh [BUILD_DIR] [FILES]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
FILES=${2:-20}
ROOT=$(mktemp -d "${BENCH_ROOT:-/var/tmp}/tavolin-update-XXXXXX")
main=$ROOT/main
mkdir -p "$main/TEMP" "$ROOT/server" "$ROOT/home"
cp "$BUILD/main/SUITEPATCH" "$main/"
printf '#!/bin/sh\n' >"$main/TAVOLIN"
chmod +x "$main/TAVOLIN"
"$BUILD/bench/update_server" "$ROOT/server" "$main" "$FILES" &
server=$!
trap 'kill $server; wait $server 2>/dev/null || true; [ -n "${BENCH_KEEP:-}" ] || rm -rf "$ROOT"' EXIT
for i in $(seq 100); do [ -f "$ROOT/server/ready" ] && break; sleep 0.1; done
[ -f "$ROOT/server/ready" ] || { echo "the server did not start" >&2; exit 1; }
printf '%s\n' "form TLXUPGRADEFORM" "timeout 20" "expect Label1 newer than yours" "check Check1 0" \
  "click Command2" >"$ROOT/check.script"
printf '%s\n' "form TLXUPGRADEFORM" "check Check1 0" "click Command2" >"$ROOT/empty.script"
export QT_QPA_PLATFORM=offscreen HOME=$ROOT/home SSL_CERT_FILE=$ROOT/server/server.pem
TAVOLIN_SCRIPT=$ROOT/check.script "$main/SUITEPATCH" >/dev/null || { echo "the scripted check failed" >&2; exit 1; }
for i in $(seq 1 "$FILES"); do [ -e "$main/PROGRAM$((i - 1))" ] && { echo "a file was fetched" >&2; exit 1; }; done
echo "SUITEPATCH listed $FILES newer files"
if [ -n "${BENCH_TIMER:-}" ]; then
  pairs=${BENCH_PAIRS:-9}
  echo "== SUITEPATCH check (A) against its empty run (B)"
  $BENCH_TIMER -n "$pairs" --vs "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/SUITEPATCH" -- \
    env TAVOLIN_SCRIPT="$ROOT/check.script" "$main/SUITEPATCH"
  echo "== SUITEPATCH check (A) against a bare Qt window (B)"
  $BENCH_TIMER -n "$pairs" --vs "$BUILD/bench/bare_window" -- env TAVOLIN_SCRIPT="$ROOT/check.script" "$main/SUITEPATCH"
else
  python3 bench/paired_timing.py --pairs "${BENCH_PAIRS:-9}" --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/SUITEPATCH" \
    SUITEPATCH "env TAVOLIN_SCRIPT=$ROOT/check.script $main/SUITEPATCH" bare "$BUILD/bench/bare_window"
fi
