#!/usr/bin/env bash
# Plays the demo, from a fresh Debian 12 machine on: installs what is missing, builds, runs.
# The demo executable is not built yet: this builds the engine and its tool, compiles the
# starter scene and shows what the tool can tell about it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

tool=build/tools/orvane-tool
"$tool" --help
"$tool" compile content/scene.txt -o build/starter_scene.bin
echo
echo "The starter scene, compiled to build/starter_scene.bin:"
"$tool" info build/starter_scene.bin
