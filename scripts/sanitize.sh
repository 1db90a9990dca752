#!/usr/bin/env bash
# Builds the suites with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(bash "$root/scripts/jobs.sh")"
# Line tables only: enough for the sanitizers' stack traces, at a fraction of the compile time of full debug info.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVARNEL_SANITIZE=address,undefined \
  -DVARNEL_BUILD_BENCH=OFF
cmake --build "$root/build-asan" -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"

# The concurrency suites again under ThreadSanitizer.
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVARNEL_SANITIZE=thread -DVARNEL_BUILD_BENCH=OFF
cmake --build "$root/build-tsan" -j"$jobs"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$root/build-tsan" --output-on-failure -j"$jobs"
