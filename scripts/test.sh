#!/usr/bin/env bash
# The whole test suite on a fresh Debian 12 machine: installs what is missing,
# builds Debug with AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# unit test in a process of its own, then each folder's test program whole in
# one process with its tests shuffled (ORVEK_TEST_SEED=<n> replays an order),
# runs the relay demo once (a short stream across a far side's kill), builds
# Release with the tests and benchmarks and runs those tests, builds Debug with
# clang and the tests, then builds the libFuzzer targets with clang and runs
# each briefly. Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEK_SANITIZE=ON
cmake --build build/debug -j "$jobs"

# -noreset: an X server resets when its last client leaves and drops the
# connections that arrive meanwhile; a test that opens the display again a
# moment after closing it would now and then find no display.
run_with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
  else
    "$@"
  fi
}
run_ctest() { run_with_display ctest "$@"; }
# LeakSanitizer's tracer, which stops every thread to scan for leaks at a
# test's exit, now and then crashes under load ("Tracer caught signal") after
# the test itself has passed. Only when that crash is all that failed are the
# failed tests run once more; they are named on the output.
tracer_crashes_only() {
  local log=build/debug/Testing/Temporary/LastTest.log
  local failed=build/debug/Testing/Temporary/LastTestsFailed.log
  [ -s "$failed" ] || return 1
  local crashed
  crashed=$(awk '/^[0-9]+\/[0-9]+ Test: /{name=$3} /Tracer caught signal/{print name}' "$log" | sort -u)
  while IFS=: read -r _ name; do
    grep -qxF "$name" <<<"$crashed" || return 1
  done <"$failed"
}
if ! (cd build/debug && run_ctest --output-on-failure -j "$jobs" --timeout 600); then
  tracer_crashes_only || exit 1
  echo "Rerunning what the leak checker's tracer crashed in:" >&2
  cut -d: -f2- build/debug/Testing/Temporary/LastTestsFailed.log >&2
  (cd build/debug && run_ctest --output-on-failure --rerun-failed --timeout 600)
fi

# Each folder's test program whole, its tests shuffled by one seed, which is
# printed so that a failing order can be replayed.
seed=${ORVEK_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "Each test program whole, shuffled with seed $seed (to replay: ORVEK_TEST_SEED=$seed scripts/test.sh," \
     "or <program> --gtest_shuffle --gtest_random_seed=$seed in build/debug)"
mapfile -t programs < <(cd build/debug && find client platform tools proxy -name '*_test' -type f -perm -u+x | sort)
(cd build/debug && run_with_display ../../scripts/test-whole.sh "$seed" "$jobs" "${programs[@]}") || exit 1
echo "Every test program passed whole with seed $seed"
RELAY_DEMO_FRAMES=${RELAY_DEMO_FRAMES:-200} scripts/relay-demo.sh build/debug

# The optimised build as a user makes it (Release, the tests and benchmarks),
# and its tests: what -O3 makes of the code is tested too.
cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release-tests -j "$jobs"
(cd build/release-tests && run_ctest --output-on-failure -j "$jobs" --timeout 600)

# The tests built with clang, which warns about things GCC does not.
CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build/clang -j "$jobs"

if compgen -G "client/*/*_fuzz.cpp" >/dev/null || compgen -G "proxy/*_fuzz.cpp" >/dev/null ||
   compgen -G "platform/*/*_fuzz.cpp" >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVEK_FUZZ=ON -DORVEK_BENCH=OFF -DORVEK_TESTS=OFF
  cmake --build build/fuzz -j "$jobs"
  (cd build/fuzz && ORVEK_FUZZ_SECONDS=${ORVEK_FUZZ_SECONDS:-20} ctest --output-on-failure -L fuzz -j 4)
fi
