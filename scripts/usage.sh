# Read by the scripts of this folder (POSIX sh, so that the sh scripts can
# read it too). Their settings are environment variables, which the opening
# comment of each script names; that comment is its usage.
#   script_usage [ARGUMENTS]: prints the usage of the script that runs ($0),
#   which takes the ARGUMENTS named.
#   refuse_arguments "$@": for a script that takes no arguments, before it
#   does anything: -h or --help prints the usage and ends with 0, any other
#   argument prints it on standard error and ends with 2.
script_usage() {
  echo "usage: [SETTING=VALUE ...] $0${1:+ $1}"
  sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;s/^#$//;p;};}' "$0"
}
refuse_arguments() {
  [ $# -eq 0 ] && return 0
  case $1 in
    -h | --help)
      script_usage
      exit 0
      ;;
  esac
  echo "$0 takes no arguments (given: $*)" >&2
  script_usage >&2
  exit 2
}
