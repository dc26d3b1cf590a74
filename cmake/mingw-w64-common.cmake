# What both Windows toolchain files share (included by mingw-w64-x86_64.cmake and
# mingw-w64-i686.cmake after they set ORVANE_MINGW_TRIPLET): Debian's mingw-w64 compilers with
# the POSIX thread model (so the C++ standard library's threads work), their binutils, and
# libraries and headers from the mingw sysroot only.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ORVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVANE_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${ORVANE_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${ORVANE_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")
set(CMAKE_OBJCOPY ${ORVANE_MINGW_TRIPLET}-objcopy CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot (and prefixes given with CMAKE_PREFIX_PATH);
# programs run at build time come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ORVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
