#!/usr/bin/env bash
# Runs each test program whole, in one process, its tests in the order that
# one seed shuffles them to, several programs at a time. A test that depends
# on what another left behind, or leaves something behind, fails here. Run
# from the build folder (build/debug):
#   scripts/test-whole.sh SEED JOBS PROGRAM...
# Each program's output goes to Testing/Temporary/Whole-<program>.log.
set -uo pipefail
seed=$1
jobs=$2
shift 2
supp=$(cd "$(dirname "$0")/.." && pwd)/cmake/lsan.supp
mkdir -p Testing/Temporary

run_once() {
  LSAN_OPTIONS=suppressions=$supp LP_NUM_THREADS=0 \
    timeout 1800 "./$1" --gtest_shuffle --gtest_random_seed="$seed" >"$2" 2>&1
}
run_whole() {
  local log=Testing/Temporary/Whole-$(basename "$1").log
  rm -f "$log.failed"
  run_once "$1" "$log" && return 0
  # As in the suite's run: a crash of the leak checker's tracer at the exit,
  # after every test passed, is run once more.
  if grep -q "Tracer caught signal" "$log" && ! grep -q '^\[  FAILED  \]' "$log"; then
    echo "Rerunning $1, whose leak checker's tracer crashed" >&2
    run_once "$1" "$log" && return 0
  fi
  {
    echo "FAILED: $1 --gtest_shuffle --gtest_random_seed=$seed (output in $log):"
    grep -E '^\[  FAILED  \]|Failure$|^unknown file|exception' "$log" | head -40
  } >&2
  touch "$log.failed"
}

for program in "$@"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_whole "$program" &
done
wait
failed=0
for program in "$@"; do
  [ -e "Testing/Temporary/Whole-$(basename "$program").log.failed" ] && failed=1
done
exit "$failed"
