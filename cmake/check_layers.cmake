# The include check between the engine's layers (cmake -P; run by the build before the layer
# libraries compile, see cmake/OrvaneLayers.cmake).
#
#   cmake -DORVANE_LAYER_MANIFEST=FILE -DORVANE_LAYER_ROOT=DIR -P check_layers.cmake
#
# FILE holds the layer declarations (ORVANE_LAYERS and, per layer, ORVANE_LAYER_<name>_MAY_USE,
# _OWNS_HEADERS, _ALSO_INCLUDES); DIR holds one folder per layer. Every #include "folder/..." in
# a layer's .h and .cpp files (its subfolders included) must name the layer itself, a layer it
# may use, or one of its ALSO_INCLUDES; every #include <...> must not start with a prefix another
# layer owns. Each offence is printed as FILE:LINE with the layer it reaches; any offence fails.
cmake_minimum_required(VERSION 3.25)

foreach(var ORVANE_LAYER_MANIFEST ORVANE_LAYER_ROOT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_layers.cmake needs -D${var}=...")
  endif()
endforeach()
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

set(offences 0)
foreach(layer IN LISTS ORVANE_LAYERS)
  set(may_use ${ORVANE_LAYER_${layer}_MAY_USE})
  set(also ${ORVANE_LAYER_${layer}_ALSO_INCLUDES})
  set(foreign_headers "")
  foreach(other IN LISTS ORVANE_LAYERS)
    if(NOT other STREQUAL layer)
      foreach(prefix IN LISTS ORVANE_LAYER_${other}_OWNS_HEADERS)
        list(APPEND foreign_headers "${prefix}|${other}")
      endforeach()
    endif()
  endforeach()
  string(JOIN ", " allowed_text ${layer} ${may_use})
  file(GLOB_RECURSE files ${ORVANE_LAYER_ROOT}/${layer}/*.h ${ORVANE_LAYER_ROOT}/${layer}/*.cpp)
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include IN LISTS includes)
      set(offence "")
      if(include MATCHES "#[ \t]*include[ \t]*\"([^\"/]+)/([^\"]*)\"")
        set(folder ${CMAKE_MATCH_1})
        set(header "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
        if(folder IN_LIST ORVANE_LAYERS AND NOT folder STREQUAL layer AND NOT folder IN_LIST may_use
           AND NOT header IN_LIST also)
          set(offence "includes \"${header}\": layer ${layer} may not use layer ${folder} (it may use ${allowed_text})")
        endif()
      elseif(include MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
        set(header ${CMAKE_MATCH_1})
        foreach(entry IN LISTS foreign_headers)
          string(REPLACE "|" ";" entry "${entry}")
          list(GET entry 0 prefix)
          list(GET entry 1 owner)
          string(FIND "${header}" "${prefix}" at)
          if(at EQUAL 0)
            set(offence "includes <${header}>, which only layer ${owner} may include")
            break()
          endif()
        endforeach()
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
  message(FATAL_ERROR "${offences} include(s) go against the engine's layers (declared in src/CMakeLists.txt, "
                      "described in the README's layout section): move the code to the layer it belongs to, "
                      "or include the other way round.")
endif()
