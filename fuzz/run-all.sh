#!/usr/bin/env bash
# Runs every built fuzz target in turn for the given time each; fails when any of them found a fault.
# Usage: fuzz/run-all.sh SECONDS   (TESSEL_FUZZ_BUILD: the build folder, default build/fuzz)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -eq 1 ] || { echo "usage: $0 SECONDS" >&2; exit 2; }
build="${TESSEL_FUZZ_BUILD:-$(dirname "$here")/build/fuzz}"
failed=()
count=0
for fuzzer in "$build"/bin/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  target="$(basename "$fuzzer")"
  target="${target#fuzz_}"
  count=$((count + 1))
  "$here/run.sh" "$target" "$1" || failed+=("$target")
done
[ $count -gt 0 ] || { echo "$0: no fuzz targets in $build/bin" >&2; exit 2; }
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (see fuzz/out/)" >&2
  exit 1
fi
echo "$count fuzz targets ran without a finding"
