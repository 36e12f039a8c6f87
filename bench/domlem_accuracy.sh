#!/usr/bin/env bash
# Accuracy of 10-fold cross-validation (foldtest's folds; approx, the rules and the classifier per
# fold, as `tessel cv` runs them) with domlem and with mincover, at consistency levels 1 and 0.8,
# each with the score scheme (classifier) and the simple scheme (classifier-simple). Prints one
# line per table: the share of examples classified correctly in every setting.
#
#   bench/domlem_accuracy.sh                    uses build/release/bin
#   BIN=/path/bin TABLES="windsor" bench/domlem_accuracy.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${BIN:-$root/build/release/bin}"
data="${TESSEL_SHARED_DATA:-$root/../shared/data}"
tables="${TABLES:-windsor monuments bank-churn-4000 prioritisation-2604v1 students}"

work="$(mktemp -d -p "${TMPDIR:-/tmp}")"
trap 'rm -rf "$work"' EXIT

settings=()
for rules in mincover domlem; do
  for level in 1 0.8; do
    for scheme in score simple; do settings+=("$rules $level $scheme"); done
  done
done
printf '%-24s' table
for s in "${settings[@]}"; do printf ' %-18s' "${s// /\/}"; done
printf '\n'
for t in $tables; do
  [ -f "$data/$t.isf" ] || { echo "($t not found in $data: skipped)"; continue; }
  printf '%-24s' "$t"
  for s in "${settings[@]}"; do
    read -r rules level scheme <<<"$s"
    dir="$work/$t-$rules-$level-$scheme"
    mkdir -p "$dir"
    cp "$data/$t.isf" "$dir/t.isf"
    if out="$("$bin/tessel" cv "$dir/t.isf" --level "$level" --rules "$rules" --scheme "$scheme" 2>&1)"; then
      error="$(awk -F': ' '/^Overall classification error/ {e = $2} END {print e}' <<<"$out")"
      printf ' %-18s' "$(awk -v e="$error" 'BEGIN {printf "%.3f", 1 - e}')"
    else
      printf ' %-18s' "failed"
    fi
    rm -rf "$dir"
  done
  printf '\n'
done
