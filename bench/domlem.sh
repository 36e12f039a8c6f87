#!/usr/bin/env bash
# Times domlem (sequential covering rules) on the real tables, beside mincover for comparison:
# certain rules at levels 1 and 0.8 and possible rules. approx makes each APX file first (not
# timed). Per run: best wall seconds of the whole program, peak memory and the number of rules.
# Targets: bank-churn-10000 certain at level 1 under 10 s, prioritisation-2604v1 under 2 s.
#
#   bench/domlem.sh                   builds an optimised copy in build/bench and runs everything
#   BUILD_DIR=/path bench/domlem.sh   builds there instead
#   TABLES="windsor" LEVELS="1" bench/domlem.sh
#   REPEATS=5 bench/domlem.sh         best of 5 runs each (default 3: the machine is shared)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/bench}"
data="${TESSEL_SHARED_DATA:-$root/../shared/data}"
tables="${TABLES:-bank-churn-10000 prioritisation-2604v1 bank-churn-4000 students windsor monuments}"
levels="${LEVELS:-1 0.8}"
programs="${PROGRAMS:-domlem mincover}"
repeats="${REPEATS:-3}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_GUI=OFF \
  -DTESSEL_BUILD_TESTS=OFF "-DTESSEL_ONLY=infotable;approx;rules" >/dev/null
cmake --build "$build" --target approx domlem mincover -j2 >/dev/null
approx="$build/bin/approx"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-24s %-9s %-9s %6s %9s %9s %7s\n' table program rules level "best s" "peak MB" count
# run PROGRAM NAME ISF LEVEL TYPE: the ISF is linked into a scratch folder so both programs write there.
run() {
  local program="$1" name="$2" isf="$3" level="$4" type="$5"
  local dir="$work/$name-$level"
  mkdir -p "$dir"
  ln -sf "$isf" "$dir/t.isf"
  if [ ! -f "$dir/t.apx" ]; then
    (cd "$dir" && "$approx" t.isf -l "$level" >/dev/null) || { echo "approx failed on $name"; return 0; }
  fi
  local args=(t.isf t.apx "$type")
  [ "$type" = certain ] && args+=("$level")
  best_of "$dir" "$repeats" "$build/bin/$program" "${args[@]}" || {
    echo "$program failed on $name:"; tail -c 300 "$dir/stdout.txt"; return 0; }
  printf '%-24s %-9s %-9s %6s %9.3f %9.1f %7d\n' "$name" "$program" "$type" "$level" "$best_wall" "$peak_mb" \
    "$(rule_count "$dir/t.rls")"
}

real="$(cd "$data" && pwd)"
for t in $tables; do
  [ -f "$real/$t.isf" ] || { echo "($t not found in $data: skipped)"; continue; }
  for level in $levels; do
    for p in $programs; do run "$p" "$t" "$real/$t.isf" "$level" certain; done
  done
  for p in $programs; do run "$p" "$t" "$real/$t.isf" 1 possible; done
done
