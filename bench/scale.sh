#!/usr/bin/env bash
# Times approx on tables of 100,000 to 1,000,000 examples and the rest of the chain on 100,000.
# The tables come from bench/scaletable: rows drawn with a fixed seed from a real table (default
# bank-churn-10000), numbers jittered by up to 3 %. Per run: wall seconds and peak memory from
# /usr/bin/time -v, and the size of what was written. Each run happens once (the big ones occupy a
# core for minutes); a run that passes TIMEOUT seconds is stopped and shown as such.
#
#   bench/scale.sh                          builds an optimised copy in build/bench-scale, runs all
#   BIN=build/release/bin bench/scale.sh    uses programs already built
#   SIZES="100000 300000" CONES_SIZES="100000" LEVELS="1 0.8" bench/scale.sh
#   CHAIN=0 bench/scale.sh                  approx only
#   SIZES=" " CONES_SIZES=" " bench/scale.sh   the chain at 100,000 only
#   SOURCE=../shared/data/students.isf WORK=/tmp/scale bench/scale.sh   (WORK keeps the tables)
#
# approx with cones writes a file that grows as the square of the table (about 210 MB at 100,000
# examples of this kind, some 24 GB at a million): CONES_SIZES lists the sizes to try, and approx itself
# refuses when the disk cannot hold the file.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
data="${TESSEL_SHARED_DATA:-$root/../shared/data}"
source_table="${SOURCE:-$data/bank-churn-10000.isf}"
sizes="${SIZES:-100000 300000 1000000}"
cones_sizes="${CONES_SIZES:-100000 300000}"
levels="${LEVELS:-1 0.8}"
chain="${CHAIN:-1}"
chain_size="${CHAIN_SIZE:-100000}"
timeout_s="${TIMEOUT:-900}"
seed="${SEED:-21}"

if [ -z "${BIN:-}" ]; then
  build="${BUILD_DIR:-$root/build/bench-scale}"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_GUI=OFF \
    -DTESSEL_BUILD_TESTS=OFF "-DTESSEL_ONLY=infotable;approx;rules;classifier;foldtest;frontend;tools/tessel" >/dev/null
  cmake --build "$build" --target approx mincover classifier foldtest tessel -j2 >/dev/null
  BIN="$build/bin"
fi
bin="$(cd "$BIN" && pwd)"
[ -f "$source_table" ] || { echo "source table not found: $source_table"; exit 1; }

if [ -n "${WORK:-}" ]; then
  work="$WORK"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

printf '%-34s %10s %10s %12s\n' run "wall s" "peak MB" "written MB"
# measure NAME DIR OUTPUT COMMAND...: runs COMMAND in DIR once under /usr/bin/time -v.
measure() {
  local name="$1" dir="$2" output="$3"
  shift 3
  local t0 t1 rc=0
  t0="$(date +%s%N)"
  (cd "$dir" && timeout "$timeout_s" /usr/bin/time -v "$@" >stdout.txt 2>time.txt) || rc=$?
  t1="$(date +%s%N)"
  local wall rss bytes=""
  wall="$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f", (b - a) / 1e9}')"
  rss="$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$dir/time.txt")"
  [ -n "$output" ] && [ -f "$dir/$output" ] && bytes="$(stat -c %s "$dir/$output")"
  local written="-"
  [ -n "$bytes" ] && written="$(awk -v b="$bytes" 'BEGIN {printf "%.1f", b / 1e6}')"
  [ "$rc" = "${SUCCESS_CODE:-0}" ] && rc=0
  if [ "$rc" = 124 ]; then
    printf '%-34s %10s %10s %12s\n' "$name" ">$timeout_s" "${rss:--}" "timeout"
  elif [ "$rc" != 0 ]; then
    printf '%-34s %10s %10s %12s  (exit %s: %s)\n' "$name" "$wall" "${rss:--}" "$written" "$rc" \
      "$(tail -c 200 "$dir/stdout.txt" "$dir/time.txt" | grep -v '^\s*$' | grep -iv 'command\|time\|exit' | head -2 | tr '\n' ' ')"
  else
    printf '%-34s %10s %10s %12s\n' "$name" "$wall" "$rss" "$written"
  fi
}

table_for() {  # table_for N: the generated table of N examples (made once)
  local n="$1" isf="$work/t$1/t.isf"
  mkdir -p "$work/t$n"
  [ -f "$isf" ] || "$root/bench/scaletable" "$source_table" -n "$n" --seed "$seed" -o "$isf"
  echo "$isf"
}

for n in $sizes; do
  table_for "$n" >/dev/null
  for level in $levels; do
    measure "approx -n $n level $level" "$work/t$n" t.apx "$bin/approx" t.isf -l "$level" -n
    rm -f "$work/t$n/t.apx"
  done
done
for n in $cones_sizes; do
  table_for "$n" >/dev/null
  for level in $levels; do
    measure "approx (cones) $n level $level" "$work/t$n" t.apx "$bin/approx" t.isf -l "$level"
    rm -f "$work/t$n/t.apx"
  done
done

[ "$chain" = 1 ] || exit 0
n="$chain_size"
table_for "$n" >/dev/null
dir="$work/t$n"
(cd "$dir" && "$bin/approx" t.isf -l 1 -n -o one.apx >/dev/null && "$bin/approx" t.isf -l 0.8 -n -o eight.apx >/dev/null)
cp "$dir/t.isf" "$dir/one.isf"
cp "$dir/t.isf" "$dir/eight.isf"
measure "mincover certain 1 ($n)" "$dir" one.rls "$bin/mincover" one.isf one.apx certain 1
measure "mincover certain 0.8 ($n)" "$dir" eight.rls "$bin/mincover" eight.isf eight.apx certain 0.8
cp "$dir/one.rls" "$dir/certain.rls" 2>/dev/null || true
measure "mincover possible ($n)" "$dir" one.rls "$bin/mincover" one.isf one.apx possible
if [ -f "$dir/certain.rls" ]; then
  # The classifier ends with 1 when it classified.
  SUCCESS_CODE=1 measure "classifier, trace off ($n)" "$dir" t.cls "$bin/classifier" one.isf certain.rls t.isf /dev/null
fi
rm -f "$dir"/t_[0-9][0-9]_[lt].isf
measure "foldtest 10 ($n)" "$dir" t_10_t.isf "$bin/foldtest" t.isf 10
measure "tessel cv ($n)" "$dir" t.res "$bin/tessel" cv t.isf --level 1
