#!/usr/bin/env bash
# Plays the demo, from a fresh Debian 12 machine on: installs what is missing, builds, runs.
# With a display: the setup dialog, then the demo. Without one: the demo is captured offline
# to a video file (orvane-tool capture) and the script says where it is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target orvane orvane-tool

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/orvane "$@"
fi
video=build/orvane-demo.mp4
echo "play: no display here; capturing the demo to $video instead (1024x768, 60 fps, with its music)"
build/tools/orvane-tool capture -o "$video"
echo "play: the demo is in $(pwd)/$video"
