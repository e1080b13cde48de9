#!/bin/sh
# Installs the Debian packages the build, the tests and the program need.
# Does nothing when every package is already present.
set -e
PACKAGES="build-essential cmake libsdl2-dev console-setup-linux hershey-fonts-data libpng-dev \
libimagequant-dev xvfb xdotool imagemagick libx11-dev googletest libgtest-dev libgmock-dev \
libbenchmark-dev clang-format desktop-file-utils appstream shared-mime-info libglib2.0-bin \
libxml2-utils groff-base dpkg-dev clang libfuzzer-14-dev libomp-14-dev"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
