#!/usr/bin/env bash
# Runs the client against the loopback demo world: builds the project, writes
# the demo world's data files ("Orvek.dat", "Orvek.spr", "Orvek.pic") into
# build/release/demo and starts the client there, with its own user folder
# (build/release/demo/user) and installation settings
# (build/release/demo/install.cfg), until its window is closed. Without a
# display the client runs under Xvfb. Arguments are passed on to the client
# (for example "engine 0").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEK_TESTS=OFF -DORVEK_BENCH=OFF
cmake --build build/release -j "$(nproc)"
top="$(pwd)"
demo="$top/build/release/demo"
mkdir -p "$demo/user"
build/release/client/orvek-demopictures "$demo"
cat > "$demo/install.cfg" <<'EOF'
# The demo world's installation settings: the loopback login server.
loginhost = 127.0.0.1:7171
EOF
# On a first run the client draws its own pointer.
if [ ! -f "$demo/user/Orvek.cfg" ]; then
  printf 'Version = 1100\nWindowsMousepointer = no\n' > "$demo/user/Orvek.cfg"
fi
export ORVEK_INSTALL_CONFIG="$demo/install.cfg"
cd "$demo"
# "path" takes the rest of the command line, so it comes last.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/release/client/Orvek" "$@" path "$demo/user"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$top/build/release/client/Orvek" "$@" path "$demo/user"
