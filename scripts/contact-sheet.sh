#!/usr/bin/env bash
# Regenerates the README's contact sheet of the demo, docs/contact-sheet.png: a still every
# SECONDS (default 4) of the whole timeline, 128x96 each, six to a row, labelled with the time
# and bar:beat (`orvane-tool sheet` over the demo's scene text and its built pack).
#   scripts/contact-sheet.sh [SECONDS]
# Run it after changing content/; it is not part of the build or the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

every=${1:-4}
out=docs/contact-sheet.png
scripts/install-deps.sh >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target orvane-tool orvane_content
mkdir -p docs
build/tools/orvane-tool sheet content/scene.txt --pack build/content/assets.pak --every "$every" --from 2 \
  --fps 30 --size 128x96 --columns 6 -o "$out"
echo "contact-sheet: $(pwd)/$out"
