#!/usr/bin/env bash
# Installs every Debian package Orvane needs to build, run and test, when it is missing.
# Idempotent: packages already installed are left alone and nothing is fetched for them.
# The Windows builds are part of every test run, so their cross compilers and Wine are always
# installed. Wine is 64-bit only: never wine32 and never the i386 architecture (on a machine that
# cannot execute 32-bit code that breaks wine for 64-bit programs too).
#   --release  also what scripts/release.sh needs besides: debootstrap for its clean-root check
set -euo pipefail

packages=(
  # build
  cmake g++ pkg-config ninja-build
  # clang builds: warnings check and the fuzz targets (libFuzzer runtime)
  clang libclang-rt-14-dev
  # engine and demo
  libsdl2-dev libsdl2-mixer-dev libgtk-3-dev libgl-dev libglu1-mesa-dev libegl-dev
  libgl1-mesa-dri libfreetype-dev
  # content and tools
  libvorbis-dev libpng-dev libassimp-dev nlohmann-json3-dev ffmpeg fonts-dejavu-core fonts-dejavu-extra fonts-inter
  # X11 queries of the platform layer (global Escape state) and the end-to-end tests
  libx11-dev libxtst-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool
  # the sound test: a private PulseAudio daemon with a null sink, recorded through libpulse
  pulseaudio libpulse-dev
  # the README's contact sheet (scripts/contact-sheet.sh)
)
packages+=(
  # the Windows builds, 64-bit and 32-bit: the cross compilers (POSIX threads), their binutils
  # (windres, objcopy, objdump) and the Windows headers
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  # the Ogg Vorbis sources: apt-get source, unpacked by dpkg-source, built with make
  dpkg-dev make
  # running and testing the 64-bit build here
  wine wine64
  # the release package's Linux build and its checks (scripts/bundle-linux.sh, check-release.sh)
  patchelf
)
if [ "${1:-}" = "--release" ]; then
  packages+=(debootstrap)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
