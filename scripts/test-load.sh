#!/usr/bin/env bash
# The suite under heavy load: runs the GUI and road test programs whole, ten
# times, while twice as many busy processes as the machine has CPUs run beside
# them, and reports how many runs of each program passed. Exit code 0 when
# every run passed. Run from the repository (CI does not run it):
#
#   scripts/test-load.sh [BUILD_FOLDER [PROGRAM...]]
#
# BUILD_FOLDER defaults to build/debug (configured as scripts/test.sh does when
# it is missing); PROGRAM paths are relative to it. ORVEK_LOAD_RUNS sets the
# number of runs (default 10), ORVEK_LOAD_BUSY the number of busy processes.
# Each run shuffles the tests with a seed of its own (scripts/test-whole.sh);
# a failed run's output is kept as Testing/Temporary/Load-<program>-<run>.log.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$PWD/scripts/test-load.sh" "$@"
fi
build=$(realpath -m "${1:-build/debug}")
shift $(($# > 0 ? 1 : 0))
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=(client/client_gui_test client/client_dialogs_test client/client_sidepanel_test client/client_chat_test
            client/client_store_test platform/platform_window_test client/client_protocol_test
            client/client_shell_test proxy/proxy_test)
fi
runs=${ORVEK_LOAD_RUNS:-10}
busy=${ORVEK_LOAD_BUSY:-$((2 * $(nproc)))}

if [ ! -f "$build/build.ninja" ]; then
  scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVEK_SANITIZE=ON >/dev/null
fi
targets=()
for program in "${programs[@]}"; do targets+=("$(basename "$program")"); done
cmake --build "$build" --target "${targets[@]}" >/dev/null || exit 1

pids=()
stop_load() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  pids=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$busy"); do
  (while :; do :; done) &
  pids+=($!)
done
echo "Load: $busy busy processes on $(nproc) CPUs; ${#programs[@]} programs whole, $runs runs each"

declare -A passed=()
whole=$PWD/scripts/test-whole.sh
cd "$build"
for run in $(seq "$runs"); do
  seed=$(((RANDOM * 32768 + RANDOM) % 99999 + 1))
  "$whole" "$seed" "${#programs[@]}" "${programs[@]}"
  line="run $run (seed $seed):"
  for program in "${programs[@]}"; do
    name=$(basename "$program")
    log=Testing/Temporary/Whole-$name.log
    if [ -e "$log.failed" ]; then
      cp "$log" "Testing/Temporary/Load-$name-$run.log"
      line+=" $name FAILED (Load-$name-$run.log)"
    else
      passed[$name]=$((${passed[$name]:-0} + 1))
    fi
  done
  echo "$line"
done
stop_load

failed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  echo "$name: ${passed[$name]:-0} of $runs runs passed"
  [ "${passed[$name]:-0}" -eq "$runs" ] || failed=1
done
exit "$failed"
