# The build's layer check (cmake/check_layers.cmake) on a fixture tree (tests/layers/tree) of
# layers named like the engine's (low, high) and like the tools' (app/base, app/top: two folders
# deep; ext: a layer whose folder, vendor/ext, is not its name), under several declarations:
# what it must refuse, with FILE:LINE and the layer reached, and what it must let through.
#
#   cmake -DCHECKER=check_layers.cmake -DTREE=tests/layers/tree -DWORK=DIR -P check_layers_test.cmake
#
# In the tree: low/low.cpp line 3 includes "high/high.h", line 4 <SDL.h>; high/high.h includes
# "low/low.h"; high/sub/deep.cpp line 5 includes <SDL_mixer.h> and line 4 a folder that is no layer;
# app/base/base.cpp line 3 includes "app/top/top.h"; app/top/top.h includes "app/base/base.h" and
# "app/common.h"; vendor/ext/ext.cpp line 2 includes "app/base/base.h", line 3
# "app/basement/..." and line 4 <SDL_mixer.h>.
cmake_minimum_required(VERSION 3.25)

set(failures 0)
# check(NAME MANIFEST EXPECT_OK EXPECTED_LINES...): runs the checker with MANIFEST's declarations;
# it must succeed exactly when EXPECT_OK, print each EXPECTED_LINES regex and no other offence.
function(check name manifest expect_ok)
  set(file ${WORK}/${name}.cmake)
  file(WRITE ${file} "${manifest}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DORVANE_LAYER_MANIFEST=${file} -DORVANE_LAYER_ROOT=${TREE} -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(problems "")
  if(expect_ok AND NOT result EQUAL 0)
    list(APPEND problems "failed, expected success")
  elseif(NOT expect_ok AND result EQUAL 0)
    list(APPEND problems "succeeded, expected failure")
  endif()
  set(expected_count 0)
  foreach(pattern IN LISTS ARGN)
    math(EXPR expected_count "${expected_count} + 1")
    if(NOT out MATCHES "${pattern}")
      list(APPEND problems "no line matching '${pattern}'")
    endif()
  endforeach()
  string(REGEX MATCHALL "\\.(h|cpp):[0-9]+: " reported "${out}")
  list(LENGTH reported reported_count)
  if(NOT reported_count EQUAL expected_count)
    list(APPEND problems "${reported_count} offences reported, expected ${expected_count}")
  endif()
  if(problems)
    message("FAIL ${name}: ${problems}\n--- checker output:\n${out}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  else()
    message("ok   ${name}")
  endif()
endfunction()

set(layers "set(ORVANE_LAYERS \"low;high\")\n")
set(high_uses_low "set(ORVANE_LAYER_high_MAY_USE \"low\")\n")
set(platform_owns "set(ORVANE_LAYER_high_OWNS_HEADERS \"SDL\")\n")

# low includes high, which it may not use; high may use low.
check(upward "${layers}${high_uses_low}" FALSE
  "tree/low/low\\.cpp:3: includes \"high/high\\.h\": layer low may not use layer high \\(it may use low\\)\n")
# No uses declared: both directions refused, each at its own line; headers low owns are
# refused in high's subfolder too, and pass in low itself.
check(none_declared "${layers}set(ORVANE_LAYER_low_OWNS_HEADERS \"SDL\")\n" FALSE
  "low/low\\.cpp:3: includes \"high/high\\.h\": layer low may not use layer high"
  "high/high\\.h:3: includes \"low/low\\.h\": layer high may not use layer low \\(it may use high\\)\n"
  "high/sub/deep\\.cpp:5: includes <SDL_mixer\\.h>, which only layer low may include")
# A stopgap header lets the one include through; the system headers high owns do not pass low.
check(also_includes "${layers}${high_uses_low}${platform_owns}set(ORVANE_LAYER_low_ALSO_INCLUDES \"high/high.h\")\n" FALSE
  "low/low\\.cpp:4: includes <SDL\\.h>, which only layer high may include")
# Both ways declared and nothing owned: a clean tree (the subfolder's own includes pass).
check(clean "${layers}${high_uses_low}set(ORVANE_LAYER_low_MAY_USE \"high\")\n" TRUE)

# Layer names of two folders: an include belongs to the layer whose name leads its path as whole
# folders ("app/top"; "app" is no layer, nor is "app/basement" part of "app/base"), and of two
# owners of a system header the longer prefix owns it (high's SDL_mixer.h inside low's SDL).
string(CONCAT nested_layers "set(ORVANE_LAYERS \"low;high;app/base;app/top;ext\")\n${high_uses_low}"
  "set(ORVANE_LAYER_app/base_MAY_USE \"low\")\nset(ORVANE_LAYER_app/top_MAY_USE \"app/base;low\")\n"
  "set(ORVANE_LAYER_ext_DIR \"${TREE}/vendor/ext\")\n"
  "set(ORVANE_LAYER_low_OWNS_HEADERS \"SDL\")\nset(ORVANE_LAYER_high_OWNS_HEADERS \"SDL_mixer.h\")\n")
check(two_folder_names "${nested_layers}" FALSE
  "low/low\\.cpp:3: includes \"high/high\\.h\": layer low may not use layer high"
  "app/base/base\\.cpp:3: includes \"app/top/top\\.h\": layer app/base may not use layer app/top \\(it may use app/base, low\\)\n"
  "vendor/ext/ext\\.cpp:2: includes \"app/base/base\\.h\": layer ext may not use layer app/base \\(it may use ext\\)\n"
  "vendor/ext/ext\\.cpp:4: includes <SDL_mixer\\.h>, which only layer high may include")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
