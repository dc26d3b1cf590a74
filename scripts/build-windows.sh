#!/usr/bin/env bash
# Builds the Windows demo, build-win/orvane.exe: one self-contained 64-bit executable (static C and
# C++ runtimes) cross-compiled with Debian's mingw-w64 toolchain, with the Win32 platform layer.
#
#   1. installs the Windows packages when missing (scripts/install-deps.sh --windows);
#   2. makes the content with a native build (build/content: scene script, asset pack, music);
#   3. cross-builds static libogg, libvorbis and libvorbisfile from Debian's source packages, at
#      the versions this machine's Debian ships, once (cached in build-win/deps);
#   4. configures build-win with cmake/mingw-w64-x86_64.cmake and builds orvane.exe (and, for the
#      tests, orvane-still.exe, orvane-glyphs.exe and orvane-music.exe); makes a Wine prefix.
# Nothing is downloaded from anywhere but Debian's archive.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh --windows

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

echo "== content (native build)"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON "${launcher[@]}" >/dev/null
fi
cmake --build build -j"$jobs" --target orvane_content

deps=$root/build-win/deps
prefix=$deps/prefix
triplet=x86_64-w64-mingw32

# A private apt configuration that adds a source entry (deb-src) for each of this machine's own
# entries of its Debian release, so `apt-get source` reaches the same archive; the system's apt
# state is not touched.
apt_dir=$deps/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
source_entries() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E "^deb [^#]*[[:space:]]$codename" "$f" | sed 's/^deb /deb-src /' >>"$apt_dir/sources.list" || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qE "^Suites:.*\b$codename\b" "$f" || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  apt-get "${apt_opts[@]}" update -qq
}

# The Debian version of a source package: the one its installed -dev package came from, else
# the candidate apt would install.
debian_version() {  # SOURCE DEV-PACKAGE
  local v
  v=$(dpkg-query -W -f='${source:Version}' "$2" 2>/dev/null || true)
  [ -n "$v" ] || v=$(apt-cache policy "$2" | awk '/Candidate:/ {print $2}')
  echo "$v"
}

# pkg-config sees only the cross-built prefix, never the build machine's own libraries.
cross_env=(CC="${launcher:+ccache }$triplet-gcc-posix" AR="$triplet-ar" RANLIB="$triplet-ranlib" CFLAGS="-O2"
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=)
build_source_package() {  # SOURCE DEV-PACKAGE [configure arguments...]
  local name=$1 version
  version=$(debian_version "$1" "$2")
  shift 2
  local stamp=$prefix/.$name-$version
  [ -f "$stamp" ] && return 0
  echo "== $name $version (Debian source package, cross-built)"
  [ -f "$apt_dir/sources.list" ] || source_entries
  local work=$deps/src/$name-$version
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$name=$version" >/dev/null)
  local tree
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
  (cd "$tree" && env "${cross_env[@]}" ./configure -q --host=$triplet --prefix="$prefix" \
      --disable-shared --enable-static "$@" >/dev/null &&
    make -s -j"$jobs" >/dev/null && make -s install >/dev/null)
  touch "$stamp"
}
mkdir -p "$prefix"
build_source_package libogg libogg-dev
build_source_package libvorbis libvorbis-dev --with-ogg="$prefix" --disable-docs --disable-examples --disable-oggtest

echo "== orvane.exe (cross build)"
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "${launcher[@]}" \
  -DORVANE_VORBIS_PREFIX="$prefix" -DORVANE_CONTENT_DIR="$root/build/content" >/dev/null
cmake --build build-win -j"$jobs" --target orvane orvane-still orvane-glyphs orvane-music

# A Wine prefix of the tree's own for running it here (the tests' first start would otherwise
# spend its time creating one).
if command -v wine >/dev/null && [ ! -f build-win/wineprefix/system.reg ]; then
  echo "== Wine prefix build-win/wineprefix"
  WINEPREFIX="$root/build-win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= wineboot -i
fi
echo "build-windows: $root/build-win/orvane.exe"
