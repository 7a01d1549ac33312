#!/usr/bin/env bash
# Runs the client against the loopback demo world. The client cannot start
# yet, so this only builds the project and writes the demo world's data
# files ("Orvek.dat", "Orvek.spr", "Orvek.pic") into build/release/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=OFF -DORVEK_BENCH=OFF
cmake --build build/release -j "$(nproc)"
demo=build/release/demo
mkdir -p "$demo"
build/release/tools/orvek-datwriter testworld "$demo/Orvek.dat"
build/release/tools/orvek-datwriter demosprites "$demo/Orvek.spr"
build/release/client/orvek-demopictures "$demo/Orvek.pic"
echo "The demo world's data files are in $demo." >&2
echo "The client does not run yet: its application shell is not built." >&2
exit 1
