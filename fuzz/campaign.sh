#!/usr/bin/env bash
# A fuzz campaign: every target for SECONDS on its seeds and what earlier runs found, JOBS targets at a
# time, then one table of runs, executions per second, coverage and findings. New inputs stay in the
# build tree; a finding is saved there as findings/TARGET-crash-… (or leak-, timeout-, oom-) and fails
# the campaign.
# usage: fuzz/campaign.sh FUZZ_BUILD SECONDS JOBS TARGET...
set -uo pipefail
[ $# -ge 4 ] || { echo "usage: $0 FUZZ_BUILD SECONDS JOBS TARGET..." >&2; exit 2; }
build=$1 seconds=$2 jobs=$3
shift 3
source=$(cd "$(dirname "$0")" && pwd)
logs=$build/fuzz/campaign
findings=$build/fuzz/findings
mkdir -p "$logs" "$findings"

run() {
  local target=$1
  mkdir -p "$build/fuzz/corpus/$target"
  # -malloc_limit_mb: a reader that asks for more than its input justifies is a finding (oom-…).
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -malloc_limit_mb=256 \
    -print_final_stats=1 -dict="$source/$target.dict" -artifact_prefix="$findings/$target-" \
    "$build/fuzz/corpus/$target" "$source/corpus/$target" >"$logs/$target.log" 2>&1
  echo $? >"$logs/$target.exit"
}
export -f run
export build seconds source logs findings
printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run {}'

status=0
printf '%-20s %12s %10s %10s %10s %9s\n' target runs exec/s coverage features findings
for target in "$@"; do
  log=$logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$findings" -name "$target-*" | grep -v -c -- '-slow-unit-')
  [ "$(cat "$logs/$target.exit")" = 0 ] && [ "$found" = 0 ] || status=1
  printf '%-20s %12s %10s %10s %10s %9s\n' "$target" "${runs:-?}" "${speed:-?}" "${coverage:-?}" "${features:-?}" "$found"
done
[ $status = 0 ] || echo "findings and logs: $findings, $logs" >&2
exit $status
