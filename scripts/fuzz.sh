#!/usr/bin/env bash
# Fuzz targets of tests/fuzz: builds them all with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (out-of-range floating-point to integer conversions included) into build-fuzz/,
# then runs one.
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]   build, then run TARGET for SECONDS
#   scripts/fuzz.sh --build                                 build only
#   scripts/fuzz.sh --list                                  names of the targets
#
# A run starts from the committed seeds (tests/fuzz/corpus/TARGET/, never written to) and keeps what it finds in
# build-fuzz/corpus/TARGET/; crashes, leaks and timeouts are written to build-fuzz/artifacts/TARGET/ and make the
# script fail. FUZZ_NO_BUILD=1 skips the build (when one was just made); JOBS sets the compile jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

targets() {
  for src in "$root"/tests/fuzz/*.cpp; do
    [ -e "$src" ] && basename "$src" .cpp
  done
}

build_targets() {
  local jobs="${JOBS:-$(bash "$root/scripts/jobs.sh")}"
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
  cmake --build "$build" -j"$jobs"
}

case "${1:-}" in
  --list) targets; exit 0 ;;
  --build) build_targets; exit 0 ;;
  ""|-h|--help) sed -n 2,12p "$0"; exit 2 ;;
esac

target="$1"
seconds="${2:?usage: scripts/fuzz.sh TARGET SECONDS}"
shift 2
if [ ! -f "$root/tests/fuzz/$target.cpp" ]; then
  echo "no fuzz target $target (tests/fuzz/$target.cpp)" >&2
  exit 2
fi
[ "${FUZZ_NO_BUILD:-0}" = 1 ] || build_targets

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
seeds="$root/tests/fuzz/corpus/$target"
mkdir -p "$corpus" "$artifacts" "$seeds"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A single input taking more than 10 s, or the process growing past 2 GiB, counts as a failure.
"$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds"
