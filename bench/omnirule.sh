#!/usr/bin/env bash
# Times omnirule: DRSA certain rules (maximal length 3, relative strength 5 by default) on generated
# tables with correlated criteria and some noise, at growing sizes. Per run: wall seconds of the whole
# program (best of REPEATS), peak memory, and the number of rules written.
#
#   bench/omnirule.sh                  builds an optimised copy in build/bench and runs everything
#   BUILD_DIR=/path bench/omnirule.sh  builds there instead
#   SIZES="500 1000" CRITERIA=8 LENGTH=3 STRENGTH=5 REPEATS=3 bench/omnirule.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/bench}"
sizes="${SIZES:-250 500 1000 2000}"
criteria="${CRITERIA:-8}"
length="${LENGTH:-3}"
strength="${STRENGTH:-5}"
repeats="${REPEATS:-3}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_GUI=OFF \
  -DTESSEL_BUILD_TESTS=OFF "-DTESSEL_ONLY=infotable;approx;rules" >/dev/null
cmake --build "$build" --target approx omnirule -j2 >/dev/null
approx="$build/bin/approx"
omnirule="$build/bin/omnirule"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-40s %9s %9s %8s\n' table "best s" "peak MB" rules
# run NAME GENTABLE-ARGS...: generates the table, computes its approximations, times omnirule.
run() {
  local name="$1"
  shift
  local dir="$work/$name"
  mkdir -p "$dir"
  "$root/bench/gentable" "$@" -o "$dir/t.isf"
  (cd "$dir" && "$approx" t.isf -l 1 >/dev/null)
  local wall="" rss="" w r
  for ((i = 0; i < repeats; i++)); do
    rm -f "$dir/t.rls"
    local t0 t1
    t0="$(date +%s%N)"
    # omnirule ends with exit code 1 after a successful run.
    (cd "$dir" && /usr/bin/time -v "$omnirule" t.isf t.apx DRSA certain "$length" "$strength" \
      >stdout.txt 2>time.txt) || [ $? -eq 1 ] || { echo "omnirule failed on $name"; cat "$dir/time.txt"; return 1; }
    t1="$(date +%s%N)"
    [ -f "$dir/t.rls" ] || { echo "omnirule wrote no rules on $name"; return 1; }
    w="$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", (b - a) / 1e9}')"
    r="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")"
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN {exit !(a < b)}'; then wall="$w"; fi
    if [ -z "$rss" ] || [ "$r" -gt "$rss" ]; then rss="$r"; fi
  done
  local rules
  rules="$(awk '/^\[RULES\]/ {on = 1; next} /^$/ {on = 0} on {n++} END {print n + 0}' "$dir/t.rls")"
  awk -v n="$name" -v w="$wall" -v r="$rss" -v c="$rules" 'BEGIN {printf "%-40s %9.3f %9.1f %8d\n", n, w, r / 1024, c}'
}

for n in $sizes; do
  for mix in "0.8 0.05" "0.5 0.1"; do
    set -- $mix
    run "continuous-${n}x${criteria}-r$1-noise$2" -n "$n" -c "$criteria" -k 4 --kinds continuous \
      --correlation "$1" --noise "$2" --seed "$n"
  done
  run "integer-${n}x${criteria}-r0.5-noise0.1" -n "$n" -c "$criteria" -k 4 --kinds integer \
    --correlation 0.5 --noise 0.1 --seed "$n"
done
