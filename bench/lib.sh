# Shared by the bench scripts (source it): timing of one program run repeated in its folder.
#
# best_of DIR REPEATS PROGRAM ARGS...: runs PROGRAM with ARGS in DIR REPEATS times (its output in
# DIR/stdout.txt) after removing DIR/t.rls, and sets best_wall (seconds, the shortest run) and
# peak_mb (the largest peak resident memory). Returns 1 when a run fails.
best_of() {
  local dir="$1" repeats="$2"
  shift 2
  local w r t0 t1 rss=""
  best_wall=""
  for ((i = 0; i < repeats; i++)); do
    rm -f "$dir/t.rls"
    t0="$(date +%s%N)"
    (cd "$dir" && /usr/bin/time -v "$@" >stdout.txt 2>time.txt) || return 1
    t1="$(date +%s%N)"
    w="$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", (b - a) / 1e9}')"
    r="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")"
    if [ -z "$best_wall" ] || awk -v a="$w" -v b="$best_wall" 'BEGIN {exit !(a < b)}'; then best_wall="$w"; fi
    if [ -z "$rss" ] || [ "$r" -gt "$rss" ]; then rss="$r"; fi
  done
  peak_mb="$(awk -v r="$rss" 'BEGIN {print r / 1024}')"
}

# rule_count FILE.rls: the number of rules in the [RULES] section.
rule_count() { awk '/^\[RULES\]/ {on = 1; next} /^$/ {on = 0} on {n++} END {print n + 0}' "$1"; }
