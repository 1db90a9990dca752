#!/usr/bin/env bash
# Runs every test of build/: the suites, then a host project built against the installed package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Absolute, since the host project below is configured in another directory.
build="$(cd "${1:-$root/build}" && pwd)"
jobs="$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

# The guide's header index lists every installed header: a header added or renamed must show there.
python3 "$root/scripts/header-index.py" --check
# The cookbook page is cut from the cookbook programs below: it must show their code as it now is.
python3 "$root/scripts/cookbook.py" --check
# Every link of the README and the guide names a page and heading that exist.
python3 "$root/scripts/doc-links.py"

# A host embeds the library through its CMake package.
prefix="$build/install"
host="$build/host"
rm -rf "$prefix" "$host"
cmake --install "$build" --prefix "$prefix" >/dev/null
# The installed library finds the platform library beside it by its own run path.
deps="$(env -u LD_LIBRARY_PATH ldd "$prefix/lib/libVarnel.so")"
if grep -q 'not found' <<<"$deps"; then
  echo "installed libVarnel.so does not find its dependencies:" >&2
  echo "$deps" >&2
  exit 1
fi
cmake -S "$root/tests/host" -B "$host" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$host" -j"$jobs" >/dev/null
# Without LD_LIBRARY_PATH: the host and the installed libraries find each other through their run paths.
env -u LD_LIBRARY_PATH "$host/varnel_host"
# The host again under valgrind: a host that shuts down as the guide says leaves nothing definitely or possibly lost.
env -u LD_LIBRARY_PATH valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,possible \
  --error-exitcode=1 "$host/varnel_host" >/dev/null
echo "host: clean under valgrind"

# The examples of the guide, one program per subsystem: each checks its own figures and exits non-zero when one is
# wrong; each runs once as it is and once under valgrind's leak check.
examples="$build/examples"
rm -rf "$examples"
cmake -S "$root/examples" -B "$examples" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$examples" -j"$jobs" >/dev/null
shopt -s nullglob
for source in "$root"/examples/*.cpp; do
  name="$(basename "$source" .cpp)"
  env -u LD_LIBRARY_PATH "$examples/$name" >/dev/null
  env -u LD_LIBRARY_PATH valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,possible \
    --error-exitcode=1 "$examples/$name" >/dev/null
  echo "example $name: figures checked, clean under valgrind"
done
