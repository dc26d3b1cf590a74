#!/bin/sh
# Regenerates the demo's contact sheet shown in the README (docs/demo_sheet.png): a still every
# 5 seconds of the demo linked into orvane-tool, 128x96 each, 8 to a row.
# usage: scripts/make-demo-sheet.sh [path/to/orvane-tool]   (default build/tools/orvane-tool)
# Run it after changing content/ (and building); it is not part of the build or the tests.
set -eu
cd "$(dirname "$0")/.."
tool=${1:-build/tools/orvane-tool}
mkdir -p docs
if [ -f content/scene.txt ]; then scene=content/scene.txt; else scene=; fi
# The scene text gives the labels their bar:beat; the pack and music are the built ones.
pack=build/content/assets.pak
set -- sheet
[ -n "$scene" ] && set -- "$@" "$scene"
[ -n "$scene" ] && [ -f "$pack" ] && set -- "$@" --pack "$pack"
"$tool" "$@" --every 5 --size 128x96 --columns 8 -o docs/demo_sheet.png
echo "wrote docs/demo_sheet.png"
