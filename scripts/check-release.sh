#!/usr/bin/env bash
# Checks a release package made by scripts/release.sh; prints each check and exits with 1 when
# any fails.
#
#   scripts/check-release.sh PACKAGE-DIR [--win32 TREE] [--win64 TREE] [--short]
#
# The executables must be the build trees' own (whose content and imports the windows tests
# check) and, read by objdump: PE32 i386 and PE32+ x86-64, only system DLLs imported, no debug
# sections. The Linux build finds every library in the package or among a desktop's. The nfo is
# plain ASCII text of at most 80 columns naming the version, both executables and Escape. The
# screenshot is a PNG; the video H.264 with AAC audio at 60 fps, 1920x1080 and 145 s long
# (--short: 192x108, 1 s). The zip holds exactly the package's files.
set -uo pipefail
cd "$(dirname "$0")/.."
pkg=$(realpath "$1")
shift
win32=$PWD/build-win32 win64=$PWD/build-win short=0
while [ $# -gt 0 ]; do
  case $1 in
    --win32) win32=$2; shift ;;
    --win64) win64=$2; shift ;;
    --short) short=1 ;;
    *) echo "check-release: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

failed=0
check() {  # DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then echo "  ok    $what"; else echo "  FAIL  $what"; failed=1; fi
}
version=${pkg##*/orvane-}
system_dlls='^(kernel32|user32|gdi32|opengl32|glu32|winmm|msvcrt)\.dll$'
pe_format() { "$1-objdump" -f "$2" | grep -q "file format $3"; }
no_debug_sections() { ! "$1-objdump" -h "$2" | grep -qE ' \.z?debug'; }
system_imports_only() {
  local dlls
  dlls=$("$1-objdump" -p "$2" | awk '/DLL Name:/ {print tolower($3)}')
  [ -n "$dlls" ] && ! grep -vqE "$system_dlls" <<<"$dlls"
}
probe() { ffprobe -v error -select_streams "$2" -show_entries "stream=$3" -of csv=p=0 "$1"; }
equals() { [ "$1" = "$2" ]; }

echo "check-release: $pkg"
for f in orvane.exe orvane64.exe linux/orvane orvane.nfo orvane.png orvane-1080p60.mp4; do
  check "$f present" test -s "$pkg/$f"
done

check "orvane.exe is build-win32's" cmp "$pkg/orvane.exe" "$win32/orvane.exe"
check "orvane64.exe is build-win's" cmp "$pkg/orvane64.exe" "$win64/orvane.exe"
check "orvane.exe: PE32, i386" pe_format i686-w64-mingw32 "$pkg/orvane.exe" pei-i386
check "orvane64.exe: PE32+, x86-64" pe_format x86_64-w64-mingw32 "$pkg/orvane64.exe" pei-x86-64
for exe in "i686-w64-mingw32 orvane.exe" "x86_64-w64-mingw32 orvane64.exe"; do
  set -- $exe
  check "$2: no debug sections" no_debug_sections "$1" "$pkg/$2"
  check "$2: imports only system DLLs" system_imports_only "$1" "$pkg/$2"
done

check "linux/orvane: stripped" bash -c "! readelf -S '$pkg/linux/orvane' | grep -q '\.debug_'"
check "linux/orvane: RUNPATH \$ORIGIN/lib" bash -c "readelf -d '$pkg/linux/orvane' | grep -q 'RUNPATH.*\[\$ORIGIN/lib\]'"
check "linux/orvane: every library found" bash -c "! ldd '$pkg/linux/orvane' | grep -q 'not found'"
check "linux/orvane: SDL 2 bundled" bash -c "ldd '$pkg/linux/orvane' | grep -q 'libSDL2-2.0.so.0 => $pkg/linux/lib/'"

nfo=$pkg/orvane.nfo
check "orvane.nfo: plain ASCII" bash -c "! LC_ALL=C grep -q '[^[:print:][:space:]]' '$nfo'"
check "orvane.nfo: at most 80 columns" bash -c "[ \$(awk '{ if (length > m) m = length } END { print m }' '$nfo') -le 80 ]"
for word in ORVANE "$version" orvane.exe orvane64.exe Escape; do
  check "orvane.nfo names $word" grep -qF -- "$word" "$nfo"
done

if [ "$short" = 1 ]; then size=192,108 seconds=1; else size=1920,1080 seconds=145; fi
video=$pkg/orvane-1080p60.mp4
check "orvane.png: a PNG" bash -c "[ \"\$(head -c 4 '$pkg/orvane.png' | tail -c 3)\" = PNG ]"
check "video: H.264" equals "$(probe "$video" v:0 codec_name)" h264
check "video: ${size/,/x}" equals "$(probe "$video" v:0 width,height)" "$size"
check "video: 60 fps" equals "$(probe "$video" v:0 r_frame_rate)" 60/1
check "video: AAC audio" equals "$(probe "$video" a:0 codec_name)" aac
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$video" 2>/dev/null || echo 0)
check "video: $seconds s long (is $duration)" awk -v d="$duration" -v s="$seconds" 'BEGIN { exit !(d > s - 0.2 && d < s + 0.2) }'

zip=$pkg.zip
listed=$(cmake -E tar tf "$zip" 2>/dev/null | grep -v '/$' | sort)
files=$(cd "$(dirname "$pkg")" && find "orvane-$version" -type f | sort)
check "the zip holds exactly the package's files" equals "$listed" "$files"

if [ "$failed" = 0 ]; then echo "check-release: all checks passed"; else echo "check-release: checks failed"; fi
exit "$failed"
