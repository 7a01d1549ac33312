#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need, when they
# are missing. As root it runs apt-get itself; otherwise it prints the command.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config git python3
  # test and benchmark frameworks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries
  libgmp-dev zlib1g-dev libssl-dev libsdl2-dev libcurl4-openssl-dev libboost-dev
  # the store images' PNG decoder
  liblodepng-dev
  # the relay's network layer (Asio; Process for starting helpers in benchmarks)
  libboost-dev libboost-system-dev libboost-filesystem-dev
  # a plain TCP relay that the relay's benchmarks compare against
  socat
  # the relay's tray icon over D-Bus
  libdbus-1-dev
  # peers of the relay's tests: a session bus, a test CA, a WebSocket echo side
  dbus-daemon dbus-bin openssl python3-websockets
  # the demo's pictures: FreeType, the DejaVu fonts and the bitmap fonts
  # drawn for small sizes (misc-fixed, the 75 dpi Helvetica) for the glyphs,
  # cairo for the skin picture
  libfreetype-dev fonts-dejavu-core xfonts-base xfonts-75dpi libcairo2-dev
  # a display for the window tests; OpenGL in the windows (Mesa, also under
  # Xvfb); reading back what a window shows
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libx11-dev libxcomposite-dev
  # the demo's scripted run: keys and clicks under Xvfb, and the contact
  # sheet of its screenshots (montage)
  xdotool imagemagick
  # the OpenGL renderer: OpenGL and GLU headers (Mesa)
  libgl-dev libglu1-mesa-dev
  # the client opens web pages in the user's browser with xdg-open
  xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
