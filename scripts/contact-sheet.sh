#!/usr/bin/env bash
# Regenerates the README's contact sheet of the demo: docs/contact-sheet.png, a grid of
# small stills of the whole timeline (one every 4 s by default), labelled with their times.
#   scripts/contact-sheet.sh [SECONDS_BETWEEN_STILLS]
# Uses `orvane-tool sheet` when the tool has it; otherwise captures the stills with
# `orvane-tool capture` and lays them out with ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."

every=${1:-4}
out=docs/contact-sheet.png
scripts/install-deps.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target orvane-tool
tool=build/tools/orvane-tool
mkdir -p docs

if "$tool" sheet --help >/dev/null 2>&1; then
  cmake --build build -j"$(nproc)" --target orvane_content
  exec "$tool" sheet content/scene.txt --pack build/content/assets.pak --every "$every" --fps 10 \
    --size 160x120 -o "$out"
fi

stills=$(mktemp -d)
trap 'rm -rf "$stills" "$out.tmp.png"' EXIT
# One frame per second of the timeline: frame_00000N.png shows time N s.
"$tool" capture --fps 1 --size 320x240 -o "$stills/"
frames=()
labels=()
for ((t = 2; t <= 144; t += every)); do
  frames+=("$stills/$(printf 'frame_%06d.png' "$t")")
  labels+=("${t} s")
done
args=()
for i in "${!frames[@]}"; do args+=(-label "${labels[$i]}" "${frames[$i]}"); done
montage "${args[@]}" -tile 6x -geometry 160x120+3+3 -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 11 -background '#101018' -fill '#d0d0e0' \
  "$out.tmp.png"
mv "$out.tmp.png" "$out"
echo "contact-sheet: $(pwd)/$out"
