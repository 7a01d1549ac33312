#!/usr/bin/env bash
# Builds Release and runs every benchmark (on demand; CI does not run them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=OFF
cmake --build build/release -j "$(nproc)"
for b in $(find build/release -name '*_bench' -type f -perm -u+x | sort); do
  echo "== $b"
  "$b" "$@"
done
