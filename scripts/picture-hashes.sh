#!/usr/bin/env bash
# Prints `capture --check` frame hashes of the test scenes and of the demo, for comparing the
# pictures of two trees: a change that must not alter pictures gives the same output before and
# after. Test scenes: 10 fps, 160x120, 0 to 30 s, every 7th frame; the demo's whole timeline:
# 4 fps, 200x150, every 9th frame. A few minutes on a software rasteriser.
#   scripts/picture-hashes.sh [BUILD_DIR] > hashes.txt      (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ "${1:-}" = "--help" ]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
tool=$build/tools/orvane-tool
[ -x "$tool" ] || { echo "picture-hashes: $tool is not built" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
hashes() { grep -E '^frame [0-9]+ time' || true; }
for scene in tests/scenes/*.txt; do
  echo "== $scene"
  "$tool" capture "$scene" --check --fps 10 --size 160x120 --to 30 --hash-every 7 2>/dev/null | hashes
done
echo "== demo"
"$tool" capture "$build/content/scene.bin" --pack "$build/content/assets.pak" --check --fps 4 \
  --size 200x150 --hash-every 9 2>/dev/null | hashes
