# The include check between the layers of the engine and the tools (cmake -P; run by the build
# before the layer libraries compile, see cmake/OrvaneLayers.cmake).
#
#   cmake -DORVANE_LAYER_MANIFEST=FILE [-DORVANE_LAYER_ROOT=DIR] -P check_layers.cmake
#
# FILE holds the layer declarations (ORVANE_LAYERS and, per layer, ORVANE_LAYER_<name>_MAY_USE,
# _OWNS_HEADERS, _ALSO_INCLUDES and _DIR, its folder; without _DIR the folder is DIR/<name>).
# A layer's name is its folder as includes name it ("scene", "orvane_tool/player"). Every
# #include "path" in a layer's .h and .cpp files (its subfolders included) that lies in a layer
# (the one whose name is a leading folder path of it) must name the layer itself, a layer it may
# use, or one of its ALSO_INCLUDES; every #include <...> must not be owned by another layer
# (owned: it starts with a prefix in that layer's OWNS_HEADERS, the longest such prefix deciding
# between layers). Each offence is printed as FILE:LINE with the layer it reaches; any offence
# fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ORVANE_LAYER_MANIFEST)
  message(FATAL_ERROR "check_layers.cmake needs -DORVANE_LAYER_MANIFEST=...")
endif()
include(${ORVANE_LAYER_MANIFEST})

# The 1-based number of the first line of `file` holding `text` (file(STRINGS) drops empty
# lines, so lines are counted in the raw text).
function(line_of file text out)
  file(READ ${file} content)
  string(FIND "${content}" "${text}" at)
  string(SUBSTRING "${content}" 0 ${at} before)
  string(REGEX REPLACE "[^\n]" "" newlines "${before}")
  string(LENGTH "${newlines}" count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

# The layer `path` lies in: the declared layer whose name is a leading folder path of it (layer
# folders do not nest: a layer's subfolders are its own); empty when none is.
function(layer_of path out)
  foreach(layer IN LISTS ORVANE_LAYERS)
    string(FIND "${path}" "${layer}/" at)
    if(at EQUAL 0)
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The layer owning system header `header`: the one with the longest OWNS_HEADERS prefix of it;
# empty when no layer owns it.
function(owner_of header out)
  set(found "")
  set(found_length 0)
  foreach(layer IN LISTS ORVANE_LAYERS)
    foreach(prefix IN LISTS ORVANE_LAYER_${layer}_OWNS_HEADERS)
      string(LENGTH "${prefix}" length)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0 AND length GREATER found_length)
        set(found ${layer})
        set(found_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(offences 0)
foreach(layer IN LISTS ORVANE_LAYERS)
  set(may_use ${ORVANE_LAYER_${layer}_MAY_USE})
  set(also ${ORVANE_LAYER_${layer}_ALSO_INCLUDES})
  set(dir ${ORVANE_LAYER_${layer}_DIR})
  if(NOT dir)
    set(dir ${ORVANE_LAYER_ROOT}/${layer})
  endif()
  string(JOIN ", " allowed_text ${layer} ${may_use})
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include IN LISTS includes)
      set(offence "")
      if(include MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(header ${CMAKE_MATCH_1})
        layer_of("${header}" folder)
        if(folder AND NOT folder STREQUAL layer AND NOT folder IN_LIST may_use AND NOT header IN_LIST also)
          set(offence "includes \"${header}\": layer ${layer} may not use layer ${folder} (it may use ${allowed_text})")
        endif()
      elseif(include MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        set(header ${CMAKE_MATCH_1})
        owner_of("${header}" owner)
        if(owner AND NOT owner STREQUAL layer)
          set(offence "includes <${header}>, which only layer ${owner} may include")
        endif()
      endif()
      if(offence)
        line_of(${file} "${include}" line)
        message("${file}:${line}: ${offence}")
        math(EXPR offences "${offences} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) go against the layers (declared in src/CMakeLists.txt and "
                      "tools/CMakeLists.txt, described in the README's layout section): move the code to the layer it belongs to, "
                      "or include the other way round.")
endif()
