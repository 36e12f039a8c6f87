#!/usr/bin/env bash
# Times the classifier (score scheme, debug file written in full):
#  1. generated: a base table and a test table of the same kind (5,000 examples each, 8 criteria,
#     4 classes) and 300 rules drawn from the base table the way minimal-cover rules look;
#  2. bank-churn-10000 classified with its own mincover rules (certain and possible rules,
#     base file = test file), when approx and mincover build and the real table is there.
# Per run: best wall seconds, peak memory, CLS and debug file sizes, share of covered examples.
# The files are written to memory (/dev/shm) unless BENCH_TMP names another folder: the debug
# file of the generated run alone is about 1.8 GB, so a slow disk would time the disk. With the
# certain rules of bank-churn-10000 the debug file would be about 113 GB (every example that no
# rule covers repeats the count lines of hundreds of rules); that run writes it to /dev/null.
#
#   bench/classifier.sh                  builds an optimised copy in build/bench-classifier
#   BUILD_DIR=/path bench/classifier.sh  builds there instead
#   EXAMPLES=5000 RULES=300 REPEATS=3 bench/classifier.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build/bench-classifier}"
data="${TESSEL_SHARED_DATA:-$root/../shared/data}"
examples="${EXAMPLES:-5000}"
rules="${RULES:-300}"
repeats="${REPEATS:-3}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BUILD_GUI=OFF \
  -DTESSEL_BUILD_TESTS=OFF "-DTESSEL_ONLY=infotable;approx;rules;classifier" >/dev/null
cmake --build "$build" --target classifier -j2 >/dev/null
have_mincover=1
cmake --build "$build" --target approx mincover -j2 >/dev/null 2>&1 || have_mincover=0

tmp="${BENCH_TMP:-/dev/shm}"
[ -d "$tmp" ] && [ -w "$tmp" ] || tmp="${TMPDIR:-/tmp}"
work="$(mktemp -d -p "$tmp")"
trap 'rm -rf "$work"' EXIT

# Rules in the mincover layout: each premise takes the values of one base example of the
# concluded union on two or three criteria (gain ">=" and cost "<=" for "at least", the reverse
# for "at most"), so that the rules cover test examples of the same kind.
make_rules() {
  python3 - "$1" "$2" "$3" <<'PY'
import random, sys
isf, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
random.seed(11)
names, prefs, rows, section = [], {}, [], None
for line in open(isf):
    line = line.strip()
    if line.startswith("**"):
        section = line
        continue
    if not line or line.startswith("#"):
        continue
    if section == "**ATTRIBUTES" and line[0] in "+-":
        names.append(line[1:].split(":")[0].strip())
    elif section == "**PREFERENCES":
        name, pref = line.split(":")
        prefs[name.strip()] = pref.strip()
    elif section == "**EXAMPLES" and line[0] not in "*":
        rows.append(line.split())
decision = names[-1]
classes = sorted({r[-1] for r in rows}, key=lambda c: int(c[1:]))
criteria = names[:-1]
with open(out, "w") as f:
    f.write("[FILEINFO]\nInput: t.isf t.apx certain 1  \nTime: 0 s\nRem1: Generated rules.\n\n[RULES]\n")
    for n in range(1, count + 1):
        up = n % 2 == 1
        k = random.randrange(1, len(classes)) if up else random.randrange(0, len(classes) - 1)
        pool = [r for r in rows if (classes.index(r[-1]) >= k if up else classes.index(r[-1]) <= k)]
        y = random.choice(pool)
        conds = []
        for a in sorted(random.sample(range(len(criteria)), random.choice((2, 3)))):
            gain = prefs[criteria[a]] == "gain"
            rel = ">=" if gain == up else "<="
            conds.append(f"( {criteria[a]} {rel} {y[a]} )")
        f.write(f"{n}: {' & '.join(conds)}  => ( {decision} {'>=' if up else '<='} {classes[k]} )\n")
PY
}

