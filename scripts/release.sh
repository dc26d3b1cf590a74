#!/usr/bin/env bash
# Makes the release package dist/orvane-VERSION/ and dist/orvane-VERSION.zip (VERSION from
# `git describe --tags --always --dirty`):
#   orvane.exe            the demo for 32-bit Windows (i686): the one a party runs
#   orvane64.exe          the same for 64-bit Windows
#   linux/orvane          the demo for 64-bit Linux, with linux/lib/: the libraries a desktop
#                         does not have (found through its RUNPATH, $ORIGIN/lib)
#   orvane.nfo            release information, plain text
#   orvane.png            a screenshot, 1024x768
#   orvane-1080p60.mp4    the whole demo for video sites and party screens: 1920x1080, 60 fps,
#                         the 4:3 picture (1440x1080) pillarboxed, H.264 with AAC
# then checks the package (scripts/check-release.sh) and runs its Linux build to the end in a
# clean Debian root made with debootstrap (scripts/clean-root-check.sh).
#
#   --short          a package for tests: a one-second, 192x108 video, a small screenshot, no
#                    clean-root run (the test command runs it so, `ctest -R release_package`)
#   --no-build       take the trees as they are instead of building them first
#   --no-root-check  leave out the clean-root run (it downloads some 250 MB of packages)
#   --out DIR        instead of dist/
#   --build DIR, --win32 DIR, --win64 DIR
#                    the native and the two Windows build trees (build, build-win32, build-win)
# Most of the time is the video: 8,700 frames at 1440x1080 on the CPU, about 6 minutes on two
# quiet cores (the first run also builds Ogg Vorbis for both Windows targets).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

short=0 build_first=1 root_check=1 out=$root/dist
native=$root/build win32=$root/build-win32 win64=$root/build-win
usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; }
while [ $# -gt 0 ]; do
  case $1 in
    --short) short=1 root_check=0 ;;
    --no-build) build_first=0 ;;
    --no-root-check) root_check=0 ;;
    --out) out=$(realpath -m "$2"); shift ;;
    --build) native=$(realpath -m "$2"); shift ;;
    --win32) win32=$(realpath -m "$2"); shift ;;
    --win64) win64=$(realpath -m "$2"); shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "release: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

started=$SECONDS
step() { echo "== release [$(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s] $*"; }

version=$(git describe --tags --always --dirty 2>/dev/null || echo unknown)
if [ "$build_first" = 1 ]; then
  step "building: both Windows demos, the Linux demo and the tool"
  scripts/install-deps.sh --release
  scripts/build-windows.sh
  cmake --build "$native" -j"$(nproc)" --target orvane orvane-tool
fi
tool=$native/tools/orvane-tool
for f in "$win32/orvane.exe" "$win64/orvane.exe" "$native/orvane" "$tool"; do
  [ -f "$f" ] || { echo "release: $f is missing (build first, or leave out --no-build)" >&2; exit 1; }
done

pkg=$out/orvane-$version
step "package $pkg"
rm -rf "$pkg" "$pkg.zip"
mkdir -p "$pkg/linux/lib"
cp "$win32/orvane.exe" "$pkg/orvane.exe"
cp "$win64/orvane.exe" "$pkg/orvane64.exe"

step "Linux build: stripped, with the libraries a desktop lacks"
scripts/bundle-linux.sh "$native/orvane" "$pkg/linux"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
if [ "$short" = 1 ]; then
  shot=(--size 320x240) video=(--size 144x108 --frame 192x108 --to 1)
else
  shot=(--size 1024x768) video=(--size 1440x1080 --frame 1920x1080)
fi
step "screenshot"
"$tool" render --time 118 "${shot[@]}" -o "$pkg/orvane.png"
step "video of the whole demo (orvane-tool capture ${video[*]} --fps 60)"
"$tool" capture --fps 60 "${video[@]}" -o "$pkg/orvane-1080p60.mp4"

step "orvane.nfo"
size_of() { stat -c %s "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -u +%Y-%m-%d)/" \
  -e "s/@SIZE32@/$(size_of "$pkg/orvane.exe")/" -e "s/@SIZE64@/$(size_of "$pkg/orvane64.exe")/" \
  docs/release/orvane.nfo.in >"$pkg/orvane.nfo"

step "zip"
(cd "$out" && cmake -E tar cf "orvane-$version.zip" --format=zip "orvane-$version")

step "checks"
check=(scripts/check-release.sh "$pkg" --win32 "$win32" --win64 "$win64")
[ "$short" = 1 ] && check+=(--short)
"${check[@]}"
if [ "$root_check" = 1 ]; then
  step "the Linux build in a clean Debian root"
  scripts/clean-root-check.sh "$pkg/linux"
fi
step "done: $pkg and $pkg.zip"
du -ab "$pkg" "$pkg.zip" | sed "s|$out/||"
