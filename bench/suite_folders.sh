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
