#!/usr/bin/env bash
# Every script in scripts/ answers an argument it does not take with its
# usage, at once, before it does anything: asked for help (-h, --help) it
# prints the usage and ends with 0; given anything else it takes no
# argument for, it prints the usage on standard error and ends with 2.
# The scripts run from a copy of scripts/ with the programs they would start
# replaced by stand-ins that note the call, so a script that went ahead
# starts no build, clone or installation here and is named.
# A Python script runs under the real interpreter, which the stand-ins hide.
# Usage: check_arguments.sh SOURCE_ROOT
set -u
if [ $# -ne 1 ] || [ ! -d "$1/scripts" ]; then
  echo "usage: $0 SOURCE_ROOT" >&2
  exit 2
fi
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp -r "$1/scripts" "$tree/scripts"
python=$(command -v python3)
mkdir "$tree/stand-ins"
for program in apt-get sudo dpkg dpkg-query git cmake ctest ninja taskset clang-format clang-tidy clang clang++ \
  python3 Rscript gretlcli nproc xargs make; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$program" "$tree" >"$tree/stand-ins/$program"
  chmod +x "$tree/stand-ins/$program"
done
# The scripts that take arguments, and an argument list each refuses; run.sh
# hands its arguments to the main program and so refuses none.
declare -A refused=([changed_sources.sh]="build" [check_solo.sh]="--no-such-option" [run.sh]="")
status=0
# try SCRIPT WANTED_STATUS ARGUMENT...: runs the copy and checks its answer.
try() {
  local script=$1 wanted=$2 out err code
  shift 2
  rm -f "$tree/called"
  local runner=bash
  [[ "$script" == *.py ]] && runner=$python
  out=$(cd "$tree" && PATH="$tree/stand-ins:$PATH" timeout 20 "$runner" "scripts/$script" "$@" 2>"$tree/err")
  code=$?
  err=$(cat "$tree/err")
  # The usage goes to standard output when asked for, else to standard error.
  local shown=$out
  [ "$wanted" = 0 ] || shown=$err
  if [ -e "$tree/called" ]; then
    echo "scripts/$script $*: went ahead and ran $(head -n 1 "$tree/called")"
    status=1
  elif [ "$code" != "$wanted" ]; then
    echo "scripts/$script $*: ended with $code, not $wanted"
    status=1
  elif [[ "$shown" != *usage:* ]]; then
    echo "scripts/$script $*: printed no usage"
    status=1
  fi
}
for path in "$1"/scripts/*.sh "$1"/scripts/*.py; do
  script=$(basename "$path")
  [ "$script" = usage.sh ] && continue
  try "$script" 0 --help
  try "$script" 0 -h
  if [ -v "refused[$script]" ]; then
    [ -n "${refused[$script]}" ] && try "$script" 2 ${refused[$script]}
  else
    try "$script" 2 --no-such-option
    try "$script" 2 an-argument
  fi
done
exit $status
