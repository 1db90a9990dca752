#!/usr/bin/env bash
# Runs every test of build/: the suites, then a host project built against the installed package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
jobs="$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

# A host embeds the library through its CMake package.
prefix="$build/install"
host="$build/host"
rm -rf "$prefix" "$host"
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$root/tests/host" -B "$host" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$host" -j"$jobs" >/dev/null
LD_LIBRARY_PATH="$prefix/lib:${LD_LIBRARY_PATH:-}" "$host/varnel_host"
