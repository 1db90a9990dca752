#!/usr/bin/env bash
# Parallel compile jobs: one per core, but no more than the memory allows (about 2 GiB per compile or link at the peak).
cores="$(nproc)"
avail_kb="$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
by_mem=$(( avail_kb / 2097152 ))
[ "$by_mem" -lt 1 ] && by_mem=1
if [ "$by_mem" -lt "$cores" ]; then echo "$by_mem"; else echo "$cores"; fi
