# The Windows build's libraries (included by src/CMakeLists.txt when cross-compiling):
# opengl32 and glu32 (found above), the user interface, GDI, waveOut, and the Ogg Vorbis
# decoder. Windows has no Vorbis decoder of its own, so scripts/build-windows.sh cross-builds
# static libogg, libvorbis and libvorbisfile from Debian's source packages into
# ORVANE_VORBIS_PREFIX.
set(ORVANE_VORBIS_PREFIX "" CACHE PATH "Prefix of the cross-built static Ogg Vorbis libraries")
foreach(lib vorbisfile vorbis ogg)
  set(path ${ORVANE_VORBIS_PREFIX}/lib/lib${lib}.a)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: build through scripts/build-windows.sh, which makes it")
  endif()
  target_link_libraries(orvane_platform PRIVATE ${path})
endforeach()
target_include_directories(orvane_platform PRIVATE ${ORVANE_VORBIS_PREFIX}/include)
target_link_libraries(orvane_platform PRIVATE user32 gdi32 winmm)
# No DLLs beside the executable: the C and C++ runtimes and the thread library linked in.
target_link_options(orvane_engine INTERFACE -static -static-libgcc -static-libstdc++)
