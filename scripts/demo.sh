#!/usr/bin/env bash
# Runs the client against the loopback demo world. The client cannot start
# yet, so this only builds the project.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=OFF -DORVEK_BENCH=OFF
cmake --build build/release -j "$(nproc)"
echo "The client does not run yet: its application shell is not built." >&2
exit 1
