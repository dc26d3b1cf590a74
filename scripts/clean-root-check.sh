#!/usr/bin/env bash
# Runs the release's Linux build where only a desktop's libraries are: a Debian root made with
# debootstrap from this machine's own apt source (its first entry for this release), with the
# desktop packages below added and no -dev package, no compiler and no build tree. The demo plays
# headless to its end there (SDL's offscreen driver on Mesa's EGL inside the root, the dummy
# audio driver) and must exit with 0.
#
#   scripts/clean-root-check.sh LINUX-DIR      (the package's linux/: orvane and lib/)
#   scripts/clean-root-check.sh --desktop-packages
#
# The root is kept in build-root/ (about 600 MB) and reused; delete it to start over.
set -euo pipefail

# What a desktop install has (scripts/bundle-linux.sh bundles everything else): GTK 3, Mesa's
# OpenGL and EGL with its drivers, ALSA and PulseAudio clients, X11's XTest.
DESKTOP_PACKAGES="libgtk-3-0 libgl1 libegl1 libgl1-mesa-dri libegl-mesa0 libasound2 libpulse0 libxtst6"
if [ "${1:-}" = "--desktop-packages" ]; then
  echo "$DESKTOP_PACKAGES"
  exit 0
fi
cd "$(dirname "$0")/.."
linux=$(realpath "$1")
root=$PWD/build-root

codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(grep -hE "^deb [^#]*[[:space:]]$codename[[:space:]]" /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
  awk '{for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' || true)
if [ -z "$mirror" ]; then
  mirror=$(grep -hE '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2; exit}' || true)
fi
[ -n "$mirror" ] || { echo "clean-root-check: no Debian mirror in this machine's apt sources" >&2; exit 1; }

if [ ! -f "$root/.desktop" ]; then
  echo "== debootstrap $codename from $mirror into $root (minbase)"
  rm -rf "$root"
  debootstrap --variant=minbase "$codename" "$root" "$mirror" >"$PWD/build-root.log" 2>&1 ||
    { tail -n 30 "$PWD/build-root.log"; exit 1; }
  echo "== the desktop's libraries: $DESKTOP_PACKAGES"
  chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    $DESKTOP_PACKAGES >>"$PWD/build-root.log" 2>&1 || { tail -n 30 "$PWD/build-root.log"; exit 1; }
  touch "$root/.desktop"
fi
dev=$(chroot "$root" dpkg-query -W -f '${Package}\n' | grep -E -- '-dev$' || true)
[ -z "$dev" ] || { echo "clean-root-check: the root has development packages: $dev" >&2; exit 1; }

rm -rf "$root/opt/orvane" && mkdir -p "$root/opt/orvane"
cp -a "$linux/." "$root/opt/orvane/"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
echo "== the demo in the root, headless, to its end"
missing=$(chroot "$root" ldd /opt/orvane/orvane | grep 'not found' || true)
[ -z "$missing" ] || { echo "clean-root-check: libraries not found in the root:"; echo "$missing"; exit 1; } >&2
start=$SECONDS
status=0
chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 900 /opt/orvane/orvane --size 640x480 || status=$?
echo "clean-root-check: the demo ended with code $status after $((SECONDS - start)) s"
exit "$status"
