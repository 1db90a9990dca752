#!/usr/bin/env bash
# Installs the build into a prefix of its own and builds the header check against it.
# Usage: check.sh <build dir> <C++ compiler> [compiler launcher]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
compiler="$2"
launcher="${3:-}"
work="$build/umbrella-check"
rm -rf "$work"
cmake --install "$build" --prefix "$work/install" >/dev/null
cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/install" -DCMAKE_CXX_COMPILER="$compiler" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >/dev/null
cmake --build "$work/build" -j"${VARNEL_CHECK_JOBS:-4}"
