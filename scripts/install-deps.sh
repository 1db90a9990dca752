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
  libmuparser-dev clang libclang-rt-14-dev locales valgrind python3
# A decimal-comma locale, so that the tests of locale-independent number texts run instead of skipping.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
