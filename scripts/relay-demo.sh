#!/usr/bin/env bash
# Tries the relay on this machine, as an operator would: makes a key pair,
# starts two far sides that echo, the configuration server with a proxy list
# that names both, and the relay in front of a stand-in client that streams
# frames through it; kills one far side while the stream runs, and checks that
# every frame still came back once and in order. Exit code 0 when it did.
# It first builds what it runs in BUILD_FOLDER (configured as a Debug build
# when it is not yet), and says so.
#
#   scripts/relay-demo.sh [BUILD_FOLDER]      (default build/debug)
#
# RELAY_DEMO_FRAMES sets the number of frames (default 300, 10 ms apart);
# RELAY_DEMO_KEEP=1 keeps the demo's folder with its logs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/debug}")
frames=${RELAY_DEMO_FRAMES:-300}

if [ ! -f "$build/build.ninja" ]; then
  echo "relay demo: configuring a Debug build in $build (the first build takes a few minutes)"
  scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
echo "relay demo: building the relay, the far side, the configuration server and the stand-in client in $build"
cmake --build "$build" --target PelmarisProxy orvek-keygen orvek-configserver orvek-farside orvek-relayclient \
  >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/relay-demo.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "${RELAY_DEMO_KEEP:-}" = 1 ]; then echo "demo folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

say() { echo "relay demo: $*"; }
fail() {
  say "FAILED: $*"
  for log in "$work"/*.log "$work"/run/relay-client-result; do
    [ -f "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }
  done
  exit 1
}
# Waits until FILE has a line matching PATTERN (at most SECONDS).
wait_line() {
  local file=$1 pattern=$2 seconds=$3
  for ((i = 0; i < seconds * 20; i++)); do
    grep -qE "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The client's folder: the stand-in client, its installation settings with
# the public modulus, and the relay's private key beside them.
mkdir -p "$work/run" "$work/pki"
ln -s "$build/tools/orvek-relayclient" "$work/run/orvek-relayclient"
"$build/tools/orvek-keygen" "$work/login.key" --install "$work/run/install.cfg" \
  --relay "$work/run/pelmaris-private.key" >/dev/null
say "key pair made: install.cfg holds the modulus, pelmaris-private.key the primes"

start_far_side() {
  "$build/tools/orvek-farside" >"$work/$1.log" 2>&1 &
  pids+=($!)
  eval "$1_pid=$!"
  wait_line "$work/$1.log" '^far side on 127\.0\.0\.1:[0-9]+$' 10 || fail "$1 did not start"
  eval "$1_port=$(sed -n 's/^far side on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$1.log")"
}
start_far_side farside_a
start_far_side farside_b
relay_port=$(free_port)
# shellcheck disable=SC2154 # set by start_far_side
printf '%s\norvek-relayclient.exe\n127.0.0.1 %s\n127.0.0.1 %s\n' "$relay_port" "$farside_a_port" "$farside_b_port" \
  >"$work/proxy_list"
# shellcheck disable=SC2154
say "far sides on ports $farside_a_port and $farside_b_port; the relay listens on $relay_port"

"$build/tools/orvek-configserver" "$work/pki" "$work/proxy_list" >"$work/configserver.log" 2>&1 &
pids+=($!)
wait_line "$work/configserver.log" '^PELMARIS_CA_FILE=' 10 || fail "the configuration server did not start"
while IFS='=' read -r name value; do
  case $name in PELMARIS_WEB_HOST | PELMARIS_WEB_PORT | PELMARIS_CA_FILE) export "$name=$value" ;; esac
done <"$work/configserver.log"
say "configuration server at https://$PELMARIS_WEB_HOST:$PELMARIS_WEB_PORT/game/proxy_list"

# A sanitizer build's leak check knows the leaks of the system's libraries.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/cmake/lsan.supp}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}; fi
export PELMARIS_LOCK_FILE="$work/relay.lock" RELAY_CLIENT_PORT="$relay_port" RELAY_CLIENT_FRAMES="$frames"
(cd "$work/run" && exec "$build/proxy/PelmarisProxy") >"$work/relay.log" 2>&1 &
relay_pid=$!
pids+=("$relay_pid")

# Half the stream has come back: the session runs over both far sides.
for ((i = 0; i < 1200; i++)); do
  [ -f "$work/run/relay-client-half" ] && break
  kill -0 "$relay_pid" 2>/dev/null || fail "the relay ended early"
  sleep 0.05
done
[ -f "$work/run/relay-client-half" ] || fail "half the stream did not come back"
for side in farside_a farside_b; do
  wait_line "$work/$side.log" '^session [0-9]+ opened on link' 20 || fail "$side never carried the session"
done
# The far side that carried the session from its start is killed: the other
# one took it up in its middle and must carry it on alone.
victim=farside_a survivor=farside_b
if grep -q 'taken up' "$work/farside_a.log"; then victim=farside_b survivor=farside_a; fi
victim_pid_name=${victim}_pid
kill -KILL "${!victim_pid_name}"
wait "${!victim_pid_name}" 2>/dev/null || true
say "both far sides carried the session; $victim killed after $(cat "$work/run/relay-client-half") frames came back"
touch "$work/run/relay-client-go-on"

# The stand-in client ends when its stream is done; the relay follows when it
# sees that no client runs any more.
status=0
wait "$relay_pid" || status=$?
[ "$status" -eq 0 ] || fail "the relay ended with exit code $status"
result=$(cat "$work/run/relay-client-result" 2>/dev/null || true)
case $result in ok:*) ;; *) fail "the stand-in client reports: ${result:-nothing}" ;; esac
! grep -q 'Relay private key:' "$work/relay.log" || fail "the relay could not load its key file"
! grep -q 'INVALID RSA DECRYPTION' "$work/relay.log" || fail "the relay could not read the login with its key"
joined=$(grep -m1 'taken up' "$work/$survivor.log" || grep -m1 'opened' "$work/$survivor.log")
say "stand-in client: ${result#ok: }, across the kill ($survivor: $joined)"
say "passed"
