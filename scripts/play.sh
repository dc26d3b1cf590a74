#!/usr/bin/env bash
# Plays the demo, from a fresh Debian 12 machine on: installs what is missing, builds, runs.
# With a display: the setup dialog, then the demo. Without one: the demo runs on a virtual
# X server (Xvfb) at 640 x 480 for its whole timeline, which shows that it plays but not what
# it shows; video capture to a file comes with the capture tool.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target orvane

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/orvane "$@"
fi
echo "play: no display here; running the demo on a virtual X server (Xvfb) at 640 x 480 for its"
echo "      145 seconds. A video capture to a file comes with the capture tool."
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" build/orvane --size 640x480
echo "play: the demo ran to its end (exit code 0)"
