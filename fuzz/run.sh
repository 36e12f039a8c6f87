#!/usr/bin/env bash
# Runs one fuzz target for a given time on its corpus (fuzz/corpus/TARGET, made by gather-seeds.sh,
# plus the kept findings in fuzz/regressions/TARGET), at the lowest priority, one job.
# Usage: fuzz/run.sh TARGET SECONDS   (TESSEL_FUZZ_BUILD: the build folder, default build/fuzz)
# Crashes, hangs and leaks land in fuzz/out/TARGET/; the exit code is the fuzzer's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
[ $# -eq 2 ] || { echo "usage: $0 TARGET SECONDS" >&2; exit 2; }
target="$1" seconds="$2"
build="${TESSEL_FUZZ_BUILD:-$root/build/fuzz}"
fuzzer="$build/bin/fuzz_$target"
[ -x "$fuzzer" ] || { echo "$0: no fuzz target $fuzzer (build the tessel_fuzzers target)" >&2; exit 2; }
corpus="$here/corpus/$target"
[ -d "$corpus" ] || "$here/gather-seeds.sh" >/dev/null
mkdir -p "$corpus" "$here/out/$target"
seeds=("$corpus")
[ -d "$here/regressions/$target" ] && seeds+=("$here/regressions/$target")
log="$here/out/$target/fuzz.log"
set +e
nice -n 19 "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$here/out/$target/" "${seeds[@]}" >"$log" 2>&1
rc=$?
set -e
runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1)"
echo "$target: ${seconds}s, ${runs:-?} executions, ${cov:-cov: ?}, exit $rc"
if [ $rc -ne 0 ]; then
  grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 >&2
fi
exit $rc
