# Cross-compiling for 32-bit Windows (i686, PE32) with Debian's mingw-w64 toolchain, e.g.
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ORVANE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# SSE2 for every float operation, as on x86-64: -mfpmath=sse keeps 32-bit floats in 32-bit
# registers and rounds each operation as x86-64 does, so the pictures are bit-identical to the
# 64-bit and Linux builds. The default x87 unit computes in 80 bits and rounds only when a value
# is stored, which changes results (and the texture kernels pick their SSE2 paths by __SSE2__,
# tested against the plain ones). Needs a processor with SSE2 (Pentium 4 / Athlon 64, 2001 on).
# 32-bit Windows promises only 4-byte stack alignment where it calls into a program (its entry,
# window procedures, thread starts, callbacks); -mincoming-stack-boundary=2 has every function
# that keeps SSE values on the stack align its own frame instead of assuming 16 bytes.
set(ORVANE_I686_FLAGS "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
set(CMAKE_C_FLAGS_INIT "${ORVANE_I686_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ORVANE_I686_FLAGS}")
