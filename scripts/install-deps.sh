#!/usr/bin/env bash
# Installs what the build, the game and the tests need on Debian 12, only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libx11-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  zlib1g-dev liblzma-dev libgloox-dev libpugixml-dev libpng-dev libssl-dev
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox
  xvfb xauth xdotool x11-utils
  prosody openssl
  clang
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

# The chat tests run their own Prosody inside a private network namespace; the system service
# the package starts would only listen on this machine's network for nothing.
if [[ " ${missing[*]} " == *" prosody "* ]] && [ -d /run/systemd/system ]; then
  "${as_root[@]}" systemctl disable --now prosody >/dev/null 2>&1 || true
fi
