#!/usr/bin/env bash
# Times "tessel cv" (the front-end's 10-fold cross-validation without a window) on the real tables
# students (3,000 x 10) and windsor, at consistency level 1, certain rules. For comparison it also
# times the same module runs started directly from the shell (foldtest once; approx, mincover and
# classifier per fold): the difference is what the cross-validation itself costs.
# Per table: best wall seconds of tessel cv, best wall seconds of the bare module runs, and the trace
# files (.dbg) that tessel cv left behind (none unless --keep-traces is given).
# Then the experiments on students: 5 repetitions of 10 folds with --jobs 1 and --jobs 2, and the
# comparison of two levels and two rule modules (5 x 10 folds each) with --jobs 2, with its table.
#   EXPERIMENTS=0 bench/cv.sh     leaves the experiments out
#
#   bench/cv.sh                   builds an optimised copy in build/bench-cv
#   BUILD_DIR=/path bench/cv.sh   builds there instead
#   REPEATS=3 TABLES="students windsor" bench/cv.sh
#   TABLES=bank-churn-10000 REPEATS=1 bench/cv.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/bench-cv}"
data="${TESSEL_SHARED_DATA:-$root/../shared/data}"
repeats="${REPEATS:-3}"
tables="${TABLES:-students windsor}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_GUI=OFF \
  -DTESSEL_BUILD_TESTS=OFF "-DTESSEL_ONLY=infotable;approx;rules;classifier;foldtest;frontend;tools/tessel" >/dev/null
cmake --build "$build" --target tessel approx mincover domlem classifier foldtest -j2 >/dev/null
bin="$build/bin"

tmp="${BENCH_TMP:-/dev/shm}"
[ -d "$tmp" ] && [ -w "$tmp" ] || tmp="${TMPDIR:-/tmp}"
work="$(mktemp -d -p "$tmp")"
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
best() { sort -g | head -1; }

modules_only() {  # the module runs of one cross-validation, without the front-end's core
  local t="$1"
  "$bin/foldtest" "$t.isf" 10 >/dev/null
  for k in 01 02 03 04 05 06 07 08 09 10; do
    "$bin/approx" "${t}_${k}_l.isf" -l 1.000000 >/dev/null
    "$bin/mincover" "${t}_${k}_l.isf" "${t}_${k}_l.apx" certain 1 >/dev/null
    "$bin/classifier" "${t}_${k}_l.isf" "${t}_${k}_l.rls" "${t}_${k}_t.isf" /dev/null >/dev/null || true
  done
}

printf '%-18s %8s %14s %14s %7s\n' table examples "tessel cv (s)" "modules (s)" traces
for name in $tables; do
  src="$data/$name.isf"
  if [ ! -f "$src" ]; then echo "$name: $src not found, skipped"; continue; fi
  dir="$work/$name"
  mkdir -p "$dir"
  cp "$src" "$dir/"
  examples=$(awk '/^\*\*EXAMPLES/{on=1;next} /^\*\*END/{on=0} on && NF{n++} END{print n+0}' "$src")
  cv_times=() mod_times=()
  for ((i = 0; i < repeats; i++)); do
    rm -f "$dir/${name}_"*
    start=$(now)
    (cd "$dir" && "$bin/tessel" cv "$name.isf" >"$work/$name.out")
    cv_times+=("$(echo "$(now) - $start" | bc)")
    traces=$(find "$dir" -name '*.dbg' | wc -l)
    rm -f "$dir/${name}_"*
    start=$(now)
    (cd "$dir" && modules_only "$name")
    mod_times+=("$(echo "$(now) - $start" | bc)")
  done
  printf '%-18s %8d %14.2f %14.2f %7d\n' "$name" "$examples" \
    "$(printf '%s\n' "${cv_times[@]}" | best)" "$(printf '%s\n' "${mod_times[@]}" | best)" "$traces"
  grep -E '^Overall accuracy: ' "$work/$name.out" | tail -1 | sed "s/^/  $name: /"
done

[ "${EXPERIMENTS:-1}" = 1 ] || exit 0
src="$data/students.isf"
[ -f "$src" ] || { echo "students: $src not found, experiments skipped"; exit 0; }
dir="$work/experiments"
mkdir -p "$dir"
cp "$src" "$dir/"
echo
printf '%-58s %10s\n' "experiment on students" "wall (s)"
timed() {  # timed LABEL ARGS...: one run of tessel cv students.isf ARGS, its wall time
  local label="$1"
  shift
  local start
  start=$(now)
  (cd "$dir" && "$bin/tessel" cv students.isf "$@" >"$work/experiment.out")
  printf '%-58s %10.2f\n' "$label" "$(echo "$(now) - $start" | bc)"
}
timed "5 x 10 folds, mincover level 1, --jobs 1" --repeat 5 --jobs 1
timed "5 x 10 folds, mincover level 1, --jobs 2" --repeat 5 --jobs 2
timed "5 x 10 folds, levels 1,0.9 x mincover,domlem, --jobs 2" --repeat 5 --jobs 2 --level 1,0.9 --rules mincover,domlem
echo
cat "$work/experiment.out"
