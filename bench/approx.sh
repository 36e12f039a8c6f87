#!/usr/bin/env bash
# Times approx: generated tables of growing size with correlated criteria, and the real tables.
# Per run: wall seconds of the whole program, peak memory, APX size and rate, and the seconds of
# the dominance relation alone (measured by approx-bench-relation on the same table).
#
#   bench/approx.sh                 builds an optimised copy in build/bench and runs everything
#   BUILD_DIR=/path bench/approx.sh builds there instead
#   SIZES="1000 5000" bench/approx.sh
#   REPEATS=5 bench/approx.sh       best of 5 runs each (default 3: the machine is shared)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/bench}"
data="${TESSEL_SHARED_DATA:-$root/../shared/data}"
sizes="${SIZES:-1000 5000 10000}"
criteria="${CRITERIA:-10}"
repeats="${REPEATS:-3}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_GUI=OFF \
  -DTESSEL_BUILD_TESTS=OFF "-DTESSEL_ONLY=infotable;approx" >/dev/null
cmake --build "$build" --target approx approx-bench-relation -j2 >/dev/null
approx="$build/bin/approx"
relation="$build/bin/approx-bench-relation"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-28s %6s %9s %9s %10s %9s %11s %9s\n' table level "best s" "peak MB" "APX MB" "MB/s" relation quality
# run NAME ISF LEVEL: the ISF is linked into a scratch folder so approx writes its files there.
run() {
  local name="$1" isf="$2" level="$3"
  local dir="$work/$name-$level"
  mkdir -p "$dir"
  ln -sf "$isf" "$dir/t.isf"
  local wall="" rss="" w r
  for ((i = 0; i < repeats; i++)); do
    rm -f "$dir/t.apx"
    # GNU time gives the peak memory; its wall clock has only 10 ms steps, so the clock is read here.
    local t0 t1
    t0="$(date +%s%N)"
    (cd "$dir" && /usr/bin/time -v "$approx" t.isf -l "$level" >stdout.txt 2>time.txt) || {
      echo "approx failed on $name:"; cat "$dir/stdout.txt"; return 1; }
    t1="$(date +%s%N)"
    w="$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f", (b - a) / 1e9}')"
    r="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")"
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN {exit !(a < b)}'; then wall="$w"; fi
    if [ -z "$rss" ] || [ "$r" -gt "$rss" ]; then rss="$r"; fi
  done
  local bytes rel quality
  bytes="$(stat -c %s "$dir/t.apx")"
  rel="$("$relation" "$dir/t.isf" "$level" "$repeats" | sed -n 's/.*relation \([0-9.]*\) s.*/\1/p')"
  quality="$(awk '/^\[Quality of sorting\]/ {getline; print; exit}' "$dir/t.apx")"
  awk -v n="$name" -v l="$level" -v w="$wall" -v r="$rss" -v b="$bytes" -v rel="$rel" -v q="$quality" 'BEGIN {
    mb = b / 1e6; rate = (w > 0) ? mb / w : 0;
    printf "%-28s %6s %9.3f %9.1f %10.1f %9.0f %9.3f s %9s\n", n, l, w, r / 1024, mb, rate, rel, q }'
  rm -f "$dir/t.apx"
}

for n in $sizes; do
  isf="$work/gen-$n.isf"
  "$root/bench/gentable" -n "$n" -c "$criteria" --correlation 0.9 --noise 0.05 -k 3 --seed "$n" -o "$isf"
  run "generated-${n}x${criteria}" "$isf" 1
done

if [ -d "$data" ]; then
  [ -f "$data/bank-churn-10000.isf" ] && run bank-churn-10000 "$(cd "$data" && pwd)/bank-churn-10000.isf" 1
  [ -f "$data/bank-churn-10000.isf" ] && run bank-churn-10000 "$(cd "$data" && pwd)/bank-churn-10000.isf" 0.8
  [ -f "$data/prioritisation-2604v1.isf" ] && run prioritisation-2604v1 "$(cd "$data" && pwd)/prioritisation-2604v1.isf" 1
else
  echo "(real tables not found in $data: skipped)"
fi
