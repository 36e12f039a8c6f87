#!/usr/bin/env bash
# Times mincover: certain rules at levels 1 and 0.8 (and possible rules) on generated tables of
# growing size with correlated criteria and some noise, and on the real tables. approx makes each
# APX file first (not timed). Per run: best wall seconds of the whole program, peak memory and the
# number of rules.
#
#   bench/mincover.sh                  builds an optimised copy in build/bench and runs everything
#   BUILD_DIR=/path bench/mincover.sh  builds there instead
#   SIZES="500 2000" bench/mincover.sh
#   REPEATS=5 bench/mincover.sh        best of 5 runs each (default 3: the machine is shared)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/bench}"
data="${TESSEL_SHARED_DATA:-$root/../shared/data}"
sizes="${SIZES:-500 1000 2000}"
criteria="${CRITERIA:-10}"
classes="${CLASSES:-4}"
repeats="${REPEATS:-3}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_GUI=OFF \
  -DTESSEL_BUILD_TESTS=OFF "-DTESSEL_ONLY=infotable;approx;rules" >/dev/null
cmake --build "$build" --target approx mincover -j2 >/dev/null
approx="$build/bin/approx"
mincover="$build/bin/mincover"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-28s %-9s %6s %9s %9s %7s\n' table rules level "best s" "peak MB" count
# run NAME ISF LEVEL TYPE: the ISF is linked into a scratch folder so both programs write there.
run() {
  local name="$1" isf="$2" level="$3" type="$4"
  local dir="$work/$name-$level"
  mkdir -p "$dir"
  ln -sf "$isf" "$dir/t.isf"
  if [ ! -f "$dir/t.apx" ]; then
    (cd "$dir" && "$approx" t.isf -l "$level" >/dev/null) || { echo "approx failed on $name"; return 1; }
  fi
  local args=(t.isf t.apx "$type")
  [ "$type" = certain ] && args+=("$level")
  best_of "$dir" "$repeats" "$mincover" "${args[@]}" || {
    echo "mincover failed on $name:"; tail -c 500 "$dir/stdout.txt"; return 1; }
  printf '%-28s %-9s %6s %9.3f %9.1f %7d\n' "$name" "$type" "$level" "$best_wall" "$peak_mb" "$(rule_count "$dir/t.rls")"
}

for n in $sizes; do
  isf="$work/gen-$n.isf"
  "$root/bench/gentable" -n "$n" -c "$criteria" -k "$classes" --kinds integer,continuous --preferences gain,cost \
    --correlation 0.9 --noise 0.05 --seed "$n" -o "$isf"
  run "generated-${n}x${criteria}x${classes}" "$isf" 1 certain
  run "generated-${n}x${criteria}x${classes}" "$isf" 0.8 certain
  run "generated-${n}x${criteria}x${classes}" "$isf" 1 possible
done

if [ -d "$data" ]; then
  real="$(cd "$data" && pwd)"
  for t in windsor bank-churn-10000; do
    [ -f "$real/$t.isf" ] || continue
    run "$t" "$real/$t.isf" 1 certain
    run "$t" "$real/$t.isf" 0.8 certain
  done
else
  echo "(real tables not found in $data: skipped)"
fi
