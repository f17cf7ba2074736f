# The command line every script shares, sourced at its top before anything
# else runs: --help or -h prints the comment at the script's top (its usage
# lines first, then what it does) on stdout and ends it with the status 0;
# refuse names what is wrong with the command line and prints the usage lines
# on stderr, and ends it with the status 2. Nothing is built or installed first.

# The comment at the top of the script, without its '#' marks.
script_help() {
  sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
}

# Ends the script with its help when one of the arguments asks for it.
answer_help() {
  local a
  for a in "$@"; do
    case "$a" in -h | --help) script_help; exit 0 ;; esac
  done
}

# refuse COMPLAINT: "<script>: COMPLAINT" (the script as its usage names it),
# then the usage lines (the help's first line and the indented ones after it),
# on stderr; the status 2.
refuse() {
  local usage
  usage=$(script_help | awk 'NR == 1 || /^ / { print; next } { exit }')
  echo "$(awk 'NR == 1 { print $2 }' <<<"$usage"): $1" >&2
  echo "$usage" >&2
  exit 2
}

# refuse_beyond N ARGUMENTS...: refuses an option (every one but --help is
# unknown) and more than N arguments (N is 0 or 1).
refuse_beyond() {
  local most=$1 a
  shift
  for a in "$@"; do
    case "$a" in -?*) refuse "unknown option '$a'" ;; esac
  done
  [ $# -le "$most" ] || [ "$most" != 0 ] || refuse "takes no argument ('$1')"
  [ $# -le "$most" ] || refuse "takes one argument at most ('$1', then '$2')"
}
