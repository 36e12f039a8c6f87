#!/usr/bin/env bash
# Times the reducts program on generated tables and on the real tables windsor and students:
# wall and CPU time and peak memory per run, and how both grow with the objects and the attributes.
#
# Usage: bench/reducts.sh [BUILD_DIR]   (default build/release; the programs are in BUILD_DIR/bin)
# The APX files come from approx when it is built; otherwise an APX file without boundary lists
# is used and the run goes through reducts-selfboundary, which finds the same boundary itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
bin="$build/bin"
data="$root/../shared/data"
gentable="$root/bench/gentable"
limit="${REDUCTS_BENCH_TIMEOUT:-300}"

[ -x "$bin/reducts" ] || { echo "reducts not built in $bin" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/gen"
cd "$work"

# time_run LABEL ISF DECISION: prints one row of the table.
time_run() {
    local label="$1" isf="$2" decision="$3" base apx program args
    base="$(basename "${isf%.*}")"
    cp "$isf" "$work/$base.isf"
    if [ -x "$bin/approx" ] && "$bin/approx" "$base.isf" -l 1 >/dev/null 2>&1 && [ -f "$base.apx" ]; then
        program="$bin/reducts"
        args=("$base.isf" "$base.apx" "$base.rdx" "$decision")
    else
        program="$bin/reducts-selfboundary"
        args=("$base.isf" "$base.rdx" "$decision")
    fi
    local status=0
    /usr/bin/time -f "%e %U %M" -o time.txt timeout "$limit" "$program" "${args[@]}" >out.txt 2>/dev/null || status=$?
    local seconds cpu kb elements absorbed reducts
    read -r seconds cpu kb < <(tail -n 1 time.txt)
    elements="$(sed -n 's/^Created : \([0-9]*\).*/\1/p' out.txt)"
    absorbed="$(sed -n 's/^Absorbed to \([0-9]*\).*/\1/p' out.txt)"
    reducts="$(cat '$ersie.tmp' 2>/dev/null || echo -)"
    [ "$status" = 0 ] || reducts="exit $status"
    printf '%-34s %7s %9s %6s MB %9s %9s %9s  %s\n' "$label" "$seconds" "$cpu" "$((kb / 1024))" \
        "${elements:--}" "${absorbed:--}" "$reducts" "$(basename "$program")"
    rm -f '$ersie.tmp' out.txt
}

header() {
    echo
    echo "== $1"
    printf '%-34s %7s %9s %9s %9s %9s %9s\n' "table" "wall s" "cpu s" "memory" "elements" "absorbed" "reducts"
}

generate() {  # generate FILE ARGS...
    local file="$1"
    shift
    "$gentable" "$@" -o "gen/$file"
}

header "target: 2,000 objects x 20 condition attributes (under 20 s and 500 MB)"
generate t2000x20.isf -n 2000 -c 20 --seed 1
time_run "gentable -n 2000 -c 20" gen/t2000x20.isf CLASS
generate t2000x20c.isf -n 2000 -c 20 --correlation 0.5 --seed 2
time_run "  --correlation 0.5" gen/t2000x20c.isf CLASS
generate t2000x20n.isf -n 2000 -c 20 --correlation 0.9 --noise 0.05 --seed 3
time_run "  --correlation 0.9 --noise 0.05" gen/t2000x20n.isf CLASS
generate t2000x20m.isf -n 2000 -c 20 --kinds integer,continuous,qualitative --preferences gain,cost,none --seed 4
time_run "  mixed kinds and preferences" gen/t2000x20m.isf CLASS

header "real tables (under 10 s each)"
for table in windsor students; do
    if [ -f "$data/$table.isf" ]; then
        decision="$(sed -n 's/^[Dd][Ee][Cc][Ii][Ss][Ii][Oo][Nn] *: *\([^ ]*\).*/\1/p' "$data/$table.isf" | head -n 1)"
        time_run "$table" "$data/$table.isf" "$decision"
    else
        echo "$table: not found in $data (skipped)"
    fi
done

header "growth with the objects (20 condition attributes)"
for n in 250 500 1000 2000 4000 8000; do
    generate g.isf -n "$n" -c 20 --seed 1
    time_run "$n objects" gen/g.isf CLASS
done

header "growth with the condition attributes (2,000 objects)"
for c in 5 10 15 18 20 21 22 23 24 25; do
    generate g.isf -n 2000 -c "$c" --seed 1
    time_run "$c attributes" gen/g.isf CLASS
done
