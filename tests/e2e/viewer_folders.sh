# Sourced by the viewers' shell runs. Under $root: a main folder with the
# three viewers built in $build and do-nothing stand-ins of the programs
# named, a work folder that points at a start-up folder, and the start-up
# folder's data folder; the script driver's variables are exported. Sets
# main, work, start and data.
#   make_viewer_folders STAND_IN...
make_viewer_folders() {
  main=$root/main work=$root/work start=$root/start
  data=$start/TAVOLIN.DAT
  mkdir -p "$main" "$work" "$data"
  printf '"%s"\r\n' "$main" > "$main/TAVOLIN.SYS"
  printf '"%s"\r\n' "$start" > "$work/STARTDIR"
  for p in "$@"; do
    printf '#!/bin/sh\n' > "$main/$p"
    chmod 700 "$main/$p"
  done
  cp "$build/main/FILEVIEW" "$build/main/SURFVIEW" "$build/main/CURVEVIEW" "$main/"
  export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT=$root/script.txt TAVOLIN_SCRIPT_LOG=$root/starts.log
  export TAVOLIN_SCRIPT_NO_DESKTOP=1
}
