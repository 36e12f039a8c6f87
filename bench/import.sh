#!/usr/bin/env bash
# Times `tessel import` on generated CSV files of growing size: an identifier column whose values
# are all different (a qualitative column with as many values as rows), a real, a whole number, a
# word and the class. Per run: best wall seconds, peak memory and the ISF size.
#
#   bench/import.sh                       uses build/release/bin/tessel
#   BIN=/path/to/bin bench/import.sh      another build's programs
#   SIZES="10000 150000" REPEATS=1 bench/import.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${BIN:-$root/build/release/bin}"
sizes="${SIZES:-10000 50000 150000}"
repeats="${REPEATS:-3}"
[ -x "$bin/tessel" ] || { echo "tessel not built in $bin" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-10s %9s %9s %9s\n' rows "best s" "peak MB" "ISF MB"
for n in $sizes; do
  python3 - "$n" >"$work/t.csv" <<'PY'
import random, sys
random.seed(7)
print("id,a,b,c,class")
for i in range(int(sys.argv[1])):
    print(f"id{i:07d},{random.random():.4f},{random.randint(1, 9)},{random.choice('xyz')},"
          f"{random.choice(['bad', 'mid', 'good'])}")
PY
  best_of "$work" "$repeats" "$bin/tessel" import t.csv -o t.isf --classes bad,mid,good
  printf '%-10s %9s %9.1f %9.1f\n' "$n" "$best_wall" "$peak_mb" \
    "$(awk -v s="$(stat -c %s "$work/t.isf")" 'BEGIN {print s / 1048576}')"
done
