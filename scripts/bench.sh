#!/usr/bin/env bash
# Builds Release and runs every benchmark (on demand; CI does not run them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=OFF
cmake --build build/release -j "$(nproc)"
# Some benchmarks draw in a window: without a display they run on a hidden Xvfb.
run_with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
  else
    "$@"
  fi
}
for b in $(find build/release -name '*_bench' -type f -perm -u+x | sort); do
  echo "== $b"
  run_with_display "$b" "$@"
done
