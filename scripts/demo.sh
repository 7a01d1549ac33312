#!/usr/bin/env bash
# Runs the client against the loopback demo world: builds the project, writes
# the demo world's data files ("Orvek.dat", "Orvek.spr", "Orvek.pic") into
# build/release/demo, makes the demo key pair (the private key for the
# servers, the public modulus in build/release/demo/install.cfg), starts the
# loopback image server of the store's pictures (its certificate authority
# goes into install.cfg), the loopback game server (whose login names the
# image server as the store's image base) and the loopback login server
# (which names the game server's port in its character list and puts its own
# address into install.cfg), and starts the client there with its own user
# folder (build/release/demo/user) until its window is closed. The servers
# end with the script. Without a display the client runs under Xvfb. Arguments are
# passed on to the client (for example "engine 1" for OpenGL, "engine 2" for
# Direct3D 9).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=OFF -DORVEK_BENCH=OFF
cmake --build build/release -j "$(nproc)"
top="$(pwd)"
tools="$top/build/release/tools"
demo="$top/build/release/demo"
mkdir -p "$demo/user"
build/release/client/orvek-demopictures "$demo"

# The installation settings: the demo key pair's modulus; the login server
# adds its address.
printf '# The demo world'"'"'s installation settings.\n' > "$demo/install.cfg"
"$tools/orvek-keygen" "$demo/login.key" --install "$demo/install.cfg" > /dev/null

# Waits until File holds a line starting with Text (at most 10 s) and prints
# that line's port.
wait_for_port() {
  local file="$1" text="$2"
  for _ in $(seq 100); do
    if grep -q "^$text" "$file" 2>/dev/null; then
      sed -n "s/^$text 127\.0\.0\.1:\([0-9]*\).*/\1/p" "$file" | head -n 1
      return 0
    fi
    sleep 0.1
  done
  echo "demo: $text did not start" >&2
  return 1
}

# The servers read their standard input from pipes this script holds open:
# when the script ends, the pipes close and the servers end.
mkdir -p "$demo/images"
exec 5> >(exec "$tools/orvek-imageserver" "$demo/images" > "$demo/imageserver.log" 2>&1)
wait_for_port "$demo/imageserver.log" "image base" > /dev/null
image_base="$(sed -n 's/^image base //p' "$demo/imageserver.log" | head -n 1)"
printf 'cafile = %s\n' "$(sed -n 's/^cafile //p' "$demo/imageserver.log" | head -n 1)" >> "$demo/install.cfg"
exec 3> >(exec "$tools/orvek-gameserver" "$demo/login.key" "$image_base" 5>&- > "$demo/gameserver.log" 2>&1)
game_port="$(wait_for_port "$demo/gameserver.log" "game server on")"
exec 4> >(exec "$tools/orvek-loginserver" "$demo/login.key" "$demo/install.cfg" "$game_port" \
  3>&- 5>&- > "$demo/loginserver.log" 2>&1)
wait_for_port "$demo/loginserver.log" "login server on" > /dev/null

# On a first run the client draws its own pointer.
if [ ! -f "$demo/user/Orvek.cfg" ]; then
  printf 'Version = 1100\nWindowsMousepointer = no\n' > "$demo/user/Orvek.cfg"
fi
export ORVEK_INSTALL_CONFIG="$demo/install.cfg"
# Mesa's software rasteriser (Xvfb has no other) counts for OpenGL and
# Direct3D 9, so that "engine 1" and "engine 2" run there too.
export ORVEK_SOFTWARE_GL=1
cd "$demo"
# "path" takes the rest of the command line, so it comes last. The client
# does not inherit the servers' pipes.
status=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$top/build/release/client/Orvek" "$@" path "$demo/user" 3>&- 4>&- 5>&- || status=$?
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$top/build/release/client/Orvek" "$@" path "$demo/user" 3>&- 4>&- 5>&- ||
    status=$?
fi
exit "$status"
