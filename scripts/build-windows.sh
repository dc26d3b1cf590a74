#!/usr/bin/env bash
# Builds both Windows demos, each one self-contained executable (static C and C++ runtimes)
# cross-compiled with Debian's mingw-w64 toolchains and the Win32 platform layer:
#   build-win32/orvane.exe   32-bit (i686, PE32): the one a party runs
#   build-win/orvane.exe     64-bit (x86-64, PE32+)
# Both are stripped; their symbols are in orvane.exe.debug beside them.
#
#   1. installs what is missing (scripts/install-deps.sh: both cross compilers, 64-bit Wine);
#   2. makes the content with a native build (build/content: scene script, asset pack, music);
#   3. cross-builds static libogg, libvorbis and libvorbisfile for each target from Debian's
#      source packages, at the versions this machine's Debian ships, once (cached in
#      build-win/deps and build-win32/deps);
#   4. configures each tree with its cmake/mingw-w64-*.cmake and builds orvane.exe and
#      orvane-probe.exe; the 64-bit tree also the programs the Windows tests compare with
#      (orvane-still.exe, orvane-glyphs.exe, orvane-music.exe), the 32-bit tree only where this
#      machine can run a 32-bit Windows program (the probe, run under Wine, says whether);
#   5. makes the Wine prefix build-win/wineprefix.
# Nothing is downloaded from anywhere but Debian's archive.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

echo "== content (native build)"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON "${launcher[@]}" >/dev/null
fi
cmake --build build -j"$jobs" --target orvane_content

# A private apt configuration that adds a source entry (deb-src) for each of this machine's own
# entries of its Debian release, so `apt-get source` reaches the same archive; the system's apt
# state is not touched. The sources are fetched once and built out of tree for each target.
sources=$root/build-win/deps
apt_dir=$sources/apt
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
debian_version() {  # DEV-PACKAGE
  local v
  v=$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true)
  [ -n "$v" ] || v=$(apt-cache policy "$1" | awk '/Candidate:/ {print $2}')
  echo "$v"
}

# The unpacked source tree of a Debian source package, fetched once.
source_tree() {  # SOURCE VERSION
  local work=$sources/src/$1-$2
  if [ ! -f "$work/.unpacked" ]; then
    [ -f "$apt_dir/sources.list" ] || source_entries
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$1=$2" >/dev/null)
    touch "$work/.unpacked"
  fi
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# Static libraries of a source package for one target, installed into PREFIX.
build_source_package() {  # TRIPLET CFLAGS PREFIX SOURCE DEV-PACKAGE [configure arguments...]
  local triplet=$1 cflags=$2 prefix=$3 name=$4 version
  version=$(debian_version "$5")
  shift 5
  local stamp=$prefix/.$name-$version
  [ -f "$stamp" ] && return 0
  echo "== $name $version for $triplet (Debian source package, cross-built)"
  local tree work
  tree=$(source_tree "$name" "$version")
  work=$prefix/../build/$name
  rm -rf "$work" && mkdir -p "$work" "$prefix"
  # pkg-config sees only the cross-built prefix, never the build machine's own libraries.
  (cd "$work" && env CC="${launcher:+ccache }$triplet-gcc-posix" AR="$triplet-ar" RANLIB="$triplet-ranlib" \
      CFLAGS="$cflags" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= \
      "$tree/configure" -q --host="$triplet" --prefix="$prefix" --disable-shared --enable-static "$@" >/dev/null &&
    make -s -j"$jobs" >/dev/null && make -s install >/dev/null)
  touch "$stamp"
}

# One Windows tree: the Vorbis libraries, then the configured tree and TARGETS.
build_tree() {  # TREE TOOLCHAIN TRIPLET CFLAGS TARGETS...
  local tree=$1 toolchain=$2 triplet=$3 cflags=$4
  shift 4
  local prefix=$root/$tree/deps/prefix
  build_source_package "$triplet" "$cflags" "$prefix" libogg libogg-dev
  build_source_package "$triplet" "$cflags" "$prefix" libvorbis libvorbis-dev --with-ogg="$prefix" \
    --disable-docs --disable-examples --disable-oggtest
  echo "== $tree: $* ($triplet)"
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" "${launcher[@]}" \
    -DORVANE_VORBIS_PREFIX="$prefix" -DORVANE_CONTENT_DIR="$root/build/content" >/dev/null
  cmake --build "$tree" -j"$jobs" --target "$@"
}

export WINEPREFIX=$root/build-win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
test_programs=(orvane-still orvane-glyphs orvane-music)
# The Vorbis decoder of the 32-bit build uses SSE2 like the engine (cmake/mingw-w64-i686.cmake).
build_tree build-win mingw-w64-x86_64.cmake x86_64-w64-mingw32 "-O2" orvane orvane-probe "${test_programs[@]}"
build_tree build-win32 mingw-w64-i686.cmake i686-w64-mingw32 "-O2 -msse2 -mfpmath=sse -mincoming-stack-boundary=2" \
  orvane orvane-probe

# A Wine prefix of the tree's own for running the builds here (the tests' first start would
# otherwise spend its time creating one, and `wine` alone would update the user's own prefix).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Wine prefix build-win/wineprefix"
  DISPLAY= wineboot -i
fi

# Whether this machine runs 32-bit Windows programs: that needs a kernel that executes 32-bit
# code and a 32-bit Wine (wine32, which is never installed here). Only then does the 32-bit
# tree get the test programs, and the Windows tests run on both builds.
if DISPLAY= timeout 60 wine build-win32/orvane-probe.exe 2>/dev/null | grep -q '^orvane-probe 32-bit'; then
  echo "== build-win32: this machine runs 32-bit Windows programs: the test programs too"
  cmake --build build-win32 -j"$jobs" --target "${test_programs[@]}"
else
  echo "== build-win32: this machine cannot run 32-bit Windows programs: the 32-bit build is checked statically"
fi
echo "build-windows: $root/build-win32/orvane.exe (32-bit), $root/build-win/orvane.exe (64-bit)"
