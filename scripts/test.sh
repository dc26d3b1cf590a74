#!/usr/bin/env bash
# Runs every test headless, from a fresh Debian 12 machine on: installs what is missing,
# configures and builds the trees below, and fails on the first failing test or sanitizer
# report. Each stage prints its wall time.
#   build-san   clang (so both compilers build warning-free), AddressSanitizer +
#               UndefinedBehaviorSanitizer: the unit tests once more, the demo's whole timeline
#               at 160x120, 10 fps, and the libFuzzer targets for a bounded time
#   build-win, build-win32
#               the 64-bit and 32-bit Windows cross builds (scripts/build-windows.sh), made while
#               the fuzz targets run; their tests run with the main build's (label "windows")
#   build       g++, RelWithDebInfo: every test (run last, so its summary closes the output)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
stage() { echo "== [$((SECONDS / 60)) min $((SECONDS % 60)) s] $*"; }
configure() {  # DIR, extra cmake arguments...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DORVANE_WERROR=ON "$@" >/dev/null
}

stage "clang sanitizer build: unit tests, the demo's timeline and the fuzz targets"
# One clang tree with AddressSanitizer and UndefinedBehaviorSanitizer serves the unit tests, the
# demo's timeline and the libFuzzer targets, and builds the demo and the tool, so all engine and
# tool code builds warning-free under both compilers.
configure build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON
cmake --build build-san -j"$jobs" --target orvane_unit_tests orvane_fuzz_targets orvane orvane-tool orvane_scene_pack
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san -L unit --output-on-failure -j"$jobs"
stage "sanitizer build: the demo's timeline, 160x120 at 10 fps"
# Leak checking stays off for this run (the unit tests above keep it): at exit LeakSanitizer
# reports some 7 KB in about 260 blocks (255 strdup copies and a few callocs) allocated from a
# shared module that is already unloaded when the report is made, so their frames show as
# "<unknown module>". Our code is linked statically into the tool and would resolve, so the
# blocks belong to a library loaded at run time (the GL driver, or one SDL opens itself).
# Address and undefined-behaviour errors abort.
SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=abort_on_error=1:detect_leaks=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-san/tools/orvane-tool capture build-san/content/scene.bin --pack build-san/content/assets.pak \
  --fps 10 --size 160x120 --check --hash-every 290
stage "sanitizer build: fuzz targets, beside the Windows builds"
# The fuzz targets run for a fixed time whatever else runs, so the Windows builds share those
# minutes instead of adding their own (the fuzzers just make fewer runs in them). The builds'
# output goes to a log, shown when they fail.
mkdir -p build-win
scripts/build-windows.sh >build-win/build-windows.log 2>&1 &
windows_pid=$!
fuzz_status=0
ctest --test-dir build-san -L fuzz --output-on-failure -j"$jobs" || fuzz_status=$?  # one core per fuzzer
stage "Windows builds (waiting for them to finish)"
windows_status=0
wait "$windows_pid" || windows_status=$?
grep -E '^== build-win32: |^build-windows: ' build-win/build-windows.log || true
if [ "$windows_status" -ne 0 ]; then
  tail -n 60 build-win/build-windows.log
  echo "test: the Windows builds failed (log: build-win/build-windows.log)"
  exit "$windows_status"
fi
[ "$fuzz_status" -eq 0 ] || exit "$fuzz_status"

stage "main build: every test"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WINDOWS_BUILD="$PWD/build-win" \
  -DORVANE_WINDOWS32_BUILD="$PWD/build-win32"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
stage "all tests passed"
