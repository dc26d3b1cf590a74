# The Windows demo executable (included by the top-level CMakeLists.txt when cross-compiling):
# the demo's main and the engine, with the content in the resource section through the resource
# script: the scene script, asset pack and music as RCDATA 238, 239 and 240, the two font faces
# as RCDATA 300 and 301, and the setup dialog 120.
#
# The content is made by a native build (orvane-tool compiles the scene and renders the music);
# ORVANE_CONTENT_DIR names its content/ folder.
enable_language(RC)
set(ORVANE_CONTENT_DIR "" CACHE PATH "The content/ folder of a native build (scene.bin, assets.pak, music.ogg)")
set(ORVANE_FONT_OVERLAY /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf CACHE FILEPATH "")
set(ORVANE_FONT_TEXT_3D /usr/share/fonts/opentype/inter/Inter-Black.otf CACHE FILEPATH "")
set(ORVANE_RESOURCE_FILES ${ORVANE_CONTENT_DIR}/scene.bin ${ORVANE_CONTENT_DIR}/assets.pak
  ${ORVANE_CONTENT_DIR}/music.ogg ${ORVANE_FONT_OVERLAY} ${ORVANE_FONT_TEXT_3D})
foreach(file ${ORVANE_RESOURCE_FILES})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: build through scripts/build-windows.sh, which makes the content first")
  endif()
endforeach()

set(ORVANE_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvane.rc.in ${CMAKE_BINARY_DIR}/orvane.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/orvane.rc PROPERTIES
  OBJECT_DEPENDS "${ORVANE_RESOURCE_FILES};${CMAKE_CURRENT_LIST_DIR}/setup_dialog_ids.h")

# WIN32: a windowed program, no console window of its own.
add_executable(orvane WIN32 src/shell/orvane_main.cpp ${CMAKE_BINARY_DIR}/orvane.rc)
target_link_libraries(orvane PRIVATE orvane_engine)
# The shipped executable carries no debug information (12.7 MB with it, about 4 MB without):
# the symbols go to orvane.exe.debug beside it, which the executable names in a .gnu_debuglink
# section so gdb finds them. The test programs below keep theirs.
add_custom_command(TARGET orvane POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:orvane> $<TARGET_FILE:orvane>.debug
  COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:orvane>.debug $<TARGET_FILE:orvane>
  VERBATIM)

# orvane-still: single frames of the same content, for the Windows tests' picture comparison
# (tests/windows/still_main.cpp).
add_executable(orvane-still tests/windows/still_main.cpp ${CMAKE_BINARY_DIR}/orvane.rc)
target_link_libraries(orvane-still PRIVATE orvane_engine)

# orvane-glyphs: the platform layer's glyph data for the two embedded faces, for comparing the
# GDI glyphs with the Linux build's FreeType ones (tests/windows/glyphs_main.cpp).
add_executable(orvane-glyphs tests/windows/glyphs_main.cpp ${CMAKE_BINARY_DIR}/orvane.rc)
target_include_directories(orvane-glyphs PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(orvane-glyphs PRIVATE orvane_engine)

# orvane-music: the music player's decoding of the embedded soundtrack, summarised, for
# comparing with a Linux decoding (tests/windows/music_main.cpp).
add_executable(orvane-music tests/windows/music_main.cpp ${CMAKE_BINARY_DIR}/orvane.rc)
target_include_directories(orvane-music PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(orvane-music PRIVATE orvane_engine)

# orvane-probe: whether this machine can run the tree's programs (tests/windows/probe_main.cpp).
add_executable(orvane-probe tests/windows/probe_main.cpp)