printf '%-34s %9s %9s %9s %11s %9s\n' run "best s" "peak MB" "CLS MB" "debug MB" covered
# run NAME DIR BASE RULES TEST [DEBUG]
run() {
  local name="$1" dir="$2" base="$3" rls="$4" test="$5" debug="${6:-}"
  local wall="" rss="" w r t0 t1
  for ((i = 0; i < repeats; i++)); do
    t0="$(date +%s%N)"
    # A completed run ends with exit code 1.
    local status=0
    (cd "$dir" && /usr/bin/time -v "$build/bin/classifier" "$base" "$rls" "$test" $debug >stdout.txt 2>time.txt) ||
      status=$?
    if [ "$status" != 1 ]; then
      echo "classifier failed on $name (exit $status):"; cat "$dir/stdout.txt" "$dir/time.txt"; return 1
    fi
    t1="$(date +%s%N)"
    w="$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", (b - a) / 1e9}')"
    r="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$dir/time.txt")"
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN {exit !(a < b)}'; then wall="$w"; fi
    if [ -z "$rss" ] || [ "$r" -gt "$rss" ]; then rss="$r"; fi
  done
  local stem="${test%.*}" cls dbg covered
  cls="$(stat -c %s "$dir/$stem.cls")"
  if [ -n "$debug" ]; then dbg=0; else dbg="$(stat -c %s "$dir/$stem.dbg")"; fi
  covered="$(awk '/^[0-9]+: / {n++; if (NF > 1) c++} END {printf "%.1f%%", 100 * c / n}' "$dir/$stem.cls")"
  awk -v n="$name" -v w="$wall" -v r="$rss" -v c="$cls" -v d="$dbg" -v cov="$covered" 'BEGIN {
    printf "%-34s %9.3f %9.1f %9.2f %11.1f %9s\n", n, w, r / 1024, c / 1e6, d / 1e6, cov }'
  if [ -z "$debug" ]; then
    tail -n 1 "$dir/$stem.dbg" | sed 's/^/    /'
    rm -f "$dir/$stem.dbg"
  else
    echo "    (debug file written to $debug)"
  fi
}

gen="$work/generated"
mkdir -p "$gen"
"$root/bench/gentable" -n "$examples" -c 8 --kinds integer,continuous --preferences gain,cost -k 4 \
  --correlation 0.9 --noise 0.05 --seed 1 -o "$gen/base.isf"
"$root/bench/gentable" -n "$examples" -c 8 --kinds integer,continuous --preferences gain,cost -k 4 \
  --correlation 0.9 --noise 0.05 --seed 2 -o "$gen/test.isf"
make_rules "$gen/base.isf" "$rules" "$gen/rules.rls"
run "generated ${examples}x${examples} ${rules} rules" "$gen" base.isf rules.rls test.isf

churn="$data/bank-churn-10000.isf"
if [ ! -f "$churn" ]; then
  echo "(bank-churn-10000 not found in $data: skipped)"
elif [ "$have_mincover" = 0 ]; then
  echo "(approx or mincover does not build yet: bank-churn-10000 skipped)"
else
  for kind in certain possible; do
    dir="$work/churn-$kind"
    mkdir -p "$dir"
    ln -sf "$(cd "$data" && pwd)/bank-churn-10000.isf" "$dir/t.isf"
    (cd "$dir" && "$build/bin/approx" t.isf >/dev/null)
    if [ "$kind" = certain ]; then
      (cd "$dir" && "$build/bin/mincover" t.isf t.apx certain 1 >/dev/null)
    else
      (cd "$dir" && "$build/bin/mincover" t.isf t.apx possible >/dev/null)
    fi
    echo "    bank-churn-10000 $kind rules: $(awk '/^\[RULES\]/ {on = 1; next} /^$/ {on = 0} on' "$dir/t.rls" | wc -l)"
    if [ "$kind" = certain ]; then
      run "bank-churn-10000 ($kind rules)" "$dir" t.isf t.rls t.isf /dev/null
    else
      run "bank-churn-10000 ($kind rules)" "$dir" t.isf t.rls t.isf
    fi
  done
fi
