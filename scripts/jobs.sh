#!/usr/bin/env bash
# Parallel compile jobs: one per core, but no more than the memory allows (about 1.5 GiB per compile or link: a
# compile peaks at about 1 GB).
cores="$(nproc)"
avail_kb="$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
by_mem=$(( avail_kb / 1572864 ))
[ "$by_mem" -lt 1 ] && by_mem=1
if [ "$by_mem" -lt "$cores" ]; then echo "$by_mem"; else echo "$cores"; fi
