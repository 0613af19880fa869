#!/bin/sh
# Runs every fuzz target for a while (FUZZ_SECONDS each, 180 by default) in
# its own clang build (build-fuzz/, libraries instrumented), and adds the
# inputs that reach new code to the corpus in tests/fuzz/corpus/<target>.
# Needs clang and libFuzzer (Debian: clang, libclang-rt-14-dev).
# Every target is one tests/fuzz/<target>_fuzz.cpp; FUZZ_TARGETS="csv dataset"
# runs only those. FUZZ_JOBS sets the build's jobs.
set -eu
. "$(dirname "$0")/usage.sh"
refuse_arguments "$@"
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-180}
all=$(for f in tests/fuzz/*_fuzz.cpp; do basename "$f" _fuzz.cpp; done | tr '\n' ' ')
targets=${FUZZ_TARGETS:-$all}
jobs=${FUZZ_JOBS:-4}

if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLIN_FUZZ=ON \
    -DTAVOLIN_BENCH=OFF ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
fi
for t in $targets; do set -- "$@" "fuzz_$t"; done
cmake --build build-fuzz -j "$jobs" --target "$@"

export QT_QPA_PLATFORM=offscreen
report=""
for t in $targets; do
  corpus=tests/fuzz/corpus/$t
  finds=build-fuzz/fuzz-finds/$t
  rm -rf "$finds"
  mkdir -p "$finds"
  log=build-fuzz/fuzz-$t.log
  # A crash stops the run and leaves its input as crash-* in build-fuzz/.
  status=0
  build-fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/ "$finds" "$corpus" >"$log" 2>&1 || status=$?
  # Only the inputs that add coverage join the corpus.
  build-fuzz/tests/fuzz/fuzz_$t -merge=1 "$corpus" "$finds" >>"$log" 2>&1 || true
  # The fuzzing run's last status line (before the merge's own lines).
  line=$(sed -n '/^MERGE-OUTER/q;p' "$log" | grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' | tail -n 1)
  cov=$(printf '%s' "$line" | grep -oE 'cov: [0-9]+' || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | tail -n 1 | awk '{print $2}')
  rate=$(grep -E '^stat::average_exec_per_sec' "$log" | tail -n 1 | awk '{print $2}')
  edges=$(grep -oE '[0-9]+ inline 8-bit counters' "$log" | head -n 1 | awk '{print $1}')
  report="$report$t: ${cov:-cov: ?} of ${edges:-?} edges, ${execs:-?} executions (${rate:-?}/s), exit $status\n"
  [ "$status" -eq 0 ] || echo "fuzz_$t stopped with $status: see $log"
done
printf "%b" "$report"
