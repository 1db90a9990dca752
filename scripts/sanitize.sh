#!/usr/bin/env bash
# Builds the suites with sanitizers and runs them:
#   scripts/sanitize.sh [address|thread]...   (default: both, one after the other)
# address: AddressSanitizer with UndefinedBehaviorSanitizer, into build-asan/ (CMakeLists.txt adds the check of
# out-of-range floating-point to integer conversions, which GCC's "undefined" leaves out); thread:
# ThreadSanitizer, into build-tsan/. Each prints the wall time of its build and of its run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(bash "$root/scripts/jobs.sh")"

run_one() {
  local kind="$1" dir sanitizers begun
  case "$kind" in
    address) dir="$root/build-asan"; sanitizers="address,undefined" ;;
    thread) dir="$root/build-tsan"; sanitizers="thread" ;;
    *) echo "unknown sanitizer set: $kind (address or thread)" >&2; exit 2 ;;
  esac
  begun=$(date +%s)
  # Line tables only: enough for the sanitizers' stack traces, at a fraction of the compile time of full debug
  # information.
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVARNEL_SANITIZE="$sanitizers" \
    -DVARNEL_BUILD_BENCH=OFF
  cmake --build "$dir" -j"$jobs"
  echo "$kind sanitizer build: $(( $(date +%s) - begun )) s"
  begun=$(date +%s)
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  echo "$kind sanitizer suites: $(( $(date +%s) - begun )) s"
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
if [ "$#" -eq 0 ]; then
  set -- address thread
fi
for kind in "$@"; do
  run_one "$kind"
done
