#!/usr/bin/env bash
# Builds the fuzz targets once, then runs every one of them for SECONDS (default 30), several at a time. Fails
# when any target finds a crash, a leak, a timeout or a broken property; its log is printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
begun=$(date +%s)
bash "$root/scripts/fuzz.sh" --build
echo "fuzz build: $(( $(date +%s) - begun )) s"
logs="${FUZZ_BUILD_DIR:-$root/build-fuzz}/logs"
mkdir -p "$logs"
parallel="${FUZZ_PARALLEL:-$(bash "$root/scripts/jobs.sh")}"
begun=$(date +%s)

declare -A pids=()
failed=0
# Waits for whichever run ends first, so a free slot is filled at once (waiting for one chosen run kept the
# others' slots empty until it ended, and the runs went one at a time).
wait_any() {
  local pid="" status=0
  wait -n -p pid "${!pids[@]}" || status=$?
  local target="${pids[$pid]}"
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$target.log" | awk '{print $2}') runs)"
  else
    echo "fuzz $target: FAILED"
    tail -n 60 "$logs/$target.log"
    failed=1
  fi
  unset "pids[$pid]"
}
for target in $(bash "$root/scripts/fuzz.sh" --list); do
  while [ "${#pids[@]}" -ge "$parallel" ]; do
    wait_any
  done
  FUZZ_NO_BUILD=1 bash "$root/scripts/fuzz.sh" "$target" "$seconds" >"$logs/$target.log" 2>&1 &
  pids[$!]="$target"
done
while [ "${#pids[@]}" -gt 0 ]; do
  wait_any
done
echo "fuzz runs: $(( $(date +%s) - begun )) s"
exit "$failed"
