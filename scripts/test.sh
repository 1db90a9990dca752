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
# The page of every task is cut from the pages' task lists: it must show them as they now are.
python3 "$root/scripts/task-index.py" --check
# Every link of the README and the guide names a page and heading that exist.
python3 "$root/scripts/doc-links.py"
# A call the guide writes with its arguments takes that many in one of its declared forms.
python3 "$root/scripts/doc-calls.py"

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
# The programs are independent (own temporary files, own free ports), so they run side by side; each one's output
# is kept and shown only when it fails.
runs="$examples/runs"
mkdir -p "$runs"
run_example() {
  local name="$1"
  env -u LD_LIBRARY_PATH "$examples/$name" >"$runs/$name.out" 2>&1 &&
    env -u LD_LIBRARY_PATH valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,possible \
      --error-exitcode=1 "$examples/$name" >"$runs/$name.valgrind" 2>&1
}
names=()
for source in "$root"/examples/*.cpp; do
  name="$(basename "$source" .cpp)"
  while (( $(jobs -rp | wc -l) >= jobs )); do
    wait -n || true
  done
  (if run_example "$name"; then echo 0; else echo 1; fi >"$runs/$name.rc") &
  names+=("$name")
done
wait
failed=0
for name in "${names[@]}"; do
  if [[ "$(cat "$runs/$name.rc" 2>/dev/null)" == 0 ]]; then
    echo "example $name: figures checked, clean under valgrind"
  else
    echo "example $name FAILED:" >&2
    for log in "$runs/$name.out" "$runs/$name.valgrind"; do
      if [[ -f "$log" ]]; then tail -n 60 "$log" >&2; fi
    done
    failed=1
  fi
done

# The log-text page shows what examples/logtexts.cpp prints: the library's texts as they now are.
python3 "$root/scripts/logtexts.py" "$examples/logtexts" || failed=1
exit "$failed"
