#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is
# missing, and those named as arguments (scripts/photo-times.sh adds the
# desktop backgrounds it makes its photographs of).
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libopenimageio-dev openimageio-tools libstb-dev
  clang-format clang libclang-rt-14-dev
  python3
  # the live editor: its web server, and the browser tests of its page
  libcpp-httplib-dev chromium chromium-driver python3-selenium python3-pil
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "error: installing packages needs root; run as root or install them yourself" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "All needed Debian packages are installed."
fi
