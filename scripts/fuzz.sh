#!/usr/bin/env bash
# Runs the libFuzzer targets (the `fuzz` preset) from their seed corpora in tests/fuzz/corpus/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     each target for SECONDS (default 30), all when none named
#
# Targets run side by side, as many at a time as there are cores (BROLIK_FUZZ_JOBS to change).
# What a run adds to a corpus stays in build/fuzz/grown/TARGET/ (the seeds in the repository are
# left as they are); an input that breaks a check, crashes, leaks or runs over 10 s is kept in
# build/fuzz/findings/TARGET/ and makes the script end with status 1. One line a target: its
# executions and findings.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)  # the targets work in folders of their own: every path they get is absolute
seconds=${1:-30}
shift || true
bin=$root/build/fuzz/bin
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
jobs=${BROLIK_FUZZ_JOBS:-$(nproc)}

run_one() {
  local t=$1 work=$root/build/fuzz/grown/$1 found=$root/build/fuzz/findings/$1 log=$root/build/fuzz/logs/$1.log
  mkdir -p "$work" "$found" "$root/build/fuzz/logs"
  local status=0
  "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" "$work" "$root/tests/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  local findings
  findings=$(find "$found" -type f | wc -l)
  printf '%-26s %12s executions  %s findings%s\n' "$t" "${runs:-?}" "$findings" \
    "$([ "$status" -ne 0 ] && echo "  (status $status, see $log)")"
  [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]
}
export -f run_one
export root bin seconds

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
