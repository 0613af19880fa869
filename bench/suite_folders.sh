# Sourced by the whole-road benches. Under ROOT: a main folder holding only
# the program timed (and do-nothing stand-ins for the programs it starts
# when it ends), a work folder that points at a start-up folder, and the
# start-up folder's empty data folder. Sets main, work and start.
#   make_suite_folders BUILD_DIR PROGRAM
make_suite_folders() {
  main=$ROOT/main work=$ROOT/work start=$ROOT/start
  mkdir -p "$main" "$work" "$start/TAVOLIN.DAT"
  cp "$1/main/$2" "$main/"
  printf '"%s"\r\n' "$main" >"$main/TAVOLIN.SYS"
  for p in TAVOLIN POSTFIT; do printf '#!/bin/sh\n' >"$main/$p"; chmod +x "$main/$p"; done
  printf '"%s"\r\n' "$start" >"$work/STARTDIR"
}

# Global.var of the research level with every switch on.
write_research_globals() {
  { printf '3\r\n0\r\n0\r\n'; for i in $(seq 4 23); do printf '1\r\n'; done; } >"$work/Global.var"
}

# Global.var of the research level without time polynomials: the chain goes
# from the X variables through the lag form (each X unlagged, no lag of Y)
# to the constant terms and the summary.
write_research_globals_without_time_polynomials() {
  { printf '3\r\n0\r\n0\r\n'; for i in $(seq 4 23); do
      if [ "$i" = 23 ]; then printf '0\r\n'; else printf '1\r\n'; fi; done; } >"$work/Global.var"
}

# Script lines: the first N variables of the data set and the whole sample.
#   select_whole_sample N
select_whole_sample() {
  echo "form SelVar1"
  for i in $(seq 0 $(($1 - 1))); do echo "dblclick List2 $i"; done
  printf '%s\n' "click Command1" "form SELOBS" "click SubsetNo" "click Continue"
}

# Script lines: the first N variables and the observations 1 to 50 of the
# benchmark's 32767 (the upper bound stepped down by 10000s, 1000s, 100s,
# 10s and 1s).
select_first_50_of_32767() {
  echo "form SelVar1"
  for i in $(seq 0 $(($1 - 1))); do echo "dblclick List2 $i"; done
  printf '%s\n' "click Command1" "form SELOBS" "click SubsetYes" "form SELSS1" \
    "click StapX10" "click StapX10" "click StapX10" "click StapX10"
  for downs in 3 2 7 1 7; do
    for i in $(seq "$downs"); do echo "click UDown"; done
    echo "click StapOver10"
  done
  printf '%s\n' "click BoundsOK" "click Continue" "form SELOBS" "click SubsetNo" "click Continue"
}

# Script lines after select_whole_sample: the first variable on all the
# others and the constant, up to the program's own estimation form.
first_on_the_rest_and_constant() {
  printf '%s\n' "form SelVarY1" "dblclick List1 0" "click Command1" "form SelvarYInfo" "click Command1" \
    "form SelVarX" "click Command1" "form SelectConstants" "click Command4" "form ModelForY1" "click Command2"
}

# Script lines after select_whole_sample under
# write_research_globals_without_time_polynomials: the first variable on the
# K others, each unlagged, and the constant, up to the model form ModelForY1.
#   first_on_the_rest_unlagged_and_constant K
first_on_the_rest_unlagged_and_constant() {
  printf '%s\n' "form SelVarY1" "dblclick List1 0" "click Command1" "form SelvarYInfo" "click Command1" \
    "form SelVarX" "click Command1" "form SelectLags" "click Command4"
  for i in $(seq 1 "$1"); do printf '%s\n' "dblclick List1 0" "click Command1"; done
  printf '%s\n' "form SelectConstants" "click Command4" "form ModelForY1"
}

# The timed pairs of a least-squares road: the program's whole script
# ($ROOT/<program in lower case>.script) against gretl's input, and with
# FLOOR set also the floor script ($ROOT/floor.script, the same road with
# 50 observations estimated), each once on all processors and once both on
# one; with CHECKPOINTS set the floor's run is first timed form by form.
# Each side's empty run, for the work ratio: the program started to its
# first form (the variable selection) and closed; gretl an empty script.
write_empty_runs() {
  printf '%s\n' "form SelVar1" "click Command2" >"$ROOT/empty.script"
  : >"$ROOT/empty.inp"
}

#   time_road_and_floor PROGRAM GRETL_INPUT PAIRS
time_road_and_floor() {
  local program=$1 input=$2 pairs=$3 run cpus lower
  lower=$(printf '%s' "$program" | tr 'A-Z' 'a-z')
  if [ -n "${CHECKPOINTS:-}" ]; then
    python3 bench/script_checkpoints.py --runs "$pairs" "$main/$program" "$work" "$ROOT/floor.script"
  fi
  write_empty_runs
  for run in "$lower" ${FLOOR:+floor}; do
    for cpus in "" "${ONE_CPU:-0}"; do
      python3 bench/paired_timing.py --pairs "$pairs" ${cpus:+--cpus $cpus} \
        --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/$program $work" --empty-b "gretlcli -b $ROOT/empty.inp" \
        "$([ "$run" = floor ] && echo floor50 || echo "$program")" \
        "env TAVOLIN_SCRIPT=$ROOT/$run.script $main/$program $work" gretl "gretlcli -b $input"
    done
  done
}

# A pair of whole runs and the pair of their empty runs, each side a command
# line (no shell): with BENCH_TIMER set ("cmd args", called as
# cmd args --vs 'B' -- A, a paired alternating timer that prints min,
# median and max per figure) through it, the work pair first and then the
# empty pair, so that the work ratio is (A - empty A) / (B - empty B) of the
# medians; otherwise through bench/paired_timing.py, which takes the empty
# runs beside each pair itself. BENCH_PAIRS runs (default 9).
#   time_pair_with_empty_runs LABEL_A COMMAND_A EMPTY_A LABEL_B COMMAND_B EMPTY_B
time_pair_with_empty_runs() {
  local pairs=${BENCH_PAIRS:-9}
  if [ -n "${BENCH_TIMER:-}" ]; then
    echo "== $1 (A) against $4 (B)"
    $BENCH_TIMER -n "$pairs" --vs "$5" -- $2
    echo "== empty $1 (A) against empty $4 (B)"
    $BENCH_TIMER -n "$pairs" --vs "$6" -- $3
  else
    python3 bench/paired_timing.py --pairs "$pairs" --empty-a "$3" --empty-b "$6" "$1" "$2" "$4" "$5"
  fi
}
