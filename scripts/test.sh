#!/usr/bin/env bash
# Runs every test headless, from a fresh Debian 12 machine on: installs what is missing,
# configures and builds three trees, and fails on the first failing test or sanitizer report.
#   build-asan  g++, AddressSanitizer + UndefinedBehaviorSanitizer: the unit tests once more,
#               and the demo's whole timeline at 160x120, 10 fps (the unit tests, the tool
#               without the demo linked in, and the scene and pack are built there)
#   build-fuzz  clang (so both compilers build warning-free): libFuzzer targets, bounded time
#   build       g++, RelWithDebInfo: every test (run last, so its summary closes the output)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
configure() {  # DIR, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DORVANE_WERROR=ON "$@" >/dev/null
}

echo "== sanitizer build: unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
cmake --build build-asan -j"$jobs" --target orvane_unit_tests orvane-tool-stage0 orvane_scene_pack
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"
echo "== sanitizer build: the demo's timeline, 160x120 at 10 fps"
# Leak checking stays off for this run (the unit tests above keep it): at exit LeakSanitizer
# reports some 7 KB in about 260 blocks whose allocation stacks do not resolve to our code
# (GL driver and SDL state kept until exit). Address and undefined-behaviour errors still abort.
SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=abort_on_error=1:detect_leaks=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-asan/tools/orvane-tool-stage0 capture build-asan/content/scene.bin --pack build-asan/content/assets.pak \
  --fps 10 --size 160x120 --check --hash-every 290

echo "== clang build: fuzz targets"
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON
# The fuzz targets, and the demo and the tool, so all engine and tool code builds under clang.
cmake --build build-fuzz -j"$jobs" --target orvane_fuzz_targets orvane orvane-tool
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$jobs"  # one core per fuzzer

# The Windows build and its tests under Wine (label "windows") only where Wine is installed
# (scripts/install-deps.sh --windows); elsewhere they are not registered.
windows_build=
if command -v wine >/dev/null; then
  echo "== Windows cross build (Wine is installed: the windows tests run with the main build's)"
  scripts/build-windows.sh
  windows_build=$PWD/build-win
fi

echo "== main build: every test"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WINDOWS_BUILD="$windows_build"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
