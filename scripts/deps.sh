#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages. Safe to run again: it only calls apt-get
# when something is missing, and only then refreshes the package lists.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libbox2d-dev
  libbullet-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev
  fonts-dejavu-core
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then as_root=(sudo); else
    echo "Missing packages (${missing[*]}) and not root: run this as root or install sudo." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
