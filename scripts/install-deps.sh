#!/bin/sh
# Installs the Debian packages that a purpose needs, and does nothing when they are
# all present:
#
#   install-deps.sh run    build and start the program (make run)
#   install-deps.sh test   build and run the tests and benchmarks (make test, asan-test)
#   install-deps.sh fuzz   build and run the fuzz targets with clang (make fuzz)
#   install-deps.sh web    build the web page and test it in a browser (make web, web-test)
#
# Several purposes may be given; with none, all four. Runs apt-get as root, else
# through sudo.
set -e

# The compiler and build, the window, sound and keyboard, PNG and the converter's
# colour quantiser, the command-line parser, LZ4 for the history's steps, the
# converter's readers of other pictures (SDL_image, giflib, and libwebp and libtiff
# for their headers), and the system data the build reads: the VGA console fonts and
# the Hershey stroke fonts.
RUN="build-essential cmake pkg-config libsdl2-dev libpng-dev libimagequant-dev libcli11-dev \
liblz4-dev libsdl2-image-dev libgif-dev libwebp-dev libtiff-dev console-setup-linux \
hershey-fonts-data"
# GoogleTest and Google Benchmark; the window tests under Xvfb (xdotool, ImageMagick,
# Xlib for the test's X tool); the format check; the desktop files' validators; the
# manual pages' formatter; the Debian package's tools; pngquant and the photographs
# and artwork of Debian's desktop backgrounds, which the converter is measured on.
TEST="googletest python3-pcbasic libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick libx11-dev \
clang-format desktop-file-utils appstream shared-mime-info libglib2.0-bin libxml2-utils \
groff-base dpkg-dev pngquant mate-backgrounds desktop-base sway-backgrounds"
# clang with its sanitizer and libFuzzer runtime and OpenMP, in Debian's default
# version of clang.
FUZZ="clang libclang-rt-dev libomp-dev"
# Debian's emscripten for the page (it brings node and acorn), and Debian's chromium
# with the DevTools protocol's Python client for the page's tests, which compare it
# with the headless runner of the RUN build; no browser of its own is downloaded.
WEB="emscripten chromium python3-websocket"

[ $# -eq 0 ] && set -- run test fuzz web
PACKAGES=""
for purpose in "$@"; do
  case "$purpose" in
    run) PACKAGES="$PACKAGES $RUN" ;;
    test) PACKAGES="$PACKAGES $RUN $TEST" ;;
    fuzz) PACKAGES="$PACKAGES $RUN $FUZZ" ;;
    web) PACKAGES="$PACKAGES $RUN $WEB" ;;
    *)
      echo "install-deps.sh: no purpose '$purpose' (run, test, fuzz or web)" >&2
      exit 2
      ;;
  esac
done

missing=""
for p in $PACKAGES; do
  case " $missing " in *" $p "*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
