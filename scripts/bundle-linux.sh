#!/usr/bin/env bash
# The Linux demo as a release carries it: BINARY stripped into DIR/orvane, with DIR/lib/ holding
# every shared library it loads that a desktop install of Debian or Ubuntu does not have, found
# through the RUNPATH $ORIGIN/lib.
#
#   scripts/bundle-linux.sh BINARY DIR
#
# What a desktop has is taken as the Debian packages below and everything they depend on:
# GTK 3 (the desktop itself), Mesa's OpenGL and EGL, the ALSA and PulseAudio client libraries and
# X11's XTest. Every desktop of Debian 12 or Ubuntu 22.04 on installs them. Not in that set, so
# bundled: SDL 2, SDL_mixer and the codec libraries only it uses, and GLU (Mesa's GLU is a
# separate package that desktops do not install). glibc and libstdc++ are the system's: the
# build machine's Debian 12 versions (glibc 2.36) or newer are needed.
# The clean-root check (scripts/clean-root-check.sh) installs exactly this set and runs the demo.
set -euo pipefail
binary=$1 dir=$2
here=$(cd "$(dirname "$0")" && pwd)
desktop=$("$here/clean-root-check.sh" --desktop-packages)

# The desktop set with all it depends on, as package names: what apt would install for it on an
# empty system (a simulation; its choice among alternatives, as in the clean root, where a
# recursive dependency listing would name every alternative: libreadline8 came in that way and
# was missing in the root).
closure=$(apt-get -s -o Dir::State::status=/dev/null install --no-install-recommends $desktop 2>/dev/null |
  awk '/^Inst / {print $2}' | sort -u)
if ! grep -qx libgtk-3-0 <<<"$closure" || ! grep -qx libc6 <<<"$closure"; then
  echo "bundle-linux: apt knows no dependencies of the desktop packages (run apt-get update)" >&2
  exit 1
fi

mkdir -p "$dir/lib"
objcopy --strip-all "$binary" "$dir/orvane"
patchelf --set-rpath '$ORIGIN/lib' "$dir/orvane"
# The package that installed each library, from one dpkg query: dpkg knows a file under one of
# its names (the path ldd shows or its target, with or without the merged /usr prefix).
libraries=$(ldd "$binary" | awk '/=> \// {print $3}')
names=()
for path in $libraries; do
  real=$(readlink -f "$path")
  names+=("$path" "$real" "${path#/usr}" "${real#/usr}" "/usr$path" "/usr$real")
done
owners=$(dpkg -S "${names[@]}" 2>/dev/null | sed 's/:[a-z0-9]*: /: /' || true)
owner() {
  local real p
  real=$(readlink -f "$1")
  for p in "$1" "$real" "${1#/usr}" "${real#/usr}" "/usr$1" "/usr$real"; do
    awk -v p="$p" -F': ' '$2 == p {print $1; exit}' <<<"$owners" | grep . && return 0
  done
  return 0
}
bundled=()
for path in $libraries; do
  package=$(owner "$path")
  if [ -n "$package" ] && grep -qx "$package" <<<"$closure"; then continue; fi
  cp -L "$path" "$dir/lib/"
  bundled+=("$(basename "$path") (${package:-no package})")
done
# The bundled libraries look beside themselves first too.
for lib in "$dir"/lib/*; do patchelf --set-rpath '$ORIGIN' "$lib"; done
printf 'bundle-linux: %s\n' "${bundled[@]}"
