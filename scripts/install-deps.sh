#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  build-essential cmake pkg-config git \
  libboost-all-dev libmongoclient-dev libjsoncpp-dev libfmt-dev liblog4cxx-dev \
  libssl-dev zlib1g-dev liblzma-dev libsqlite3-dev libisal-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  libmuparser-dev clang libclang-rt-14-dev
